// The dialogue and the data file through the real binary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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
  EXPECT_EQ(result.err, "drawdown: data file line 1, column 1: reading failed: Is a directory\n");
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

}  // namespace
}  // namespace drawdown::testing
