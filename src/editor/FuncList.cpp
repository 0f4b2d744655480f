/*
 * Holds the catalogue of commands that the editor offers, each with its name, its description and
 * the text it inserts. loadFuncList() has to run before an editor is built, since the sidebar
 * copies the names and descriptions once. After that a row number is the only link between the
 * two, so the order here is also the order shown. The inserted text decides how an entry behaves,
 * because CommandInsertion.cpp compares it as a whole.
 */
#include "editor/FuncList.h"

#include <QHashFunctions>

QList<FuncData> funcList;

// Equal entries must give equal hashes, so a field that the comparison of entries ignores must not
// be mixed in.
size_t qHash(const FuncData& entry, size_t seed)
{
    return qHashMulti(seed, entry.name, entry.desc, entry.text);
}

// Appends without clearing, so it is to be called once; a second call would list every command
// twice.
void loadFuncList()
{
    // The four "{Open..." texts end in a blank without "}", and commandInsertion() completes them.
    // Changing one of these, or an example such as "{F1}", needs the same change in openEntryOf()
    // or isExampleEntry(); otherwise it goes in as it stands with the caret behind it, as "{Delay
    // 100}" does.
    static const char* const entries[][3] = {
        {"Enter", "Press the Enter (Return) key", "{Enter}"},
        {"Tab", "Press the Tab key", "{Tab}"},
        {"Delete", "Press the Delete key", "{Delete}"},
        {"Up Arrow", "Press the Up Arrow key", "{Up}"},
        {"Down Arrow", "Press the Down Arrow key", "{Down}"},
        {"Left Arrow", "Press the Left Arrow key", "{Left}"},
        {"Right Arrow", "Press the Right Arrow key", "{Right}"},
        {"End", "Press the End key", "{End}"},
        {"Escape", "Press the Escape key", "{Escape}"},
        {"F1..F20", "Press the F1..F20 key", "{F1}"},
        {"Home", "Press the Home key", "{Home}"},
        {"Keypad 0..9", "Press the Keypad 0..9 key", "{Keypad0}"},
        {"Mute", "Press the Mute key", "{Mute}"},
        {"Page Down", "Press the Page Down key", "{PageDown}"},
        {"Page Up", "Press the Page Up key", "{PageUp}"},
        {"Volume Up", "Press the Volume Up key", "{VolumeUp}"},
        {"Volume Down", "Press the Volume Down key", "{VolumeDown}"},
        {"Shift", "Press Shift key combination", "{Shift a}"},
        {"Control", "Press Control key combination", "{Ctrl c}"},
        {"Command", "Press Command key combination", "{Cmd a}"},
        {"Option", "Press Option key combination", "{Option a}"},
        {"Date", "Type today's date", "{Date}"},
        {"Time", "Type current time", "{Time}"},
        {"Delay", "Insert a delay (in mS)", "{Delay 100}"},
        {"Open App", "Open an application", "{OpenApp "},
        {"Open File", "Open a file in default application", "{OpenFile "},
        {"Open Folder", "Open folder in Finder", "{OpenFolder "},
        {"Open Website", "Open website in default browser", "{OpenWebsite "},
        {"Type variable", "Type the value of a variable", "{Var1}"},
        {"Set variable", "Set the value of a variable", "{Var1=value}"},
        {"Variable from clipboard", "Copy the contents of the clipboard into a variable",
         "{Var1 GetClip}"},
        {"Variable to clipboard", "Copy the contents of a variable to the clipboard",
         "{Var1 SetClip}"},
        {"Variable input", "Show input dialog to set the value of a variable",
         "{Var1=?Question|Default}"},
        {"Switch to group", "Switch to a group", "{Group Examples}"},
    };
    for (const auto& e : entries)
        funcList.append(
            FuncData{QString::fromUtf8(e[0]), QString::fromUtf8(e[1]), QString::fromUtf8(e[2])});
}
