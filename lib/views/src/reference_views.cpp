/*
 * Turns the show state into JSON for reference lists, definition texts and prizes, and works out
 * the amounts of a prize scale. The functions that take the state only read it, and nothing is
 * kept between calls. prizes_view gets its amounts from published_class_prizes, so a derived
 * minimum appears there as a stored one would. An unknown definition raises a failure, while an
 * unknown class id yields an unfiltered list, default prizes or no value.
 */
#include "corvano/views/reference_views.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/view_orders.hpp"

namespace corvano::views {

using nlohmann::json;
using show::ShowState;

namespace {

// Programmes of this discipline stay listed for a class that has a phase, even when the class is
// of another discipline.
constexpr std::uint32_t kDressageDiscipline = 2;

}  // namespace

json published_rows(const ShowState& state) {
  std::vector<json> rows;
  for (const auto& [id, published] : state.published_classes) {
    rows.push_back({{"id", published.id},
                    {"number", published.number},
                    {"discipline", published.discipline},
                    {"category", published.category_text},
                    {"date", published.date},
                    {"teams", published.team_size.has_value()}});
  }
  // The sort is stable, so rows that compare equal keep the order in which the state lists them.
  std::ranges::stable_sort(rows, show::compare_published_rows);
  return rows;
}

// The filter needs the whole chain from class to published class to discipline id. If a link is
// absent, `discipline` stays empty and every programme is listed.
json programme_rows(const ShowState& state, const std::optional<std::string>& class_id) {
  std::optional<std::uint32_t> discipline;
  bool phase = false;
  if (class_id) {
    const auto cls = state.classes.find(*class_id);
    if (cls != state.classes.end()) {
      const auto published = state.published_classes.find(cls->second.published);
      if (published != state.published_classes.end()) discipline = published->second.discipline_id;
      phase = cls->second.phase.has_value();
    }
  }
  std::vector<json> rows;
  for (const auto& [id, programme] : state.programmes) {
    // A programme without a discipline id is always kept. For a class of discipline 3 with a
    // phase, programmes of 3 and 2 stay and one of 4 is dropped; without a phase, 2 is dropped as
    // well.
    if (discipline && programme.discipline_id && *programme.discipline_id != *discipline &&
        !(*programme.discipline_id == kDressageDiscipline && phase)) {
      continue;
    }
    rows.push_back({{"id", programme.id},
                    {"name", programme.name},
                    {"title", show::programme_title(programme, "fr")},
                    {"titel", show::programme_title(programme, "de")},
                    {"titolo", show::programme_title(programme, "it")}});
  }
  std::ranges::stable_sort(rows, show::compare_by_name_key);
  return rows;
}

json reference_data(const ShowState& state) {
  json programmes = json::array();
  for (const auto& [id, programme] : state.programmes) {
    programmes.push_back({{"id", programme.id},
                          {"name", programme.name},
                          {"title", show::programme_title(programme, "fr")}});
  }
  json tables = json::array();
  for (const auto& [id, table] : state.scoring_tables) {
    tables.push_back({{"id", table.id},
                      {"code", table.code},
                      {"name", table.name},
                      {"name_fr", table.name_fr},
                      {"name_it", table.name_it}});
  }
  return {{"programmes", programmes}, {"scoring_tables", tables}};
}

json definition_view(const ShowState& state, std::string_view kind, std::uint32_t id) {
  const std::string* text = nullptr;
  if (kind == "scoring_table") {
    const auto table = state.scoring_tables.find(id);
    if (table != state.scoring_tables.end()) text = &table->second.definition;
  } else if (kind == "programme") {
    const auto programme = state.programmes.find(id);
    if (programme != state.programmes.end()) text = &programme->second.definition;
  } else {
    base::fail("no definitions of {}", kind);
  }
  // The kind is known here, but the state holds no such id.
  if (text == nullptr) base::fail("unknown {} {}", kind, id);
  std::string shown = *text;
  // Indenting is only for display: a definition that does not parse as JSON is shown as it is
  // stored.
  try {
    shown = base::json::json_value_to_indented_text(base::json::parse_json_value(*text));
  } catch (const base::Failure&) {
    shown = *text;
  }
  return {{"definition", shown}};
}

// Stored prizes win outright; a minimum is derived from the fee only when none are stored and the
// discipline is "CS".
show::Prizes published_class_prizes(const ShowState& state, std::uint64_t published) {
  const auto stored = state.prizes.find(published);
  if (stored != state.prizes.end()) return stored->second;
  show::Prizes prizes;
  const auto found = state.published_classes.find(published);
  if (found == state.published_classes.end() || found->second.discipline != "CS") return prizes;
  // A fee of 50 gives (50 - 18) * 2 = 64. A fee of 10 gives -16, which the next check discards,
  // leaving the minimum at its default; exactly 0 is kept.
  const base::Decimal minimum =
      (found->second.fee.value_or(base::Decimal()) - base::Decimal(18)) * base::Decimal(2);
  if (!minimum.is_negative()) prizes.minimum = minimum;
  return prizes;
}

json prizes_view(const ShowState& state, std::uint64_t published) {
  const auto found = state.published_classes.find(published);
  const show::PublishedClass* pc =
      found == state.published_classes.end() ? nullptr : &found->second;
  json fee = nullptr;
  if (pc != nullptr && pc->fee) fee = pc->fee->to_string();
  // `set` tells stored prizes from derived ones, which look alike under `prizes`.
  return {{"prizes", base::json::to_value(published_class_prizes(state, published))},
          {"set", state.prizes.contains(published)},
          {"fee", fee},
          {"scale", pc != nullptr && pc->discipline == "CS"}};
}

// Each rank is rounded up to a multiple of five, then raised to the minimum. With first 100,
// minimum 60 and 5 ranks: 100, 80, 65 (from 64), 60 (from 52, rounded to 55), 60 (from 48, rounded
// to 50).
std::vector<base::Decimal> prize_scale_amounts(const base::Decimal& first,
                                               const base::Decimal& minimum, std::uint64_t ranks) {
  std::vector<base::Decimal> amounts;
  const base::Decimal five(5);
  const base::Decimal share = *base::parse_decimal_plain("0.8");
  base::Decimal x = first;
  for (std::uint64_t rank = 0; rank < std::min(ranks, kMostPrizeRanks); ++rank) {
    base::Decimal amount = base::ceil_whole(x / five) * five;
    if (amount < minimum) amount = minimum;
    amounts.push_back(amount);
    // The next rank starts from the rounded and raised amount, not from the raw share, so rounding
    // carries down the scale.
    x = amount * share;
  }
  return amounts;
}

// Several classes may share one published class; the first in the state's order is answered, and
// none when no class refers to it.
std::optional<std::string> first_class_of_published(const ShowState& state,
                                                    std::uint64_t published) {
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published) return id;
  }
  return std::nullopt;
}

}  // namespace corvano::views
