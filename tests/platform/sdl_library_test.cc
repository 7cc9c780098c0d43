#include "platform/sdl_library.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gfx/canvas.h"
#include "platform/golden_image.h"
#include "platform/platform.h"
#include "run_program.h"

namespace drawdown {
namespace {

TEST(LoadSdl, AMissingOrForeignLibraryIsRefusedWithItsReason) {
  const std::pair<std::string, std::string> cases[] = {
      {"libSDL2-absent.so.0",
       "libSDL2-absent.so.0: cannot open shared object file: No such file or directory"},
      // A real library, but not SDL2: the first function it lacks is named.
      {"libpng16.so.16", "libpng16.so.16: no function SDL_SetHint"},
  };
  for (const auto& [name, reason] : cases) {
    std::string said;
    EXPECT_EQ(LoadSdl(name, said), nullptr) << name;
    EXPECT_EQ(said, reason);
  }
}

TEST(LoadSdl, TheSystemLibraryGivesEveryFunctionOnce) {
  std::string reason;
  const SdlFunctions* sdl = LoadSdl(kSdlLibraryName, reason);
  ASSERT_NE(sdl, nullptr) << reason;
  // The library is now in the process, and its functions are the table's.
  void* library = dlopen(kSdlLibraryName, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(sdl->Init), dlsym(library, "SDL_Init"));
  EXPECT_EQ(reinterpret_cast<void*>(sdl->PollEvent), dlsym(library, "SDL_PollEvent"));
  using GetVersion = void (*)(SDL_version*);
  const auto getVersion = reinterpret_cast<GetVersion>(dlsym(library, "SDL_GetVersion"));
  ASSERT_NE(getVersion, nullptr);
  SDL_version version{};
  getVersion(&version);
  EXPECT_EQ(version.major, 2);
  dlclose(library);
  // The one call that needs no display: the driver before SDL is started.
  EXPECT_EQ(sdl->GetCurrentVideoDriver(), nullptr);
  EXPECT_EQ(LoadSdl(kSdlLibraryName, reason), sdl);
}

// A display is named but SDL2 cannot be loaded: the screens go to PNG files,
// and standard error says why, once, also over the platforms of two files.
TEST(LoadSdl, WithoutTheLibraryADisplayedRunSavesItsScreens) {
  const std::filesystem::path folder = testing::MakeWorkDir("no-sdl");
  const std::filesystem::path errPath = folder / "stderr";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("DISPLAY", ":99", 1);
    unsetenv("SDL_VIDEODRIVER");
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, STDERR_FILENO);
    int keys[2];
    if (pipe(keys) != 0 || write(keys[1], "xyz", 3) != 3) _exit(2);
    PlatformOptions options;
    options.folder = OutputFolder(folder);
    options.keyInput = keys[0];
    options.sdlLibrary = "libSDL2-absent.so.0";
    for (const int screens : {2, 1}) {
      Platform platform(screens == 2 ? "case.dat" : "next.dat", options);
      for (int screen = 0; screen < screens; ++screen) {
        platform.InitGraph();
        platform.MoveTo(0, 0);
        platform.LineTo(639, 479);
        if (!platform.KeyPressed() || platform.ReadKey() == 0) _exit(3);
        platform.CloseGraph();
      }
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::ifstream err(errPath);
  std::stringstream said;
  said << err.rdbuf();
  EXPECT_EQ(said.str(),
            "drawdown: no window, the screens go to PNG files: libSDL2-absent.so.0: cannot open "
            "shared object file: No such file or directory\n");
  Canvas expected;
  expected.InitGraph();
  expected.LineTo(639, 479);
  for (const char* name : {"case-mesh.png", "case-time1.png", "next-mesh.png"}) {
    const auto image = testing::ReadPng(folder / name);
    ASSERT_TRUE(image.has_value()) << name;
    int differing = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const auto pixel = static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x);
        differing += (image->rgb[3 * pixel] == 255) != expected.raster().At(x, y);
      }
    }
    EXPECT_EQ(differing, 0) << name;
  }
}

}  // namespace
}  // namespace drawdown
