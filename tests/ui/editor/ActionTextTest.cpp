#include "EditorFixture.h"

#include <QClipboard>
#include <QGuiApplication>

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

} // namespace
