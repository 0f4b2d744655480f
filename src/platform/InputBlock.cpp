/*
 * Keeps one count of the open scopes, shared by the whole program.
 */
#include "platform/InputBlock.h"

#include "platform/Services.h"

namespace {
int blocks = 0;
} // namespace

InputBlock::InputBlock()
{
    ++blocks;
}

InputBlock::~InputBlock()
{
    // The last block is still counted here, so active() stays true for whatever catchUp()
    // delivers.
    if (blocks == 1) {
        if (KeyWatch* watch = services().keyWatch; watch && watch->isRunning())
            watch->catchUp();
    }
    --blocks;
}

bool InputBlock::active()
{
    return blocks > 0;
}
