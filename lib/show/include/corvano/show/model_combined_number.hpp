#pragma once
// The numbers of rankings over several classes: a base taken from the numbers
// of the ranking's classes, a full stop and the smallest free counter.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/model_class.hpp"
#include "corvano/show/model_event.hpp"
#include "corvano/show/model_judging.hpp"

namespace corvano::show {

// The classes and published classes a show holds, by id.
struct ClassNumbers {
  const std::map<std::string, Class>& classes;
  const std::map<std::uint64_t, PublishedClass>& published;
};

// The greatest number of the classes the show holds (each class counts with
// its published class's number when the show holds that, else its own),
// ordered by the leading whole number and then by the rest of the text; of
// equal ones the later class. Empty when the show holds none of them.
std::string combined_number_base(const std::vector<std::string>& class_ids,
                                 const ClassNumbers& numbers);

// "<base>.<k>" with the smallest k from 1 that is not taken.
std::string next_combined_number(std::string_view base, const std::set<std::string>& taken);

// The numbers the rankings are shown and sent with: a stored number as it
// is; the rankings without one, in the order of their ids, each get a number
// made afresh that avoids the stored ones and those made before it.
std::map<std::string, std::string> shown_combined_numbers(
    const std::map<std::string, CombinedRanking>& rankings, const ClassNumbers& numbers);

// The number a ranking is set with: a ranking the show holds keeps the
// number it is shown with while its classes stay the same in the same order;
// otherwise it gets a new number that no other ranking of the show is shown
// with.
std::string combined_number_for_set(const CombinedRanking& ranking,
                                    const std::map<std::string, CombinedRanking>& rankings,
                                    const ClassNumbers& numbers);

}  // namespace corvano::show
