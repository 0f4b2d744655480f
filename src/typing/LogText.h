#pragma once

#include <QString>

// Diagnostic lines quote parts of the button text. While the value of a variable is being
// typed, those parts are the value (which may have come from the clipboard or a dialog), so
// the lines show only its length then.
class VariableTextScope
{
public:
    VariableTextScope();
    ~VariableTextScope();
    VariableTextScope(const VariableTextScope&) = delete;
    VariableTextScope& operator=(const VariableTextScope&) = delete;
};

// True while a variable's value is typed.
bool typingVariableText();
// "'text'", or "(N characters)" while a variable's value is typed.
QString quotedForLog(const QString& text);
