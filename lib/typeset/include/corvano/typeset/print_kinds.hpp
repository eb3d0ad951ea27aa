#pragma once
// The kinds of print the print command knows ("what"), each with its
// template number and the arguments it reads, and the builder that makes a
// kind's document. Arguments are typed strictly: a flag counts only as JSON
// true, a text only as a JSON string, a number only as a non-negative whole
// JSON number; anything else counts as absent.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/readers.hpp"
#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

// Every kind's arguments as read; a kind fills the ones it reads.
struct PrintArguments {
  std::vector<std::string> classes;  // "classes", else "class" alone
  std::string class_id;              // a required "class"
  std::string variant = "full";
  bool pedigree = false;
  bool by_judge = false;
  bool memo = false;
  std::optional<std::string> judge;
  std::string id;  // a combined ranking
  std::string labels_kind;
  std::string sheet = "3475";
  std::uint64_t skip = 0;
  std::string text;
  bool window_right = false;
  std::optional<std::uint64_t> entry;
  std::optional<std::uint64_t> published;
  std::optional<std::string> team;
  bool paper_a5 = false;
  // Set by the print command: the label sheet format found for `sheet`
  // among the saved ones (none: the built-in format of that id), and the
  // Swiss local day of the print ("YYYY-MM-DD") for the letters' date.
  std::optional<show::Sheet> label_sheet;
  std::string today;
};

struct PrintKind {
  std::string_view what;
  std::uint8_t template_number;
  // Reads the kind's arguments; throws "missing argument {}" for a required
  // text that is missing, "no labels called {}" for an unknown label kind.
  void (*read)(const nlohmann::json& args, PrintArguments& out);
};

// The kind named exactly `what`; throws "nothing to print called {}".
const PrintKind& find_print_kind(std::string_view what);

// The class list: the string elements of a "classes" array in order, else
// "class" alone; "missing argument class" when neither.
std::vector<std::string> class_list_argument(const nlohmann::json& args);

// The kind's document from the show's state. Throws the builder's failure.
PrintDocument build_print(const PrintKind& kind, const show::ShowState& state,
                          const PrintArguments& arguments, Language language,
                          std::string_view printed);

}  // namespace corvano::typeset
