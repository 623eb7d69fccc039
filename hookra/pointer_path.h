// The pointer's path in the shared block: the mouse hook appends every move of the pointer it sees
// (the user's, not the replays the program makes) with its point and time, and the program reads
// the moves made since its last look, in order, without a lock. Portable: the writer runs in
// Hookra.dll's hook callback, the reader in Quillo.exe; the tests and the simulation run both on
// a block in memory.
//
// Layout, from hookproto::kPathRange: a uint32_t count of the moves written so far (wrapping
// round), then kPathCapacity entries of {int32_t x, int32_t y, uint32_t time}; move number n
// lives in entry n % kPathCapacity. The library is the only writer: it fills the entry, then
// publishes it by storing count + 1. A reader loads the count, copies the entries it wants, and
// loads the count again: an entry that the writer may have begun to reuse meanwhile (numbers
// below the second count minus kPathKept) is not trusted and left out. So no lock is needed and
// the writer never waits; a reader never sees half an entry.
//
// Sized for a pause of a second at 1000 moves a second. A reader that fell further behind gets
// the newest kPathKept moves: the stroke reads as if the pointer was polled across the gap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "hook_protocol.h"

namespace hookproto {

inline constexpr std::size_t kPathCountOffset = kPathRange;
inline constexpr std::size_t kPathEntriesOffset = kPathRange + 4;
inline constexpr std::size_t kPathEntrySize = 12;
inline constexpr std::uint32_t kPathCapacity = 1024;
// The entry after the newest may be half rewritten while a reader copies: one less is trusted.
inline constexpr std::uint32_t kPathKept = kPathCapacity - 1;
static_assert(kPathEntriesOffset + kPathCapacity * kPathEntrySize <= kSharedBlockSize,
              "the path fits in the shared block");
static_assert(kPathCountOffset % 4 == 0, "the count is aligned");
// A reader on another thread may copy an entry while it is written: each word must be stored
// whole, which only an aligned word is.
static_assert(kPathEntriesOffset % 4 == 0 && kPathEntrySize % 4 == 0, "the entries are aligned");

// One move: screen pixels (physical, as the hook sees them) and the tick count of the event.
struct PathEntry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t time = 0;
};

namespace detail {
inline volatile std::uint32_t* PathWord(volatile unsigned char* block, std::size_t offset) {
    return reinterpret_cast<volatile std::uint32_t*>(block + offset);
}
inline std::size_t EntryOffset(std::uint32_t number) {
    return kPathEntriesOffset + (number % kPathCapacity) * kPathEntrySize;
}
}  // namespace detail

// The writer (the library's hook thread only): plain stores, nothing that waits.
inline void AppendPathPoint(volatile unsigned char* block, std::int32_t x, std::int32_t y,
                            std::uint32_t time) {
    volatile std::uint32_t* count = detail::PathWord(block, kPathCountOffset);
    const std::uint32_t n = *count;
    const std::size_t at = detail::EntryOffset(n);
    *detail::PathWord(block, at) = static_cast<std::uint32_t>(x);
    *detail::PathWord(block, at + 4) = static_cast<std::uint32_t>(y);
    *detail::PathWord(block, at + 8) = time;
    // The entry is complete before the count that publishes it.
    std::atomic_thread_fence(std::memory_order_release);
    *count = n + 1;
}

// The number the next move will get: a reader that starts here reads only moves made from now on.
inline std::uint32_t PathHead(volatile unsigned char* block) {
    const std::uint32_t head = *detail::PathWord(block, kPathCountOffset);
    std::atomic_thread_fence(std::memory_order_acquire);
    return head;
}

// Copies the moves numbered from *next on into out (oldest first, at most `capacity`) and sets
// *next past the last one copied. Moves from *next that are no longer kept are skipped: the copy
// starts at the oldest one kept. Returns how many were copied; 0 when none is new.
inline std::size_t ReadPath(volatile unsigned char* block, std::uint32_t* next, PathEntry* out,
                            std::size_t capacity) {
    std::uint32_t from = *next;
    const std::uint32_t head = PathHead(block);
    // Differences of numbers, so that the count may wrap round.
    if (head - from > kPathKept) from = head - kPathKept;
    std::size_t n = head - from;
    if (n > capacity) n = capacity;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = detail::EntryOffset(from + static_cast<std::uint32_t>(i));
        out[i].x = static_cast<std::int32_t>(*detail::PathWord(block, at));
        out[i].y = static_cast<std::int32_t>(*detail::PathWord(block, at + 4));
        out[i].time = *detail::PathWord(block, at + 8);
    }
    // The copies are done before the count is looked at again.
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint32_t after = *detail::PathWord(block, kPathCountOffset);
    // Entries the writer has gone round to since the first look may have changed under the copy.
    std::size_t stale = 0;
    if (after - from > kPathKept) stale = (after - kPathKept) - from;
    if (n == 0) {
        *next = from;
        return 0;
    }
    if (stale >= n) {
        // The writer went round the whole copy (a reader held up in the middle of it): the next
        // read starts at what is kept then.
        *next = after - kPathKept;
        return 0;
    }
    for (std::size_t i = stale; i < n; ++i) out[i - stale] = out[i];
    *next = from + static_cast<std::uint32_t>(n);
    return n - stale;
}

}  // namespace hookproto
