// A programme's federation definition (German keys) read into the plain tree
// the judges' sheets work on: the sheet tables become sections of movements,
// the penalty tables one list of penalty rows, the unmarked lesson tables
// are left out. Wrong types inside the definition never fail: they give
// empty texts, no elements, a coefficient of 1 or no penalty value.

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/views/judging_views.hpp"

namespace corvano::views {

namespace {

using nlohmann::json;

// The member's text when it is a JSON string, else empty.
std::string string_member(const json& object, std::string_view key) {
  const json& value = fedapi::member(object, key);
  return value.is_string() ? value.get<std::string>() : std::string();
}

// Text made only of white space comes out empty here, which is what the callers' `empty()` tests
// rely on to pass over blank entries.
std::string trimmed_member(const json& object, std::string_view key) {
  return std::string(base::trim_white_space(string_member(object, key)));
}

// Zero counts as not given: a "strafpunkte" of 0 leaves the penalty without points, and a
// "koeffizient" of 0 becomes 1 through the caller's `value_or`.
std::optional<base::Decimal> nonzero_decimal(const json& object, std::string_view key) {
  std::optional<base::Decimal> value = show::json_decimal_value(fedapi::member(object, key));
  if (value && value->is_zero()) return std::nullopt;
  return value;
}

// One item of a theme: its position, a space and its text, or the text alone.
std::string item_text(const json& item, std::string_view language) {
  const std::string position = trimmed_member(item, "position_" + std::string(language));
  const std::string theme = trimmed_member(item, "thema_" + std::string(language));
  return position.empty() ? theme : position + " " + theme;
}

// The order of the tests decides: a definition with both flags set is "freestyle", and the
// programme's code is asked only when neither is. Only a JSON `true` sets a flag; the number 1 or
// the text "true" does not.
std::string kind_of(const json& definition, const show::ProgrammeDef& programme) {
  if (fedapi::member(definition, "kuer") == json(true)) return "freestyle";
  if (fedapi::member(definition, "children") == json(true)) return "children";
  if (show::programme_code_is_jp(programme)) return "joint";
  return "standard";
}

}  // namespace

// `base` is the key without its language ending: "titel" tries "titel_it", then "titel_de". The
// text returned is trimmed, unlike the German and French texts that callers read with
// `string_member`.
std::string italian_or_german_text(const json& object, std::string_view base) {
  for (const char* language : {"_it", "_de"}) {
    std::string text = trimmed_member(object, std::string(base) + language);
    if (!text.empty()) return text;
  }
  return {};
}

// A value that is not an array is read as a single item. Items without text add no separator, so
// the texts "A", "" and "B" give "A · B".
std::string join_value_texts(const json& value, std::string_view language) {
  if (!value.is_array()) return item_text(value, language);
  std::string joined;
  for (const json& item : value) {
    const std::string text = item_text(item, language);
    if (text.empty()) continue;
    if (!joined.empty()) joined += " · ";
    joined += text;
  }
  return joined;
}

// Each element gives one movement in the array's order, even when its texts are all empty.
void read_programme_movements(const json& fields, std::vector<MovementView>& out) {
  if (!fields.is_array()) return;
  for (const json& field : fields) {
    MovementView movement;
    movement.number = show::record_number_text(field).value_or("");
    const json& theme = fedapi::member(field, "thema");
    movement.de = join_value_texts(theme, "de");
    movement.fr = join_value_texts(theme, "fr");
    movement.it = join_value_texts(theme, "it");
    // The fallback works on the whole joined text: once one item has Italian text, items without
    // it are dropped from the Italian, not filled in from the German.
    if (movement.it.empty()) movement.it = movement.de;
    movement.coefficient = nonzero_decimal(field, "koeffizient").value_or(base::Decimal(1));
    out.push_back(std::move(movement));
  }
}

// Rows are appended to `out`, so several penalty tables add up to one list in table order.
void read_programme_penalties(const json& fields, std::vector<PenaltyView>& out) {
  if (!fields.is_array()) return;
  for (const json& field : fields) {
    // The values are matched to the members by position; the first six are all texts, so swapping
    // two of them would still compile.
    out.push_back(PenaltyView{
        string_member(field, "beschreibung_de"), string_member(field, "beschreibung_fr"),
        italian_or_german_text(field, "beschreibung"), string_member(field, "strafe_de"),
        string_member(field, "strafe_fr"), italian_or_german_text(field, "strafe"),
        nonzero_decimal(field, "strafpunkte"), nonzero_decimal(field, "strafprozente")});
  }
}

// Gives nothing when the definition does not parse or its "tabellen" is not an array; an empty
// array still gives a view, with no sections.
std::optional<ProgrammeView> programme_view_from_definition(const show::ProgrammeDef& programme) {
  json definition;
  try {
    definition = base::json::parse_json_value(programme.definition);
  } catch (const base::Failure&) {
    return std::nullopt;
  }
  const json& tables = fedapi::member(definition, "tabellen");
  if (!tables.is_array()) return std::nullopt;

  ProgrammeView view;
  view.id = programme.id;
  view.name = programme.name;
  view.title_de = string_member(definition, "titel_de");
  view.title_fr = string_member(definition, "titel_fr");
  view.title_it = italian_or_german_text(definition, "titel");
  view.max_points = programme.max_points;
  for (const json& table : tables) {
    const std::string layout = string_member(table, "layout");
    const json& fields = fedapi::list_member(table, "felder");
    if (layout == "lektionen_ohne_noten") continue;
    if (layout == "strafpunkte") {
      read_programme_penalties(fields, view.penalties);
      continue;
    }
    // Any other layout, a missing one included, lands here as a section. Its movements start empty
    // and are filled before the section is moved into the view.
    SectionView section{string_member(table, "titel_de"),
                        string_member(table, "titel_fr"),
                        italian_or_german_text(table, "titel"),
                        {}};
    read_programme_movements(fields, section.movements);
    view.sections.push_back(std::move(section));
  }
  view.kind = kind_of(definition, programme);
  return view;
}

}  // namespace corvano::views
