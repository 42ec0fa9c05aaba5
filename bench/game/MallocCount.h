#pragma once

#include <cstddef>

// Heap allocations made by the whole process so far, counted at malloc itself (and
// calloc, realloc and the aligned forms), so that what the libraries (Bullet, SQLite, the
// C++ library's operator new) allocate for the game counts too. Linking MallocCount.cpp
// into a program interposes those functions for all of it.
namespace BenchSupport {
std::size_t MallocCount();
}  // namespace BenchSupport
