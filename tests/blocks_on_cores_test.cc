#include "parallel/blocks_on_cores.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <vector>

#include "model/failure.h"

namespace drawdown {
namespace {

// Every block runs exactly once, whatever the threads, more or fewer than
// the blocks.
TEST(ForEachBlock, RunsEveryBlockOnce) {
  struct Case {
    int count, threads;
  };
  for (const Case c : {Case{0, 4}, Case{1, 1}, Case{1, 8}, Case{5, 1}, Case{5, 3}, Case{64, 7}}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(c.count));
    ForEachBlock(c.count, c.threads, [&runs](int b) { ++runs[static_cast<std::size_t>(b)]; });
    for (int b = 0; b < c.count; ++b) {
      EXPECT_EQ(runs[static_cast<std::size_t>(b)], 1)
          << "block " << b << " of " << c.count << " on " << c.threads << " threads";
    }
  }
}

// Blocks 3 and 7 of 12 fail: the caller meets block 3's failure, as a loop
// would, and every block before it has run, on any number of threads.
TEST(ForEachBlock, RethrowsTheFirstFailureInBlockOrder) {
  for (const int threads : {1, 2, 4, 12}) {
    std::array<std::atomic<bool>, 12> ran{};
    int code = 0;
    try {
      ForEachBlock(12, threads, [&ran](int b) {
        ran[static_cast<std::size_t>(b)] = true;
        if (b == 3 || b == 7) throw Failure(200 + b, {}, "block failed");
      });
    } catch (const Failure& failure) {
      code = failure.code();
    }
    EXPECT_EQ(code, 203) << threads << " threads";
    for (int b = 0; b <= 3; ++b) EXPECT_TRUE(ran[static_cast<std::size_t>(b)]) << b;
  }
}

// The blocks of a range follow each other without a gap, the first from 0,
// the last to the end, and differ in size by at most one item.
TEST(BlockOf, CutsTheRangeIntoNearlyEqualParts) {
  struct Case {
    int count, size;
  };
  for (const Case c : {Case{1, 10}, Case{3, 10}, Case{4, 4}, Case{7, 1000001}, Case{5, 3}}) {
    int begin = 0;
    for (int b = 0; b < c.count; ++b) {
      const BlockRange range = BlockOf(b, c.count, c.size);
      EXPECT_EQ(range.begin, begin) << b << " of " << c.count;
      const int size = range.end - range.begin;
      EXPECT_TRUE(size == c.size / c.count || size == c.size / c.count + 1)
          << b << " of " << c.count << ": " << size;
      begin = range.end;
    }
    EXPECT_EQ(begin, c.size) << c.count << " blocks of " << c.size;
  }
}

TEST(CoresOfQuota, TheQuotaOverThePeriodRoundedUp) {
  struct Case {
    const char* line;
    int cores;
  };
  for (const Case c :
       {Case{"max 100000\n", 0}, Case{"800000 100000\n", 8}, Case{"150000 100000\n", 2},
        Case{"50000 100000", 1}, Case{"100000 100000", 1}, Case{"", 0}, Case{"x 100000", 0},
        Case{"150000 0", 0}, Case{"-5 100000", 0}}) {
    EXPECT_EQ(CoresOfQuota(c.line), c.cores) << '"' << c.line << '"';
  }
}

// An arena of 64 MB a thread beyond the first, within an eighth of the
// limit: none under 512 MB, one more for every 512 MB above; every thread
// without a limit.
TEST(AllocatingThreads, TheirArenasTakeAnEighthOfTheLimitAtMost) {
  constexpr long long kMB = 1024LL * 1024;
  struct Case {
    long long limit;
    int threads, allocating;
  };
  for (const Case c :
       {Case{-1, 15, 15}, Case{-1, 0, 1}, Case{96000000, 15, 1}, Case{512 * kMB - 1, 15, 1},
        Case{512 * kMB, 15, 2}, Case{2048 * kMB, 15, 5}, Case{64LL * 1024 * kMB, 15, 15},
        Case{64LL * 1024 * kMB, 4, 4}, Case{0, 8, 1}}) {
    EXPECT_EQ(AllocatingThreadsUnder(c.limit, c.threads), c.allocating)
        << c.threads << " threads under " << c.limit << " bytes";
  }
}

TEST(UsableCores, AtLeastOneAndAtMostTheAffinitys) {
  const int cores = UsableCores();
  EXPECT_GE(cores, 1);
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_LE(cores, CPU_COUNT(&set));
}

}  // namespace
}  // namespace drawdown
