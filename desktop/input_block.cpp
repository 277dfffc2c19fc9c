// The input block's bookkeeping: what was blocked through it, and its release.
#include "desktop/input_block.h"

void TInputBlock::Block(bool block)
{
    const bool done = call_ && call_(block);
    // A block the system refused holds nothing; a free it refused leaves the block to release later.
    blocked_ = block ? done : blocked_ && !done;
}

void TInputBlock::Release()
{
    if (blocked_) Block(false);
}
