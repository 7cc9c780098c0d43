// cairo, opened at run time. Linking it would make every run load it and the
// font, image and X libraries it brings before main, which a run that writes
// no report never needs and which cost more than a whole run's own work.
#pragma once

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <string>

namespace drawdown {

// The versioned name the system's cairo is installed under.
inline constexpr const char* kCairoLibraryName = "libcairo.so.2";

// Every cairo function the report calls, named as in cairo without the
// prefix.
struct CairoFunctions {
  decltype(&cairo_arc) arc = nullptr;
  decltype(&cairo_clip) clip = nullptr;
  decltype(&cairo_close_path) close_path = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  decltype(&cairo_fill) fill = nullptr;
  decltype(&cairo_fill_preserve) fill_preserve = nullptr;
  decltype(&cairo_font_options_create) font_options_create = nullptr;
  decltype(&cairo_font_options_destroy) font_options_destroy = nullptr;
  decltype(&cairo_font_options_set_hint_metrics) font_options_set_hint_metrics = nullptr;
  decltype(&cairo_font_options_set_hint_style) font_options_set_hint_style = nullptr;
  decltype(&cairo_image_surface_create) image_surface_create = nullptr;
  decltype(&cairo_line_to) line_to = nullptr;
  decltype(&cairo_move_to) move_to = nullptr;
  decltype(&cairo_new_path) new_path = nullptr;
  decltype(&cairo_new_sub_path) new_sub_path = nullptr;
  decltype(&cairo_pdf_surface_create_for_stream) pdf_surface_create_for_stream = nullptr;
  decltype(&cairo_pdf_surface_set_metadata) pdf_surface_set_metadata = nullptr;
  decltype(&cairo_rectangle) rectangle = nullptr;
  decltype(&cairo_restore) restore = nullptr;
  decltype(&cairo_rotate) rotate = nullptr;
  decltype(&cairo_save) save = nullptr;
  decltype(&cairo_scale) scale = nullptr;
  decltype(&cairo_select_font_face) select_font_face = nullptr;
  decltype(&cairo_set_fill_rule) set_fill_rule = nullptr;
  decltype(&cairo_set_font_options) set_font_options = nullptr;
  decltype(&cairo_set_font_size) set_font_size = nullptr;
  decltype(&cairo_set_line_cap) set_line_cap = nullptr;
  decltype(&cairo_set_line_join) set_line_join = nullptr;
  decltype(&cairo_set_line_width) set_line_width = nullptr;
  decltype(&cairo_set_source_rgb) set_source_rgb = nullptr;
  decltype(&cairo_show_page) show_page = nullptr;
  decltype(&cairo_show_text) show_text = nullptr;
  decltype(&cairo_status) status = nullptr;
  decltype(&cairo_status_to_string) status_to_string = nullptr;
  decltype(&cairo_stroke) stroke = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_surface_finish) surface_finish = nullptr;
  decltype(&cairo_surface_status) surface_status = nullptr;
  decltype(&cairo_surface_write_to_png_stream) surface_write_to_png_stream = nullptr;
  decltype(&cairo_svg_surface_create_for_stream) svg_surface_create_for_stream = nullptr;
  decltype(&cairo_svg_surface_set_document_unit) svg_surface_set_document_unit = nullptr;
  decltype(&cairo_text_extents) text_extents = nullptr;
  decltype(&cairo_text_path) text_path = nullptr;
  decltype(&cairo_translate) translate = nullptr;
};

// The functions of the cairo library `fileName` (searched as the dynamic
// loader searches), opened and looked up on the first call for that file and
// kept for the rest of the process. Nullptr, with `reason` naming the file
// and what is wrong, when it cannot be opened or lacks one of the functions.
const CairoFunctions* LoadCairo(const std::string& fileName, std::string& reason);

// The system's cairo; throws Failure 203 at the current site, naming the
// library and the reason, when it cannot be had.
const CairoFunctions& Cairo();

}  // namespace drawdown
