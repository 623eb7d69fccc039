// Counts the allocations of the benchmark binary: its operator new is replaced by one that
// counts each call before taking the memory from malloc.
#pragma once

#include <cstddef>

namespace quillo::bench {

// Allocations made through operator new since the program started.
std::size_t Allocations();

}  // namespace quillo::bench
