#include <cstdio>
#include <cstdlib>
#include <exception>

#include "model/failure.h"
#include "run/run.h"

namespace {

// Before main, the C++ library and CLI11 make their static objects, and
// nothing can catch what fails there: a terminate then is memory that ran
// out (std::bad_alloc, or an exception that could not even be made). It
// ends the program as a run that runs out of memory ends, asking for no more.
[[noreturn]] void EndStartWithoutMemory() {
  std::fputs("Runtime error 203 at 0000:0000.\r\n", stdout);
  std::fflush(stdout);
  std::fputs("drawdown: run: out of memory while starting\n", stderr);
  std::_Exit(drawdown::kOutOfMemory);
}

struct StartGuard {
  StartGuard() : previous(std::set_terminate(EndStartWithoutMemory)) {}
  std::terminate_handler previous;
};

// Made before every static object of the program's own, whose making it guards.
[[gnu::init_priority(101)]] const StartGuard startGuard;

}  // namespace

// Without arguments the dialogue asks for the data file; with any, the
// command line names the files and options.
int main(int argc, char** argv) {
  // From here on what fails is the run's to catch.
  std::set_terminate(startGuard.previous);
  if (argc <= 1) return drawdown::Run();
  return drawdown::RunCommandLine(argc, argv);
}
