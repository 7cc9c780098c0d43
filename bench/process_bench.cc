// The program as a user starts it: exec of this build's drawdown without a
// display on examples/largest.dat, saving its six screens, timed side by side
// with exec of /bin/true, the least a process costs; on every core, and on
// one. Reported: the run's wall time, /bin/true's, their ratio and the run's
// peak resident set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "benchmark_problem.h"
#include "testing/first_core.h"

namespace drawdown::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScreens[] = {"mesh", "time1", "time2", "time3", "time4", "time5"};

// The environment without anything that names a display.
std::vector<char*> HeadlessEnvironment() {
  std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text(*variable);
    const bool display = text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") ||
                         text.starts_with("SDL_VIDEODRIVER=") ||
                         text.starts_with("XDG_RUNTIME_DIR=");
    if (!display) environment.push_back(*variable);
  }
  environment.push_back(nullptr);
  return environment;
}

struct Spawned {
  double seconds = 0;
  bool succeeded = false;
};

// Runs `argv` in `folder` with `input` on standard input and its output
// thrown away; the wall time from the spawn to the end of the wait.
Spawned Spawn(std::vector<char*> argv, const fs::path& folder, const fs::path& input,
              std::vector<char*>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  argv.push_back(nullptr);
  Spawned spawned;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment.data()) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid) {
      spawned.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
  }
  spawned.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  return spawned;
}

// A scratch folder holding the example and the keys that go through its
// six screens; removed with the object.
class RunFolder {
 public:
  RunFolder() {
    std::string name = (fs::temp_directory_path() / "drawdown-bench-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    path_ = name;
    fs::copy_file(BenchmarkProblemPath(), path_ / "largest.dat");
    std::ofstream(input()) << "largest.dat\n      ";
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path input() const { return path_ / "keys"; }
  bool SavedAll() const {
    return std::all_of(std::begin(kScreens), std::end(kScreens), [this](const char* screen) {
      return fs::file_size(path_ / ("largest-" + std::string(screen) + ".png")) > 0;
    });
  }
  void RemoveScreens() const {
    for (const char* screen : kScreens)
      fs::remove(path_ / ("largest-" + std::string(screen) + ".png"));
  }

 private:
  fs::path path_;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The largest resident set of one run, in kilobytes, through the small
// spawner (this process's own resident set would be the floor of any child's).
long PeakKilobytes(const RunFolder& folder, std::vector<char*>& environment) {
  char spawner[] = DRAWDOWN_PEAK_RSS;
  std::string report = (folder.path() / "peak_rss").string();
  char program[] = DRAWDOWN_BINARY;
  if (!Spawn({spawner, report.data(), program}, folder.path(), folder.input(), environment)
           .succeeded) {
    return -1;
  }
  long kilobytes = -1;
  std::ifstream(report) >> kilobytes;
  return kilobytes;
}

// While it lives, this process and the children it spawns (they inherit it)
// run on the first core the process may use, alone.
class OnOneCore {
 public:
  OnOneCore() : pinned_(testing::KeepToFirstCore(&all_)) {}
  ~OnOneCore() {
    if (pinned_) sched_setaffinity(0, sizeof all_, &all_);
  }
  OnOneCore(const OnOneCore&) = delete;
  OnOneCore& operator=(const OnOneCore&) = delete;

 private:
  cpu_set_t all_{};
  bool pinned_;
};

// Argument `replacing` 0: every run saves new files (a batch of data files);
// 1: every run replaces the files of the one before (the same file run
// again), which on ext4 makes each rename start writing the new file out.
// Argument `one_core` 1: the run (and /bin/true) on one core, where the
// screens are made one after the other; 0: on every core the machine gives.
void BM_HeadlessProcess(benchmark::State& state) {
  const bool replacing = state.range(0) == 1;
  std::optional<OnOneCore> pinned;
  if (state.range(1) == 1) pinned.emplace();
  RunFolder folder;
  std::vector<char*> environment = HeadlessEnvironment();
  char trueProgram[] = "/bin/true";
  char program[] = DRAWDOWN_BINARY;
  std::vector<double> trueSeconds;
  std::vector<double> runSeconds;
  for (auto _ : state) {
    if (!replacing) folder.RemoveScreens();
    const Spawned trivial = Spawn({trueProgram}, folder.path(), folder.input(), environment);
    const Spawned run = Spawn({program}, folder.path(), folder.input(), environment);
    if (!trivial.succeeded || !run.succeeded || !folder.SavedAll()) {
      state.SkipWithError("the run failed or saved fewer than six screens");
      return;
    }
    state.SetIterationTime(run.seconds);
    trueSeconds.push_back(trivial.seconds);
    runSeconds.push_back(run.seconds);
  }
  // Medians: a run that another process on the machine delayed moves them least.
  const double trueMedian = Median(trueSeconds);
  state.counters["run_ms"] = Median(runSeconds) * 1e3;
  state.counters["true_ms"] = trueMedian * 1e3;
  state.counters["x_true"] = Median(runSeconds) / trueMedian;
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes(folder, environment)) / 1024.0;
}
BENCHMARK(BM_HeadlessProcess)
    ->ArgNames({"replacing", "one_core"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawdown::bench
