// Proposals of a division into sections by six rules, and the arithmetic the
// section builders share: the reading of a division, the section of a group
// by where the middle of its horses falls, and the names of the sections.

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/sections.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/show/edit_orders.hpp"
#include "corvano/show/sort_keys.hpp"
#include "start_order/texts.hpp"

namespace corvano::edits {

// Expects one inner array per rider with one number per horse. Zero and upwards pass, with no
// upper limit applied here; anything else ends in a failure.
SectionNumbers read_section_numbers(const nlohmann::json& sections) {
  SectionNumbers out;
  for (const nlohmann::json& rider : sections) {
    if (!rider.is_array()) base::fail("a rider's horses' sections");
    // The row is added before its numbers are read, so a rider without horses keeps an empty row
    // and the positions stay in step with the riders.
    std::vector<std::uint64_t>& lines = out.emplace_back();
    for (const nlohmann::json& value : rider) {
      const auto section = whole_number_value(value);
      if (!section) base::fail("a section is a number");
      lines.push_back(*section);
    }
  }
  return out;
}

namespace {

// The section holding the middle of `count` items after `before` items when
// `total` items are cut into `parts` equal parts.
std::uint64_t middle_section(std::uint64_t before, std::uint64_t count, std::uint64_t parts,
                             std::uint64_t total) {
  // The middle lies at before + count / 2; both sides are doubled to stay in whole numbers. With 4
  // before, a count of 4, 2 parts and a total of 10 this is 2 * 12 / 20 = 1, the second half. The
  // max keeps an empty plan from dividing by zero.
  const std::uint64_t section =
      parts * (2 * before + count) / (2 * std::max<std::uint64_t>(total, 1));
  // An empty group behind all the others has its middle at the very end: 2 * 20 / 20 = 2 for 2
  // parts, which is brought back to 1.
  return std::min(section, parts - 1);
}

}  // namespace

// The keys must be distinct and stand in the order in which they are to fill the sections, since
// each one starts where the horses of the keys before it end. With 2, 6 and 2 horses in 2 parts
// the sections are 0, 1 and 1.
std::vector<std::pair<std::optional<std::int64_t>, std::uint64_t>> level_section_indices(
    const std::vector<std::optional<std::int64_t>>& keys,
    const std::vector<sections::Rider>& riders, std::uint64_t parts, std::uint64_t total) {
  std::vector<std::pair<std::optional<std::int64_t>, std::uint64_t>> out;
  std::uint64_t before = 0;
  for (const auto& key : keys) {
    std::uint64_t count = 0;
    for (const sections::Rider& rider : riders) {
      // A missing level is a key like any other: it matches the horses that have none.
      count += static_cast<std::uint64_t>(
          std::ranges::count(rider.horses, key, &sections::Horse::level));
    }
    out.emplace_back(key, middle_section(before, count, parts, total));
    before += count;
  }
  return out;
}

// Spreads one choice per rider over that rider's horses, an absent choice included. The shorter of
// the two lists sets the length of the result.
std::vector<std::vector<std::optional<std::uint64_t>>> sections_per_horse(
    const std::vector<sections::Rider>& riders,
    const std::vector<std::optional<std::uint64_t>>& chosen) {
  std::vector<std::vector<std::optional<std::uint64_t>>> out;
  for (std::size_t r = 0; r < riders.size() && r < chosen.size(); ++r) {
    out.emplace_back(riders[r].horses.size(), chosen[r]);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> section_letters(std::uint64_t first,
                                                                 std::uint64_t last,
                                                                 std::string_view number,
                                                                 std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::uint64_t i = first; i < last; ++i) {
    // 97 is the letter a, so 0 to 25 give a to z; with first 0, last 2 and number 12 the names are
    // 12a and 12b, since last itself is left out.
    const char letter = static_cast<char>(static_cast<unsigned char>((97 + i) % 256));
    out.emplace_back(std::string(number) + letter, std::string(text) + letter);
  }
  return out;
}

// Groups and texts keep their positions, so an index into the result is also an index into the
// input; a text of nothing but white space stays as an empty one.
std::vector<std::vector<std::string>> normalised_groups(
    const std::vector<std::vector<std::string>>& groups) {
  std::vector<std::vector<std::string>> out;
  for (const auto& group : groups) {
    std::vector<std::string>& texts = out.emplace_back();
    for (const std::string& text : group) texts.push_back(upper_case(base::trim_white_space(text)));
  }
  return out;
}

// The match is exact, so a different case or a space around the word is a failure too.
SectionRule section_rule_of(std::string_view text) {
  if (text == "balanced") return SectionRule::Balanced;
  if (text == "club") return SectionRule::Club;
  if (text == "town") return SectionRule::Town;
  if (text == "comment") return SectionRule::Comment;
  if (text == "level") return SectionRule::Level;
  if (text == "pony") return SectionRule::Pony;
  base::fail("no rule called {}", text);
}

namespace {


std::uint64_t horse_count(const sections::Plan& plan) {
  std::uint64_t total = 0;
  for (const sections::Rider& rider : plan.riders) total += rider.horses.size();
  return total;
}

// Keeps the riders in plan order and never splits one: the middle of a rider's horses decides for
// all of them. The middles only move forward, so the section numbers never fall from one rider to
// the next.
SectionNumbers balanced(const sections::Plan& plan, std::uint64_t parts) {
  const std::uint64_t total = horse_count(plan);
  std::vector<std::optional<std::uint64_t>> chosen;
  std::uint64_t before = 0;
  for (const sections::Rider& rider : plan.riders) {
    chosen.push_back(middle_section(before, rider.horses.size(), parts, total));
    before += rider.horses.size();
  }
  SectionNumbers out;
  for (const auto& lines : sections_per_horse(plan.riders, chosen)) {
    std::vector<std::uint64_t>& rider = out.emplace_back();
    // Each rider was given a section in the loop above, so the optional holds a value here.
    for (const auto& section : lines) rider.push_back(*section);
  }
  return out;
}

// For the comment rule the first horse with any text decides for the rider, and a horse's remarks
// count only when its comment is blank. An empty result means that the rider belongs to no group.
std::string rider_key(const sections::Rider& rider, SectionRule rule) {
  if (rule == SectionRule::Club) return rider.club;
  if (rule == SectionRule::Town) return rider.town;
  for (const sections::Horse& horse : rider.horses) {
    const std::string& text = show::is_blank(horse.comment) ? horse.remarks : horse.comment;
    if (!show::is_blank(text)) return text;
  }
  return {};
}

// Riders of one key together; the groups, largest first, each to the section
// with the smallest load so far.
SectionNumbers group_riders_by_key(const sections::Plan& plan, SectionRule rule,
                                   std::uint64_t parts) {
  // Riders are held as indices into the plan, and the total counts their horses, because sections
  // are weighed by horses.
  struct Group {
    std::vector<std::size_t> riders;
    std::uint64_t total = 0;
  };
  std::map<std::string, Group> keyed;
  std::vector<Group> unkeyed;
  for (std::size_t r = 0; r < plan.riders.size(); ++r) {
    const std::string key =
        show::lower_case(base::trim_white_space(rider_key(plan.riders[r], rule)));
    // Riders without a key have nothing in common, so each becomes a group alone and can go to any
    // section.
    Group& group = key.empty() ? unkeyed.emplace_back() : keyed[key];
    group.riders.push_back(r);
    group.total += plan.riders[r].horses.size();
  }
  std::vector<Group> groups;
  for (auto& [key, group] : keyed) groups.push_back(std::move(group));
  // The map hands the groups over in key order, and the stable sort keeps that order between
  // groups that compare equal, so the same plan gives the same proposal.
  std::ranges::stable_sort(groups, [](const Group& a, const Group& b) {
    return show::compare_section_groups(a.total, b.total);
  });
  // Single riders come after the sorted groups, in plan order, and even out the loads the larger
  // groups leave.
  for (Group& group : unkeyed) groups.push_back(std::move(group));

  std::vector<std::uint64_t> loads(parts, 0);
  SectionNumbers out(plan.riders.size());
  for (const Group& group : groups) {
    // On equal loads the first section wins. Groups of 5, 3 and 2 horses in 2 sections go to 0, 1
    // and 1, which gives loads of 5 and 5.
    const auto lightest =
        static_cast<std::uint64_t>(std::ranges::min_element(loads) - loads.begin());
    loads[lightest] += group.total;
    for (const std::size_t r : group.riders) {
      // Written by plan position, so the result follows the riders' order although the groups are
      // walked by size.
      out[r].assign(plan.riders[r].horses.size(), lightest);
    }
  }
  return out;
}

// Here the horse is what gets placed, so one rider's horses can land in different sections, while
// horses of one level stay together.
SectionNumbers by_level(const sections::Plan& plan, std::uint64_t parts) {
  std::vector<std::optional<std::int64_t>> levels;
  for (const sections::Rider& rider : plan.riders) {
    for (const sections::Horse& horse : rider.horses) levels.push_back(horse.level);
  }
  // Lines without a level first, then ascending (optional's own order).
  std::ranges::sort(levels);
  // unique drops only neighbouring duplicates, so it needs the sort before it.
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  std::map<std::optional<std::int64_t>, std::uint64_t> section_of;
  for (const auto& [level, section] :
       level_section_indices(levels, plan.riders, parts, horse_count(plan))) {
    section_of[level] = section;
  }
  SectionNumbers out;
  for (const sections::Rider& rider : plan.riders) {
    std::vector<std::uint64_t>& lines = out.emplace_back();
    // The lookup can't miss, because the levels were gathered from these same horses.
    for (const sections::Horse& horse : rider.horses) lines.push_back(section_of.at(horse.level));
  }
  return out;
}

// The characters of a group text, each one category.
std::vector<std::string> group_characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t begin = pos;
    base::decode_utf8(text, pos);
    // Cuts out the whole byte sequence that decode_utf8 moved past, so a character of several
    // bytes stays in one piece.
    out.emplace_back(text.substr(begin, pos - begin));
  }
  return out;
}

SectionNumbers by_pony(const sections::Plan& plan, const std::vector<std::string>& groups) {
  std::vector<std::vector<std::string>> characters;
  for (const std::string& group : groups) characters.push_back(group_characters(group));
  const std::vector<std::vector<std::string>> categories = normalised_groups(characters);
  const auto section_of = [&categories](const std::optional<std::string>& pony) {
    // A blank inside a group text is trimmed to an empty category; without this check a horse with
    // an empty pony text would match it.
    if (pony && !pony->empty()) {
      for (std::size_t g = 0; g < categories.size(); ++g) {
        if (std::ranges::find(categories[g], *pony) != categories[g].end()) return g;
      }
    }
    // The last group also takes horses with no category or one that no group lists. With groups AB
    // and C, B goes to 0, and both C and a missing category go to 1.
    return categories.size() - 1;
  };
  SectionNumbers out;
  for (const sections::Rider& rider : plan.riders) {
    std::vector<std::uint64_t>& lines = out.emplace_back();
    for (const sections::Horse& horse : rider.horses) lines.push_back(section_of(horse.pony));
  }
  return out;
}

}  // namespace

// The pony rule takes its number of sections from the groups and ignores parts.
SectionNumbers propose_sections(const sections::Plan& plan, SectionRule rule, std::uint64_t parts,
                                const std::vector<std::string>& pony_groups) {
  const std::uint64_t count = rule == SectionRule::Pony ? pony_groups.size() : parts;
  // The builders rely on at least one section: the lightest load and the last pony group would not
  // exist otherwise.
  if (count < 1 || count > sections::kMostSections) base::fail("{} sections?", count);
  switch (rule) {
    case SectionRule::Balanced:
      return balanced(plan, count);
    case SectionRule::Club:
    case SectionRule::Town:
    case SectionRule::Comment:
      return group_riders_by_key(plan, rule, count);
    case SectionRule::Level:
      return by_level(plan, count);
    case SectionRule::Pony:
      return by_pony(plan, pony_groups);
  }
  return {};
}

}  // namespace corvano::edits
