// The dialogue and the data file through the real binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace drawdown::testing {
namespace {

constexpr char kPrompt[] = "Give the name of the data-file\n----> ";

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A good head of a file up to the node line; the rest decides the test.
const std::string kHead =
    "0 confined\r\n0 100 0 100 20 20\r\n0.01 0.0001 0 0\r\n1 one well\r\n40 60 0.005\r\n"
    "2 two times\r\n";

TEST(Dialogue, MissingFileFailsWith104) {
  const auto dir = MakeWorkDir("missing");
  const ProgramResult result = RunProgram("nosuch.dat\n", dir);
  EXPECT_EQ(result.status, 104);
  EXPECT_EQ(result.out, std::string(kPrompt) + "Runtime error 104 at 0001:0001.\r\n");
  EXPECT_EQ(result.err,
            "drawdown: data file \"nosuch.dat\" could not be opened: No such file or directory\n");
}

TEST(Dialogue, DataFileFailuresEndTheRun) {
  const struct {
    const char* name;
    std::string data;
    int status;
    std::string message;
  } cases[] = {
      {"bad.dat", kHead + "10 1,5\r\n", 106, "Runtime error 106 at 0007:0004.\r\n"},
      {"wells.dat", "0\r\n0 100 0 100 20 20\r\n0.01 0.0001 0 0\r\n12 wells\r\n", 201,
       "Runtime error 201 at 0004:0001.\r\n"},
      {"nodes.dat", kHead + "10 100\r\n900 29 30\r\n", 201, "Runtime error 201 at 0008:0001.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = MakeWorkDir(c.name);
    WriteFile(dir / c.name, c.data);
    const ProgramResult result = RunProgram(std::string(c.name) + "\n", dir);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, kPrompt + c.message);
    EXPECT_EQ(result.err.rfind("drawdown: data file line ", 0), 0u) << result.err;
  }
}

TEST(Dialogue, ReadErrorGivesTheSystemErrorNumber) {
  const auto dir = MakeWorkDir("folder");
  std::filesystem::create_directory(dir / "data");
  const ProgramResult result = RunProgram("data\n", dir);
  EXPECT_EQ(result.status, 21);  // EISDIR
  EXPECT_EQ(result.out, std::string(kPrompt) + "Runtime error 021 at 0001:0001.\r\n");
  EXPECT_EQ(result.err,
            "drawdown: data file line 1, column 1: reading \"data\" failed: Is a directory\n");
}

// A key pressed while typing the name (an arrow: ESC [ A) must not reach
// the terminal again through the message that names the file.
TEST(Dialogue, TheNameInAMessageShowsItsControlBytesEscaped) {
  const std::pair<std::string, std::string> names[] = {
      {"a\x1b[Ab.dat", "\"a\\x1B[Ab.dat\""},
      {"tab\there\x7f.dat", "\"tab\\x09here\\x7F.dat\""},
      {"say \"x\".dat", "\"say \\x22x\\x22.dat\""},
      {"\xc3\xa9t\xc3\xa9.dat", "\"\xc3\xa9t\xc3\xa9.dat\""},  // printable UTF-8 stays
      {"\xc2\x9b"
       "2J\xff.dat",
       "\"\\xC2\\x9B"
       "2J\\xFF.dat\""},  // C1 CSI, a stray byte
  };
  for (const auto& [typed, shown] : names) {
    SCOPED_TRACE(shown);
    const auto dir = MakeWorkDir("escaped");
    const ProgramResult result = RunProgram(typed + "\n", dir);
    EXPECT_EQ(result.status, 104);
    EXPECT_EQ(result.err,
              "drawdown: data file " + shown + " could not be opened: No such file or directory\n");
  }
}

// A byte-order mark before the first byte, as editors on other systems write
// it, is no part of the data; anywhere else it is what it always was.
TEST(Dialogue, AByteOrderMarkAtTheStartIsPassedOver) {
  const std::string mark = "\xEF\xBB\xBF";
  const std::string good = kHead +
                           "10 100\r\n9 2 3\r\n1\r\n3 3\r\n50 50\r\n4\r\n1 7 9 3\r\n"
                           "1 level\r\n0.1\r\nTitle\r\n";
  const struct {
    const char* name;  // empty: the data come from standard input
    std::string data;
    int status;
    std::string out;  // after the prompt
    std::string err;
  } cases[] = {
      {"bom.dat", mark + good, 0, "", ""},
      {"", mark + good, 0, "", ""},
      {"word.dat", mark + "x\r\n", 106, "Runtime error 106 at 0001:0001.\r\n",
       "drawdown: data file line 1, column 1: \"x\" is not an integer\n"},
      {"late.dat", "\r\n" + mark + good, 106, "Runtime error 106 at 0002:0001.\r\n",
       "drawdown: data file line 2, column 1: \"\\xEF\\xBB\\xBF0\" is not an integer\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.name != '\0' ? c.name : "standard input");
    const auto dir = MakeWorkDir("bom");
    std::string input = std::string(c.name) + "\n";
    if (*c.name != '\0') {
      WriteFile(dir / c.name, c.data);
    } else {
      input += c.data;
    }
    const ProgramResult result = RunProgram(input, dir);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, kPrompt + c.out);
    EXPECT_EQ(WithoutRangeWarnings(result.err), c.err);
  }
}

TEST(Dialogue, EmptyNameReadsStandardInput) {
  const auto dir = MakeWorkDir("stdin");
  // LF line ends, as a pipe would bring them; lines count from the data's
  // first line, after the typed one.
  const ProgramResult result = RunProgram("\n" + kHead + "10 100 9 2 3\n1\n3 3\n50 .5\n", dir);
  EXPECT_EQ(result.status, 106);
  EXPECT_EQ(result.out, std::string(kPrompt) + "Runtime error 106 at 000A:0004.\r\n");
  EXPECT_EQ(result.err, "drawdown: data file line 10, column 4: \".5\" is not a number\n");
}

std::string OneWellWithTitle(const std::string& titleLine) {
  std::string data = ReadWholeFile(SourceDir() / "examples" / "onewell.dat");
  const std::size_t title = data.rfind('\n', data.size() - 2) + 1;
  return data.substr(0, title) + titleLine;
}

int ScreensSaved(const std::filesystem::path& dir) {
  int screens = 0;
  for (const char* name : {"stdin-mesh.png", "stdin-time1.png", "stdin-time2.png"}) {
    screens += std::filesystem::exists(dir / name) ? 1 : 0;
  }
  return screens;
}

// With the data on standard input, the bytes after the data's title line
// are keys; its line end and the byte 26 that may end the data are not.
TEST(Dialogue, KeysAfterTheDataOnStandardInputCount) {
  const std::string longTitle(100, 't');
  const struct {
    const char* name;
    std::string data;  // the title's line onwards
    int screens;
  } cases[] = {
      {"no keys", "One well\n", 3},
      {"Escape", "One well\n\x1b", 1},
      {"a key, Escape", "One well\n \x1b", 2},
      {"CR LF", "One well\r\n\x1b", 1},
      {"CR", "One well\r\x1b", 1},
      {"byte 26", "One well\x1a\x1b", 1},
      {"long title", longTitle + "\r\n\x1b", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dir = MakeWorkDir("keys-after-data");
    // Built by appending: GCC 12's release build warns falsely of overlap in "\n" + text.
    std::string input = "\n";
    input += OneWellWithTitle(c.data);
    const ProgramResult result = RunProgram(input, dir);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(ScreensSaved(dir), c.screens);
  }
}

// Counted by strace: a long stream of data takes few reads, not one a byte.
TEST(Dialogue, DataOnStandardInputAreReadInBlocks) {
  const auto dir = MakeWorkDir("blocks");
  const auto side = MakeWorkDir("blocks-side");
  constexpr std::size_t kBlankLines = 200000;  // before the first number
  WriteFile(side / "input", "\n" + std::string(kBlankLines, '\n') + OneWellWithTitle("T\n\x1b"));
  Launch launch;
  launch.in = open((side / "input").c_str(), O_RDONLY | O_CLOEXEC);
  launch.runUnder = {"strace", "-o", (side / "trace").string(), "-e", "trace=read"};
  // The sanitized build's leak check cannot run under a tracer.
  launch.prepare = [] {
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS",
           (std::string(options != nullptr ? options : "") + ":detect_leaks=0").c_str(), 1);
  };
  EXPECT_EQ(WaitForProgram(StartProgram(dir, launch)), 0);
  close(launch.in);
  std::ifstream trace(side / "trace");
  int reads = 0;
  for (std::string line; std::getline(trace, line);) reads += line.rfind("read(0,", 0) == 0 ? 1 : 0;
  EXPECT_GT(reads, 0);
  EXPECT_LT(reads, 200);
  EXPECT_EQ(ScreensSaved(dir), 1);  // the Escape behind the data still counts
}

// A CR right before the LF belongs to the line end, as Enter does: a name
// line from a file or pipe written with CR LF names the same file.
TEST(Dialogue, NameLineEndsWithLfOrCrLf) {
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd.size());
    const auto dir = MakeWorkDir("line-end-" + std::to_string(lineEnd.size()));
    std::filesystem::copy_file(SourceDir() / "examples" / "onewell.dat", dir / "case.dat");
    const ProgramResult result = RunProgram("case.dat" + lineEnd, dir);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(result.out, kPrompt);
    for (const char* picture : {"case-mesh.png", "case-time1.png", "case-time2.png"}) {
      EXPECT_TRUE(std::filesystem::exists(dir / picture)) << picture;
    }
  }
}

