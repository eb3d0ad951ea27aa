// The class-details form: every setting checked against the class and the
// show in a fixed order on a working copy of the class, a start list trimmed
// to a lower maximum of starters by the entries' creation, and the edit of
// the published class's category text and levels.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "classes/class_steps.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/classes_details.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/edit_orders.hpp"
#include "corvano/show/master_programme.hpp"

namespace corvano::edits {

namespace {

using show::PhaseKind;

// Counts the lines left after blank ones are dropped. The refusal in prepare_class_details spells
// out the 12 as text, so the two have to change together.
constexpr std::size_t kMaxExtraLines = 12;
// The message "at most 9 levels" carries this number as text too.
constexpr std::uint32_t kMaxLevels = 9;

std::string trimmed(std::string_view text) {
  return std::string(base::trim_white_space(text));
}

// A class without a phase, or with a kind not listed here, is refused the driving settings.
bool is_driving_phase(const show::Class& cls) {
  if (!cls.phase) return false;
  switch (cls.phase->kind) {
    case PhaseKind::Marathon:
    case PhaseKind::Cones:
    case PhaseKind::Derby:
    case PhaseKind::Open:
    case PhaseKind::Multitest:
      return true;
    default:
      return false;
  }
}

// The published class may be null. A team size that is absent or 0 both mean the class is not
// ridden in teams.
bool team_class_of(const show::PublishedClass* published, std::string_view discipline) {
  return published != nullptr && published->discipline == discipline && published->team_size &&
         *published->team_size > 0;
}

// A time setting: cleared, blank (cleared too) or a duration.
void set_time(std::optional<base::Decimal>& field, const ThreeWay<std::string>& setting) {
  // Three cases: an absent outer value leaves the field alone, a present outer value with nothing
  // inside clears it, and a text inside sets it.
  if (!setting) return;
  if (!*setting || base::trim_white_space(**setting).empty()) {
    field.reset();
  } else {
    // Throws for a text that is no positive duration, so "0" is refused and does not clear the
    // field; only a blank text or an explicit clear does.
    field = parse_duration(**setting);
  }
}

// False as well when the class names a programme that the show does not hold.
bool has_youth_programme(const show::ShowState& state, const show::Class& cls) {
  if (!cls.programme) return false;
  const auto programme = state.programmes.find(*cls.programme);
  return programme != state.programmes.end() &&
         show::tdj_programme_codes(programme->second).has_value();
}

// The start list without the starters past the maximum, taken by the
// entries' creation; none when it keeps every start.
std::optional<std::vector<show::Start>> trimmed_starts(const show::ShowState& state,
                                                       const show::Class& cls,
                                                       std::uint32_t maximum) {
  std::vector<show::Start> starts = find_record_by_id(state.start_lists, cls.id);
  // This comes before the results check, so a class with results still accepts a maximum its list
  // already fits: 20 starts and a maximum of 20 pass.
  if (starts.size() <= maximum) return std::nullopt;
  if (show::class_has_results(state, cls.id)) {
    base::fail("class {} has results: its starters stay", cls.number);
  }
  // Positions are sorted instead of the starts, so the list order survives for the starters who
  // stay. With starts A, B, C created in the order C, A, B and a maximum of 2, this becomes {2, 0,
  // 1}; positions 2 and 0 stay, and the result is A, C.
  std::vector<std::size_t> by_creation(starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i) by_creation[i] = i;
  // Stable, so of two starts that compare equal the one earlier in the list stays first.
  std::stable_sort(by_creation.begin(), by_creation.end(),
                   [&state, &starts](std::size_t a, std::size_t b) {
                     return show::compare_by_sort_key(starts[a], starts[b], state);
                   });
  std::vector<bool> stays(starts.size(), false);
  for (std::size_t k = 0; k < maximum; ++k) stays[by_creation[k]] = true;
  std::vector<show::Start> kept;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!stays[i]) continue;
    kept.push_back(starts[i]);
    // The size after the push is the 1-based place, which closes the gaps left by dropped
    // starters. Other fields of the start, its number included, are kept.
    kept.back().order = static_cast<std::uint32_t>(kept.size());
  }
  return kept;
}

}  // namespace

