// The program as a user starts it: exec of this build's drawdown without a
// display on examples/largest.dat, saving its six screens, timed side by side
// with exec of /bin/true, the least a process costs; on every core, and on
// one. Reported: the run's wall time, /bin/true's, their ratio and the run's
// peak resident set. And the large scenario (1001 x 1001 nodes, 50 wells, 20
// times) as a whole run: its wall time and peak resident set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "benchmark_problem.h"
#include "parallel/blocks_on_cores.h"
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
  int status = -1;  // the exit status, when it exited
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
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
      spawned.status = WEXITSTATUS(status);
      spawned.succeeded = spawned.status == 0;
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

// The times of runs spawned side by side with /bin/true, as their medians:
// a run that another process on the machine delayed moves them least.
class BesideTrue {
 public:
  void Add(const Spawned& trivial, const Spawned& run) {
    trueSeconds_.push_back(trivial.seconds);
    runSeconds_.push_back(run.seconds);
  }

  // The run's and /bin/true's medians and their ratio, as the counters
  // run_ms, true_ms and x_true.
  void Report(benchmark::State& state) const {
    const double trueMedian = Median(trueSeconds_);
    state.counters["run_ms"] = Median(runSeconds_) * 1e3;
    state.counters["true_ms"] = trueMedian * 1e3;
    state.counters["x_true"] = Median(runSeconds_) / trueMedian;
  }

