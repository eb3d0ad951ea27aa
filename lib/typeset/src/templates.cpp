// The page templates by number. A print kind's template is the .typ file of
// src/templates named after the kind ("start_list.typ" for template 0), so
// a document's template is added by adding its file.

#include <array>
#include <string_view>

#include "corvano/typeset/render.hpp"
#include "templates.hpp"

namespace corvano::typeset {

namespace {

// By template number, as the print kinds number them.
constexpr std::array<std::string_view, 14> kTemplateNames = {
    "start_list",   "ranking",      "judge_sheets", "combined",   "participants",
    "schedule",     "labels",       "letters",      "start_cards", "style_sheets",
    "officials",    "entries",      "team_cards",   "control_sheets"};

std::optional<std::string_view> named_template(std::string_view name) {
  for (std::size_t i = 0; i < kTemplateCount; ++i) {
    if (kTemplates[i].name == name) return std::string_view(kTemplates[i].text);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> print_template_text(std::uint8_t template_number) {
  if (template_number >= kTemplateNames.size()) return std::nullopt;
  return named_template(kTemplateNames[template_number]);
}

std::string_view common_template_text() {
  return *named_template("common");
}

}  // namespace corvano::typeset