// Each absent argument leaves its setting as it is. Checks run in the order written, so with
// several bad settings the first one here decides the message. Everything is written to the copy,
// and a throw at any point therefore yields no changes at all.
Changes prepare_class_details(const show::ShowState& state, const std::string& class_id,
                              const ClassDetailsArgs& args) {
  const show::Class& cls = editable_class(state, class_id);
  show::Class copy = copy_class_for_change(cls);
  show::ClassOptions& options = copy.options;
  const show::PublishedClass* published = show::class_published(state, cls);

  if (args.sponsor) copy.sponsor = trimmed(*args.sponsor);
  if (args.placed_count) {
    // Only a given count is held to the minimum; an explicit clear passes and empties the setting.
    if (*args.placed_count && **args.placed_count < show::kFewestPlaced) {
      base::fail("{}", show::kFewestPlacedRule);
    }
    options.placed_count = *args.placed_count;
  }
  if (args.extra_fields) {
    std::vector<show::ExtraField> lines;
    for (const show::ExtraField& line : *args.extra_fields) {
      show::ExtraField kept{trimmed(line.key), trimmed(line.value)};
      // Dropped before the limit is checked, so 14 lines of which 3 are blank count as 11 and
      // pass. A line with only a key or only a value is kept.
      if (kept.key.empty() && kept.value.empty()) continue;
      lines.push_back(std::move(kept));
    }
    if (lines.size() > kMaxExtraLines) base::fail("at most 12 extra lines");
    // No lines on a class that has none stays none.
    if (!lines.empty() || copy.extra_fields) copy.extra_fields = std::move(lines);
  }
  if (args.logo) {
    if (!*args.logo) {
      copy.logo.reset();
    } else {
      check_logo(**args.logo);
      copy.logo = nlohmann::json(**args.logo);
    }
  }
  // Naming the table already in use is no change and skips the checks, so it passes even when the
  // class has results.
  if (args.scoring_table && args.scoring_table != copy.scoring_table) {
    if (!state.scoring_tables.contains(*args.scoring_table)) {
      base::fail("unknown scoring table {}", *args.scoring_table);
    }
    if (show::class_has_results(state, cls.id)) {
      base::fail("class {} has results: delete them before changing its scoring table", cls.number);
    }
    copy.scoring_table = args.scoring_table;
  }
  // The discipline and the judges' sheets matter only when the switch really flips; repeating the
  // current value passes for any class.
  if (args.totals_per_judge && *args.totals_per_judge != options.totals_per_judge) {
    if (show::class_discipline_code(state, cls) != "CD") {
      base::fail("class {} is not a dressage class", cls.number);
    }
    if (show::class_has_marks(state, cls.id)) {
      base::fail("class {} has judges' sheets: delete its results first", cls.number);
    }
    options.totals_per_judge = *args.totals_per_judge;
  }
  if (args.team_3_2 && *args.team_3_2 != options.team_3_2) {
    if (!team_class_of(published, "CD")) {
      base::fail("class {} is not a team dressage class", cls.number);
    }
    if (detail::holds_class(state.team_sheets, cls.id)) {
      base::fail("class {} has judges' sheets: delete its results first", cls.number);
    }
    options.team_3_2 = *args.team_3_2;
  }
  if (args.team_count_all && *args.team_count_all != options.team_count_all) {
    if (!team_class_of(published, "CS")) {
      base::fail("class {} is not a team jumping class", cls.number);
    }
    options.team_count_all = *args.team_count_all;
  }
  if (args.youth_final && *args.youth_final != options.youth_final) {
    // Only switching on needs the programme; switching off works without one.
    if (*args.youth_final && !has_youth_programme(state, copy)) {
      base::fail("class {} has no Tag der Jugend programme", cls.number);
    }
    options.youth_final = *args.youth_final;
  }
  // No comparison with the old value is needed here: an unchanged value leaves the copy equal to
  // the class, and the comparison at the end then drops the ClassSet.
  if (args.ideal_time_penalties) options.ideal_time_penalties = *args.ideal_time_penalties;
  set_time(options.max_time, args.max_time);
  if (args.max_time_penalties) options.max_time_penalties = *args.max_time_penalties;
  if (args.driving) {
    // Checked whenever driving counts are given, even if they equal the stored ones.
    if (!is_driving_phase(cls)) base::fail("class {} is not a driving phase", cls.number);
    show::check_driving_counts(*args.driving);
    options.driving = *args.driving;
  }
  if (args.rank_points) {
    if (cls.phases.empty()) base::fail("class {} has no phases", cls.number);
    options.rank_points = *args.rank_points;
  }
  set_time(options.ideal_time, args.ideal_time);
  std::optional<std::vector<show::Start>> trimmed_list;
  if (args.max_starters) {
    if (*args.max_starters && **args.max_starters < show::kFewestStarters) {
      base::fail("{}", show::kFewestStartersRule);
    }
    options.max_starters = *args.max_starters;
    // Clearing the maximum trims nothing. The trimming works on the stored start list, independent
    // of whether the maximum itself changed.
    if (*args.max_starters) trimmed_list = trimmed_starts(state, cls, **args.max_starters);
  }

  Changes changes;
  // The two changes are independent: sending the current maximum again while the list is longer
  // gives a StartsSet without a ClassSet.
  if (!base::json::equal(cls, copy))
    changes.push_back(show::ClassSet{std::move(copy), std::nullopt});
  if (trimmed_list) {
    show::StartsSet starts;
    starts.class_id = cls.id;
    starts.starts = std::move(*trimmed_list);
    changes.push_back(std::move(starts));
  }
  return changes;
}