TEST(Dialogue, NameIsTheFirstTwentyCharacters) {
  const auto dir = MakeWorkDir("name");
  // Only the file named by the first 20 characters holds the fault, so the
  // failure shows which file was read.
  WriteFile(dir / "a name with blanks 1", "x\r\n");
  WriteFile(dir / "a name with blanks 12.dat", "0\r\n");
  const ProgramResult result = RunProgram("a name with blanks 12.dat\n", dir);
  EXPECT_EQ(result.status, 106);
  EXPECT_EQ(result.out, std::string(kPrompt) + "Runtime error 106 at 0001:0001.\r\n");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Standard input is a device of zeros, with limits that end a run that
// would read it for ever (CPU time) or keep what it reads (address space).
void EndlessZeros() {
  const int zeros = open("/dev/zero", O_RDONLY);
  dup2(zeros, STDIN_FILENO);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const rlimit cpu{20, 20};
  setrlimit(RLIMIT_CPU, &cpu);
  // The sanitizer reserves its shadow memory as address space.
  if (!kSanitized) {
    constexpr rlim_t kAddressSpace = rlim_t{32} << 20;
    const rlimit space{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &space);
  }
}

// The dialogue's name line ends after 1 MiB of zeros: its first 20 bytes are
// NUL, a name that reads standard input, whose zeros are separators; the
// data file named on the command line is zeros from the start. Each ends
// after 1 MiB of them, where the reader gave up.
TEST(EndlessInput, ADeviceOfZerosEndsWith106) {
  const std::string gaveUp =
      "data file line 1, column 1048577: more than 1048576 bytes without a number\n";
  const struct {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
  } cases[] = {
      {{}, std::string(kPrompt) + "Runtime error 106 at 0001:FFFF.\r\n", "drawdown: " + gaveUp},
      {{"/dev/zero"}, "Runtime error 106 at 0001:FFFF.\r\n", "/dev/zero: " + gaveUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "the dialogue" : c.arguments[0]);
    const ProgramResult result = RunProgram(c.arguments, "", MakeWorkDir("zeros"), EndlessZeros);
    EXPECT_EQ(result.status, 106);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

}  // namespace
}  // namespace drawdown::testing
