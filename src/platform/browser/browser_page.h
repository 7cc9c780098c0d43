// The web page the program runs in: its <canvas> as the graphics surface, the
// page's key events as the keyboard, and its message line. Built only for the
// browser (Emscripten); the page script supplies the functions named here as
// members of the module object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/surface.h"

namespace drawdown {

class BrowserPage final : public Surface, public Keyboard {
 public:
  // `dataFileName` names the PNG file the page offers for each screen.
  explicit BrowserPage(std::string_view dataFileName);

  void InitGraph() override;
  Integer GetMaxX() override;
  Integer GetMaxY() override;
  void MoveTo(Integer x, Integer y) override;
  void LineTo(Integer x, Integer y) override;
  void SetTextStyle(Integer font, Integer direction, Integer size) override;
  void SetTextJustify(Integer horizontal, Integer vertical) override;
  void OutTextXY(Integer x, Integer y, std::string_view text) override;
  void CloseGraph() override;

  // Puts the finished picture on the page, then yields to the page until it
  // has a key: the page stays live while the run waits. Always true.
  bool KeyPressed() override;
  char ReadKey() override;

 private:
  void Require() const;
  void ShowPicture();
  // The raster into pixels_, row by row from the top.
  void UnpackPixels();

  std::string stem_;
  Canvas canvas_;
  bool open_ = false;
  bool shown_ = false;    // the open screen's picture is on the page
  int opened_ = 0;        // screens opened so far: 0 the mesh, n time n
  std::string fileName_;  // the PNG file name of the open screen
  bool keyWaiting_ = false;
  char key_ = 0;
  // The picture one byte a pixel, 1 drawn and 0 background, as the page's
  // script reads it; taken once for the page's life.
  std::vector<std::uint8_t> pixels_;
};

// Shows the failure message and its plain-English account on the page.
void ShowFailureOnPage(std::string_view message, std::string_view detail);

// Shows a reason the page's run cannot start in place of a failure message.
void ShowProblemOnPage(std::string_view problem);

// Shows the run's warnings, lines ending in newlines (none: empty), in their
// own place on the page.
void ShowWarningsOnPage(std::string_view warnings);

// Lets the page save `text` as the file `fileName` (the browser's download).
void SaveFileFromPage(std::string_view fileName, std::string_view text);

}  // namespace drawdown
