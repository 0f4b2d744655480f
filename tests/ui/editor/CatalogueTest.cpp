/*
 * Drives the editor's command list: a double click on a row puts a brace command into the action
 * text at the selection and moves the keyboard focus there. The tests open the editor on the one
 * stored button, emit the list's signal for a row found by its exact text, then read back text,
 * selection and caret. Rows that need a file or folder take their answer from a queue, so it must
 * be filled before the click.
 */
#include "EditorFixture.h"

#include <QLineEdit>
#include <QListWidget>

namespace {

class CatalogueTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        GroupData mail(QStringLiteral("Mail"));
        mail.buttons = {ButtonData{}};
        mail.buttons[0].name = QStringLiteral("Greeting");
        info.setGroups({mail});
    }

    // A double click on the catalogue's row of that name.
    void doubleClick(EditView& view, const char* name)
    {
        const QList<QListWidgetItem*> items =
            view.catalogue()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        // ASSERT leaves this helper only: the test goes on, but with nothing inserted.
        ASSERT_EQ(items.size(), 1);
        emit view.catalogue()->itemDoubleClicked(items.first());
    }

    static QString selected(const ActionTextEdit& edit) { return edit.textCursor().selectedText(); }
    // textCursor() returns a copy, so the moved cursor has to be set back.
    static void putCaret(ActionTextEdit& edit, int position)
    {
        QTextCursor c = edit.textCursor();
        c.setPosition(position);
        edit.setTextCursor(c);
    }
};

TEST_F(CatalogueTest, RowsWithTheirHelpTexts)
{
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    QListWidget* list = view->catalogue();
    // Fatal, so that the row at 33, the last, exists when it is read.
    ASSERT_EQ(list->count(), 34);
    EXPECT_EQ(list->item(0)->text(), "Enter");
    EXPECT_EQ(list->item(33)->text(), "Switch to group");
    EXPECT_EQ(list->findItems("Delay", Qt::MatchExactly).first()->toolTip(),
              "Insert a delay (in mS)");
    // A single click selects only.
    list->setCurrentRow(0);
    EXPECT_TRUE(view->actionText()->text().isEmpty());
}

TEST_F(CatalogueTest, DoubleClickInsertsAtTheSelection)
{
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    ActionTextEdit& text = *view->actionText();

    text.loadText(QStringLiteral("ab"));
    putCaret(text, 1);
    // Takes the focus away from the action text, so the check below shows that the insertion
    // brings it back.
    view->nameField()->setFocus();
    doubleClick(*view, "Enter");
    EXPECT_EQ(text.text(), "a{Enter}b");
    // Behind the command: 1 for the "a" and 7 for "{Enter}".
    EXPECT_EQ(text.textCursor().position(), 8);
    EXPECT_EQ(view->focusWidget(), &text);

    text.loadText(QString());
    doubleClick(*view, "Shift");
    EXPECT_EQ(text.text(), "{Shift a}");
    // The sample letter is left selected so that the next key replaces it.
    EXPECT_EQ(selected(text), "a");
    QTest::keyClick(&text, Qt::Key_B);
    EXPECT_EQ(text.text(), "{Shift b}");

    text.loadText(QString());
    doubleClick(*view, "Open Website");
    EXPECT_EQ(text.text(), "{OpenWebsite https:// }");
    EXPECT_EQ(selected(text), " ");
    QTest::keyClick(&text, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(text.text().isEmpty()); // insertion and typing: one undo step each
}

TEST_F(CatalogueTest, OpenEntriesAskForTheItem)
{
    EditView* view = open(0, 0, false);
    ASSERT_TRUE(view);
    ActionTextEdit& text = *view->actionText();

    // Cancelled: a blank stands in for the item, selected.
    dialogs.pathAnswers.push_back(std::nullopt);
    text.loadText(QString());
    log.clear();
    doubleClick(*view, "Open App");
    EXPECT_EQ(text.text(), "{OpenApp  }");
    EXPECT_EQ(text.textCursor().selectionStart(), 9);
    EXPECT_EQ(selected(text), " ");
    // How often the text signals is left open; what counts is that the cancel is logged before the
    // selection.
    log.removeAll(QStringLiteral("text changed"));
    EXPECT_EQ(log, QStringList({"Panel cancelled.", "selected:  "}));
    ASSERT_EQ(dialogs.panels.size(), 1);
    EXPECT_EQ(dialogs.panels[0].title, "Select application to open");
    EXPECT_EQ(dialogs.panels[0].nameFilters, QStringList{"Applications (*.desktop)"});
    // The editor floats again afterwards.
    EXPECT_TRUE(view->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // The blank in the name is there to be percent-encoded in the URL.
    const QString folder = dir.filePath(QStringLiteral("My Folder"));
    const QString url = QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
    dialogs.pathAnswers.push_back(folder);
    text.loadText(QString());
    doubleClick(*view, "Open Folder");
    EXPECT_EQ(text.text(), "{OpenFolder " + url + "}");
    EXPECT_TRUE(url.contains("My%20Folder"));
    EXPECT_FALSE(text.textCursor().hasSelection());
    EXPECT_EQ(text.textCursor().position(), text.text().size());
    EXPECT_TRUE(dialogs.panels[1].folders && !dialogs.panels[1].files);
    EXPECT_TRUE(log.contains("Selected file: " + folder));
}

} // namespace
