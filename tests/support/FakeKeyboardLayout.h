#pragma once

#include "platform/Keyboard.h"

// A U.S.-like layout in memory: rows 0 and 1 as the original platform's U.S. layout gives them
// (control characters for Return, Tab, Delete, Escape, the arrows and the other editing keys),
// and a small third level on E ("€") and A ("æ", "Æ") so lookups can reach rows 2 and 3.
// Tests may change `table` before building the key tables.
class FakeKeyboardLayout : public KeyboardLayout
{
public:
    FakeKeyboardLayout();
    KeyTable buildTable() override { return table; }

    KeyTable table;
};
