// Whole blocks of committed, readable and writable memory straight from the operating system.
#pragma once

#include <cstddef>

// What a new block holds: zeros, as fresh memory from the system, or anything (the caller
// writes every byte before it reads one). A block of any contents may be memory of this
// process released before, reused as it is: no page of it need be faulted in and zeroed again.
enum class TVirtual_Contents { Zeros, Any };

// Null on failure (also for a size of 0).
void* Virtual_Alloc(size_t Size, TVirtual_Contents Contents = TVirtual_Contents::Zeros);
// Releases a block that Virtual_Alloc returned; false when Block is not such a block. The last
// large block released is kept for reuse by a block of any contents; until then the system may
// take its pages back whenever it needs them.
bool Virtual_Free(void* Block);

// What Virtual_Alloc holds now: bytes asked for and blocks not yet released (not the block kept
// for reuse). A load that replaces the profile area leaves both where they were.
size_t Virtual_Bytes_In_Use();
size_t Virtual_Blocks_In_Use();

// The bytes of the block kept for reuse (0 when there is none), and its release to the system.
size_t Virtual_Bytes_Kept();
void Virtual_Release_Kept();
