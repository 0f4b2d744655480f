#include "EditorFixture.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

namespace {

class ActionTextTest : public EditorFixture
{
protected:
    // The text with its selection: "[" and "]" around selected text, "|" for a caret.
    static QString marked(const ActionTextEdit& edit)
    {
        const QTextCursor c = edit.textCursor();
        QString text = edit.text();
        if (!c.hasSelection())
            return text.insert(c.position(), u'|');
        text.insert(c.selectionEnd(), u']');
        return text.insert(c.selectionStart(), u'[');
    }

    // The reverse: loads the text and sets the selection the marks give.
    static void setMarked(ActionTextEdit& edit, QString text)
    {
        const qsizetype open = text.indexOf(u'['), caret = text.indexOf(u'|');
        qsizetype from = caret, to = caret;
        if (open >= 0) {
            text.remove(open, 1);
            from = open;
            to = text.indexOf(u']');
            text.remove(to, 1);
        } else {
            text.remove(caret, 1);
        }
        edit.loadText(text);
        QTextCursor c = edit.textCursor();
        c.setPosition(int(from));
        c.setPosition(int(to), QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
};

TEST_F(ActionTextTest, KeysAreOneUndoStepEach)
{
    struct Case
    {
        const char* before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* after;
    };
    const Case cases[] = {
        {"a|b", Qt::Key_Return, Qt::NoModifier, "a{Enter}|b"},
        {"a|b", Qt::Key_Return, Qt::ShiftModifier | Qt::AltModifier, "a{Enter}|b"},
        {"a|b", Qt::Key_Enter, Qt::KeypadModifier, "a{Enter}|b"},
        {"a[bc]d", Qt::Key_Tab, Qt::NoModifier, "a{Tab}|d"},
        {"x{Shift {Ctrl a}}|", Qt::Key_Backspace, Qt::NoModifier, "x|"},
        {"x{Enter}|y", Qt::Key_Backspace, Qt::NoModifier, "x|y"},
        {"x}|", Qt::Key_Backspace, Qt::NoModifier, "x|"},
        {"a{b}}|", Qt::Key_Backspace, Qt::NoModifier, "a{b}|"},
        {"a[{b}]", Qt::Key_Backspace, Qt::NoModifier, "a|"},
        {"ab|", Qt::Key_Backspace, Qt::NoModifier, "a|"},
        {"|{a}", Qt::Key_Backspace, Qt::NoModifier, "|{a}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ActionTextEdit edit;
        setMarked(edit, QString::fromUtf8(c.before));
        const QString original = edit.text();
        QTest::keyClick(&edit, c.key, c.modifiers);
        EXPECT_EQ(marked(edit), QString::fromUtf8(c.after));
        if (edit.text() != original) {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(edit.text(), original);
        }
    }
}

TEST_F(ActionTextTest, PastedLineBreaksAndTabsBecomeCommandsInTheSameUndoStep)
{
    ActionTextEdit edit;
    edit.loadText(QStringLiteral("<>"));
    EXPECT_FALSE(edit.document()->isUndoAvailable()); // loading is no edit
    QTextCursor c = edit.textCursor();
    c.setPosition(1);
    edit.setTextCursor(c);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb\tc"));
    log.clear();
    edit.paste();
    EXPECT_EQ(edit.text(), "<a{Enter}b{Tab}c>");
    EXPECT_GE(log.count("text changed"), 2); // the paste and the rewrite
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "<>");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.text(), "<a{Enter}b{Tab}c>");
}

// A long text with CR LF line ends and tabs, as another application copies it, and what the
// action text makes of it.
struct LongPaste
{
    QString copied;
    QString inserted;
    LongPaste()
    {
        for (int i = 0; i < 3000; ++i) {
            copied += QStringLiteral("line\t%1\r\n").arg(i);
            inserted += QStringLiteral("line{Tab}%1{Enter}").arg(i);
        }
        copied += QStringLiteral("cr\rlf\nls\u2028end");
        inserted += QStringLiteral("cr{Enter}lf{Enter}ls{Enter}end");
    }
};

TEST_F(ActionTextTest, ALongPasteOverEverythingIsOneRewrittenUndoStep)
{
    const LongPaste paste;
    ActionTextEdit edit;
    edit.loadText(QStringLiteral("old"));
    for (int round = 0; round < 2; ++round) {
        QGuiApplication::clipboard()->setText(paste.copied);
        edit.selectAll();
        edit.paste();
        EXPECT_EQ(edit.text(), paste.inserted);
        EXPECT_EQ(edit.textCursor().position(), paste.inserted.size());
    }
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), paste.inserted);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "old");

    // Nothing to insert: the selection stays.
    QGuiApplication::clipboard()->setText(QString());
    edit.selectAll();
    edit.paste();
    EXPECT_EQ(edit.text(), "old");
}

TEST_F(ActionTextTest, ADropInsertsItsTextAsAPaste)
{
    const LongPaste paste;
    ActionTextEdit edit;
    edit.resize(400, 300);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.loadText(QStringLiteral("<>"));
    QMimeData data;
    data.setText(paste.copied);
    data.setHtml(QStringLiteral("<b>rich</b>")); // never taken
    const QPointF at = edit.cursorRect(edit.textCursor()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    EXPECT_EQ(edit.text(), QStringLiteral("<>") + paste.inserted);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "<>");

    // Data without text is not accepted.
    QMimeData image;
    image.setData(QStringLiteral("image/png"), QByteArray("png"));
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &image, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

// The line breaks that the rule does not rewrite stay what they were through edits around them;
// what a paste brings is rewritten.
TEST_F(ActionTextTest, KeptLineBreaksSurviveEditsAroundThem)
{
    const QString stored =
        QStringLiteral("a\rb\r\nc\u2028d\u2029e") + QChar(0xFDD0) + QStringLiteral("f\ng\th\r");
    const QString kept = QStringLiteral("a\rb\r\nc\u2028d\u2029e") + QChar(0xFDD0) +
                         QStringLiteral("f{Enter}g{Tab}h\r");
    ActionTextEdit edit;
    edit.loadText(stored);
    EXPECT_EQ(edit.text(), kept);

    // Typed behind the last break, and a brace group removed behind it again.
    QTest::keyClicks(&edit, "{x}");
    EXPECT_EQ(edit.text(), kept + QStringLiteral("{x}"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), kept);

    // A paste at the start is rewritten; the breaks behind it are not.
    edit.moveCursor(QTextCursor::Start);
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\u2028"));
    edit.paste();
    EXPECT_EQ(edit.text(), QStringLiteral("1{Enter}2{Enter}") + kept);
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), kept);

    // Backspace behind a kept break removes it alone; undo brings it back as it was.
    QTextCursor c = edit.textCursor();
    c.setPosition(2); // behind the carriage return
    edit.setTextCursor(c);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), kept.mid(0, 1) + kept.mid(2));
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), kept);
}

} // namespace
