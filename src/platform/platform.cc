#include "platform/platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "gfx/canvas.h"
#include "gfx/raster.h"
#include "model/failure.h"
#include "platform/display.h"
#include "platform/png_file.h"
#include "platform/sdl_library.h"
#include "platform/sdl_window.h"
#include "platform/terminal_keys.h"

namespace drawdown {
namespace {

// How long KeyPressed waits for the window's events, so the caller's polling
// loop does not keep a core busy.
constexpr int kWindowWaitMs = 15;

int OpenControllingTerminal() { return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

}  // namespace

struct Platform::Impl {
  enum class Driver { kUndecided, kWindow, kPng };

  Impl(std::string_view name, const PlatformOptions& opts)
      : dataFileName(name), options(opts), png(opts.folder, ScreenFileStem(name)) {}

  void Require() const {
    if (!open) throw Failure(kGraphicsNotInitialized, {}, detail);
  }
  // Drawing after the window was shown shows it again at the next key wait.
  void Drawn() {
    if (driver == Driver::kWindow) shown = false;
  }
  void PickDriver();
  void OpenWindow();
  void Begin();
  void ShowPicture();
  void End();
  TerminalKeys& Terminal();

  std::string dataFileName;
  PlatformOptions options;
  Driver driver = Driver::kUndecided;
  std::unique_ptr<SdlWindow> window;
  PngScreens png;
  std::unique_ptr<TerminalKeys> terminal;
  KeyQueue windowKeys;
  Canvas canvas;
  bool open = false;
  bool shown = false;  // the picture has gone to the window or file
  std::string detail = "the graphics surface is not open";
};

void Platform::Impl::PickDriver() {
  if (driver != Driver::kUndecided) return;
  if (options.windowAllowed && WindowMayBeShown(CurrentDisplayEnvironment())) OpenWindow();
  driver = window != nullptr ? Driver::kWindow : Driver::kPng;
}

// A display that cannot be reached leaves no window silently, as no display
// does; a library that is missing or broken is said once, also in a run of
// many files.
void Platform::Impl::OpenWindow() {
  static bool toldWhyNot = false;
  std::string reason;
  const SdlFunctions* sdl =
      LoadSdl(options.sdlLibrary.empty() ? kSdlLibraryName : options.sdlLibrary, reason);
  if (sdl == nullptr) {
    if (!toldWhyNot) {
      std::fprintf(stderr, "drawdown: no window, the screens go to PNG files: %s\n",
                   reason.c_str());
    }
    toldWhyNot = true;
    return;
  }
  const std::string shownName = dataFileName.empty() ? "stdin" : dataFileName;
  window = SdlWindow::Open(*sdl, "drawdown - " + shownName);
}

void Platform::Impl::Begin() {
  if (open) End();
  PickDriver();
  canvas.InitGraph();
  shown = false;
  open = driver == Driver::kWindow || png.Open(detail);
}

void Platform::Impl::ShowPicture() {
  if (!open || shown) return;
  shown = true;
  if (driver == Driver::kWindow) return window->Show(canvas.raster());
  if (!png.Save(canvas.raster(), detail)) {
    open = false;
    throw Failure(kGraphicsNotInitialized, {}, detail);
  }
  if (options.reportSaves && isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "drawdown: saved %s%s\n", png.fileName().c_str(),
                 options.waitForKeys ? " - a key goes on, Escape ends" : "");
  }
}

// A screen closed before its key wait belongs to a run that failed while
// drawing it: half a picture is never saved.
void Platform::Impl::End() {
  if (open && !shown && driver == Driver::kPng) png.Discard();
  open = false;
}

TerminalKeys& Platform::Impl::Terminal() {
  if (terminal != nullptr) return *terminal;
  if (!options.waitForKeys) {
    terminal = std::make_unique<TerminalKeys>(-1, false);
  } else if (options.keyInput >= 0) {
    terminal = std::make_unique<TerminalKeys>(options.keyInput, false);
  } else if (!dataFileName.empty()) {
    terminal = std::make_unique<TerminalKeys>(STDIN_FILENO, false);
  } else {
    // Standard input carried the data: keys come from the terminal, if any.
    terminal = std::make_unique<TerminalKeys>(OpenControllingTerminal(), true);
  }
  return *terminal;
}

Platform::Platform(std::string_view dataFileName) : Platform(dataFileName, PlatformOptions{}) {}

Platform::Platform(std::string_view dataFileName, const PlatformOptions& options)
    : impl_(std::make_unique<Impl>(dataFileName, options)) {}

Platform::~Platform() = default;

void Platform::InitGraph() { impl_->Begin(); }

Integer Platform::GetMaxX() {
  impl_->Require();
  return impl_->canvas.GetMaxX();
}

Integer Platform::GetMaxY() {
  impl_->Require();
  return impl_->canvas.GetMaxY();
}

void Platform::MoveTo(Integer x, Integer y) {
  impl_->Require();
  impl_->canvas.MoveTo(x, y);
}

void Platform::LineTo(Integer x, Integer y) {
  impl_->Require();
  impl_->canvas.LineTo(x, y);
  impl_->Drawn();
}

void Platform::SetTextStyle(Integer font, Integer direction, Integer size) {
  impl_->Require();
  impl_->canvas.SetTextStyle(font, direction, size);
}

void Platform::SetTextJustify(Integer horizontal, Integer vertical) {
  impl_->Require();
  impl_->canvas.SetTextJustify(horizontal, vertical);
}

void Platform::OutTextXY(Integer x, Integer y, std::string_view text) {
  impl_->Require();
  impl_->canvas.OutTextXY(x, y, text);
  impl_->Drawn();
}

void Platform::CloseGraph() { impl_->End(); }

bool Platform::KeyPressed() {
  impl_->ShowPicture();
  if (impl_->driver != Impl::Driver::kWindow) return impl_->Terminal().KeyPressed();
  if (impl_->windowKeys.Empty()) impl_->window->Pump(kWindowWaitMs, impl_->windowKeys);
  return !impl_->windowKeys.Empty();
}

char Platform::ReadKey() {
  impl_->ShowPicture();
  if (impl_->driver != Impl::Driver::kWindow) return impl_->Terminal().ReadKey();
  while (impl_->windowKeys.Empty()) impl_->window->Pump(-1, impl_->windowKeys);
  return impl_->windowKeys.Pop();
}

}  // namespace drawdown
