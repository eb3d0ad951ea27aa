#pragma once
// Shows for the editing road and conflict tests: a library show file written
// from operations of named devices, a small event with one class and twelve
// riders, and the road run with a fixed builder.

#include <cstdint>
#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"

namespace corvano::office::testing {

inline show::Operation op(const std::string& device, std::uint64_t millis, std::uint32_t counter,
                          show::Change change, const std::string& author = "someone") {
  show::Stamp stamp{millis, counter, device};
  return show::Operation{show::office_operation_id(device, stamp), stamp, author,
                         std::move(change)};
}

inline show::Class road_class(const std::string& id, const std::string& number) {
  show::Class cls;
  cls.id = id;
  cls.number = number;
  cls.name = "Prize " + number;
  cls.published = 100;
  cls.status = show::ClassStatus::Running;
  return cls;
}

// The event with one published class, riders 1 to 12 with entries 11 to 22
// (horses named "Horse <entry>"), class "k1" numbered 1 and its start list.
inline std::vector<show::Operation> base_operations() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  show::PublishedClass published;
  published.id = 100;
  published.number = "1";
  import.published_classes.push_back(published);
  std::vector<show::Start> starts;
  for (std::uint64_t i = 1; i <= 12; ++i) {
    show::Person person;
    person.id = i;
    person.first_name = "Rider";
    person.last_name = std::to_string(i);
    import.persons.push_back(person);
    show::Entry entry;
    entry.id = 10 + i;
    entry.published = 100;
    entry.rider = i;
    entry.guest_horse = "Horse " + std::to_string(10 + i);
    import.entries.push_back(entry);
    starts.push_back(
        show::Start{10 + i, static_cast<std::uint32_t>(i), std::nullopt, std::nullopt});
  }
  return {op("base", 1, 0, import), op("base", 2, 0, show::ClassSet{road_class("k1", "1"), {}}),
          op("base", 3, 0, show::StartsSet{"k1", starts, std::nullopt, {}, false})};
}

// The operations with class 1 ranked by time (an open phase) and its riders
// numbered 1 to 12.
inline std::vector<show::Operation> with_timed_road_class(std::vector<show::Operation> operations) {
  show::Class timed = road_class("k1", "1");
  timed.phase = show::Phase{"p1", show::PhaseKind::Open};
  timed.start_numbers_assigned = true;
  std::vector<show::Start> numbered;
  for (std::uint32_t i = 1; i <= 12; ++i) numbered.push_back({10 + i, i, i, std::nullopt});
  operations.push_back(op("base", 4, 0, show::ClassSet{timed, {}}));
  operations.push_back(op("base", 5, 0, show::StartsSet{"k1", numbered, std::nullopt, {}, false}));
  return operations;
}

// The road event with the horse 71 ALPHA, its class 1 ranked by time and
// numbered.
inline std::vector<show::Operation> timed_road_operations() {
  std::vector<show::Operation> operations = base_operations();
  show::Horse horse;
  horse.id = 71;
  horse.name = "ALPHA";
  std::get<show::EventImported>(operations.front().change).horses.push_back(horse);
  return with_timed_road_class(std::move(operations));
}

class RoadTest : public OfficeTest {
 protected:
  fs::path show_path(const std::string& name = "s") const { return library() / (name + ".show"); }

  // Writes a show file into the library from the operations.
  void make_show(const std::vector<show::Operation>& operations, const std::string& name = "s") {
    fs::create_directories(library());
    show::ShowStore store = show::store_open(show_path(name));
    show::store_record(store, operations);
  }

  // The editing road with a builder that answers the changes.
  json edit(const std::string& label, std::vector<show::Change> changes,
            const std::string& name = "s") {
    return with_show_mut(office(), name, label,
                         [changes](const show::ShowState&) { return changes; });
  }

  std::string edit_failure(const std::string& label, std::vector<show::Change> changes,
                           const std::string& name = "s") {
    try {
      edit(label, std::move(changes), name);
    } catch (const base::Failure& failure) {
      return failure.message();
    }
    ADD_FAILURE() << "the edit succeeded";
    return "";
  }

  // The open show's state (opening it when needed).
  show::ShowState state(const std::string& name = "s") {
    show::ShowState out;
    with_open_show(office(), name, [&](show::ShowStore& store) { out = store.state; });
    return out;
  }

  // One line per row of the query, as the sqlite3 tool prints it.
  std::string sqlite(const std::string& sql, const std::string& name = "s") {
    auto [output, status] = shell("sqlite3 " + quoted(show_path(name)) + " \"" + sql + "\"");
    EXPECT_EQ(status, 0) << output;
    return output;
  }

  std::string class_name(const std::string& id = "k1") { return state().classes.at(id).name; }

  show::ClassSet renamed(const std::string& name, const std::string& id = "k1") {
    show::Class cls = road_class(id, "1");
    cls.name = name;
    return show::ClassSet{cls, std::nullopt};
  }
};

}  // namespace corvano::office::testing
