#include "platform/sdl_window.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>

#include "model/failure.h"
#include "platform/atomic_file.h"
#include "platform/terminal_keys.h"

namespace drawdown {
namespace {

constexpr std::uint32_t kBackground = 0xff000000;
constexpr std::uint32_t kDrawing = 0xffffffff;

// Only SDL's drivers that put a window or the whole picture on a screen count
// as a display; the others (offscreen, dummy, evdev: input only) would leave
// the user waiting before a picture nobody can see.
bool RealDisplay(const SdlFunctions& sdl) {
  const char* driver = sdl.GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  for (const char* shown : {"x11", "wayland", "kmsdrm", "rpi", "vivante", "directfb"}) {
    if (strcasecmp(driver, shown) == 0) return true;
  }
  return false;
}

// The largest whole-number scale at which the picture fits the display.
int FittingScale(const SdlFunctions& sdl) {
  SDL_Rect usable{0, 0, Raster::kWidth, Raster::kHeight};
  if (sdl.GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return std::max(1, std::min(usable.w / Raster::kWidth, usable.h / Raster::kHeight));
}

// A key that has no character reads as 0 and then its scan code.
char ScanOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return kUpScan;
    case SDLK_DOWN:
      return kDownScan;
    case SDLK_LEFT:
      return kLeftScan;
    case SDLK_RIGHT:
      return kRightScan;
    case SDLK_HOME:
      return kHomeScan;
    case SDLK_END:
      return kEndScan;
    case SDLK_PAGEUP:
      return kPageUpScan;
    case SDLK_PAGEDOWN:
      return kPageDownScan;
    case SDLK_INSERT:
      return kInsertScan;
    case SDLK_DELETE:
      return kDeleteScan;
    default:
      if (key >= SDLK_F1 && key <= SDLK_F12) return FunctionKeyScan(key - SDLK_F1 + 1);
      return 0;
  }
}

// Alt held with a letter, digit, - or = reads as 0 and the key's scan code,
// as at the terminal; true when the key was one. SDL names a key by the
// unshifted character it types on the user's layout, as the terminal's ESC
// and character do. With Ctrl held too it stays a Ctrl key.
bool QueueAltKey(const SDL_Keysym& keysym, KeyQueue& keys) {
  if ((keysym.mod & KMOD_ALT) == 0 || (keysym.mod & KMOD_CTRL) != 0) return false;
  if (keysym.sym <= 0 || keysym.sym >= 128) return false;
  const char scan = AltScan(static_cast<char>(keysym.sym));
  if (scan != 0) keys.PushScan(scan);
  return scan != 0;
}

// Keys whose character the window sends no text for: control keys and
// Ctrl with a letter. Printable characters come as text input instead.
void QueueKeyDown(const SDL_KeyboardEvent& event, KeyQueue& keys) {
  const SDL_Keycode key = event.keysym.sym;
  if (key == SDLK_ESCAPE) return keys.Push(kEscapeKey);
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) return keys.Push(kEnterKey);
  if (key == SDLK_BACKSPACE) return keys.Push(kBackspaceKey);
  if (key == SDLK_TAB) return keys.Push('\t');
  if ((event.keysym.mod & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
    // Ctrl-C in the window breaks the run as it does on the terminal.
    if (key == SDLK_c) std::raise(SIGINT);
    return keys.Push(static_cast<char>(key - SDLK_a + 1));
  }
  if (const char scan = ScanOf(key); scan != 0) keys.PushScan(scan);
}

void QueueText(const char* text, KeyQueue& keys) {
  const auto first = static_cast<unsigned char>(text[0]);
  if (first == 0) return;
  keys.Push(first < 128 ? static_cast<char>(first) : '?');
}

// Probing for a display, the system's display libraries may print their
// own complaints (a Wayland client without XDG_RUNTIME_DIR); no display is
// not an error here, so they are kept off the user's standard error.
bool InitVideoQuietly(const SdlFunctions& sdl) {
  const int savedError = dup(STDERR_FILENO);
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (savedError >= 0 && quiet >= 0) dup2(quiet, STDERR_FILENO);
  const bool ok = sdl.Init(SDL_INIT_VIDEO) == 0;
  if (savedError >= 0 && quiet >= 0) dup2(savedError, STDERR_FILENO);
  if (quiet >= 0) close(quiet);
  if (savedError >= 0) close(savedError);
  return ok;
}

void WriteAll(int fd, const std::string& text) {
  const ssize_t ignored = write(fd, text.data(), text.size());
  static_cast<void>(ignored);
}

// The window is gone, so the run ends as any run whose graphics surface
// fails, where Xlib would print its own text and exit.
[[noreturn]] void EndForLostWindow(const char* why) {
  RestoreTerminalInSignal();
  DiscardAtomicFilesInSignal();
  const Failure lost(kGraphicsNotInitialized, {}, std::string("the window was lost: ") + why);
  WriteAll(STDOUT_FILENO, lost.Message());
  WriteAll(STDERR_FILENO, "drawdown: " + lost.detail() + "\n");
  _exit(lost.code());
}

// Xlib calls this when the connection to the X server breaks: the server
// ended, or another client killed ours (xkill). It must not return.
int OnDisplayLost(void*) { EndForLostWindow("the connection to the display broke"); }

// Xlib calls this for a request the server refused; SDL's own handler would
// end the process with Xlib's text. The one a run meets is a request for a
// window that another client destroyed.
int OnRequestRefused(void*, void*) {
  EndForLostWindow("the display refused a request for it (another program may have closed it)");
}

// The X library is SDL's; it is asked for, never loaded here. SDL sets its
// own handlers for its own probes and puts these back after them.
void CatchLostDisplay(const SdlFunctions& sdl) {
  const char* driver = sdl.GetCurrentVideoDriver();
  if (driver == nullptr || strcasecmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  using ErrorHandler = int (*)(void*, void*);
  using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
  if (void* set = dlsym(x11, "XSetIOErrorHandler"); set != nullptr) {
    reinterpret_cast<SetIoErrorHandler>(set)(OnDisplayLost);
  }
  if (void* set = dlsym(x11, "XSetErrorHandler"); set != nullptr) {
    reinterpret_cast<SetErrorHandler>(set)(OnRequestRefused);
  }
  dlclose(x11);  // SDL keeps the library loaded
}

// SDL's video, once started on a real display, stays up for the windows of
// every later file: started again after SDL_Quit, SDL now and then fails to
// reach the X server and falls back to its offscreen driver, and a later file
// of the run would save its screens instead of showing them.
const SdlFunctions* videoUp = nullptr;

void StopVideo() { videoUp->Quit(); }

// Whether SDL's video is up on a real display; it is left stopped if not.
bool StartVideo(const SdlFunctions& sdl) {
  if (videoUp == &sdl) return true;
  if (!InitVideoQuietly(sdl)) return false;
  if (!RealDisplay(sdl)) {
    sdl.Quit();
    return false;
  }
  CatchLostDisplay(sdl);
  videoUp = &sdl;
  std::atexit(StopVideo);
  return true;
}

// What an earlier window left in SDL's queue (keys typed after its last key
// wait, its closing) is nothing for a new one.
void DropEvents(const SdlFunctions& sdl) {
  SDL_Event event;
  while (sdl.PollEvent(&event) != 0) {
  }
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlFunctions& sdl, const std::string& title) {
  // Ctrl-C stays with the program's own break handler.
  sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  if (!StartVideo(sdl)) return nullptr;
  DropEvents(sdl);
  std::unique_ptr<SdlWindow> window(new SdlWindow(sdl));
  const int scale = FittingScale(sdl);
  window->window_ =
      sdl.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       Raster::kWidth * scale, Raster::kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (window->window_ == nullptr) return nullptr;
  window->renderer_ = sdl.CreateRenderer(window->window_, -1, 0);
  if (window->renderer_ == nullptr) {
    window->renderer_ = sdl.CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window->renderer_ == nullptr) return nullptr;
  // Any size the user gives the window keeps the aspect and whole pixels.
  sdl.RenderSetLogicalSize(window->renderer_, Raster::kWidth, Raster::kHeight);
  sdl.RenderSetIntegerScale(window->renderer_, SDL_TRUE);
  window->texture_ =
      sdl.CreateTexture(window->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                        Raster::kWidth, Raster::kHeight);
  if (window->texture_ == nullptr) return nullptr;
  window->pixels_.assign(static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight, kBackground);
  sdl.StartTextInput();
  window->Show(Raster{});
  return window;
}

SdlWindow::~SdlWindow() {
  if (texture_ != nullptr) sdl_.DestroyTexture(texture_);
  if (renderer_ != nullptr) sdl_.DestroyRenderer(renderer_);
  if (window_ != nullptr) sdl_.DestroyWindow(window_);
}

void SdlWindow::Show(const Raster& raster) {
  for (int y = 0; y < Raster::kHeight; ++y) {
    const std::uint8_t* row = raster.Row(y);
    std::uint32_t* out = &pixels_[static_cast<std::size_t>(y) * Raster::kWidth];
    for (int x = 0; x < Raster::kWidth; ++x) {
      out[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? kDrawing : kBackground;
    }
  }
  sdl_.UpdateTexture(texture_, nullptr, pixels_.data(), Raster::kWidth * 4);
  Present();
}

void SdlWindow::Present() {
  sdl_.SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  sdl_.RenderClear(renderer_);
  sdl_.RenderCopy(renderer_, texture_, nullptr, nullptr);
  sdl_.RenderPresent(renderer_);
}

void SdlWindow::Pump(int timeoutMs, KeyQueue& keys) {
  SDL_Event event;
  bool got =
      timeoutMs < 0 ? sdl_.WaitEvent(&event) != 0 : sdl_.WaitEventTimeout(&event, timeoutMs) != 0;
  while (got) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
          keys.Push(kEscapeKey);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          Present();
        }
        break;
      case SDL_KEYDOWN:
        dropText_ = QueueAltKey(event.key.keysym, keys);
        if (!dropText_) QueueKeyDown(event.key, keys);
        break;
      case SDL_KEYUP:
        dropText_ = false;
        break;
      case SDL_TEXTINPUT:
        if (!dropText_) QueueText(event.text.text, keys);
        dropText_ = false;
        break;
      default:
        break;
    }
    got = sdl_.PollEvent(&event) != 0;
  }
}

}  // namespace drawdown
