#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The 100 text variables of the running program: empty at start, shared by every button,
// never saved.
std::array<QString, 100>& variables();

// For a text whose first three characters are "var" in any case: the number of characters
// the word and its slot number take, or -1 when nothing follows them. `index` is set to the
// slot when one can be read.
qsizetype parseVarNumber(const QStringList& text, int& index);

// Replaces every "{var...}" reference, left to right, by its slot's value; inserted values
// are not searched again.
void substituteVariables(QString& text);

// "{VarN}", "{VarN=text}", "{VarN=?Question|Default}", "{VarN GetClip}", "{VarN SetClip}".
// Returns false when the group is no variable command.
bool runVariableGroup(const QStringList& group, const QString& lower);
// The command text: the brace group without its braces.
void runVarCommand(const QStringList& command);

// The input dialog is shown only while the main window exists. The main window (or the shell)
// sets this to a check that answers whether the window titled "Zembrane" is there and, when
// it is, brings it to the front. Without a check no dialog is shown.
void setVariableInputWindowCheck(std::function<bool()> check);
// Asks the user; the empty text when cancelled or when no dialog can be shown.
QString askVariableValue(const QString& question, const QString& defaultValue);

// Puts the text on the clipboard and reports the outcome (its length, never the text).
void setClipboard(const QString& text);
