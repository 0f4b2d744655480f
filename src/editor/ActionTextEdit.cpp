#include "editor/ActionTextEdit.h"

#include "editor/BraceEditing.h"
#include "platform/Log.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {
constexpr qreal lineSpacing = 4;

// The lines of the text stand a little apart.
void spaceLines(QTextDocument* document)
{
    QTextBlockFormat format;
    format.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
}
} // namespace

ActionTextEdit::ActionTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(false);
    spaceLines(document());
    connect(this, &QTextEdit::textChanged, this, &ActionTextEdit::applyTextRule);
}

QString ActionTextEdit::text() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

void ActionTextEdit::loadText(const QString& text)
{
    // The text-change rule rewrites it on the way in.
    document()->setUndoRedoEnabled(false);
    setPlainText(text);
    spaceLines(document());
    document()->setUndoRedoEnabled(true);
    moveCursor(QTextCursor::End);
}

void ActionTextEdit::insertCommand(const QString& command)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(command);
    setTextCursor(cursor);
}

void ActionTextEdit::applyTextRule()
{
    logLine(QStringLiteral("text changed"));
    if (m_rewriting)
        return;
    const QString raw = document()->toRawText();
    if (std::none_of(raw.cbegin(), raw.cend(), isRewrittenCharacter))
        return;
    m_rewriting = true;
    QTextCursor cursor(document());
    // The rewrite belongs to the edit that brought the break in: one undo step for both.
    cursor.joinPreviousEditBlock();
    for (qsizetype i = raw.size() - 1; i >= 0; --i) {
        if (!isRewrittenCharacter(raw[i]))
            continue;
        cursor.setPosition(int(i));
        cursor.setPosition(int(i + 1), QTextCursor::KeepAnchor);
        cursor.insertText(rewriteLineBreaks(raw[i]));
    }
    cursor.endEditBlock();
    m_rewriting = false;
}

bool ActionTextEdit::deleteBraceGroup()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() || cursor.position() == 0)
        return false;
    const int caret = cursor.position();
    const std::optional<qsizetype> start = braceDeletionStart(text().left(caret));
    if (!start)
        return false;
    cursor.setPosition(int(*start));
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void ActionTextEdit::keyPressEvent(QKeyEvent* event)
{
    // The key decides; the modifiers held do not.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        insertCommand(enterCommand);
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        insertCommand(tabCommand);
        event->accept();
        return;
    case Qt::Key_Backspace:
        if (deleteBraceGroup()) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QTextEdit::keyPressEvent(event);
}
