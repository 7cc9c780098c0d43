#include "parallel/concurrent_steps.h"

#include <sched.h>

#include <cassert>
#include <utility>

namespace drawdown {
namespace {

// Far more than a step needs (a drawing keeps its pictures elsewhere), and
// far less than the 8 MB a thread gets by default: each thread's stack is
// mapped and unmapped with it.
constexpr std::size_t kStackBytes = std::size_t{1024} * 1024;

}  // namespace

void ConcurrentSteps::Start(int count) {
  assert(count == static_cast<int>(slots_.size()));
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kStackBytes);
  for (int i = 0; i < count; ++i) {
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    slot.steps = this;
    slot.index = i;
    // A system that refuses a thread gets the step done at once, here, as
    // the caller may wait for what the step does before it finishes it.
    slot.running = pthread_create(&slot.thread, &attributes, RunOnThread, &slot) == 0;
    if (!slot.running) Run(i);
  }
  pthread_attr_destroy(&attributes);
}

ConcurrentSteps::~ConcurrentSteps() {
  for (Slot& slot : slots_) {
    if (slot.running) pthread_join(slot.thread, nullptr);
  }
}

void* ConcurrentSteps::RunOnThread(void* slot) {
  const auto* self = static_cast<Slot*>(slot);
  self->steps->Run(self->index);
  return nullptr;
}

void ConcurrentSteps::Run(int i) noexcept {
  Slot& slot = slots_[static_cast<std::size_t>(i)];
  slot.ran = true;
  try {
    call_(context_, i);
  } catch (...) {
    slot.failure = std::current_exception();
  }
}

void ConcurrentSteps::Finish(int i) {
  Slot& slot = slots_[static_cast<std::size_t>(i)];
  if (slot.running) {
    pthread_join(slot.thread, nullptr);
    slot.running = false;
  } else if (!slot.ran) {
    Run(i);
  }
  if (slot.failure != nullptr) std::rethrow_exception(std::exchange(slot.failure, nullptr));
}

bool ConcurrentSteps::Possible() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  // The cores this process may use, which a container or taskset may make
  // fewer than the machine's.
  static const bool possible = [] {
    cpu_set_t cores;
    return sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 1;
  }();
  return possible;
#endif
}

}  // namespace drawdown
