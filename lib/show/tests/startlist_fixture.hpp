/*
 * Fills a ShowState by hand and turns built start-list rows into short strings, so that a test can
 * state a whole list as literal text. The add methods write straight into the state and return
 * references, through which a test sets further fields. Nothing checks that ids refer to something
 * held, so a rider, horse or entry can be left out on purpose. For the result, row_texts passes
 * the rows one by one through row_text and keeps their order.
 */
#pragma once
// Small shows made by hand for the start-list and start-order tests, and a
// short written form of start-list rows.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corvano/show/startlist.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show::testing {

struct ShowFixture {
  ShowState state;

  Class& add_class(const std::string& id, std::uint64_t published = 0) {
    // Indexing finds the class already under this id or creates it, so a second call resets the
    // fields set here and leaves others, such as teams, alone.
    Class& cls = state.classes[id];
    cls.id = id;
    cls.published = published;
    return cls;
  }

  PublishedClass& add_published(std::uint64_t id, const std::string& number,
                                std::uint32_t levels = 0) {
    PublishedClass& published = state.published_classes[id];
    published.id = id;
    published.number = number;
    published.levels = levels;
    return published;
  }

  Person& add_person(std::uint64_t id, const std::string& first, const std::string& last) {
    Person& person = state.persons[id];
    person.id = id;
    person.first_name = first;
    person.last_name = last;
    return person;
  }

  Horse& add_horse(std::uint64_t id, const std::string& name) {
    Horse& horse = state.horses[id];
    horse.id = id;
    horse.name = name;
    return horse;
  }

  // An entry of the rider (a person of the show); its horse when given.
  Entry& add_entry(std::uint64_t id, std::uint64_t rider,
                   std::optional<std::uint64_t> horse = std::nullopt) {
    // The horse is assigned even when absent, so adding the same id again without one clears it.
    Entry& entry = state.entries[id];
    entry.id = id;
    entry.rider = rider;
    entry.horse = horse;
    return entry;
  }

  // An entry with a rider and a horse of its own ids (rider 1000 + id,
  // horse 2000 + id).
  Entry& add_pair(std::uint64_t id, const std::string& last, const std::string& horse = "") {
    add_person(1000 + id, "", last);
    // Without a horse name there is neither a Horse record nor a horse id on the entry, so the
    // entry does not point at a missing horse.
    if (!horse.empty()) add_horse(2000 + id, horse);
    return add_entry(id, 1000 + id,
                     horse.empty() ? std::nullopt : std::optional<std::uint64_t>(2000 + id));
  }

  void start(const std::string& class_id, std::uint64_t entry, std::uint32_t order,
             std::optional<std::uint32_t> number = std::nullopt) {
    // Appends without sorting. The order value is separate from the place in the vector, so a test
    // can store starts out of sequence.
    state.start_lists[class_id].push_back(Start{entry, order, number, std::nullopt});
  }
};

// No time gives an empty text and not a bare "@", so "S1/1" is an untimed row and "S1/1@08:00" a
// timed one.
inline std::string at_time(const std::optional<TimeOfDay>& time) {
  return time ? "@" + fmt_time_of_day(*time) : std::string();
}

// "S<entry>/<position>[@HH:MM]", "T<team>[@HH:MM]", "B<text>", "F<text>",
// "G<stage>", "P<from>-<to>".
inline std::string row_text(const StartListRow& row) {
  // std::visit needs a matching overload for each alternative of the row, so a new row kind must
  // get one here, with a first letter of its own to keep the texts distinct.
  struct Writer {
    std::string operator()(const StartListRow::Starter& r) const {
      return "S" + std::to_string(r.entry) + "/" + std::to_string(r.position) + at_time(r.time);
    }
    std::string operator()(const StartListRow::TeamHeading& r) const {
      return "T" + r.team + at_time(r.time);
    }
    std::string operator()(const StartListRow::BlockHeading& r) const { return "B" + r.text; }
    std::string operator()(const StartListRow::FreeLine& r) const { return "F" + r.text; }
    std::string operator()(const StartListRow::StageHeading& r) const {
      return "G" + std::to_string(r.stage);
    }
    std::string operator()(const StartListRow::Pause& r) const {
      return "P" + fmt_time_of_day(r.from) + "-" + fmt_time_of_day(r.to);
    }
  };
  return std::visit(Writer{}, row.value);
}

inline std::vector<std::string> row_texts(const StartListRows& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows.rows) out.push_back(row_text(row));
  return out;
}

}  // namespace corvano::show::testing
