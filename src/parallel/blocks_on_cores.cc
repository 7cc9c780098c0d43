#include "parallel/blocks_on_cores.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace drawdown {
namespace {

// As ConcurrentSteps's threads: far more than a block needs.
constexpr std::size_t kStackBytes = std::size_t{1024} * 1024;

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
// The cgroup's cpu.max line, "" where there is none.
std::string QuotaLine() {
  std::FILE* file = std::fopen("/sys/fs/cgroup/cpu.max", "r");
  if (file == nullptr) return {};
  char line[64] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  return read ? line : "";
}
#endif

// The blocks and what the threads share of them.
class Blocks {
 public:
  Blocks(int count, const std::function<void(int)>& block)
      : count_(count), block_(block), failures_(static_cast<std::size_t>(count)) {}

  // Takes blocks until none is left or every one left comes after a failure.
  void Work() noexcept {
    for (;;) {
      const int b = next_.fetch_add(1);
      if (b >= count_ || b > firstFailed_.load()) return;
      try {
        block_(b);
      } catch (...) {
        failures_[static_cast<std::size_t>(b)] = std::current_exception();
        int failed = firstFailed_.load();
        while (b < failed && !firstFailed_.compare_exchange_weak(failed, b)) {
        }
      }
    }
  }

  void RethrowFirstFailure() const {
    const int failed = firstFailed_.load();
    if (failed < count_) std::rethrow_exception(failures_[static_cast<std::size_t>(failed)]);
  }

  static void* WorkOnThread(void* blocks) {
    static_cast<Blocks*>(blocks)->Work();
    return nullptr;
  }

 private:
  const int count_;
  const std::function<void(int)>& block_;
  std::atomic<int> next_{0};
  std::atomic<int> firstFailed_{count_};
  // Each written by the one thread that ran its block, read after the joins.
  std::vector<std::exception_ptr> failures_;
};

}  // namespace

int CoresOfQuota(const std::string& cpuMax) {
  char quota[32] = {};
  long long period = 0;
  if (std::sscanf(cpuMax.c_str(), "%31s %lld", quota, &period) != 2 || period <= 0) return 0;
  char* end = nullptr;
  const long long microseconds = std::strtoll(quota, &end, 10);
  if (end == quota || *end != '\0' || microseconds <= 0) return 0;
  return static_cast<int>(std::min<long long>((microseconds + period - 1) / period, 1 << 20));
}

int UsableCores() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;
#else
  static const int cores = [] {
    cpu_set_t set;
    int count = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    const int quota = CoresOfQuota(QuotaLine());
    if (quota > 0) count = std::min(count, quota);
    return std::max(count, 1);
  }();
  return cores;
#endif
}

int AllocatingThreadsUnder(long long limit, int threads) {
  threads = std::max(threads, 1);
  if (limit < 0) return threads;
  return static_cast<int>(std::clamp<long long>(limit / 8 / kArenaBytes + 1, 1, threads));
}

int AllocatingThreads(int threads) {
  rlimit limit{};
  const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  return AllocatingThreadsUnder(limited ? static_cast<long long>(limit.rlim_cur) : -1, threads);
}

void ForEachBlock(int count, int threads, const std::function<void(int)>& block) {
  Blocks blocks(count, block);
  const int helpers = std::min(threads, count) - 1;
  std::vector<pthread_t> started;
  if (helpers > 0) {
    started.reserve(static_cast<std::size_t>(helpers));
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackBytes);
    for (int i = 0; i < helpers; ++i) {
      pthread_t thread{};
      // A thread refused leaves its blocks to the others.
      if (pthread_create(&thread, &attributes, Blocks::WorkOnThread, &blocks) == 0) {
        started.push_back(thread);
      }
    }
    pthread_attr_destroy(&attributes);
  }
  blocks.Work();
  for (const pthread_t thread : started) pthread_join(thread, nullptr);
  blocks.RethrowFirstFailure();
}

BlockRange BlockOf(int b, int count, int size) {
  const auto part = [count, size](int k) {
    return static_cast<int>(static_cast<long long>(size) * k / count);
  };
  return BlockRange{.begin = part(b), .end = part(b + 1)};
}

}  // namespace drawdown
