/*
 * Routes the plain, array and nothrow forms of operator new through one counting malloc helper;
 * the matching deletes only free, so the count stays as it was.
 */
#include "allocation_count.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t g_allocations = 0;  // the benchmarks run on one thread

void* Allocate(std::size_t size) {
    // A request that malloc then refuses is counted too.
    ++g_allocations;
    // malloc(0) may return null, which the throwing forms would turn into bad_alloc, so an empty
    // request takes one byte.
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

namespace quillo::bench {
std::size_t Allocations() {
    return g_allocations;
}
}  // namespace quillo::bench

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Called when a constructor throws inside a new (std::nothrow) expression.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
