// The surface and keyboard of the machine the program runs on: a real window
// when a display can be opened, else one PNG file per screen. Keys piped to
// standard input come first, then those of the window, or without one of the
// terminal; with neither, every key wait after the piped keys gives Enter.
// The piped keys are one source for the process, so the platforms of a run
// of files take them in turn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "gfx/surface.h"
#include "platform/output_folder.h"
#include "platform/png_file.h"

namespace drawdown {

// Choices the program never makes (it picks by itself), for tests; and what
// the run knows of standard input.
struct PlatformOptions {
  bool windowAllowed = true;  // false: never try a display
  OutputFolder folder;        // where the PNG files go; by default the working folder
  int keyInput = -1;          // a descriptor to read keys from; -1: pick by itself
  bool waitForKeys = true;    // false: without a window every key wait goes on by itself
  bool pipedKeys = true;      // false: standard input is left alone, for a later reader
  bool reportSaves = true;    // false: no line on standard error for a saved screen
  std::string sdlLibrary;     // the SDL2 library for the window; empty: the system's
  // Asked at the first key wait: bytes of standard input read ahead of the
  // keys by someone else (the data reader), which are the first keys.
  std::function<std::string()> keysAhead;
};

class Platform final : public Surface, public Keyboard {
 public:
  // `dataFileName` titles the window and names the PNG files; an empty name
  // means the data came from standard input.
  explicit Platform(std::string_view dataFileName);
  Platform(std::string_view dataFileName, const PlatformOptions& options);
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  void InitGraph() override;
  Integer GetMaxX() override;
  Integer GetMaxY() override;
  void MoveTo(Integer x, Integer y) override;
  void LineTo(Integer x, Integer y) override;
  void SetTextStyle(Integer font, Integer direction, Integer size) override;
  void SetTextJustify(Integer horizontal, Integer vertical) override;
  void OutTextXY(Integer x, Integer y, std::string_view text) override;
  void CloseGraph() override;

  bool KeyPressed() override;
  char ReadKey() override;

  // Whether the screens go to files, decided here where that opens nothing:
  // with no display to try. Then a screen may be drawn and encoded ahead,
  // elsewhere, and shown by StartDrawnScreen and TakePicture.
  bool SavesScreens();
  // Starts a screen drawn elsewhere, as InitGraph does, and fails as the
  // screen's first drawing would when its file cannot be made (failure 1).
  void StartDrawnScreen();
  // The started screen's picture is `picture`, saved at its key wait as if
  // drawn here; it must outlive that key wait.
  void TakePicture(const EncodedPicture& picture);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace drawdown
