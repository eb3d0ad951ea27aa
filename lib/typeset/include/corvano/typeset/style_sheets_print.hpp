#pragma once
// The style judges' sheets of a jumping class: one A5 page per judge slot
// and starter, with the scale of marks and the criteria of the kind of test
// (a licence style test judged by two, an initiation test or a lead-rein
// test over cavaletti judged by one). The data of template 9.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

enum class StyleTestKind : std::uint8_t { Licence = 0, Initiation = 1, Cavaletti = 2 };

// By the words of a category text (lower-cased, cut at every character that
// is neither a letter nor a digit): a word longer than 3 bytes beginning
// "ecav" is a cavaletti test; else a word of 3 or 4 bytes of "e" and digits
// (E80, E100) an initiation test; else a licence test.
StyleTestKind style_test_kind(std::string_view category);

struct StyleCriterion {
  std::string name;
  std::vector<std::string> ideas;
};

// The criteria of the kind with their guiding ideas, in the language.
std::vector<StyleCriterion> style_criteria(StyleTestKind kind, Language language);

// The class's assignments of role "co-style", in the show's order of
// assignments.
std::vector<const show::Assignment*> class_style_judges(const show::ShowState& state,
                                                        const std::string& class_id);

// Throws "unknown class {}" or the start list's failure.
PrintDocument build_style_sheets_print(const show::ShowState& state, const std::string& class_id,
                                       Language language, std::string_view printed);

}  // namespace corvano::typeset