// Checks and builds the edit of the published class, with the entry edits that a new number of
// levels forces. Fields that would not change stay unset, and with both unset the list is empty.
Changes prepare_published_class_edit(const show::ShowState& state, std::uint64_t published,
                                     const std::optional<std::string>& category_text,
                                     std::optional<std::uint32_t> levels) {
  const auto found = state.published_classes.find(published);
  if (found == state.published_classes.end()) base::fail("unknown published class {}", published);
  const show::PublishedClass& source = found->second;

  show::PublishedClassEdited edit;
  edit.published = published;
  if (category_text) {
    std::string wanted = trimmed(*category_text);
    // A blank text falls back to the category. If the stored text already equals the category, no
    // edit results.
    if (wanted.empty()) wanted = source.category;
    if (wanted != source.category_text) edit.category_text = std::move(wanted);
  }
  Changes level_edits;
  // 0 and 1 both mean a class without levels, so going from 0 to 1 or back counts as no change and
  // skips every check below.
  const auto no_levels = [](std::uint32_t n) { return n <= 1; };
  if (levels && *levels != source.levels && !(no_levels(*levels) && no_levels(source.levels))) {
    const std::uint32_t n = *levels;
    if (source.discipline == "CD") base::fail("a dressage class has no levels");
    if (n > kMaxLevels) base::fail("at most 9 levels");
    for (const auto& [id, cls] : state.classes) {
      // One final class set up from this published class is enough to refuse, whichever class the
      // command named.
      if (cls.published == published &&
          show::effective_class_status(state, cls) == show::ClassStatus::Final) {
        base::fail("class {} is final: reopen it to change the levels", cls.number);
      }
    }
    for (const auto& [id, entry] : state.entries) {
      if (entry.published != published || !entry.stage) continue;
      // Entries whose level no longer exists are set to 0. Going from 3 levels to 2 resets stage 3
      // and keeps stages 1 and 2; going to 1 resets every entry of the class that has a stage.
      if (no_levels(n) || *entry.stage > static_cast<std::int64_t>(n)) {
        show::EntryEdit stage;
        stage.stage = 0;
        level_edits.push_back(show::EntryEdited{id, std::move(stage)});
      }
    }
    edit.levels = n;
  }
  Changes changes;
  // Returning here loses no entry edits: they are collected only on the path that also sets the
  // levels.
  if (!edit.category_text && !edit.levels) return changes;
  changes.push_back(std::move(edit));
  std::move(level_edits.begin(), level_edits.end(), std::back_inserter(changes));
  return changes;
}

// Runs both builders on the same unedited state and joins their lists: class, start list,
// published class, entries. A failure in the second discards what the first built, so the form is
// taken whole or not at all.
Changes prepare_set_class_details(const show::ShowState& state, const std::string& class_id,
                                  const ClassDetailsArgs& args) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  Changes changes = prepare_class_details(state, class_id, args);
  Changes published =
      prepare_published_class_edit(state, found->second.published, args.category_text, args.levels);
  std::move(published.begin(), published.end(), std::back_inserter(changes));
  return changes;
}

}  // namespace corvano::edits
