// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/mallocarenas.h"

#include <cstdlib>

#include <malloc.h>

namespace
{

// Arenas of the whole process: as many as the benchmarks show are enough.
constexpr int kArenas = 2;

} // namespace

void LimitMallocArenas()
{
    if (std::getenv("MALLOC_ARENA_MAX") == nullptr)
        mallopt(M_ARENA_MAX, kArenas);
}
