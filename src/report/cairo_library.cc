#include "report/cairo_library.h"

#include "model/failure.h"
#include "model/site.h"
#include "platform/shared_library.h"

namespace drawdown {
namespace {

bool FindAll(void* library, CairoFunctions& f, std::string& reason) {
  return FindFunction(library, "cairo_arc", f.arc, reason) &&
         FindFunction(library, "cairo_clip", f.clip, reason) &&
         FindFunction(library, "cairo_close_path", f.close_path, reason) &&
         FindFunction(library, "cairo_create", f.create, reason) &&
         FindFunction(library, "cairo_destroy", f.destroy, reason) &&
         FindFunction(library, "cairo_fill", f.fill, reason) &&
         FindFunction(library, "cairo_fill_preserve", f.fill_preserve, reason) &&
         FindFunction(library, "cairo_font_options_create", f.font_options_create, reason) &&
         FindFunction(library, "cairo_font_options_destroy", f.font_options_destroy, reason) &&
         FindFunction(library, "cairo_font_options_set_hint_metrics",
                      f.font_options_set_hint_metrics, reason) &&
         FindFunction(library, "cairo_font_options_set_hint_style", f.font_options_set_hint_style,
                      reason) &&
         FindFunction(library, "cairo_image_surface_create", f.image_surface_create, reason) &&
         FindFunction(library, "cairo_line_to", f.line_to, reason) &&
         FindFunction(library, "cairo_move_to", f.move_to, reason) &&
         FindFunction(library, "cairo_new_path", f.new_path, reason) &&
         FindFunction(library, "cairo_new_sub_path", f.new_sub_path, reason) &&
         FindFunction(library, "cairo_pdf_surface_create_for_stream",
                      f.pdf_surface_create_for_stream, reason) &&
         FindFunction(library, "cairo_pdf_surface_set_metadata", f.pdf_surface_set_metadata,
                      reason) &&
         FindFunction(library, "cairo_rectangle", f.rectangle, reason) &&
         FindFunction(library, "cairo_restore", f.restore, reason) &&
         FindFunction(library, "cairo_rotate", f.rotate, reason) &&
         FindFunction(library, "cairo_save", f.save, reason) &&
         FindFunction(library, "cairo_scale", f.scale, reason) &&
         FindFunction(library, "cairo_select_font_face", f.select_font_face, reason) &&
         FindFunction(library, "cairo_set_fill_rule", f.set_fill_rule, reason) &&
         FindFunction(library, "cairo_set_font_options", f.set_font_options, reason) &&
         FindFunction(library, "cairo_set_font_size", f.set_font_size, reason) &&
         FindFunction(library, "cairo_set_line_cap", f.set_line_cap, reason) &&
         FindFunction(library, "cairo_set_line_join", f.set_line_join, reason) &&
         FindFunction(library, "cairo_set_line_width", f.set_line_width, reason) &&
         FindFunction(library, "cairo_set_source_rgb", f.set_source_rgb, reason) &&
         FindFunction(library, "cairo_show_page", f.show_page, reason) &&
         FindFunction(library, "cairo_show_text", f.show_text, reason) &&
         FindFunction(library, "cairo_status", f.status, reason) &&
         FindFunction(library, "cairo_status_to_string", f.status_to_string, reason) &&
         FindFunction(library, "cairo_stroke", f.stroke, reason) &&
         FindFunction(library, "cairo_surface_destroy", f.surface_destroy, reason) &&
         FindFunction(library, "cairo_surface_finish", f.surface_finish, reason) &&
         FindFunction(library, "cairo_surface_status", f.surface_status, reason) &&
         FindFunction(library, "cairo_surface_write_to_png_stream", f.surface_write_to_png_stream,
                      reason) &&
         FindFunction(library, "cairo_svg_surface_create_for_stream",
                      f.svg_surface_create_for_stream, reason) &&
         FindFunction(library, "cairo_svg_surface_set_document_unit",
                      f.svg_surface_set_document_unit, reason) &&
         FindFunction(library, "cairo_text_extents", f.text_extents, reason) &&
         FindFunction(library, "cairo_text_path", f.text_path, reason) &&
         FindFunction(library, "cairo_translate", f.translate, reason);
}

}  // namespace

const CairoFunctions* LoadCairo(const std::string& fileName, std::string& reason) {
  return LoadLibraryOnce<CairoFunctions>(fileName, FindAll, reason);
}

const CairoFunctions& Cairo() {
  static const CairoFunctions* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  std::string reason;
  loaded = LoadCairo(kCairoLibraryName, reason);
  if (loaded == nullptr) {
    throw Failure(kReportNotDrawn, site.location(),
                  site.Describe() + ": the drawing library cannot be loaded: " + reason);
  }
  return *loaded;
}

}  // namespace drawdown
