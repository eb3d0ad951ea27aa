// The classes of `pruefungen` with their start lists: each class is pushed
// with the phase classes of `zwischenpruefungen` when Veltra ran it in
// phases (a combination or a driving class), and each class and phase class
// with its start list of `starter`, in the order ClassSet of the class, then
// per phase ClassSet and StartsSet, then StartsSet of the class.
//
// One id names one class of the show: a second record of a class or phase
// id is left out and noted. Starter records that land in no start list (a
// phase of a class not run in phases, a phase of an unknown kind, a class or
// phase that is not a class of the show) are noted with the reason, group by group.

#include <algorithm>
#include <utility>

#include "class_readers.hpp"
#include "corvano/veltra/import_context.hpp"
#include "import_values.hpp"

namespace corvano::veltra {
namespace {

using namespace import;

using EntryStartNumbers = std::unordered_map<std::uint64_t, std::uint32_t>;
using Records = std::vector<const nlohmann::json*>;

// The start number of each entry. Where two records share an entry id the
// first is kept, as the entries chapter keeps the first record of an entry.
EntryStartNumbers build_entry_start_numbers(const nlohmann::json& tables) {
  EntryStartNumbers numbers;
  for (const nlohmann::json& record : store(tables, "nennungen")) {
    const auto entry = id_of(record, "id");
    const auto number = id32_of(record, "startnummer");
    if (entry && number) numbers.try_emplace(*entry, *number);
  }
  return numbers;
}

// Records grouped by the text of a member, in file order within a group,
// with the groups in the order of their first record.
struct Groups {
  std::unordered_map<std::string, Records> records;
  std::vector<std::string> keys;

  void add(std::string key, const nlohmann::json& record) {
    auto [group, added] = records.try_emplace(key);
    if (added) keys.push_back(std::move(key));
    group->second.push_back(&record);
  }

  // The group's records, taken out; none when there is no such group.
  Records take(const std::string& key) {
    auto group = records.find(key);
    if (group == records.end()) return {};
    Records taken = std::move(group->second);
    records.erase(group);
    return taken;
  }
};

std::vector<show::Start> read_starts(const Records& records, const EntryStartNumbers& numbers,
                                     bool with_team_order) {
  std::vector<show::Start> starts;
  starts.reserve(records.size());
  for (const nlohmann::json* record : records) {
    show::Start start;
    start.entry = id_of(*record, "nennung_id").value_or(0);
    start.order = id32_of(*record, "reihenfolge").value_or(0);
    if (const auto number = numbers.find(start.entry); number != numbers.end())
      start.start_number = number->second;
    if (with_team_order) start.team_order = id32_of(*record, "equipe_reihenfolge");
    starts.push_back(start);
  }
  std::ranges::stable_sort(starts, {}, &show::Start::order);
  return starts;
}

class ClassChapter {
 public:
  ClassChapter(const nlohmann::json& tables, ImportContext& context)
      : context_(context),
        max_starters_(build_max_starters_map(tables)),
        start_numbers_(build_entry_start_numbers(tables)) {
    for (const nlohmann::json& record : store(tables, "zwischenpruefungen"))
      phase_rows_.add(value_as_text(member(record, "parent_pruefung_id")), record);
    for (const nlohmann::json& record : store(tables, "starter")) {
      const std::string phase = value_as_text(member(record, "zwischenpruefung_id"));
      if (phase.empty())
        class_starters_.add(value_as_text(member(record, "pruefung_id")), record);
      else
        phase_starters_.add(phase, record);
    }
  }

