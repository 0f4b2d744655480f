#pragma once

#include <QList>
#include <QString>
#include <optional>

// The action text keeps no line break and no tab: they become these commands.
inline const QString enterCommand = QStringLiteral("{Enter}");
inline const QString tabCommand = QStringLiteral("{Tab}");

// True for the characters that the action text rewrites: a line feed, a paragraph or line
// separator (how a text view holds a line break) and a tab.
bool isRewrittenCharacter(QChar c);
// The text with every line break as "{Enter}" and every tab as "{Tab}".
QString rewriteLineBreaks(const QString& text);

// For Backspace with the caret right behind the text `before`: where the brace group that ends
// there starts, when a "{" balances its "}". None when the character before the caret is no "}",
// or no "{" balances it: Backspace then deletes the one character as usual.
std::optional<qsizetype> braceDeletionStart(const QString& before);

// One stretch of the brace colouring: `colour` indexes the colour list; -1 is the error colour.
struct BraceColourRun
{
    qsizetype start = 0;
    qsizetype length = 0;
    int colour = 0;
    friend bool operator==(const BraceColourRun&, const BraceColourRun&) = default;
};

// Colours the brace groups by depth: a group's braces and the text inside it take colour
// depth % colourCount, inner groups the next one; a "}" that closes nothing and a "{" that is
// never closed take the error colour; text outside every group has none. Adjacent characters of
// one colour form one run; positions are UTF-16 indexes. Without colours nothing is coloured.
QList<BraceColourRun> braceColourRuns(const QString& text, int colourCount);
