/*
 * Checks when a window is judged possible, first from display variables and driver lists alone,
 * then from real sockets in a runtime folder. The environment is passed in as plain values, so the
 * process's own variables need not be changed.
 */
#include "platform/display.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "run_program.h"

namespace drawdown {
namespace {

// The four strings of an environment are, in order, the X display, the Wayland display, the driver
// list and the runtime folder.
struct DisplayCase {
  DisplayEnvironment environment;
  bool mayShow;
};

// One driver that can show a window is enough: "dummy,x11" passes and "offscreen,dummy" does not.
// A lone comma names no driver, and with no display set the answer is no.
TEST(WindowMayBeShown, GoesByTheDisplayVariablesAndTheDriverList) {
  const DisplayCase cases[] = {
      {{"", "", "", ""}, false},
      {{":0", "", "", ""}, true},
      {{"", "wayland-1", "", ""}, true},
      {{"", "", "x11", ""}, true},  // SDL is told to reach a display itself
      {{"", "", "kmsdrm", ""}, true},
      {{":0", "", "offscreen", ""}, false},  // the driver list wins over the display
      {{":0", "wayland-0", "dummy", ""}, false},
      {{":0", "", "DUMMY", ""}, false},  // SDL matches driver names without case
      {{":0", "", "offscreen,dummy", ""}, false},
      {{"", "", "dummy,x11", ""}, true},
      {{"", "", ",", ""}, false},
  };
  for (const auto& [environment, mayShow] : cases) {
    EXPECT_EQ(WindowMayBeShown(environment), mayShow)
        << "DISPLAY=" << environment.display << " WAYLAND_DISPLAY=" << environment.waylandDisplay
        << " SDL_VIDEODRIVER=" << environment.videoDriver;
  }
}

// A listening Unix socket at `path`, as a compositor makes one.
int MakeSocket(const std::filesystem::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // Strictly less, because the path needs a closing zero within the fixed array; the zeroed
  // address supplies it.
  EXPECT_LT(text.size(), sizeof address.sun_path);
  text.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding is what creates the socket's entry in the folder. The descriptor is the caller's to
  // close.
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << text;
  return fd;
}

TEST(WindowMayBeShown, AWaylandSocketInTheRuntimeFolderIsADisplay) {
  const std::filesystem::path withSocket = testing::MakeWorkDir("runtime-socket");
  const std::filesystem::path otherSocket = testing::MakeWorkDir("runtime-other");
  const std::filesystem::path plainFile = testing::MakeWorkDir("runtime-file");
  const int socket = MakeSocket(withSocket / "wayland-0");
  const int other = MakeSocket(otherSocket / "wayland-1");  // a client unnamed opens wayland-0
  std::ofstream(plainFile / "wayland-0") << "not a socket";

  EXPECT_TRUE(WindowMayBeShown({"", "", "", withSocket.string()}));
  EXPECT_FALSE(WindowMayBeShown({"", "", "", otherSocket.string()}));
  EXPECT_FALSE(WindowMayBeShown({"", "", "", plainFile.string()}));
  EXPECT_FALSE(WindowMayBeShown({"", "", "", (withSocket / "missing").string()}));
  // The driver list outranks a socket too, just as it does the display variables.
  EXPECT_FALSE(WindowMayBeShown({"", "", "offscreen", withSocket.string()}));
  close(socket);
  close(other);
}

}  // namespace
}  // namespace drawdown
