#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "model/failure.h"
#include "platform/break_handler.h"
#include "platform/platform.h"
#include "platform/png_file.h"
#include "run_program.h"
#include "testing/recording_surface.h"

namespace drawdown {
namespace {

namespace fs = std::filesystem;

// The file as 8-bit grey pixels, read back with libpng; empty if unreadable.
std::vector<png_byte> ReadPng(const fs::path& path, png_uint_32& width, png_uint_32& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return {};
  width = image.width;
  height = image.height;
  return pixels;
}

// Whether the file shows exactly the raster: drawn pixels white, the rest black.
void ExpectFileShows(const fs::path& path, const Raster& raster) {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  const std::vector<png_byte> pixels = ReadPng(path, width, height);
  ASSERT_FALSE(pixels.empty()) << path;
  ASSERT_EQ(width, 640u);
  ASSERT_EQ(height, 480u);
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) differing += (pixels[y * 640 + x] == 255) != raster.At(x, y);
  }
  EXPECT_EQ(differing, 0) << path;
  EXPECT_GT(raster.SetCount(), 0);
}

template <typename Target>
void DrawSample(Target& target) {
  target.MoveTo(-100, 5);
  target.LineTo(700, 470);
  target.LineTo(0, 479);
  target.SetTextJustify(1, 1);
  target.OutTextXY(319, 473, "DRAWDOWN \x16");
  target.SetTextStyle(0, 1, 1);
  target.OutTextXY(6, 225, "y in m");
}

Raster SampleRaster() {
  RecordingSurface surface;
  surface.InitGraph();
  DrawSample(surface);
  return surface.raster();
}

TEST(ScreenFiles, NamesComeFromTheDataFileName) {
  const std::pair<const char*, const char*> stems[] = {
      {"case.dat", "case"},       {"data/wells/case.dat", "case"},
      {"case", "case"},           {"two.dots.dat", "two.dots"},
      {"../up.txt", "up"},        {"", "stdin"},
      {"my case.dat", "my case"},
  };
  for (const auto& [name, stem] : stems) EXPECT_EQ(OutputStem(name), stem) << name;
  EXPECT_EQ(ScreenFileName("case", 0), "case-mesh.png");
  EXPECT_EQ(ScreenFileName("case", 1), "case-time1.png");
  EXPECT_EQ(ScreenFileName("stdin", 5), "stdin-time5.png");
}

// The files of a run are never hidden ones: the dots a stem begins with are
// dropped, and a stem of dots alone names no file.
TEST(ScreenFiles, NoDataFileNameMakesAHiddenName) {
  const std::pair<const char*, const char*> stems[] = {
      {".dat", "dat"},         {"data/.dat", "dat"}, {".hidden.dat", "hidden"},
      {".profile", "profile"}, {"..a.dat", "a"},     {"..dat", "stdin"},
      {"...", "stdin"},        {"data/..", "stdin"}, {"a.b/.c.d", "c"},
  };
  for (const auto& [name, stem] : stems) EXPECT_EQ(OutputStem(name), stem) << name;
}

TEST(ScreenFiles, WritesATwoColourPngThatReadsBackAsTheRaster) {
  const fs::path path = testing::MakeWorkDir("png-round-trip") / "round.png";
  const Raster raster = SampleRaster();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string reason;
  EXPECT_TRUE(WritePng(raster, file, reason)) << reason;
  std::fclose(file);
  ExpectFileShows(path, raster);

  std::ifstream in(path, std::ios::binary);
  char header[26] = {};
  in.read(header, sizeof header);
  EXPECT_EQ(header[24], 1) << "bit depth";
  EXPECT_EQ(header[25], 0) << "colour type grey";
}

class PngPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::MakeWorkDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    keyInput_ = fds[0];
    keyWriter_ = fds[1];
  }
  void TearDown() override {
    close(keyInput_);
    if (keyWriter_ >= 0) close(keyWriter_);
  }
  PlatformOptions Options(const fs::path& folder) const {
    PlatformOptions options;
    options.windowAllowed = false;
    options.folder = OutputFolder(folder);
    options.keyInput = keyInput_;
    return options;
  }
  // In a forked child with the program's handlers: saves a picture whose
  // write the 64-byte size limit stops, where `atLimit` raises the signal
  // under test. With `movedTo`, the folder is renamed to it while the
  // picture is drawn, its temporary file open.
  [[noreturn]] void SaveAtTheFileLimit(void (*atLimit)(int), const fs::path& movedTo = {}) const {
    InstallBreakHandler();
    struct sigaction action {};
    action.sa_handler = atLimit;
    sigaction(SIGXFSZ, &action, nullptr);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    Platform platform("case.dat", Options(folder_));
    platform.InitGraph();
    DrawSample(platform);
    if (!movedTo.empty() && rename(folder_.c_str(), movedTo.c_str()) != 0) _exit(3);
    platform.KeyPressed();  // saves the picture: the signal comes inside
    _exit(0);
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(keyWriter_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // The folder holds one file, a hidden temporary one named after `picture`.
  void ExpectOnlyTemporaryFileOf(const std::string& picture) const {
    const std::vector<std::string> names = Files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("." + picture + ".", 0), 0u) << names[0];
  }

  fs::path folder_;
  int keyInput_ = -1;
  int keyWriter_ = -1;
};

