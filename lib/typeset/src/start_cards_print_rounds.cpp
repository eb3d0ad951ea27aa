// The rounds of the start cards, read from the class's jumping scoring
// table: which rounds the table has, whether a round counts penalties,
// points or style marks, and which earlier rounds a round carries over; then
// each round's label and the groups of boxes the jury adds up.

#include <algorithm>
#include <array>
#include <string_view>

#include "corvano/scoring/jumping_table.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/typeset/start_cards_print.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// The field-name suffixes of the round indices 0 to 5.
constexpr std::array<std::string_view, 6> kSuffixes = {"initial_1", "initial_2", "stechen_1",
                                                       "stechen_2", "stechen_3", "stechen_4"};

bool listed(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

bool any_ends_with(const std::vector<std::string>& names, std::string_view suffix) {
  return std::ranges::any_of(names, [suffix](const std::string& n) { return n.ends_with(suffix); });
}

// Keeps the order of first arrival and does not sort, so the order of the table's blocks can show
// in the carried lists.
void add_once(std::vector<std::uint8_t>& list, std::uint8_t index) {
  if (std::ranges::find(list, index) == list.end()) list.push_back(index);
}

// The round a block belongs to: the highest index whose suffix ends one of
// its defined fields longer than eight bytes.
std::optional<std::uint8_t> block_round(const scoring::JumpingBlock& block) {
  std::optional<std::uint8_t> round;
  for (const std::string& name : block.definierte_felder) {
    // Each suffix is nine bytes long, so a name of eight or fewer could not match one.
    if (name.size() <= 8) continue;
    for (std::uint8_t i = 0; i < kSuffixes.size(); ++i) {
      // Taking the highest index gives a block that spans rounds to its latest one: fields ending
      // in "initial_1" and "stechen_1" give 2, not 0. Without a match the result stays empty, and
      // table_plans then assigns the block to no round.
      if (name.ends_with(kSuffixes[i]) && (!round || i > *round)) round = i;
    }
  }
  return round;
}

// Empty when the class names no table, when the state does not have it, or when its definition
// parses to something other than a jumping table. build_card_rounds then falls back to plain
// rounds.
std::optional<scoring::JumpingTable> class_table(const show::ShowState& state,
                                                 const show::Class& cls) {
  if (!cls.scoring_table) return std::nullopt;
  const auto found = state.scoring_tables.find(*cls.scoring_table);
  if (found == state.scoring_tables.end()) return std::nullopt;
  const show::ScoringTableDef& def = found->second;
  auto parsed = scoring::parse_field_definition(def.id, def.code, def.name, def.definition);
  auto* table = std::get_if<scoring::JumpingTable>(&parsed);
  if (table == nullptr) return std::nullopt;
  // table points into the local variant, so its content is moved out before parsed goes away.
  return std::move(*table);
}

std::vector<CardRoundPlan> table_plans(const show::ShowState& state, const show::Class& cls,
                                       const scoring::JumpingTable& table) {
  // A field counts as present if the class shows it or a block of the table mentions it.
  // Duplicates do no harm, as the list is only searched.
  std::vector<std::string> names = show::visible_result_fields(state, cls);
  for (const scoring::JumpingBlock& block : table.blocks) {
    for (const auto* list : {&block.definierte_felder, &block.zeit, &block.strafpunkte}) {
      names.insert(names.end(), list->begin(), list->end());
    }
  }
  // A two-phase table is read for indices 0 and 1 only; its jump-off suffixes are not looked at.
  const std::uint8_t rounds = table.two_phase != 0 ? 2 : kSuffixes.size();
  std::vector<CardRoundPlan> plans;
  for (std::uint8_t i = 0; i < rounds; ++i) {
    const std::string penalty_field = "strafpunkte_" + std::string(kSuffixes[i]);
    const std::string time_field = "zeit_" + std::string(kSuffixes[i]);
    CardRoundPlan plan;
    plan.index = i;
    plan.has_penalties = listed(names, penalty_field);
    plan.has_time = listed(names, time_field);
    // A round exists only if its penalty or time field is named. Skipped rounds leave gaps in the
    // indices, so a plan's position in the vector is not its index: a table with rounds 0 and 2
    // gives two plans.
    if (!plan.has_penalties && !plan.has_time) continue;
    plan.points_sum = std::ranges::any_of(table.blocks, [&](const scoring::JumpingBlock& b) {
      return b.prog && listed(b.strafpunkte, penalty_field);
    });
    // Style marks are a special case of points, so style_sum is never set here without points_sum.
    plan.style_sum = plan.points_sum && table.code.starts_with("STIL");
    // This goes by the suffixes of the defined fields, not by block_round, so one such block can
    // switch off time penalties for several rounds.
    plan.no_time_penalties = std::ranges::any_of(table.blocks, [&](const scoring::JumpingBlock& b) {
      return b.idealzeit && any_ends_with(b.definierte_felder, kSuffixes[i]);
    });
    for (const scoring::JumpingBlock& block : table.blocks) {
      // Only blocks assigned to this round tell what it carries, and only earlier rounds are
      // candidates, so round 0 carries nothing. A block of round 2 whose zeit lists
      // "zeit_initial_1" and "zeit_stechen_1" gives carried_times {0}. Times need the round's own
      // field in that same list; penalties do not.
      if (block_round(block) != i) continue;
      for (std::uint8_t j = 0; j < i; ++j) {
        if (plan.has_penalties && any_ends_with(block.strafpunkte, kSuffixes[j])) {
          add_once(plan.carried_penalties, j);
        }
        if (plan.has_time && listed(block.zeit, time_field) &&
            any_ends_with(block.zeit, kSuffixes[j])) {
          add_once(plan.carried_times, j);
        }
      }
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

// The members not set here keep the defaults of CardRoundPlan.
CardRoundPlan plain_plan(std::uint8_t index) {
  CardRoundPlan plan;
  plan.index = index;
  plan.has_penalties = true;
  plan.has_time = true;
  return plan;
}

std::string word(std::string_view french, std::string_view german, const RoundNaming& c) {
  return print_word(french, german, c.language);
}

}  // namespace

RoundLabel round_names(const RoundNaming& c, std::uint8_t index) {
  struct Label {
    std::string_view long_french, long_german, short_french, short_german;
  };
  const auto pick = [&c](const Label& label) {
    return RoundLabel{word(label.long_french, label.long_german, c),
                      word(label.short_french, label.short_german, c)};
  };
  if (index == 0) {
    if (c.two_phase) return pick({"Phase 1", "Phase 1", "phase 1", "Phase 1"});
    if (c.has_round_2) return pick({"1re manche", "1. Umgang", "1re m.", "1. Umg."});
    return pick({"Parcours", "Umgang", "parcours", "Umgang"});
  }
  if (index == 1) {
    if (c.two_phase) return pick({"Phase 2", "Phase 2", "phase 2", "Phase 2"});
    return pick({"2e manche", "2. Umgang", "2e m.", "2. Umg."});
  }
  // Tested before the jump-off count, because a winning round has index 2 as well and would
  // otherwise be named as a jump-off.
  if (index == 2 && c.winning_round) {
    return pick({"Round des gagnants", "Siegerrunde", "round", "Siegerr."});
  }
  if (c.jump_offs == 1) return pick({"Barrage", "Stechen", "barrage", "Stechen"});
  static constexpr Label kJumpOffs[] = {
      {"1er barrage", "1. Stechen", "1er barr.", "1. St."},
      {"2e barrage", "2. Stechen", "2e barr.", "2. St."},
      {"3e barrage", "3. Stechen", "3e barr.", "3. St."},
      {"4e barrage", "4. Stechen", "4e barr.", "4. St."},
  };
  // Indices 0 and 1 have returned above, so the subtraction cannot wrap; index 2 picks the first
  // entry, and 5 or more the fourth.
  return pick(kJumpOffs[std::min<std::size_t>(index, 5) - 2]);
}

std::string carried_rounds_text(const RoundNaming& context, std::string_view prefix,
                                const std::vector<std::uint8_t>& rounds) {
  std::string out = std::string(prefix) + " ";
  // The comparison depends on order and matches exactly {0, 1}, giving "Temps 1re + 2e m." in
  // French. Other lists join the short labels one by one.
  if (!context.two_phase && rounds == std::vector<std::uint8_t>{0, 1}) {
    return out + word("1re + 2e m.", "1. + 2. Umg.", context);
  }
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    if (i > 0) out += " + ";
    out += round_names(context, rounds[i]).short_label;
  }
  return out;
}

json round_box_group(std::vector<std::string> boxes, bool minus, std::string total,
                     std::string team, std::uint32_t slot) {
  return json{{"boxes", std::move(boxes)},
              {"minus", minus},
              {"total", std::move(total)},
              {"team", std::move(team)},
              {"slot", slot}};
}

json build_card_round(const CardRoundPlan& plan, const RoundNaming& c) {
  const bool jump_off = plan.index >= 2;
  // The second phase counts as short, with 7 obstacles instead of 14, but a second round outside
  // two-phase classes does not.
  const bool short_round = jump_off || (plan.index == 1 && c.two_phase);
  json groups = json::array();
  const std::string time_penalties = word("Pén. temps", "Zeitfehler", c);
  // This group replaces the penalty group, so carried_penalties and no_time_penalties have no
  // effect on it. Style is tested first inside, since a style round has points_sum set too.
  if (plan.style_sum || plan.points_sum) {
    std::vector<std::string> boxes;
    if (plan.style_sum) {
      boxes = {word("Note de style", "Stilnote", c), word("Pén. obstacles", "Hindernisfehler", c),
               time_penalties};
    } else {
      boxes = {word("Points", "Punkte", c), time_penalties};
    }
    groups.push_back(round_box_group(std::move(boxes), true,
                                     word("Total des points", "Total Punkte", c),
                                     word("Points équipe", "Punkte Equipe", c), 0));
  } else if (plan.has_penalties) {
    std::vector<std::string> boxes;
    if (!plan.carried_penalties.empty()) {
      boxes.push_back(carried_rounds_text(c, word("Pén.", "Fehler", c), plan.carried_penalties));
    }
    boxes.push_back(word("Pén. obstacles", "Hindernisfehler", c));
    if (!plan.no_time_penalties) boxes.push_back(time_penalties);
    groups.push_back(round_box_group(std::move(boxes), false, word("Total pén.", "Total Fehler", c),
                                     word("Pén. équipe", "Fehler Equipe", c), 0));
  }
  if (plan.has_time) {
    std::vector<std::string> boxes;
    if (!plan.carried_times.empty()) {
      boxes.push_back(carried_rounds_text(c, word("Temps", "Zeit", c), plan.carried_times));
    }
    boxes.push_back(word("Temps", "Zeit", c));
    // Without a penalty group, faults have to be entered as seconds, so the time group gets a box
    // for them.
    if (!plan.has_penalties) boxes.push_back(word("Pén. en secondes", "Strafsekunden", c));
    boxes.push_back(word("Correction de temps", "Zeitkorrektur", c));
    groups.push_back(round_box_group(std::move(boxes), false, word("Temps total", "Total Zeit", c),
                                     word("Temps équipe", "Zeit Equipe", c), 1));
  }
  return json{{"label", round_names(c, plan.index).long_label},
              {"obstacles", short_round ? 7 : 14},
              {"jump_off", jump_off},
              {"groups", std::move(groups)}};
}

json build_card_rounds(const show::ShowState& state, const show::Class& cls, Language language,
                       bool for_teams) {
  const std::optional<scoring::JumpingTable> table = class_table(state, cls);
  std::vector<CardRoundPlan> plans;
  if (table) plans = table_plans(state, cls, *table);
  // Covers both a missing table and one that yields no rounds. Without a table, indices 0 and 2
  // come out as "Parcours" and "Barrage". It also guarantees that plans is not empty from here on.
  if (plans.empty()) plans = {plain_plan(0), plain_plan(2)};
  const bool two_phase = table && table->two_phase != 0;
  // Reads plans by reference, so each call also sees the rounds added in between.
  const auto has_index = [&plans](auto test) {
    return std::ranges::any_of(plans, [&](const CardRoundPlan& s) { return test(s.index); });
  };
  if (for_teams) {
    if (!has_index([](std::uint8_t i) { return i == 1; })) {
      CardRoundPlan second = plain_plan(1);
      // The added second round counts the way the first does but takes over no carried rounds. The
      // flags are copied before the insert, which would invalidate this iterator.
      const auto first = std::ranges::find(plans, 0, &CardRoundPlan::index);
      if (first != plans.end()) {
        second.has_penalties = first->has_penalties;
        second.has_time = first->has_time;
        second.points_sum = first->points_sum;
        second.style_sum = first->style_sum;
        second.no_time_penalties = first->no_time_penalties;
      }
      plans.insert(plans.begin() + 1, std::move(second));
    }
    if (!two_phase && !has_index([](std::uint8_t i) { return i >= 2; })) {
      plans.push_back(plain_plan(2));
    }
  }
  // Filled only after the team rounds are added, since the labels depend on the full set. For
  // teams without a table the indices are 0, 1 and 2, so the first round becomes "1re manche"
  // instead of "Parcours", and jump_offs is 1, which gives a plain "Barrage".
  RoundNaming context;
  context.two_phase = two_phase;
  context.language = language;
  context.has_round_2 = has_index([](std::uint8_t i) { return i == 1; });
  context.winning_round = table && table->siegerrunde;
  context.jump_offs = static_cast<std::size_t>(
      std::ranges::count_if(plans, [](const CardRoundPlan& s) { return s.index >= 2; }));
  json rounds = json::array();
  for (const CardRoundPlan& plan : plans) rounds.push_back(build_card_round(plan, context));
  return rounds;
}

}  // namespace corvano::typeset
