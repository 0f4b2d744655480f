#pragma once

#include <QString>

#include <cstdint>

// Types `text` (the button-text command language) into the focused application, with `flags`
// (the program's modifier flag values) added to every stroke. Returns when all of it is typed.
void typeText(const QString& text, uint64_t flags = 0);
