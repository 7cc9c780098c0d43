// The pixel graphics surface: the nine operations every drawing goes
// through, and the keyboard that ends each screen. Pixel (0,0) is the top
// left corner, x grows to the right and y downwards.
#pragma once

#include <string_view>

#include "model/real.h"

namespace drawdown {

// Text directions, horizontal and vertical justifications.
inline constexpr Integer kHorizontal = 0;
inline constexpr Integer kVertical = 1;  // reading upwards
inline constexpr Integer kLeftText = 0;
inline constexpr Integer kCentreText = 1;
inline constexpr Integer kBottomText = 0;

class Surface {
 public:
  virtual ~Surface() = default;

  // Picks a display by itself and starts a blank screen. Never fails: when
  // the surface cannot open, the first drawing operation after it (GetMaxX
  // included) fails with the graphics error, failure 1.
  virtual void InitGraph() = 0;
  // Largest x and y pixel coordinates.
  virtual Integer GetMaxX() = 0;
  virtual Integer GetMaxY() = 0;
  virtual void MoveTo(Integer x, Integer y) = 0;
  // A solid line, one pixel wide, from the current position to (x, y),
  // which becomes the current position. Clipped at the edges.
  virtual void LineTo(Integer x, Integer y) = 0;
  // Font 0 (8 x 8 bitmap), direction kHorizontal or kVertical, size 1.
  virtual void SetTextStyle(Integer font, Integer direction, Integer size) = 0;
  // Horizontal kLeftText or kCentreText; vertical kBottomText or kCentreText.
  virtual void SetTextJustify(Integer horizontal, Integer vertical) = 0;
  virtual void OutTextXY(Integer x, Integer y, std::string_view text) = 0;
  // Back to text mode. Never fails; closing a closed surface does nothing.
  virtual void CloseGraph() = 0;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Whether a key is waiting. May block for a few milliseconds when none
  // is, so that a caller's polling loop stays quiet.
  virtual bool KeyPressed() = 0;
  // One key as a character, waiting for it if none is there; a key without
  // one reads as 0, then its scan code.
  virtual char ReadKey() = 0;
};

}  // namespace drawdown
