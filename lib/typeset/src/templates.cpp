// The page templates by number, compiled into the program from
// src/templates (see CMakeLists.txt). Template 0 is the start lists; the
// other documents' templates come with their prints.

#include "corvano/typeset/render.hpp"

namespace corvano::typeset {

extern const char kTemplate_common[];
extern const char kTemplate_start_list[];

std::optional<std::string_view> print_template_text(std::uint8_t template_number) {
  if (template_number == 0) return std::string_view(kTemplate_start_list);
  return std::nullopt;
}

std::string_view common_template_text() {
  return kTemplate_common;
}

}  // namespace corvano::typeset
