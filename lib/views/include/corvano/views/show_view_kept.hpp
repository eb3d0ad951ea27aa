#pragma once
// The show view kept beside an open show and brought along with the changes
// the show takes, so that the view after an edit costs in proportion to what
// the edit touched rather than to the show: the class rows, the entries'
// counts by published class, rider and horse, and the unplaced entries of
// each published class are kept, and only the parts a change can alter are
// made again. The text is always the text of `build_show_view` of the state.
//
//   KeptShowView kept(store.state, name);
//   ...
//   kept.note(store.state, changes);   // before the state takes them
//   store_record(store, operations);
//   ...
//   send(kept.text(store.state));
//
// A change whose reach is not known here (an event import, a team taken
// away from every class, a long list of changes) has everything made again.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::views {

class KeptShowView {
 public:
  // The view of the state under the name, as `build_show_view` builds it.
  KeptShowView(const show::ShowState& state, std::string id);

  // Notes what the changes may alter, read from the state before it is
  // offered them (the classes that list an entry about to be removed, say).
  // Every change offered to the state must be noted, refused or not;
  // whatever was noted is made again from the state when the text is next
  // asked for.
  void note(const show::ShowState& state, const std::vector<show::Change>& changes);
  // Has everything made again when the text is next asked for.
  void note_everything() {
    everything_ = true;
    text_fresh_ = false;
  }

  // The view as it stands for the state, and its text (the same bytes as
  // `base::json::to_value_text(build_show_view(state, id))`).
  ShowView view(const show::ShowState& state);
  const std::string& text(const show::ShowState& state);

 private:
  // What the view counts of an entry.
  struct EntryFacts {
    std::uint64_t published = 0;
    std::uint64_t rider = 0;
    std::optional<std::uint64_t> horse;  // a registered horse only
    bool counts_unplaced = false;        // neither waiting nor not starting
    bool not_starting = false;
  };

  void note_change(const show::ShowState& state, const show::Change& change);
  void note_entry(const show::ShowState& state, std::uint64_t entry);
  void bring_along(const show::ShowState& state);
  void make_all(const show::ShowState& state);
  void add_entry(std::uint64_t id, const show::Entry& entry);
  void remove_entry(std::uint64_t id);
  void recount_unplaced(const show::ShowState& state, const std::set<std::uint64_t>& published);
  ClassRow row_of(const show::ShowState& state, const show::Class& cls) const;
  // The view of the state, its rows moved out of `rows_` when `take_rows`
  // (`give_rows_back` returns them).
  ShowView assemble(const show::ShowState& state, bool take_rows);
  // Whether each class whose record may have changed still sorts between
  // its neighbours in the days' order.
  bool days_keep_their_order(const show::ShowState& state) const;
  void give_rows_back(ShowView& view);

  std::string id_;
  bool everything_ = true;
  bool text_fresh_ = false;
  // What the changes noted since the parts were last brought along touch.
  std::set<std::string> classes_;        // rows to make again
  std::set<std::string> class_records_;  // ... whose class itself may have changed
  std::set<std::uint64_t> published_;    // published classes to count again
  std::set<std::uint64_t> entries_;      // entries to take again

  std::map<std::string, ClassRow, std::less<>> rows_;
  // The rows in the order of the view's days; made again when a class
  // record may have changed (its date, position or number, or the classes
  // themselves), kept across edits of results, entries and the like.
  std::vector<ClassRow*> day_rows_;
  bool days_fresh_ = false;
  std::unordered_map<std::uint64_t, EntryFacts> facts_;
  // The entries of each published class, ascending.
  std::map<std::uint64_t, std::vector<std::uint64_t>> by_published_;
  // How many entries name each rider and each registered horse.
  std::map<std::uint64_t, std::uint64_t> riders_;
  std::map<std::uint64_t, std::uint64_t> horses_;
  // The unplaced entries of each published class a class is set up from.
  std::map<std::uint64_t, std::uint64_t> unplaced_;
  std::string text_;
};

}  // namespace corvano::views
