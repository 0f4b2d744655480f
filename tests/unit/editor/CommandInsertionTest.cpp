/*
 * Covers what goes into the text when a catalogue entry is inserted, what is selected afterwards,
 * and which file panel belongs to an entry that opens something. The first test works on literal
 * entries, the second on the shared funcList, which it fills if needed.
 */
#include "editor/CommandInsertion.h"

#include "editor/FuncList.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandInsertion, TextAndSelectionPerEntry)
{
    struct Case
    {
        const char* entry;
        const char* chosen;
        const char* text;
        const char* selected; // the selected characters; empty for a caret at the end
    };
    // Entries ending in a blank are completed with the chosen value and the closing brace; the
    // others go in as they stand. Entries with a part to replace get that one character selected,
    // so typing overwrites it.
    const Case cases[] = {
        {"{Enter}", "", "{Enter}", ""},
        {"{Var1=?Question|Default}", "", "{Var1=?Question|Default}", ""},
        {"{F1}", "", "{F1}", "1"},
        {"{Keypad0}", "", "{Keypad0}", "0"},
        {"{Shift a}", "", "{Shift a}", "a"},
        {"{Cmd a}", "", "{Cmd a}", "a"},
        {"{Option a}", "", "{Option a}", "a"},
        {"{Ctrl c}", "", "{Ctrl c}", "c"},
        {"{OpenApp ", "file:///usr/share/applications/org.example.Mail.desktop",
         "{OpenApp file:///usr/share/applications/org.example.Mail.desktop}", ""},
        {"{OpenFolder ", "file:///home/u/My%20Files", "{OpenFolder file:///home/u/My%20Files}", ""},
        {"{OpenFile ", " ", "{OpenFile  }", " "}, // nothing chosen: the second blank
        {"{OpenWebsite ", "", "{OpenWebsite https:// }", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const CommandInsertion got =
            commandInsertion(QString::fromUtf8(c.entry), QString::fromUtf8(c.chosen));
        EXPECT_EQ(got.text, QString::fromUtf8(c.text));
        const QString selected = QString::fromUtf8(c.selected);
        if (selected.isEmpty()) {
            EXPECT_EQ(got.selectionStart, got.text.size());
            EXPECT_EQ(got.selectionLength, 0);
        } else {
            EXPECT_EQ(got.text.mid(got.selectionStart, got.selectionLength), selected);
            // The selection is one character long, so in "{F1}", 4 characters, it starts at 2.
            EXPECT_EQ(got.selectionStart, got.text.size() - 2); // just before the "}"
        }
    }
}

TEST(CommandInsertion, PanelsOfTheOpenEntries)
{
    // loadFuncList appends to the global list, so loading a filled one again would double the
    // names collected below.
    if (funcList.isEmpty())
        loadFuncList();
    QStringList open;
    for (const FuncData& entry : std::as_const(funcList)) {
        if (openEntryOf(entry.text) != OpenEntry::None)
            open.append(entry.name);
    }
    // The order is that of the catalogue, as the loop walks it from first to last.
    EXPECT_EQ(open, QStringList({"Open App", "Open File", "Open Folder", "Open Website"}));

    const Dialogs::OpenPanel app = openPanelFor(OpenEntry::Application);
    EXPECT_EQ(app.title, "Select application to open");
    // A .desktop application is picked as a file, hence files and not folders, narrowed by the
    // name filter.
    EXPECT_TRUE(app.files && !app.folders);
    EXPECT_EQ(app.nameFilters, QStringList{"Applications (*.desktop)"});
    const Dialogs::OpenPanel file = openPanelFor(OpenEntry::File);
    EXPECT_EQ(file.title, "Select file to open");
    EXPECT_TRUE(file.files && !file.folders && file.nameFilters.isEmpty());
    const Dialogs::OpenPanel folder = openPanelFor(OpenEntry::Folder);
    EXPECT_EQ(folder.title, "Select folder to open");
    EXPECT_TRUE(!folder.files && folder.folders);
}

} // namespace
