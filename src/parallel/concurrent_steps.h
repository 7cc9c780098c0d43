// Independent steps of one phase done at the same time, a thread each. The
// caller takes the steps back in order with Finish, which rethrows a step's
// failure, so it meets what a loop over the steps would have met: the first
// failure, and nothing of the steps after it. Where steps cannot run at the
// same time (one core, a build without threads), Finish does each step
// itself when it is asked for it: exactly that loop.
#pragma once

#include <pthread.h>

#include <exception>
#include <vector>

namespace drawdown {

class ConcurrentSteps {
 public:
  // Steps 0 .. count - 1 of `step` (called with the step's index) start at
  // once, each on a thread of its own; with `concurrent` false none starts.
  // `step` must outlive this object. 0 <= count.
  template <class Step>
  ConcurrentSteps(int count, const Step& step, bool concurrent = Possible())
      : call_([](const void* context, int i) { (*static_cast<const Step*>(context))(i); }),
        context_(&step),
        slots_(count > 0 ? static_cast<std::size_t>(count) : 0) {
    if (concurrent) Start(count);
  }
  // Waits for every step still running. A failure not taken back by Finish
  // belongs to a step after the one that failed or ended the caller's loop,
  // which that loop would never have run: it goes with the step.
  ~ConcurrentSteps();
  ConcurrentSteps(const ConcurrentSteps&) = delete;
  ConcurrentSteps& operator=(const ConcurrentSteps&) = delete;

  // Waits for step i (runs it here if no thread runs it) and rethrows what
  // it threw. Each step is finished once, in any order.
  void Finish(int i);

  // Whether this machine and build can run steps at the same time.
  static bool Possible();

 private:
  struct Slot {
    ConcurrentSteps* steps = nullptr;
    int index = 0;
    bool running = false;  // on a thread not yet joined
    bool ran = false;      // done here already
    pthread_t thread{};
    std::exception_ptr failure;
  };

  void Start(int count);
  void Run(int i) noexcept;
  static void* RunOnThread(void* slot);

  void (*call_)(const void*, int);
  const void* context_;
  // Made once, before any thread starts: each thread holds its slot.
  std::vector<Slot> slots_;
};

}  // namespace drawdown
