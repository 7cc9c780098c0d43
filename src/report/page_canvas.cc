#include "report/page_canvas.h"

#include <memory>
#include <string>

#include "model/failure.h"
#include "model/site.h"

namespace drawdown {
namespace {

// The halo's width around each stroke of a letter.
constexpr double kHaloWidth = 2.4;

// Nul-terminated, as cairo's text functions take it.
std::string Terminated(std::string_view text) { return std::string(text); }

}  // namespace

void CheckCairo(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return;
  throw Failure(kReportNotDrawn, site.location(),
                site.Describe() + ": " + Cairo().status_to_string(status));
}

PageCanvas::PageCanvas(cairo_t* cr) : cr_(cr) {
  const std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
      Cairo().font_options_create(), Cairo().font_options_destroy);
  Cairo().font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  Cairo().font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  Cairo().set_font_options(cr_, options.get());
  SetFont(9);
  Cairo().set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  Cairo().set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  FillBox(PageBox{0, 0, kPageWidth, kPageHeight}, kWhite);
  SetColour(kBlack);
}

void PageCanvas::SetFont(double size, bool bold) {
  Cairo().select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  Cairo().set_font_size(cr_, size);
}

void PageCanvas::SetColour(const Colour& colour) {
  Cairo().set_source_rgb(cr_, colour.red, colour.green, colour.blue);
}

double PageCanvas::TextWidth(std::string_view text) {
  cairo_text_extents_t extents;
  Cairo().text_extents(cr_, Terminated(text).c_str(), &extents);
  return extents.x_advance;
}

double PageCanvas::TextHeight(std::string_view text) {
  cairo_text_extents_t extents;
  Cairo().text_extents(cr_, Terminated(text).c_str(), &extents);
  return extents.height;
}

void PageCanvas::Text(MapPoint at, std::string_view text, Align align) {
  double x = at.x;
  if (align == Align::kCentre) x -= TextWidth(text) / 2;
  if (align == Align::kRight) x -= TextWidth(text);
  Cairo().move_to(cr_, x, at.y);
  Cairo().show_text(cr_, Terminated(text).c_str());
}

void PageCanvas::HaloText(MapPoint at, std::string_view text, double angle) {
  const std::string terminated = Terminated(text);
  cairo_text_extents_t extents;
  Cairo().text_extents(cr_, terminated.c_str(), &extents);
  Cairo().save(cr_);
  Cairo().translate(cr_, at.x, at.y);
  Cairo().rotate(cr_, angle);
  Cairo().move_to(cr_, -extents.x_advance / 2, -(extents.y_bearing + extents.height / 2));
  Cairo().text_path(cr_, terminated.c_str());
  SetColour(kWhite);
  Cairo().set_line_width(cr_, kHaloWidth);
  Cairo().stroke(cr_);
  Cairo().restore(cr_);
  // The glyphs themselves as text, so readers and search find them.
  Cairo().save(cr_);
  Cairo().translate(cr_, at.x, at.y);
  Cairo().rotate(cr_, angle);
  Cairo().move_to(cr_, -extents.x_advance / 2, -(extents.y_bearing + extents.height / 2));
  Cairo().show_text(cr_, terminated.c_str());
  Cairo().restore(cr_);
}

void PageCanvas::Line(MapPoint from, MapPoint to, double width) {
  Cairo().move_to(cr_, from.x, from.y);
  Cairo().line_to(cr_, to.x, to.y);
  Cairo().set_line_width(cr_, width);
  Cairo().stroke(cr_);
}

void PageCanvas::StrokeBox(const PageBox& box, double width) {
  Cairo().rectangle(cr_, box.left, box.top, box.width, box.height);
  Cairo().set_line_width(cr_, width);
  Cairo().stroke(cr_);
}

void PageCanvas::FillBox(const PageBox& box, const Colour& colour) {
  Cairo().save(cr_);
  SetColour(colour);
  Cairo().rectangle(cr_, box.left, box.top, box.width, box.height);
  Cairo().fill(cr_);
  Cairo().restore(cr_);
}

void PageCanvas::Check() const { CheckCairo(Cairo().status(cr_)); }

}  // namespace drawdown
