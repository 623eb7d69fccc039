// The pointer's path in the shared block: what a reader gets of the moves the hook wrote, in
// order, newest kept, and never half an entry while the hook writes on.
#include "pointer_path.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

using hookproto::PathEntry;

struct Block {
    std::vector<unsigned char> bytes = std::vector<unsigned char>(hookproto::kSharedBlockSize);
    volatile unsigned char* data() { return bytes.data(); }
    // Move k at (k, -k), time k.
    void Write(std::uint32_t from, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t k = from + i;
            hookproto::AppendPathPoint(data(), static_cast<std::int32_t>(k),
                                       -static_cast<std::int32_t>(k), k);
        }
    }
    // Every move from `next` on, read `chunk` at a time: their x.
    std::vector<std::int32_t> ReadAll(std::uint32_t* next, std::size_t chunk) {
        std::vector<std::int32_t> xs;
        std::vector<PathEntry> out(chunk);
        for (;;) {
            const std::size_t n = hookproto::ReadPath(data(), next, out.data(), chunk);
            for (std::size_t i = 0; i < n; ++i) xs.push_back(out[i].x);
            if (n < chunk) return xs;
        }
    }
};

struct ReadCase {
    const char* name;
    std::uint32_t count_before;  // the moves written before the reader starts (its anchor)
    std::uint32_t written;       // then written
    std::size_t chunk;
    std::uint32_t first_read;  // the first move the reader gets: the oldest kept
};

class PathRead : public testing::TestWithParam<ReadCase> {};

TEST_P(PathRead, GivesTheMovesSinceItsAnchorInOrderNewestKept) {
    const ReadCase& t = GetParam();
    Block block;
    // The count as the block holds it, close to wrapping round in some cases.
    *reinterpret_cast<volatile std::uint32_t*>(block.data() + hookproto::kPathCountOffset) =
        t.count_before;
    std::uint32_t next = hookproto::PathHead(block.data());
    EXPECT_EQ(next, t.count_before);
    block.Write(t.count_before, t.written);
    std::vector<std::int32_t> expected;
    for (std::uint32_t k = t.first_read; k != t.count_before + t.written; ++k) {
        expected.push_back(static_cast<std::int32_t>(k));
    }
    EXPECT_EQ(block.ReadAll(&next, t.chunk), expected);
    EXPECT_EQ(next, t.count_before + t.written);
    // Nothing new: nothing read, and the reader stays where it is.
    EXPECT_TRUE(block.ReadAll(&next, t.chunk).empty());
    EXPECT_EQ(next, t.count_before + t.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PathRead,
    testing::Values(ReadCase{"None", 0, 0, 32, 0}, ReadCase{"TenInOneChunk", 0, 10, 32, 0},
                    ReadCase{"ManyChunks", 5, 700, 32, 5},
                    ReadCase{"AllKept", 0, hookproto::kPathKept, 32, 0},
                    ReadCase{"OneTooMany", 0, hookproto::kPathKept + 1, 32, 1},
                    ReadCase{"ASecondAndMore", 100, 3000, 32, 3100 - hookproto::kPathKept},
                    ReadCase{"CountWrapsRound", 0xFFFFFFF0u, 40, 7, 0xFFFFFFF0u},
                    ReadCase{"CountWrapsRoundBehind", 0xFFFFFF00u, 2000, 64,
                             0xFFFFFF00u + 2000 - hookproto::kPathKept}),
    [](const testing::TestParamInfo<ReadCase>& param_info) { return param_info.param.name; });

// The hook writes on while the program reads: every entry read is whole (its x, y and time are
// of one move), the moves come in order, and a reader that keeps up loses none.
// The program rewrites the excluded range whenever a window of an excluded program moves, while
// the hook records the pointer's path just behind it in the same block. A full list written in
// its place touches no byte outside the range (the settings before it, the path after it, and
// nothing outside the block): every recorded move still reads, and the list reads back.
TEST(PathBesideTheExcludedRange, AFullExcludedListWrittenTouchesNothingElse) {
    // The block in the middle of a larger buffer, so that a write outside it shows.
    constexpr unsigned char kUntouched = 0x5A;
    std::vector<unsigned char> buffer(3 * hookproto::kSharedBlockSize, kUntouched);
    const std::size_t block_at = hookproto::kSharedBlockSize;
    volatile unsigned char* block = buffer.data() + block_at;
    *reinterpret_cast<volatile std::uint32_t*>(block + hookproto::kPathCountOffset) = 0;
    for (std::int32_t k = 0; k < 50; ++k) {
        hookproto::AppendPathPoint(block, k, -k, static_cast<std::uint32_t>(k));
    }
    const std::vector<unsigned char> before = buffer;

    hookproto::ExcludedState full;
    full.pidCount = static_cast<std::uint16_t>(hookproto::kMaxExcludedPids);
    full.pids.fill(0xFFFFFFFFu);
    full.windowCount = static_cast<std::uint16_t>(hookproto::kMaxExcludedWindows);
    full.windows.fill({-1, -1, -1, -1, 0xFFFFFFFFu});
    hookproto::EncodeExcluded(full, buffer.data() + block_at + hookproto::kExcludedPidCountOffset);

    const std::size_t range_begin = block_at + hookproto::kExcludedPidCountOffset;
    const std::size_t range_end = block_at + hookproto::kPathRange;
    std::size_t outside = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        if ((i < range_begin || i >= range_end) && buffer[i] != before[i]) ++outside;
    }
    EXPECT_EQ(outside, 0u) << "bytes changed outside the excluded range";
    std::uint32_t next = 0;
    std::vector<PathEntry> moves(64);
    ASSERT_EQ(hookproto::ReadPath(block, &next, moves.data(), moves.size()), 50u);
    for (std::int32_t k = 0; k < 50; ++k) EXPECT_EQ(moves[static_cast<std::size_t>(k)].x, k);
    EXPECT_EQ(hookproto::ReadExcludedRange(block + hookproto::kExcludedPidCountOffset), full);
}

TEST(PathWhileWritten, EveryEntryReadIsWholeAndInOrder) {
    Block block;
    constexpr std::uint32_t kMoves = 400000;
    std::atomic<bool> done{false};
    std::thread hook([&] {
        for (std::uint32_t k = 0; k < kMoves; ++k) {
            hookproto::AppendPathPoint(block.data(), static_cast<std::int32_t>(k),
                                       -static_cast<std::int32_t>(k), k);
        }
        done = true;
    });
    std::uint32_t next = 0;
    std::int64_t last = -1;
    std::size_t torn = 0, backwards = 0;
    PathEntry out[16];
    while (true) {
        const bool finished = done;
        for (;;) {
            const std::size_t n = hookproto::ReadPath(block.data(), &next, out, 16);
            for (std::size_t i = 0; i < n; ++i) {
                if (out[i].y != -out[i].x || out[i].time != static_cast<std::uint32_t>(out[i].x)) {
                    ++torn;
                }
                if (out[i].x <= last) ++backwards;
                last = out[i].x;
            }
            if (n < 16) break;
        }
        if (finished) break;
    }
    hook.join();
    EXPECT_EQ(torn, 0u);
    EXPECT_EQ(backwards, 0u);
    EXPECT_EQ(last, static_cast<std::int64_t>(kMoves) - 1);
    EXPECT_EQ(next, kMoves);
}

}  // namespace
