#pragma once
// The driving control sheets: the paper forms the officials of a driving
// class fill in during its cones, derby and marathon phases. A cones sheet
// has the competitor's head and a row of gate boxes with the sums of each
// round; a derby sheet the same for its one course, followed by the obstacle
// sheet; a marathon competitor gets one obstacle sheet per obstacle, on which
// the obstacle judge ticks the penalties of the rules' catalogue.
//
//   PrintDocument document =
//       build_control_sheets_print(state, class_id, Language::German, printed);

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"
#include "corvano/typeset/print_document.hpp"
#include "corvano/typeset/print_head.hpp"

namespace corvano::typeset {

// One penalty of an obstacle catalogue; an empty penalty means elimination.
struct PenaltyRow {
  std::string_view french;
  std::string_view german;
  std::string_view penalty;
};

// The marathon's 20 obstacle penalties and the derby's 17, in the rules'
// order.
std::span<const PenaltyRow> marathon_obstacle_penalties();
std::span<const PenaltyRow> derby_obstacle_penalties();

// One {"text", "penalty"} object per row: the French text in French, the
// German text in German and Italian; an empty penalty prints
// `elimination`. `driving_penalty_texts` also prints the penalty "dq" as
// the horse's disqualification and the driver's elimination; the other
// keeps it as it stands.
nlohmann::json control_sheet_penalty_lines(std::span<const PenaltyRow> rows, Language language,
                                           std::string_view elimination);
nlohmann::json driving_penalty_texts(std::span<const PenaltyRow> rows, Language language,
                                     std::string_view elimination);

// The obstacle numbers 1 to n.
std::vector<std::uint32_t> obstacle_passes(std::uint32_t count);

// What a competitor's cones rounds are printed with.
struct ConesRoundContext {
  std::optional<std::string> licence;  // the licence the competitor is admitted under
  const std::map<std::string, base::Decimal>* allowed = nullptr;  // "<round>:<licence>"
  base::Decimal bonus;  // the extra seconds of the competitor's turnout
  Language language = Language::French;
};

// {"label", "allowed"} of round n: "1re manche" for round 1, "2e manche" for
// every later one; the allowed time of the round and licence plus the bonus,
// empty without a licence or a time.
nlohmann::json cones_round_row(std::uint32_t round, const ConesRoundContext& context);
// Rounds 1 to n.
nlohmann::json cones_round_rows(std::uint32_t count, const ConesRoundContext& context);

// The sheets of a cones, derby or marathon phase of a driving class, for
// every starter that is not marked not starting, in start order (a
// marathon's sheets obstacle by obstacle). Throws "unknown class {}", the
// wrong-class text for any other class, the no-starter text when no sheet
// is made, or the start list's own failure.
PrintDocument build_control_sheets_print(const show::ShowState& state, std::string_view class_id,
                                         Language language, std::string_view printed);

}  // namespace corvano::typeset
