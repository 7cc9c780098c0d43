#include "report/cairo_library.h"

#include <dlfcn.h>

#include "model/failure.h"
#include "model/site.h"

namespace drawdown {
namespace {

struct LoadedCairo {
  std::string fileName;
  bool loaded = false;
  std::string reason;  // why not, when not loaded
  CairoFunctions functions;
};

// False, with the function's name as the reason, when the library lacks it.
template <typename Pointer>
bool Find(void* library, const char* name, Pointer& pointer, std::string& reason) {
  pointer = reinterpret_cast<Pointer>(dlsym(library, name));
  if (pointer == nullptr) reason = std::string("no function ") + name;
  return pointer != nullptr;
}

bool FindAll(void* library, CairoFunctions& f, std::string& reason) {
  return Find(library, "cairo_arc", f.arc, reason) && Find(library, "cairo_clip", f.clip, reason) &&
         Find(library, "cairo_close_path", f.close_path, reason) &&
         Find(library, "cairo_create", f.create, reason) &&
         Find(library, "cairo_destroy", f.destroy, reason) &&
         Find(library, "cairo_fill", f.fill, reason) &&
         Find(library, "cairo_fill_preserve", f.fill_preserve, reason) &&
         Find(library, "cairo_font_options_create", f.font_options_create, reason) &&
         Find(library, "cairo_font_options_destroy", f.font_options_destroy, reason) &&
         Find(library, "cairo_font_options_set_hint_metrics", f.font_options_set_hint_metrics,
              reason) &&
         Find(library, "cairo_font_options_set_hint_style", f.font_options_set_hint_style,
              reason) &&
         Find(library, "cairo_image_surface_create", f.image_surface_create, reason) &&
         Find(library, "cairo_line_to", f.line_to, reason) &&
         Find(library, "cairo_move_to", f.move_to, reason) &&
         Find(library, "cairo_new_path", f.new_path, reason) &&
         Find(library, "cairo_new_sub_path", f.new_sub_path, reason) &&
         Find(library, "cairo_pdf_surface_create_for_stream", f.pdf_surface_create_for_stream,
              reason) &&
         Find(library, "cairo_pdf_surface_set_metadata", f.pdf_surface_set_metadata, reason) &&
         Find(library, "cairo_rectangle", f.rectangle, reason) &&
         Find(library, "cairo_restore", f.restore, reason) &&
         Find(library, "cairo_rotate", f.rotate, reason) &&
         Find(library, "cairo_save", f.save, reason) &&
         Find(library, "cairo_scale", f.scale, reason) &&
         Find(library, "cairo_select_font_face", f.select_font_face, reason) &&
         Find(library, "cairo_set_fill_rule", f.set_fill_rule, reason) &&
         Find(library, "cairo_set_font_options", f.set_font_options, reason) &&
         Find(library, "cairo_set_font_size", f.set_font_size, reason) &&
         Find(library, "cairo_set_line_cap", f.set_line_cap, reason) &&
         Find(library, "cairo_set_line_join", f.set_line_join, reason) &&
         Find(library, "cairo_set_line_width", f.set_line_width, reason) &&
         Find(library, "cairo_set_source_rgb", f.set_source_rgb, reason) &&
         Find(library, "cairo_show_page", f.show_page, reason) &&
         Find(library, "cairo_show_text", f.show_text, reason) &&
         Find(library, "cairo_status", f.status, reason) &&
         Find(library, "cairo_status_to_string", f.status_to_string, reason) &&
         Find(library, "cairo_stroke", f.stroke, reason) &&
         Find(library, "cairo_surface_destroy", f.surface_destroy, reason) &&
         Find(library, "cairo_surface_finish", f.surface_finish, reason) &&
         Find(library, "cairo_surface_status", f.surface_status, reason) &&
         Find(library, "cairo_surface_write_to_png_stream", f.surface_write_to_png_stream,
              reason) &&
         Find(library, "cairo_svg_surface_create_for_stream", f.svg_surface_create_for_stream,
              reason) &&
         Find(library, "cairo_svg_surface_set_document_unit", f.svg_surface_set_document_unit,
              reason) &&
         Find(library, "cairo_text_extents", f.text_extents, reason) &&
         Find(library, "cairo_text_path", f.text_path, reason) &&
         Find(library, "cairo_translate", f.translate, reason);
}

LoadedCairo Load(const std::string& fileName) {
  LoadedCairo outcome;
  outcome.fileName = fileName;
  // The library stays open for the rest of the process: fontconfig and
  // cairo keep caches that must not lose their code.
  void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    outcome.reason = error != nullptr ? error : fileName + ": cannot be opened";
    return outcome;
  }
  if (!FindAll(library, outcome.functions, outcome.reason)) {
    outcome.reason = fileName + ": " + outcome.reason;
    dlclose(library);
    return outcome;
  }
  outcome.loaded = true;
  return outcome;
}

}  // namespace

const CairoFunctions* LoadCairo(const std::string& fileName, std::string& reason) {
  static LoadedCairo last;
  if (last.fileName != fileName) last = Load(fileName);
  reason = last.reason;
  return last.loaded ? &last.functions : nullptr;
}

const CairoFunctions& Cairo() {
  static const CairoFunctions* loaded = nullptr;
  if (loaded != nullptr) return *loaded;
  std::string reason;
  loaded = LoadCairo(kCairoLibraryName, reason);
  if (loaded == nullptr) {
    throw Failure(kReportNotDrawn, site.location(),
                  site.Describe() + ": the drawing library is missing: " + reason);
  }
  return *loaded;
}

}  // namespace drawdown
