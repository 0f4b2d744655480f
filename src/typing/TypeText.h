#pragma once

#include <QString>
#include <cstdint>

// Types `text` (the button-text command language) into the focused application, with `flags`
// (the program's modifier flag values) added to every stroke. Returns when all of it is typed.
void typeText(const QString& text, uint64_t flags = 0);

// While one is alive, the texts typed count as a value that refers to itself (a variable typed
// again while it is being typed): what they walk is bounded, so that they cannot grow without
// end. The variable commands open it.
class RepeatedTextScope
{
public:
    RepeatedTextScope();
    ~RepeatedTextScope();
    RepeatedTextScope(const RepeatedTextScope&) = delete;
    RepeatedTextScope& operator=(const RepeatedTextScope&) = delete;
};