 private:
  std::vector<double> trueSeconds_;
  std::vector<double> runSeconds_;
};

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
  BesideTrue times;
  for (auto _ : state) {
    if (!replacing) folder.RemoveScreens();
    const Spawned trivial = Spawn({trueProgram}, folder.path(), folder.input(), environment);
    const Spawned run = Spawn({program}, folder.path(), folder.input(), environment);
    if (!trivial.succeeded || !run.succeeded || !folder.SavedAll()) {
      state.SkipWithError("the run failed or saved fewer than six screens");
      return;
    }
    state.SetIterationTime(run.seconds);
    times.Add(trivial, run);
  }
  times.Report(state);
  state.counters["peak_rss_MB"] = static_cast<double>(PeakKilobytes(folder, environment)) / 1024.0;
}
BENCHMARK(BM_HeadlessProcess)
    ->ArgNames({"replacing", "one_core"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor under BM_HeadlessProcess: what starting and ending a process
// costs, timed side by side with /bin/true as that is. Argument `program` 0:
// a process that loads drawdown's libraries and ends (bench/least_program.cc); 1: drawdown
// itself, asked in the dialogue for a file that is not there, which it
// reports (error 104) and ends, having computed and saved nothing.
void BM_StartProcess(benchmark::State& state) {
  const bool dialogue = state.range(0) == 1;
  RunFolder folder;
  std::ofstream(folder.path() / "missing-keys") << "missing.dat\n";
  std::vector<char*> environment = HeadlessEnvironment();
  char trueProgram[] = "/bin/true";
  char least[] = DRAWDOWN_LEAST_PROGRAM;
  char program[] = DRAWDOWN_BINARY;
  const int expected = dialogue ? 104 : 0;
  BesideTrue times;
  for (auto _ : state) {
    const Spawned trivial = Spawn({trueProgram}, folder.path(), folder.input(), environment);
    const Spawned run = Spawn({dialogue ? program : least}, folder.path(),
                              folder.path() / "missing-keys", environment);
    if (!trivial.succeeded || run.status != expected) {
      state.SkipWithError("the program did not end as expected");
      return;
    }
    state.SetIterationTime(run.seconds);
    times.Add(trivial, run);
  }
  times.Report(state);
}
BENCHMARK(BM_StartProcess)
    ->ArgNames({"program"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A scenario of 1001 x 1001 nodes 1 m apart, 50 wells (none on a node) in
// five rows of ten, and 20 times from 0.1 to 100 days, log-spaced; the
// scenario default's Theis well function. Its run: the field, 21 screens
// saved as PNG files (no display) and the field's CSV, 1.4 GB.
std::string LargeScenario() {
  std::string text =
      "title = \"1001 x 1001 nodes, 50 wells, 20 times\"\n"
      "times = { from = 0.1, to = 100.0, count = 20 }\n"
      "[aquifer]\ntype = \"confined\"\ntransmissivity = 500.0\nstorativity = 2e-4\n";
  for (int k = 0; k < 50; ++k) {
    const int i = k % 10;
    const int j = k / 10;
    std::array<char, 160> well{};
    std::snprintf(well.data(), well.size(),
                  "[[wells]]\nname = \"W%d\"\nx = %.2f\ny = %.2f\nrate = %.1f\n", k + 1,
                  50.3 + 100.0 * i + 1.02 * j, 100.7 + 200.0 * j + 1.01 * i, 500.0 + 20.0 * k);
    text += well.data();
  }
  return text +
         "[grid]\nx = [0.0, 1000.0]\ny = [0.0, 1000.0]\nspacing = 1.0\n"
         "levels = [2.0, 5.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 80.0]\n";
}

// The whole run of the large scenario as a process, through peak_rss: its
// wall time (one run: it takes seconds) and its peak resident set, on every
// core the machine gives.
void BM_LargeScenarioProcess(benchmark::State& state) {
  std::string name = (fs::temp_directory_path() / "drawdown-large-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr) std::abort();
  const fs::path folder = name;
  std::ofstream(folder / "large.toml") << LargeScenario();
  // The run reads its keys from an empty file: the screens go by without a wait.
  const std::ofstream keys(folder / "keys");
  std::vector<char*> environment = HeadlessEnvironment();
  char spawner[] = DRAWDOWN_PEAK_RSS;
  std::string report = (folder / "peak_rss").string();
  char program[] = DRAWDOWN_BINARY;
  char quiet[] = "-q";
  char csv[] = "--csv";
  char file[] = "large.toml";
  for (auto _ : state) {
    const Spawned run = Spawn({spawner, report.data(), program, quiet, csv, file}, folder,
                              folder / "keys", environment);
    if (!run.succeeded || fs::file_size(folder / "large-field.csv") == 0 ||
        !fs::exists(folder / "large-time20.png")) {
      state.SkipWithError("the large scenario's run failed");
      break;
    }
    state.SetIterationTime(run.seconds);
    state.counters["run_s"] = run.seconds;
  }
  long kilobytes = -1;
  std::ifstream(report) >> kilobytes;
  state.counters["peak_rss_MB"] = static_cast<double>(kilobytes) / 1024.0;
  state.counters["cores"] = UsableCores();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
BENCHMARK(BM_LargeScenarioProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
// Argument `format` 0: the report of the largest data file as one PDF; 1: as
// six PNG pages at 200 dpi. The whole run as a process without a display
// (its screens saved as PNG files too), median wall time of the runs, and
// the cores it had.
void BM_ReportProcess(benchmark::State& state) {
  RunFolder folder;
  std::vector<char*> environment = HeadlessEnvironment();
  char program[] = DRAWDOWN_BINARY;
  char quiet[] = "-q";
  char report[] = "--report";
  std::string format = state.range(0) == 0 ? "pdf" : "png";
  char file[] = "largest.dat";
  const fs::path first =
      folder.path() / (state.range(0) == 0 ? "largest-report.pdf" : "largest-report-time5.png");
  std::vector<double> runSeconds;
  for (auto _ : state) {
    fs::remove(first);
    const Spawned run = Spawn({program, quiet, report, format.data(), file}, folder.path(),
                              folder.input(), environment);
    if (!run.succeeded || !fs::exists(first)) {
      state.SkipWithError("the report's run failed");
      return;
    }
    state.SetIterationTime(run.seconds);
    runSeconds.push_back(run.seconds);
  }
  std::sort(runSeconds.begin(), runSeconds.end());
  state.counters["run_ms"] = Median(runSeconds) * 1e3;
  state.counters["min_ms"] = runSeconds.front() * 1e3;
  state.counters["max_ms"] = runSeconds.back() * 1e3;
  state.counters["cores"] = UsableCores();
}

BENCHMARK(BM_ReportProcess)
    ->ArgNames({"format"})
    ->Arg(0)
    ->Arg(1)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drawdown::bench
