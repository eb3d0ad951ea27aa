// The print kinds: one row per kind with its template and its arguments.

#include "corvano/typeset/print_kinds.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/show/label_sheets.hpp"
#include "corvano/typeset/control_sheets_print.hpp"
#include "corvano/typeset/judge_sheets_print.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "corvano/typeset/ranking_print.hpp"
#include "corvano/typeset/start_cards_print.hpp"
#include "corvano/typeset/start_list_print.hpp"
#include "corvano/typeset/style_sheets_print.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The returned reference points into args or at one shared static null, so args must outlive it.
// Non-object args and a missing key both give null, which lets the typed readers below treat an
// absent argument like one of the wrong type.
const json& value_of(const json& args, std::string_view key) {
  static const json kNull;
  if (!args.is_object()) return kNull;
  const auto found = args.find(key);
  return found == args.end() ? kNull : *found;
}

// A value of another type counts as missing: with "judge": 5 the result is empty, and no failure
// is raised.
std::optional<std::string> text_of(const json& args, std::string_view key) {
  const json& value = value_of(args, key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// Fails only when the key is absent or holds something other than a text. An empty text passes and
// reaches the builder as it is.
std::string required_text(const json& args, std::string_view key) {
  std::optional<std::string> text = text_of(args, key);
  if (!text) base::fail("missing argument {}", key);
  return std::move(*text);
}

bool flag_of(const json& args, std::string_view key) {
  const json& value = value_of(args, key);
  return value.is_boolean() && value.get<bool>();
}

// A non-negative whole number may be stored as signed or unsigned JSON, depending on how the value
// was made, so both forms are accepted. The sign is checked before the cast, because -1 would
// otherwise wrap to a huge number. -1, 2.5 and "7" all give no value.
std::optional<std::uint64_t> number_of(const json& args, std::string_view key) {
  const json& value = value_of(args, key);
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

void read_start_list(const json& args, PrintArguments& out) {
  // The name is not checked here. build_print tests for "lite" and "judges" and prints every other
  // text as the full list.
  out.variant = text_of(args, "variant").value_or("full");
  out.pedigree = flag_of(args, "pedigree");
  out.classes = class_list_argument(args);
}

void read_ranking(const json& args, PrintArguments& out) {
  out.classes = class_list_argument(args);
  out.by_judge = flag_of(args, "by_judge");
}

void read_judge_sheets(const json& args, PrintArguments& out) {
  out.judge = text_of(args, "judge");
  out.class_id = required_text(args, "class");
  out.memo = flag_of(args, "memo");
}

void read_combined(const json& args, PrintArguments& out) {
  out.id = required_text(args, "id");
}

void read_nothing(const json&, PrintArguments&) {}

void read_labels(const json& args, PrintArguments& out) {
  out.labels_kind = required_text(args, "kind");
  // Judges' and prize labels belong to one class and so require "class"; "addresses" leaves
  // class_id untouched. Any other kind fails here, before a builder is chosen.
  if (out.labels_kind == "judges" || out.labels_kind == "prizes") {
    out.class_id = required_text(args, "class");
  } else if (out.labels_kind != "addresses") {
    base::fail("no labels called {}", out.labels_kind);
  }
  out.sheet = text_of(args, "sheet").value_or("3475");
  out.skip = number_of(args, "skip").value_or(0);
}

void read_letters(const json& args, PrintArguments& out) {
  out.text = text_of(args, "text").value_or("");
  // An empty optional never equals a text, so a missing "window" gives false just as any word but
  // "right" does. The "paper" tests for "a5" below work the same way.
  out.window_right = text_of(args, "window") == "right";
}

void read_start_cards(const json& args, PrintArguments& out) {
  out.entry = number_of(args, "entry");
  out.paper_a5 = text_of(args, "paper") == "a5";
  out.class_id = required_text(args, "class");
}

void read_class(const json& args, PrintArguments& out) {
  out.class_id = required_text(args, "class");
}

void read_entries(const json& args, PrintArguments& out) {
  out.published = number_of(args, "published");
}

void read_team_cards(const json& args, PrintArguments& out) {
  out.team = text_of(args, "team");
  out.paper_a5 = text_of(args, "paper") == "a5";
  out.class_id = required_text(args, "class");
}

// The number ties a row to its branch in build_print, and the reader fills the fields that branch
// uses. A new kind needs a row with an unused number and a matching branch; without the branch,
// its arguments are read and the print then ends in the final failure.
constexpr PrintKind kKinds[] = {
    {"start_list", 0, read_start_list},
    {"ranking", 1, read_ranking},
    {"judge_sheets", 2, read_judge_sheets},
    {"combined", 3, read_combined},
    {"participants", 4, read_nothing},
    {"schedule", 5, read_nothing},
    {"labels", 6, read_labels},
    {"letters", 7, read_letters},
    {"start_cards", 8, read_start_cards},
    {"style_sheets", 9, read_class},
    {"officials", 10, read_nothing},
    {"entries", 11, read_entries},
    {"team_cards", 12, read_team_cards},
    {"control_sheets", 13, read_class},
};

}  // namespace

// The match is exact, including case. The reference points into the constant table, so it stays
// valid for the whole run.
const PrintKind& find_print_kind(std::string_view what) {
  for (const PrintKind& kind : kKinds) {
    if (kind.what == what) return kind;
  }
  base::fail("nothing to print called {}", what);
}

// A "classes" array wins over "class", and its members that are not texts are dropped: ["3", 7,
// "5"] gives 3 and 5. An empty array gives an empty list without failing. If "classes" is missing
// or no array, "class" must be present and becomes the only id.
std::vector<std::string> class_list_argument(const json& args) {
  const json& classes = value_of(args, "classes");
  if (classes.is_array()) {
    std::vector<std::string> ids;
    for (const json& id : classes) {
      if (id.is_string()) ids.push_back(id.get<std::string>());
    }
    return ids;
  }
  return {required_text(args, "class")};
}

// Expects arguments filled by the reader of this same kind, since fields that reader does not set
// still hold their defaults. The branches test distinct numbers, so their order does not matter.
PrintDocument build_print(const PrintKind& kind, const show::ShowState& state,
                          const PrintArguments& arguments, Language language,
                          std::string_view printed) {
  if (kind.template_number == 0) {
    StartListVariant variant{.kind = StartListKind::Full, .pedigree = arguments.pedigree};
    // Both short variants replace the whole value and so switch the pedigree off: "lite" with
    // pedigree true still prints without pedigrees. Only the full list honours the flag.
    if (arguments.variant == "lite") variant = {.kind = StartListKind::Lite, .pedigree = false};
    if (arguments.variant == "judges") variant = {.kind = StartListKind::Judges, .pedigree = false};
    return build_start_list_print(state, arguments.classes, language, printed, variant);
  }
  if (kind.template_number == 2) {
    return build_dressage_sheets_print(state, arguments.class_id, arguments.judge, arguments.memo,
                                       language, printed);
  }
  if (kind.template_number == 9) {
    return build_style_sheets_print(state, arguments.class_id, language, printed);
  }
  if (kind.template_number == 1) {
    return build_ranking_print(state, arguments.classes, arguments.by_judge, language, printed);
  }
  if (kind.template_number == 3) {
    return build_combined_ranking_print(state, arguments.id, language, printed);
  }
  if (kind.template_number == 4) return build_participants_print(state, language, printed);
  if (kind.template_number == 5) return build_timetable_print(state, language, printed);
  if (kind.template_number == 6) {
    // A label_sheet set on the arguments wins over the built-in sheet named by the text. No reader
    // in the table sets label_sheet, so a caller who wants its own sheet must fill it after
    // reading.
    return build_label_print(
        state, arguments.labels_kind, arguments.class_id,
        arguments.label_sheet.value_or(show::builtin_label_sheet(arguments.sheet)), arguments.skip,
        language, printed);
  }
  // The place and date line is built from arguments.today, which no reader in the table sets
  // either.
  if (kind.template_number == 7) {
    return build_letters_print(state, arguments.text, arguments.window_right,
                               letters_place_date(state, arguments.today, language), language,
                               printed);
  }
  if (kind.template_number == 10) return build_officials_plan_print(state, language, printed);
  if (kind.template_number == 11) {
    return build_entries_detail_print(state, arguments.published, language, printed);
  }
  if (kind.template_number == 8) {
    return build_start_cards_print(state, arguments.class_id,
                                   {.entry = arguments.entry, .paper_a5 = arguments.paper_a5},
                                   language, printed);
  }
  if (kind.template_number == 12) {
    return build_team_start_cards_print(state, arguments.class_id,
                                        {.team = arguments.team, .paper_a5 = arguments.paper_a5},
                                        language, printed);
  }
  if (kind.template_number == 13) {
    return build_control_sheets_print(state, arguments.class_id, language, printed);
  }
  // The other documents' builders and templates are not part of this
  // version: the print fails before anything is typeset or written.
  base::fail("printing {} is not available in this version", kind.what);
}

}  // namespace corvano::typeset
