// A programme's definition read into the test the judges' sheets print: its
// title, arena, time, bridle and edition, its flags, its tables with their
// rows in the print language, the text after the result and the maximum
// points. The definition is the federation's JSON with German keys and one
// text per language under the key followed by "_de", "_fr"; it is read as
// loosely as the federation writes it, and nothing here fails.

#include <cmath>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/typeset/judge_sheets_print.hpp"
#include "corvano/typeset/print_values.hpp"
#include "joined.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The trimmed text of a member that is a text; none for any other value.
std::optional<std::string> trimmed_text(const json& object, const std::string& key) {
  const json& value = fedapi::member(object, key);
  if (!value.is_string()) return std::nullopt;
  return std::string(base::trim_white_space(value.get_ref<const std::string&>()));
}

bool flag(const json& definition, std::string_view key) {
  const json& value = fedapi::member(definition, key);
  return value.is_boolean() && value.get<bool>();
}

// The layouts of movement rows, with and without mark columns.
bool is_movement_layout(std::string_view layout) {
  return layout == "lektionen" || layout == "lektionen_ohne_noten";
}

}  // namespace

std::string_view programme_language_suffix(Language language) {
  // Italian prints carry the French texts: the word list keeps "fr".
  return language == Language::German ? "de" : "fr";
}

std::string programme_text(const json& object, std::string_view key, std::string_view language) {
  const std::string base(key);
  for (const std::string& localized : {base + "_" + std::string(language), base + "_de"}) {
    std::optional<std::string> text = trimmed_text(object, localized);
    if (text && !text->empty()) return std::move(*text);
  }
  return trimmed_text(object, base).value_or("");
}

std::string programme_value_text(const json& value) {
  if (value.is_string()) {
    return std::string(base::trim_white_space(value.get_ref<const std::string&>()));
  }
  if (value.is_number_unsigned()) {
    const std::uint64_t number = value.get<std::uint64_t>();
    return number == 0 ? "" : std::to_string(number);
  }
  if (value.is_number_integer()) {
    const std::int64_t number = value.get<std::int64_t>();
    return number == 0 ? "" : std::to_string(number);
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (number == 0 || !std::isfinite(number)) return "";
    return base::json::format_float_plain(number);
  }
  return "";
}

json programme_row_items(const json& items, std::string_view language) {
  json out = json::array();
  if (!items.is_array()) return out;
  for (const json& item : items) {
    out.push_back(json{{"position", programme_text(item, "position", language)},
                       {"text", programme_text(item, "thema", language)},
                       {"ideas", programme_text(item, "leitgedanken", language)}});
  }
  return out;
}

json programme_table_rows(const json& fields, std::string_view layout, std::string_view language,
                          bool children) {
  json rows = json::array();
  if (!fields.is_array()) return rows;
  const auto value = [](const json& field, std::string_view key) {
    return programme_value_text(fedapi::member(field, key));
  };
  for (const json& field : fields) {
    json row;
    if (layout == "strafpunkte") {
      row = json{{"text", programme_text(field, "beschreibung", language)},
                 {"penalty", programme_text(field, "strafe", language)},
                 {"received", value(field, "erhaltene_strafpunkte")}};
    } else if (is_movement_layout(layout)) {
      row = json{{"number", value(field, "nummer")},
                 {"items", programme_row_items(fedapi::member(field, "thema"), language)},
                 {"mark", value(field, "note")},
                 {"correction", value(field, "korrektur")},
                 {"coefficient", value(field, "koeffizient")}};
    } else {
      row = json{{"number", value(field, "nummer")},
                 {"text", programme_text(field, "thema", language)},
                 {"mark", value(field, "note")},
                 {"correction", value(field, "korrektur")},
                 {"coefficient", children ? std::string() : value(field, "koeffizient")}};
    }
    row["remarks"] = programme_text(field, "bemerkungen", language);
    rows.push_back(std::move(row));
  }
  return rows;
}

json read_programme_table(const json& table, std::string_view language, bool children) {
  const json& layout_value = fedapi::member(table, "layout");
  const std::string layout =
      layout_value.is_string() ? layout_value.get<std::string>() : std::string("standard");
  json rows = programme_table_rows(fedapi::member(table, "felder"), layout, language, children);
  return json{{"layout", layout},
              {"title", programme_text(table, "titel", language)},
              {"before", programme_text(table, "text_davor", language)},
              {"after", programme_text(table, "text_danach", language)},
              {"rows", std::move(rows)}};
}

std::optional<std::string> read_programme_definition(ProgrammeReadContext& context,
                                                     std::optional<std::uint32_t> programme) {
  if (!programme) return std::nullopt;
  const auto found = context.state.programmes.find(*programme);
  if (found == context.state.programmes.end()) return std::nullopt;
  std::string key = std::to_string(*programme);
  if (context.tests.contains(key)) return key;

  const show::ProgrammeDef& def = found->second;
  json definition;
  try {
    definition = base::json::parse_json_value(def.definition);
  } catch (const base::Failure&) {
    // A definition that is not JSON still prints a test: head, result
    // block and signature, with empty texts.
  }
  const std::string_view language = programme_language_suffix(context.language);
  const bool children = flag(definition, "children");
  json tables = json::array();
  for (const json& table : fedapi::list_member(definition, "tabellen")) {
    tables.push_back(read_programme_table(table, language, children));
  }
  // The regional team tests are known by their name: when the title in the
  // print language does not say so, the German title (else the name) does.
  std::string title = programme_text(definition, "titel", language);
  if (show::lower_case(def.name).starts_with("okv") &&
      show::lower_case(title).find("okv") == std::string::npos) {
    title = trimmed_text(definition, "titel_de")
                .value_or(std::string(base::trim_white_space(def.name)));
  }
  const std::string subtitle = joined({programme_text(definition, "platzart", language),
                                       programme_text(definition, "zeit", language),
                                       programme_text(definition, "zaeumung", language)},
                                      " - ");
  const json& result = fedapi::member(fedapi::member(definition, "texte"), "resultat");
  context.tests[key] = json{{"title", std::move(title)},
                            {"subtitle", subtitle},
                            {"version", programme_text(definition, "version", language)},
                            {"fei", flag(definition, "fei")},
                            {"kuer", flag(definition, "kuer")},
                            {"children", children},
                            {"tables", std::move(tables)},
                            {"result_after", programme_text(result, "text_danach", language)},
                            {"max_points", format_score_value(def.max_points)}};
  return key;
}

std::string programme_key(std::string_view name) {
  std::string words;
  std::size_t pos = 0;
  while (pos < name.size()) {
    const std::size_t start = pos;
    base::decode_utf8(name, pos);
    const std::string_view character = name.substr(start, pos - start);
    if (!show::is_blank(character)) words += character;
  }
  return show::lower_case(words);
}

std::optional<std::uint32_t> find_programme_by_key(const show::ShowState& state,
                                                   std::string_view key) {
  // The map holds the definitions in ascending id order.
  for (const auto& [id, programme] : state.programmes) {
    if (programme_key(programme.name) == key) return id;
  }
  return std::nullopt;
}

}  // namespace corvano::typeset
