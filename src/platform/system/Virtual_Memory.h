// Whole blocks of committed, readable and writable memory straight from the operating system.
#pragma once

#include <cstddef>

// Null on failure (also for a size of 0).
void* Virtual_Alloc(size_t Size);
// Releases a block that Virtual_Alloc returned; false when Block is not such a block.
bool Virtual_Free(void* Block);

// What Virtual_Alloc holds now: bytes asked for and blocks not yet released. A load that
// replaces the profile area leaves both where they were.
size_t Virtual_Bytes_In_Use();
size_t Virtual_Blocks_In_Use();