  void push_class(const nlohmann::json& record) {
    show::Class cls = read_veltra_class(record, max_starters_);
    if (!context_.classes.emplace(cls.id, std::nullopt).second) {
      context_.notes.push_back(
          base::fill("class {}: a second record with this id is left out", cls.id));
      return;
    }
    const Records rows = phase_rows_.take(cls.id);
    std::vector<show::Class> phases;
    if (yes_of(record, "kombination") || yes_of(record, "fahren")) {
      phases = make_phases(cls, rows);
    } else {
      for (const nlohmann::json* row : rows)
        phase_reasons_.try_emplace(value_as_text(member(*row, "id")),
                                   base::fill("its class {} is not run in phases", cls.id));
    }

    const std::string class_id = cls.id;
    push_imported_change(context_, show::ClassSet{std::move(cls), std::nullopt});
    for (show::Class& phase : phases) {
      const std::string phase_id = phase.id;
      push_imported_change(context_, show::ClassSet{std::move(phase), std::nullopt});
      push_starts(phase_id, read_starts(phase_starters_.take(phase_id), start_numbers_, false));
    }
    push_starts(class_id, read_starts(class_starters_.take(class_id), start_numbers_, true));
  }

  // The starter records that are in no start list, noted group by group.
  void note_starters_left_out() {
    for (const std::string& phase : phase_starters_.keys) {
      const auto group = phase_starters_.records.find(phase);
      if (group == phase_starters_.records.end()) continue;
      const auto reason = phase_reasons_.find(phase);
      context_.notes.push_back(
          base::fill("phase {}: starters left out ({}), {}", phase, group->second.size(),
                     reason == phase_reasons_.end() ? std::string("it is not a class of the show")
                                                    : reason->second));
    }
    for (const std::string& cls : class_starters_.keys) {
      const auto group = class_starters_.records.find(cls);
      if (group == class_starters_.records.end()) continue;
      context_.notes.push_back(
          base::fill("class {}: starters left out ({}), it is not a class of the show", cls,
                     group->second.size()));
    }
  }

 private:
  // The phase classes in the order of the rows' `sorter`, recorded in the
  // class; the class itself then keeps no scoring of its own and lists no
  // longer what its phases cover.
  std::vector<show::Class> make_phases(show::Class& cls, const Records& rows) {
    std::vector<nlohmann::json> ordered;
    ordered.reserve(rows.size());
    for (const nlohmann::json* row : rows) ordered.push_back(*row);
    sort_rows_by_sorter_a(ordered);

    std::vector<show::Class> phases;
    for (const nlohmann::json& row : ordered) {
      auto phase = read_veltra_phase(row, cls);
      if (!phase) {
        phase_reasons_.try_emplace(value_as_text(member(row, "id")),
                                   base::fill("its kind {} is unknown", text_of(row, "code")));
        continue;
      }
      if (!context_.classes.emplace(phase->id, phase->phase).second) {
        context_.notes.push_back(
            base::fill("phase {}: a second record with this id is left out", phase->id));
        continue;
      }
      cls.phases.push_back(phase->id);
      phases.push_back(std::move(*phase));
    }
    std::erase_if(cls.options.not_covered, [](const std::string& name) {
      return name == "fahren" || name == "kombination" || name == "max_zeit_berechnen" ||
             name == "idealzeit_berechnen";
    });
    cls.scoring_table.reset();
    cls.programme.reset();
    return phases;
  }

  void push_starts(const std::string& class_id, std::vector<show::Start> starts) {
    show::StartsSet change;
    change.class_id = class_id;
    change.starts = std::move(starts);
    push_imported_change(context_, std::move(change));
  }

  ImportContext& context_;
  MaxStarters max_starters_;
  EntryStartNumbers start_numbers_;
  Groups phase_rows_;
  Groups phase_starters_;
  Groups class_starters_;
  // Why a phase made no class, by its id.
  std::unordered_map<std::string, std::string> phase_reasons_;
};

}  // namespace

StarterIndex build_starter_index(const nlohmann::json& tables) {
  StarterIndex starters;
  for (const nlohmann::json& record : store(tables, "starter"))
    starters.insert_or_assign(value_as_text(member(record, "id")),
                              StarterRef{value_as_text(member(record, "pruefung_id")),
                                         id_of(record, "nennung_id").value_or(0)});
  return starters;
}

void push_veltra_classes(const nlohmann::json& tables, ImportContext& context) {
  ClassChapter chapter(tables, context);
  for (const nlohmann::json& record : store(tables, "pruefungen")) chapter.push_class(record);
  chapter.note_starters_left_out();
}

}  // namespace corvano::veltra
