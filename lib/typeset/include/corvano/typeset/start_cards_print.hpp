#pragma once
// The start cards: the sheet that goes with one starter of a class to the
// jury, with who rides what and, for every round of the class's jumping
// table, the numbered obstacle boxes and the boxes the jury adds up; and the
// team start cards: one page per team with its riders and, per round, a row
// of boxes per rider and the team's totals. Both take the class record, the
// rounds and the card words made here.
//
//   PrintDocument cards = build_start_cards_print(state, class_id, {}, language, printed);
//   PrintDocument teams = build_team_start_cards_print(state, class_id, {}, language, printed);

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

// --- Start cards ------------------------------------------------------------

// One starter of a class's start list, as its card is made from.
struct CardStarter {
  std::optional<std::uint32_t> start_number;
  std::uint64_t entry = 0;
  std::optional<std::string> time;
};

// The starters of the class's start list in order: team and text lines and
// starters marked not starting left out. Throws the start list's failure.
std::vector<CardStarter> collect_start_cards(const show::ShowState& state,
                                             std::string_view class_id);

// {"number", "name", "category", "scoring", "date", "time"} of the class.
nlohmann::json build_card_class(const show::ShowState& state, const show::Class& cls,
                                Language language);

// The card of one starter: who rides what, the rider's contact, the horse's
// papers, level, hors-concours flag and winning points.
nlohmann::json build_start_card(const show::ShowState& state, const CardStarter& starter);

// The thirteen words of the cards, set into the data's "labels".
void set_card_labels(nlohmann::json& data, Language language);

// One round of a card as the class's scoring table defines it; the round
// indices 0 and 1 are the initial rounds, 2 to 5 the jump-offs.
struct CardRoundPlan {
  std::uint8_t index = 0;
  bool has_penalties = false;
  bool has_time = false;
  bool points_sum = false;         // a block counts points: minus boxes
  bool style_sum = false;          // points of a style table
  bool no_time_penalties = false;  // ranked by the ideal time
  std::vector<std::uint8_t> carried_penalties;
  std::vector<std::uint8_t> carried_times;
};

// What the labels of the rounds depend on.
struct RoundNaming {
  bool two_phase = false;
  Language language = Language::French;
  bool has_round_2 = false;
  bool winning_round = false;
  std::size_t jump_offs = 0;
};

struct RoundLabel {
  std::string long_label;   // above the round's boxes
  std::string short_label;  // in the boxes of carried rounds
};
RoundLabel round_names(const RoundNaming& context, std::uint8_t index);

// The prefix, a blank and the carried rounds: "1re + 2e m." for exactly the
// two initial rounds of a table that is not two-phase, else the rounds'
// short labels joined by " + ".
std::string carried_rounds_text(const RoundNaming& context, std::string_view prefix,
                                const std::vector<std::uint8_t>& rounds);

// {"boxes", "minus", "total", "team", "slot"}.
nlohmann::json round_box_group(std::vector<std::string> boxes, bool minus, std::string total,
                               std::string team, std::uint32_t slot);

// {"label", "obstacles", "jump_off", "groups"} of one round.
nlohmann::json build_card_round(const CardRoundPlan& plan, const RoundNaming& context);

// The round objects of the class: from its scoring table when the table
// names rounds, else a round and a jump-off; the team cards (`for_teams`)
// always get a second round and, unless the table is two-phase, a jump-off.
nlohmann::json build_card_rounds(const show::ShowState& state, const show::Class& cls,
                                 Language language, bool for_teams);

struct StartCardOptions {
  std::optional<std::uint64_t> entry;  // the card of this entry alone
  bool paper_a5 = false;
};

// The cards of the class's starters, or of one entry. Throws "unknown class
// {}", "entry {} does not start in class {}" or the start list's failure.
PrintDocument build_start_cards_print(const show::ShowState& state, std::string_view class_id,
                                      const StartCardOptions& options, Language language,
                                      std::string_view printed);

// --- Team start cards -------------------------------------------------------

// The row of one rider of a team: number, last name, horse and papers, the
// rider with the town, licence, level, winning points, not starting.
nlohmann::json build_team_card_rider(const show::ShowState& state, const show::Start& start,
                                     const show::Entry& entry);

// {"order", "name", "riders"} of the team, its riders those of the sorted
// start rows whose entry is in the team; none when the show has no such
// team. `position` counts from 0.
std::optional<nlohmann::json> team_card(const show::ShowState& state,
                                        const std::vector<show::Start>& sorted_starts,
                                        const std::string& team_id, std::size_t position);

// The team objects of the class's team list, or of the one team asked for;
// teams the show does not hold are left out, the others keep their place in
// the list as "order".
nlohmann::json collect_team_objects(const show::ShowState& state, const show::Class& cls,
                                    const std::optional<std::string>& team,
                                    const std::vector<show::Start>& sorted_starts);

struct TeamCardOptions {
  std::optional<std::string> team;  // the card of this team alone
  bool paper_a5 = false;
};

// One card per team of the class, or the card of one team. Throws "unknown
// class {}", the not-a-team-class text in the print language, or "team {}
// is not in class {}".
PrintDocument build_team_start_cards_print(const show::ShowState& state, std::string_view class_id,
                                           const TeamCardOptions& options, Language language,
                                           std::string_view printed);

}  // namespace corvano::typeset