TEST_F(PngPlatform, SavesEachScreenCompleteBeforeTheKeyWait) {
  const Raster expected = SampleRaster();
  Platform platform("examples/wells.dat", Options(folder_));
  platform.InitGraph();
  EXPECT_EQ(platform.GetMaxX(), 639);
  EXPECT_EQ(platform.GetMaxY(), 479);
  DrawSample(platform);
  // While drawing only the temporary file exists, hidden beside the picture.
  ExpectOnlyTemporaryFileOf("wells-mesh.png");

  Type("x");
  while (!platform.KeyPressed()) {
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"wells-mesh.png"}));
  ExpectFileShows(folder_ / "wells-mesh.png", expected);
  EXPECT_EQ(platform.ReadKey(), 'x');
  platform.CloseGraph();

  // A screen closed before its key wait (the run failed while drawing it) is
  // not saved, half drawn.
  platform.InitGraph();
  platform.MoveTo(0, 0);
  platform.LineTo(639, 0);
  platform.CloseGraph();
  EXPECT_EQ(Files(), (std::vector<std::string>{"wells-mesh.png"}));

  platform.InitGraph();
  close(keyWriter_);
  keyWriter_ = -1;
  EXPECT_TRUE(platform.KeyPressed());  // at the end of the keys, Enter
  EXPECT_EQ(platform.ReadKey(), 13);
  platform.CloseGraph();
  EXPECT_EQ(Files(), (std::vector<std::string>{"wells-mesh.png", "wells-time2.png"}));
}

TEST_F(PngPlatform, AScreenThatCannotBeSavedFailsAtTheFirstDrawing) {
  const fs::path notAFolder = folder_ / "plain-file";
  std::ofstream(notAFolder) << "x";
  const std::pair<fs::path, std::string> cases[] = {
      {notAFolder, "Not a directory"},
      {folder_ / "missing", "No such file or directory"},
  };
  for (const auto& [folder, reason] : cases) {
    Platform platform("", Options(folder));
    platform.InitGraph();
    try {
      platform.MoveTo(1, 1);
      ADD_FAILURE() << "no failure for " << folder;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 1);
      EXPECT_EQ(failure.Message(), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
      EXPECT_EQ(failure.detail(), "cannot save screen to \"" +
                                      (folder / "stdin-mesh.png").string() + "\": " + reason);
    }
    EXPECT_THROW(platform.GetMaxX(), Failure);
    EXPECT_THROW(platform.OutTextXY(1, 1, "x"), Failure);
    platform.CloseGraph();  // the run closes the surface before its message: no second failure
  }
  EXPECT_EQ(Files(), (std::vector<std::string>{"plain-file"}));
}

TEST_F(PngPlatform, DataFromStandardInputWithoutATerminalEndsEveryWaitWithEnter) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setsid();  // no controlling terminal: no keys to be had
    PlatformOptions options = Options(folder_);
    options.keyInput = -1;
    Platform platform("", options);
    platform.InitGraph();
    const bool pressed = platform.KeyPressed();
    _exit(pressed && platform.ReadKey() == 13 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{"stdin-mesh.png"}));
}

// Ctrl-C the moment the picture file grows past its first bytes: the file
// size limit stops the write there and its signal stands for the key.
void BreakAtFileLimit(int) { raise(SIGINT); }

TEST_F(PngPlatform, CtrlCWhileAPictureIsWrittenLeavesNoFile) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) SaveAtTheFileLimit(BreakAtFileLimit);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_TRUE(Files().empty()) << Files().front();
}

// SIGTERM, SIGHUP or SIGQUIT at the same moment: the run ends by the signal.
volatile sig_atomic_t endingSignal = 0;
void EndAtFileLimit(int) { raise(endingSignal); }

TEST_F(PngPlatform, AnEndingSignalWhileAPictureIsWrittenLeavesNoFile) {
  for (const int signal : {SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      endingSignal = signal;
      SaveAtTheFileLimit(EndAtFileLimit);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(Files().empty());
  }
}

// Either kind of signal after the folder was moved: the temporary file goes
// from where the folder is now, and nothing is made at its old name.
TEST_F(PngPlatform, ASignalWhileAPictureIsWrittenLeavesNoFileInTheMovedFolder) {
  const fs::path moved = folder_.string() + "-moved";
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(moved);
    fs::create_directories(folder_);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      endingSignal = signal;
      SaveAtTheFileLimit(EndAtFileLimit, moved);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (signal == SIGINT) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    }
    EXPECT_TRUE(fs::exists(moved) && fs::is_empty(moved));
    EXPECT_FALSE(fs::exists(folder_));
  }
}

TEST_F(PngPlatform, DrawingBeforeInitGraphFails) {
  Platform platform("case.dat", Options(folder_));
  EXPECT_THROW(platform.LineTo(1, 1), Failure);
  EXPECT_TRUE(Files().empty());
}

TEST_F(PngPlatform, NoTemporaryFileOutlivesThePlatform) {
  {
    Platform platform("case.dat", Options(folder_));
    platform.InitGraph();
    DrawSample(platform);
    ExpectOnlyTemporaryFileOf("case-mesh.png");
  }
  EXPECT_TRUE(Files().empty());
}

}  // namespace
}  // namespace drawdown
