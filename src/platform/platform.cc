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
#include "text/quoted.h"

namespace drawdown {
namespace {

// How long KeyPressed waits for the window's events, so the caller's polling
// loop does not keep a core busy.
constexpr int kWindowWaitMs = 15;

int OpenControllingTerminal() { return open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

// The keys of standard input when it is no terminal, and those put ahead of
// them: one source for the process, so that a key one platform has not used
// is the next one's.
TerminalKeys& PipedKeys() {
  static TerminalKeys keys(isatty(STDIN_FILENO) == 1 ? -1 : STDIN_FILENO, false);
  return keys;
}

}  // namespace

struct Platform::Impl {
  enum class Driver { kUndecided, kWindow, kPng };

  Impl(std::string_view name, const PlatformOptions& opts)
      : dataFileName(name), options(opts), png(opts.folder, OutputStem(name)) {}

  void Require() const {
    if (!open) throw Failure(kGraphicsNotInitialized, {}, detail);
  }
  // Drawing after the window was shown shows it again at the next key wait.
  void Drawn() {
    if (driver == Driver::kWindow) shown = false;
  }
  bool DisplayToTry() const {
    return options.windowAllowed && WindowMayBeShown(CurrentDisplayEnvironment());
  }
  void PickDriver();
  void OpenWindow();
  void OpenScreen();
  void Begin();
  void ShowPicture();
  void End();
  void ChooseKeySources();
  bool KeyPressed();
  char ReadKey();

  std::string dataFileName;
  PlatformOptions options;
  Driver driver = Driver::kUndecided;
  std::unique_ptr<SdlWindow> window;
  PngScreens png;
  bool keySourcesChosen = false;
  TerminalKeys* piped = nullptr;           // standard input when it is no terminal
  std::unique_ptr<TerminalKeys> terminal;  // the terminal's keys, when there is no window
  KeyQueue windowKeys;
  Canvas canvas;
  const EncodedPicture* taken = nullptr;  // the screen's picture when drawn elsewhere
  bool open = false;
  bool shown = false;  // the picture has gone to the window or file
  std::string detail = "the graphics surface is not open";
};

void Platform::Impl::PickDriver() {
  if (driver != Driver::kUndecided) return;
  if (DisplayToTry()) OpenWindow();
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

void Platform::Impl::OpenScreen() {
  if (open) End();
  PickDriver();
  taken = nullptr;
  shown = false;
  open = driver == Driver::kWindow || png.Open(detail);
}

void Platform::Impl::Begin() {
  OpenScreen();
  canvas.InitGraph();
}

void Platform::Impl::ShowPicture() {
  if (!open || shown) return;
  shown = true;
  if (driver == Driver::kWindow) return window->Show(canvas.raster());
  if (!(taken != nullptr ? png.Save(*taken, detail) : png.Save(canvas.raster(), detail))) {
    open = false;
    throw Failure(kGraphicsNotInitialized, {}, detail);
  }
  if (options.reportSaves && isatty(STDERR_FILENO) == 1) {
    std::fprintf(stderr, "drawdown: saved %s%s\n", Escaped(png.fileName()).c_str(),
                 options.waitForKeys ? " - a key goes on, Escape ends" : "");
  }
}

// A screen closed before its key wait belongs to a run that failed while
// drawing it: half a picture is never saved.
void Platform::Impl::End() {
  if (open && !shown && driver == Driver::kPng) png.Discard();
  open = false;
}

void Platform::Impl::ChooseKeySources() {
  if (keySourcesChosen) return;
  keySourcesChosen = true;
  if (!options.waitForKeys && driver != Driver::kWindow) {
    terminal = std::make_unique<TerminalKeys>(-1, false);
    return;
  }
  if (options.keyInput >= 0) {
    terminal = std::make_unique<TerminalKeys>(options.keyInput, false);
    return;
  }
  const bool stdinIsTerminal = isatty(STDIN_FILENO) == 1;
  const std::string ahead =
      options.pipedKeys && options.keysAhead ? options.keysAhead() : std::string();
  if (options.pipedKeys && (!stdinIsTerminal || !ahead.empty())) {
    piped = &PipedKeys();
    piped->PutAhead(ahead);
  }
  if (driver == Driver::kWindow) return;
  if (!dataFileName.empty() && stdinIsTerminal) {
    terminal = std::make_unique<TerminalKeys>(STDIN_FILENO, false);
  } else if (dataFileName.empty()) {
    // Standard input carried the data: the other keys come from the
    // terminal, if any.
    const int fd = OpenControllingTerminal();
    if (fd >= 0) terminal = std::make_unique<TerminalKeys>(fd, true);
  }
}

// Piped keys first, as far as they are there; a key whose scan code is still
// to come finishes first.
bool Platform::Impl::KeyPressed() {
  ChooseKeySources();
  const bool halfRead = !windowKeys.Empty() || (terminal != nullptr && terminal->HalfRead());
  if (!halfRead && piped != nullptr && piped->KeyReady()) return true;
  if (driver == Driver::kWindow) {
    if (windowKeys.Empty()) window->Pump(kWindowWaitMs, windowKeys);
    return !windowKeys.Empty();
  }
  if (terminal != nullptr) return terminal->KeyPressed();
  return piped == nullptr || piped->KeyPressed();
}

char Platform::Impl::ReadKey() {
  ChooseKeySources();
  const bool halfRead = !windowKeys.Empty() || (terminal != nullptr && terminal->HalfRead());
  if (!halfRead && piped != nullptr && piped->KeyReady()) return piped->ReadKey();
  if (driver == Driver::kWindow) {
    while (windowKeys.Empty()) window->Pump(-1, windowKeys);
    return windowKeys.Pop();
  }
  if (terminal != nullptr) return terminal->ReadKey();
  return piped != nullptr ? piped->ReadKey() : kEnterKey;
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

bool Platform::SavesScreens() {
  Impl& impl = *impl_;
  if (impl.driver == Impl::Driver::kUndecided && !impl.DisplayToTry()) {
    impl.driver = Impl::Driver::kPng;
  }
  return impl.driver == Impl::Driver::kPng;
}

void Platform::StartDrawnScreen() {
  impl_->OpenScreen();
  impl_->Require();
}

void Platform::TakePicture(const EncodedPicture& picture) {
  impl_->Require();
  impl_->taken = &picture;
}

bool Platform::KeyPressed() {
  impl_->ShowPicture();
  return impl_->KeyPressed();
}

char Platform::ReadKey() {
  impl_->ShowPicture();
  return impl_->ReadKey();
}

}  // namespace drawdown
