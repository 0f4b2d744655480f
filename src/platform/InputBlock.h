#pragma once

// While a typing runs or one of the program's modal dialogs is open, the user's keys count for
// no trigger: they neither build the typed text nor fire a button. Scopes nest; the block ends
// with the last one. Just before it ends, the keyboard watch reads everything the server has for
// it, so keys pressed during the block are still taken as blocked, and the program's own strokes
// have come back before the user's keys count again.
class InputBlock
{
public:
    InputBlock();
    ~InputBlock();
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

    static bool active();
};
