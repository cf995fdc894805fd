// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Keeps the memory allocator to a few arenas for the whole process, unless
// the environment sets MALLOC_ARENA_MAX itself. Each thread of a job (the
// pool's workers, the readers of items read side by side) would otherwise
// get an arena of its own, and every arena keeps the memory it once held:
// the peak of a shop grows with the threads, for no gain in speed. Called
// first thing by both programs.
void LimitMallocArenas();
