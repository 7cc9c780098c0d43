#include "run/command_line.h"
#include "run/run.h"

// Without arguments the dialogue asks for the data file; with any, the
// command line names the files and options.
int main(int argc, char** argv) {
  if (argc <= 1) return drawdown::Run();
  const drawdown::CommandLine commandLine = drawdown::ParseCommandLine(argc, argv);
  if (commandLine.exitStatus) return *commandLine.exitStatus;
  return drawdown::RunFiles(commandLine.options);
}
