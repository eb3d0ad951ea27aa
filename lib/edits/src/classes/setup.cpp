// Setting classes up from the federation's published classes: the class
// record, the phase classes of combined eventing and driving classes with
// their default driving settings, and the first drawn start list.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/edits/classes.hpp"
#include "corvano/edits/draw.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

namespace {

using base::Decimal;
using show::PhaseKind;

// Ids of scoring tables the federation's master data gives these meanings.
constexpr std::uint32_t kCrossTable = 35;
// Fallback for a jumping phase whose parent has no table or has the cross table; taken only when
// the show holds it.
constexpr std::uint32_t kJumpingPhaseTable = 14;

// Starting values for a driving phase. Dressage, jumping, cross and presentation have none and
// leave the driving settings empty.
std::optional<show::DrivingSettings> default_driving(PhaseKind kind) {
  show::DrivingSettings settings;
  switch (kind) {
    case PhaseKind::Marathon:
      settings.obstacles = 5;
      settings.factor = Decimal::from_parts(false, 25, 2);
      return settings;
    case PhaseKind::Cones:
      settings.rounds = 1;
      settings.cones = show::ConesKind::a;
      return settings;
    case PhaseKind::Derby:
      settings.time_factor = Decimal::from_parts(false, 25, 2);
      return settings;
    case PhaseKind::Open:
      settings.open = show::OpenKind::time;
      return settings;
    case PhaseKind::Multitest:
      settings.multitest = "B4";
      return settings;
    default:
      return std::nullopt;
  }
}

// Keeps a class from naming a table the show does not hold; the phase is then left without one.
std::optional<std::uint32_t> table_if_held(const show::ShowState& state, std::uint32_t id) {
  if (state.scoring_tables.contains(id)) return id;
  return std::nullopt;
}

// Copies the parent, then replaces what belongs to one phase. Number, date, teams and the
// published id stay the same, and the published id is what ties the phases to the published class.
// Table and programme are cleared first, so a kind not named in the switch has neither.
show::Class phase_class(const show::ShowState& state, const show::Class& parent, PhaseKind kind) {
  show::Class phase = parent;
  phase.id = parent.id + "_" + phase_code(kind);
  phase.phase = show::Phase{parent.id, kind};
  phase.options.driving = default_driving(kind);
  phase.scoring_table.reset();
  phase.programme.reset();
  switch (kind) {
    case PhaseKind::Dressage:
      phase.programme = parent.programme;
      break;
    case PhaseKind::Jumping:
      // The parent's table can only be one of jumping or cross. A parent with table 20 passes 20
      // on; one with 35, or without a table, gets 14 here if the show holds it.
      if (parent.scoring_table && *parent.scoring_table != kCrossTable) {
        phase.scoring_table = parent.scoring_table;
      } else {
        phase.scoring_table = table_if_held(state, kJumpingPhaseTable);
      }
      break;
    case PhaseKind::Cross:
      phase.scoring_table = table_if_held(state, kCrossTable);
      break;
    default:
      break;
  }
  return phase;
}

}  // namespace

// The code becomes part of the phase's class id, as in 812_cd, so changing one would no longer
// match the ids of classes already stored. The switch has no default, which lets a compiler warn
// when a new kind lacks a code.
std::string phase_code(PhaseKind kind) {
  switch (kind) {
    case PhaseKind::Dressage:
      return "cd";
    case PhaseKind::Jumping:
      return "cs";
    case PhaseKind::Cross:
      return "cross";
    case PhaseKind::Marathon:
      return "ge";
    case PhaseKind::Cones:
      return "hi";
    case PhaseKind::Derby:
      return "de";
    case PhaseKind::Open:
      return "of";
    case PhaseKind::Multitest:
      return "mt";
    case PhaseKind::Presentation:
      return "pr";
  }
  return {};
}

// Builds the record but stores nothing. Fails when the published class is unknown or any class was
// set up from it, so callers can look it up afterwards without a test of their own.
show::Class set_up_class_from_published(const show::ShowState& state, std::uint64_t published) {
  const auto found = state.published_classes.find(published);
  if (found == state.published_classes.end()) base::fail("unknown published class {}", published);
  const show::PublishedClass& source = found->second;
  // Compares the published id and not the class id, because classes set up as following ones can
  // have a letter after it.
  for (const auto& [id, cls] : state.classes) {
    if (cls.published == published) base::fail("class {} is already set up", source.number);
  }
  show::Class cls;
  cls.id = std::to_string(published);
  cls.published = published;
  cls.number = source.number;
  cls.date = source.date;
  cls.scoring_table = source.scoring_table;
  // Without a category, or with one the show does not hold, the programme stays empty and the
  // set-up goes on.
  if (source.category_id) {
    const auto category = state.categories.find(*source.category_id);
    if (category != state.categories.end()) cls.programme = category->second.programme;
  }
  cls.scoring_text = source.scoring_text;
  return cls;
}

