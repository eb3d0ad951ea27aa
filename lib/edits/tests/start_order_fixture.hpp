#pragma once
// Shows for the start-order tests, written as the operations an office would
// record (an event import, class set-ups, start lists, assignments, results)
// and replayed through `rebuild_show_state`; builder changes are applied the
// same way, as new operations of the log.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits::testing {

using namespace corvano::show;

class ShowLog {
 public:
  ShowLog() { import_.event.id = 77; }

  Event& event() { return import_.event; }

  PublishedClass& published(std::uint64_t id, std::string number, std::string discipline = "CS",
                            std::optional<std::uint32_t> team_size = std::nullopt,
                            std::uint32_t levels = 0) {
    PublishedClass& p = import_.published_classes.emplace_back();
    p.id = id;
    p.number = std::move(number);
    p.discipline = std::move(discipline);
    p.team_size = team_size;
    p.levels = levels;
    return p;
  }

  Person& person(std::uint64_t id, std::string first, std::string last) {
    Person& p = import_.persons.emplace_back();
    p.id = id;
    p.first_name = std::move(first);
    p.last_name = std::move(last);
    return p;
  }

  Horse& horse(std::uint64_t id, std::string name) {
    Horse& h = import_.horses.emplace_back();
    h.id = id;
    h.name = std::move(name);
    return h;
  }

  Entry& entry(std::uint64_t id, std::uint64_t published, std::uint64_t rider,
               std::optional<std::uint64_t> horse = std::nullopt) {
    Entry& e = import_.entries.emplace_back();
    e.id = id;
    e.published = published;
    e.rider = rider;
    e.horse = horse;
    return e;
  }

  Team& team(std::string id, std::uint64_t published, std::string name = "") {
    Team& t = import_.teams.emplace_back();
    t.id = std::move(id);
    t.published = published;
    t.name = std::move(name);
    return t;
  }

  // A class of the published class, stored by a `ClassSet`.
  Class& cls(std::string id, std::string number, std::uint64_t published) {
    Class& c = classes_.emplace_back();
    c.id = std::move(id);
    c.number = std::move(number);
    c.published = published;
    return c;
  }

  // A start list of (entry, start number) in start order.
  void starts(const std::string& class_id,
              std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> rows) {
    StartsSet set{class_id, {}, std::nullopt, {}, false};
    std::uint32_t order = 0;
    for (const auto& [entry, number] : rows) {
      set.starts.push_back(Start{entry, ++order, number, std::nullopt});
    }
    later_.push_back(std::move(set));
  }

  void starts_of(const std::string& class_id, std::vector<std::uint64_t> entries) {
    std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> rows;
    for (const std::uint64_t entry : entries) rows.emplace_back(entry, std::nullopt);
    starts(class_id, std::move(rows));
  }

  void raw_starts(const std::string& class_id, std::vector<Start> starts) {
    later_.push_back(StartsSet{class_id, std::move(starts), std::nullopt, {}, false});
  }

  void assignment(std::string id, std::optional<std::string> class_id, std::uint64_t person) {
    Assignment a;
    a.id = std::move(id);
    a.class_id = std::move(class_id);
    a.person = person;
    a.role = "DRI";
    a.fed_id = 5;
    a.looked_up = true;
    a.readonly = true;
    later_.push_back(AssignmentSet{std::move(a)});
  }

  void result(const std::string& class_id, std::uint64_t entry) {
    later_.push_back(ResultEntered{class_id, entry, {}, std::nullopt});
  }

  void add(Change change) { later_.push_back(std::move(change)); }

  // Finalises the class over everything the show holds of it so far.
  void finalise(const std::string& class_id) {
    later_.push_back(finalisation_change(state(), class_id));
  }

  ShowState state() const {
    std::vector<Operation> log;
    std::uint64_t millis = 0;
    const auto push = [&](Change change) {
      ++millis;
      log.push_back(Operation{"d:" + std::to_string(millis) + ":0", Stamp{millis, 0, "d"}, "a",
                              std::move(change)});
    };
    if (imported_) push(import_);
    for (const Class& c : classes_) push(ClassSet{c, std::nullopt});
    for (const Change& change : later_) push(change);
    ShowState state = rebuild_show_state(std::move(log));
    EXPECT_TRUE(state.conflicts.empty()) << state.conflicts.front().message;
    return state;
  }

  // A show without its event import.
  void without_event() { imported_ = false; }

 private:
  EventImported import_;
  bool imported_ = true;
  std::vector<Class> classes_;
  std::vector<Change> later_;
};

// The state after the changes, applied as new operations; none refused.
inline ShowState applied(ShowState state, const std::vector<Change>& changes) {
  std::uint64_t millis = state.last_stamp ? state.last_stamp->millis : 0;
  for (const Change& change : changes) {
    ++millis;
    const Operation operation{"t:" + std::to_string(millis) + ":0", Stamp{millis, 0, "t"}, "a",
                              change};
    const auto refused = state_apply_operation(state, operation);
    EXPECT_FALSE(refused.has_value()) << *refused;
  }
  return state;
}

// The failure text of a builder call; empty when it succeeds.
template <typename F>
std::string failure_of(F&& call) {
  try {
    call();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return {};
}

// "entry[#number]" per start, in list order.
inline std::vector<std::string> start_texts(const std::vector<Start>& starts) {
  std::vector<std::string> out;
  for (const Start& start : starts) {
    std::string text = std::to_string(start.entry) + "/" + std::to_string(start.order);
    if (start.start_number) text += "#" + std::to_string(*start.start_number);
    if (start.team_order) text += "t" + std::to_string(*start.team_order);
    out.push_back(std::move(text));
  }
  return out;
}

// The kinds of a change list with what they name ("ClassSet 12a",
// "StartsSet 12a", "AssignmentSet 12a", "ClassRemoved 12", "TeamSet A").
inline std::vector<std::string> change_texts(const std::vector<Change>& changes) {
  std::vector<std::string> out;
  for (const Change& change : changes) {
    std::string text(change_kind_name(change));
    if (const auto* c = std::get_if<ClassSet>(&change)) text += " " + c->class_->id;
    if (const auto* c = std::get_if<StartsSet>(&change)) text += " " + c->class_id;
    if (const auto* c = std::get_if<AssignmentSet>(&change)) {
      text += " " + c->assignment.class_id.value_or("");
    }
    if (const auto* c = std::get_if<AssignmentRemoved>(&change)) text += " " + c->assignment;
    if (const auto* c = std::get_if<ClassRemoved>(&change)) text += " " + c->class_id;
    if (const auto* c = std::get_if<TeamSet>(&change)) text += " " + c->team.id;
    out.push_back(std::move(text));
  }
  return out;
}

// The starts of the one `StartsSet` of a change list for the class.
inline std::vector<Start> starts_in(const std::vector<Change>& changes, const std::string& id) {
  for (const Change& change : changes) {
    if (const auto* set = std::get_if<StartsSet>(&change); set && set->class_id == id) {
      return set->starts;
    }
  }
  ADD_FAILURE() << "no StartsSet of " << id;
  return {};
}

// The class of the `ClassSet` of a change list for the id.
inline Class class_in(const std::vector<Change>& changes, const std::string& id) {
  for (const Change& change : changes) {
    if (const auto* set = std::get_if<ClassSet>(&change); set && set->class_->id == id) {
      return *set->class_;
    }
  }
  ADD_FAILURE() << "no ClassSet of " << id;
  return {};
}

}  // namespace corvano::edits::testing
