#pragma once
// The show view kept beside an open show and brought along with the changes
// the show takes, so that the view after an edit costs in proportion to what
// the edit touched rather than to the show: the class rows and their texts, the entries'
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
  std::string text(const show::ShowState& state);

 private:
  // What the view counts of an entry.
  struct EntryFacts {
    std::uint64_t published = 0;
    std::uint64_t rider = 0;
    std::optional<std::uint64_t> horse;  // a registered horse only
    bool counts_unplaced = false;        // neither waiting nor not starting
    bool not_starting = false;
  };
  // What the view looks up of a class record: the published class it is
  // set up from and the class it is a phase of.
  struct ClassKeys {
    std::uint64_t published = 0;
    std::optional<std::string> phase_of;
    bool operator==(const ClassKeys&) const = default;
  };
  // A class row with its text, written when the days' text first needs it
  // (empty until then), and its place in the days.
  struct KeptRow {
    ClassRow row;
    std::string text;
    std::size_t at = 0;
  };

  void note_change(const show::ShowState& state, const show::Change& change);
  void note_entry(std::uint64_t entry);
  void bring_along(const show::ShowState& state);
  void make_all(const show::ShowState& state);
  void add_entry(std::uint64_t id, const show::Entry& entry);
  void remove_entry(std::uint64_t id);
  static ClassKeys keys_of(const show::Class& cls);
  void index_class(const std::string& id, const show::Class& cls);
  void unindex_class(const std::string& id);
  void recount_unplaced(const show::ShowState& state, const std::set<std::uint64_t>& published);
  // The class's row, as the state holds it; keeps which entries it lists.
  ClassRow row_of(const show::ShowState& state, const show::Class& cls);
  void relist(const std::string& class_id, const std::vector<show::Start>* starts);
  // Makes the class's row again (or takes it away when the state no longer
  // holds the class), keeping its place in the days.
  void make_row_again(const show::ShowState& state, const std::string& class_id);
  void make_not_set_up(const show::ShowState& state);
  // The view of the state without its days: the event, the published
  // classes not set up, the counts and the combined rankings.
  ShowView view_without_days(const show::ShowState& state) const;
  // The days' text and the text around it made again from the parts.
  void write_days();
  void write_frame(const show::ShowState& state);
  // Whether each class whose record may have changed still sorts between
  // its neighbours in the days' order.
  bool days_keep_their_order(const show::ShowState& state) const;

  std::string id_;
  bool everything_ = true;
  bool text_fresh_ = false;
  // What the changes noted since the parts were last brought along touch.
  std::set<std::string> classes_;        // rows to make again
  std::set<std::string> class_records_;  // ... whose class itself may have changed
  std::set<std::uint64_t> published_;    // published classes to count again
  std::set<std::uint64_t> entries_;      // entries to take again

  std::map<std::string, KeptRow, std::less<>> rows_;
  // The rows in the order of the view's days; made again when a class
  // record may have changed (its date, position or number, or the classes
  // themselves), kept across edits of results, entries and the like.
  std::vector<KeptRow*> day_rows_;
  bool days_fresh_ = false;
  // The classes' keys as the rows were last made, the classes set up from
  // each published class and the phases of each class, so that what a
  // change reaches is found without a walk over the state's classes.
  std::map<std::string, ClassKeys, std::less<>> class_keys_;
  std::map<std::uint64_t, std::set<std::string>> set_up_from_;
  // The entries each class lists, as its row was made, and the classes that
  // list each entry (a class whose list changed since is noted already).
  std::map<std::string, std::vector<std::uint64_t>, std::less<>> listed_;
  std::unordered_map<std::uint64_t, std::set<std::string>> listing_;
  std::map<std::string, std::set<std::string>, std::less<>> phases_of_;
  // The published classes not set up, made again when a class is set up
  // from another published class, or one of them changed.
  std::vector<PublishedRow> not_set_up_;
  bool not_set_up_fresh_ = false;
  std::unordered_map<std::uint64_t, EntryFacts> facts_;
  // The entries of each published class, ascending.
  std::map<std::uint64_t, std::vector<std::uint64_t>> by_published_;
  // How many entries name each rider and each registered horse.
  std::map<std::uint64_t, std::uint64_t> riders_;
  std::map<std::uint64_t, std::uint64_t> horses_;
  // The unplaced entries of each published class a class is set up from.
  std::map<std::uint64_t, std::uint64_t> unplaced_;
  // The text: what comes before the days (up to the days' opening bracket),
  // the days' rows with the frames of the days, where each row's text lies
  // in it, and what follows. A row made again is put in its place in the
  // days' text; the days' order or their dates changed have it written
  // again from the rows' texts.
  std::string head_;
  std::string days_text_;
  std::vector<std::size_t> row_starts_;  // by place in the days
  std::vector<std::size_t> row_ends_;
  bool days_text_fresh_ = false;
  std::vector<KeptRow*> rows_made_again_;
  std::string tail_;
};

}  // namespace corvano::views