// Reads the phases the published class lists and falls back on three usual ones for its
// discipline.
std::vector<PhaseKind> combined_phase_kinds(const show::PublishedClass& published) {
  std::vector<PhaseKind> kinds;
  const bool driving = published.discipline == "CA";
  // Values that are not text, and codes that give no phase kind, are skipped without a failure.
  auto take = [&kinds](const nlohmann::json& value) {
    if (!value.is_string()) return;
    if (auto kind = show::phase_kind_from_code(value.get_ref<const std::string&>())) {
      kinds.push_back(*kind);
    }
  };
  if (driving) {
    for (const nlohmann::json& value : published.driving_phases) take(value);
  } else if (published.record.is_object()) {
    // The list comes from the raw record, so its presence and its type are tested before it is
    // walked.
    const auto listed = published.record.find("kombipruefung_disziplinen");
    if (listed != published.record.end() && listed->is_array()) {
      for (const nlohmann::json& value : *listed) take(value);
    }
  }
  // Also reached when a list was there but none of its codes was known, so the result is never
  // empty.
  if (kinds.empty()) {
    kinds = driving ? std::vector{PhaseKind::Dressage, PhaseKind::Marathon, PhaseKind::Cones}
                    : std::vector{PhaseKind::Dressage, PhaseKind::Jumping, PhaseKind::Cross};
  }
  // Sorting puts equal kinds side by side, which std::unique needs to drop repeats. A kind listed
  // twice must not stay, as it would give two phases the same id. The order in the source is not
  // kept.
  std::sort(kinds.begin(), kinds.end());
  kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
  return kinds;
}

// A plain class gets one record with its start list. A combined one gets a parent without a start
// list and a record with a list for each phase.
Changes prepare_set_up_class(const show::ShowState& state, std::uint64_t published,
                             std::uint64_t seed) {
  show::Class cls = set_up_class_from_published(state, published);
  const show::PublishedClass& source = state.published_classes.at(published);
  const bool combined = source.discipline == "CC" || source.discipline == "CA";

  // Entries on the waiting list take no part in the draw.
  std::vector<std::uint64_t> entries;
  for (const auto& [id, entry] : state.entries) {
    if (entry.published == published && !entry.waiting_list) entries.push_back(id);
  }
  DrawnOrder drawn = draw_start_order(state, cls, entries, seed);
  // The class's team order is the drawn one, as after a draw: the start
  // list's team places refer to it.
  cls.teams = std::move(drawn.teams);

  // Under fixed numbers already given, the riders come in under the numbers
  // their pairs carry in the show, the others under new ones; every phase
  // gives a competitor the same one.
  std::optional<show::PairNumbers> book;
  const std::vector<std::uint64_t> fresh = detail::give_pair_numbers(state, book, drawn.starts);

  Changes changes;
  if (!combined) {
    changes.push_back(show::ClassSet{cls, std::nullopt});
    changes.push_back(detail::starts_set(cls.id, std::move(drawn.starts), fresh));
    return changes;
  }
  std::vector<show::Class> phases;
  // The phases are copied after the teams are set, so they carry the drawn team order, and before
  // the parent's list of phases is filled, so their own lists stay empty.
  for (PhaseKind kind : combined_phase_kinds(source)) {
    phases.push_back(phase_class(state, cls, kind));
  }
  for (const show::Class& phase : phases) cls.phases.push_back(phase.id);
  changes.push_back(show::ClassSet{cls, std::nullopt});
  for (show::Class& phase : phases) {
    std::string id = phase.id;
    changes.push_back(show::ClassSet{std::move(phase), std::nullopt});
    // Each phase gets a copy of the same draw, which is why the starts are not moved here as they
    // are for a plain class.
    changes.push_back(detail::starts_set(id, drawn.starts, fresh));
  }
  return changes;
}

}  // namespace corvano::edits
