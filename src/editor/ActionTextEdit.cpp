#include "editor/ActionTextEdit.h"

#include "editor/BraceEditing.h"
#include "platform/Log.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {
constexpr qreal lineSpacing = 4;

// A kept line break stands in the document as one line separator whose character format holds
// the characters it was loaded from.
constexpr int keptBreakProperty = QTextFormat::UserProperty + 1;

// The length of the line break at `i` of a loaded text that the editor keeps as it is; 0 when
// none starts there. The document would hold a carriage return, CR LF, a paragraph separator and
// U+FDD0/U+FDD1 as a paragraph break of its own, and the text rule rewrites a line separator.
qsizetype keptBreakLength(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c == u'\r')
        return i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
    const bool kept = c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
                      c == QChar(0xFDD0) || c == QChar(0xFDD1);
    return kept ? 1 : 0;
}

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

QString ActionTextEdit::documentText() const
{
    QString raw = document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, u'\n');
    raw.replace(QChar::LineSeparator, u'\n');
    return raw;
}

QHash<int, QString> ActionTextEdit::keptBreaks() const
{
    QHash<int, QString> kept;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QVariant loaded = fragment.charFormat().property(keptBreakProperty);
            if (!loaded.isValid())
                continue;
            // Text typed right behind a kept break takes its format along: only the line
            // separators count.
            const QString characters = fragment.text();
            for (qsizetype i = 0; i < characters.size(); ++i) {
                if (characters[i] == QChar::LineSeparator)
                    kept.insert(fragment.position() + int(i), loaded.toString());
            }
        }
    }
    return kept;
}

QString ActionTextEdit::text() const
{
    const QString shown = documentText();
    const QHash<int, QString> kept = keptBreaks();
    if (kept.isEmpty())
        return shown;
    QString result;
    result.reserve(shown.size() + kept.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const auto loaded = kept.constFind(int(i));
        if (loaded != kept.cend())
            result += *loaded;
        else
            result += shown[i];
    }
    return result;
}

void ActionTextEdit::loadText(const QString& text)
{
    document()->setUndoRedoEnabled(false);
    setPlainText(QString());
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = keptBreakLength(text, i);
        if (length == 0)
            continue;
        // Line feeds and tabs are rewritten on the way in; the other breaks stay as they are.
        cursor.insertText(rewriteLineBreaks(text.mid(start, i - start)), QTextCharFormat());
        QTextCharFormat kept;
        kept.setProperty(keptBreakProperty, text.mid(i, length));
        cursor.insertText(QString(QChar::LineSeparator), kept);
        i += length - 1;
        start = i + 1;
    }
    cursor.insertText(rewriteLineBreaks(text.mid(start)), QTextCharFormat());
    cursor.endEditBlock();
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
    const QHash<int, QString> kept = keptBreaks();
    if (std::count_if(raw.cbegin(), raw.cend(), isRewrittenCharacter) == kept.size())
        return;
    m_rewriting = true;
    QTextCursor cursor(document());
    // The rewrite belongs to the edit that brought the break in: one undo step for both.
    cursor.joinPreviousEditBlock();
    for (qsizetype i = raw.size() - 1; i >= 0; --i) {
        if (!isRewrittenCharacter(raw[i]) || kept.contains(int(i)))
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
    const std::optional<qsizetype> start = braceDeletionStart(documentText().left(caret));
    if (!start)
        return false;
    cursor.setPosition(int(*start));
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

bool ActionTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText();
}

void ActionTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    // Read once, and the source is not touched again: a clipboard owner may be gone by the next
    // question.
    const QString pasted = source->text();
    if (pasted.isEmpty())
        return;
    // Plain text in the default format, as one edit; the text rule then rewrites its line breaks
    // and tabs as part of it.
    QTextCursor cursor = textCursor();
    cursor.insertText(pasted, QTextCharFormat());
    setTextCursor(cursor);
    ensureCursorVisible();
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
