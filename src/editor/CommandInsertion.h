#pragma once

#include "platform/Dialogs.h"

#include <QString>
#include <optional>

class QWidget;

// What a catalogue entry puts into the action text at the selection.
struct CommandInsertion
{
    QString text;
    // What is selected afterwards, relative to where the text starts (UTF-16): one character,
    // or a caret (length 0).
    qsizetype selectionStart = 0;
    qsizetype selectionLength = 0;
    friend bool operator==(const CommandInsertion&, const CommandInsertion&) = default;
};

// The entries that open something, asking for the item first ("{OpenWebsite " asks nothing).
enum class OpenEntry { None, Application, File, Folder, Website };
OpenEntry openEntryOf(const QString& entryText);

// The panel that asks for the item of an open entry (Application, File or Folder).
Dialogs::OpenPanel openPanelFor(OpenEntry entry);

// The insertion for one entry. `chosen` is the item's address for the three panel entries, a
// single blank when nothing was chosen. Example entries ("{F1}", "{Shift a}", ...) leave their
// example character selected, the panel entries complete the command with the item and "}", the
// website entry with "https:// }"; every other entry is inserted as it stands with the caret after.
CommandInsertion commandInsertion(const QString& entryText, const QString& chosen = QString());

// Shows the panel and returns the chosen item as an absolute URL text ("file:///..."), or a single
// blank when nothing was chosen. `window` sits at the normal window level while the panel runs and
// floats, and is brought to the front, afterwards. Without the window no panel is shown.
QString choosePath(const Dialogs::OpenPanel& panel, QWidget* window);
