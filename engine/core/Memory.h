#pragma once
// How the process's heap gives memory back to the system.

namespace eng {

// Blocks of 128 KiB and more (pictures, camera frames, sounds) are mapped on
// their own and given back to the system as soon as they are freed. glibc
// otherwise raises that threshold each time such a block is freed, after
// which blocks of its size come from the heap and stay resident once freed.
// Nothing elsewhere than glibc. Call it first thing in main.
void GiveLargeBlocksBack();

}  // namespace eng
