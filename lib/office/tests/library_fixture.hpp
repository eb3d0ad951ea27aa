#pragma once
// Shows made through the office for the library tests, and the sqlite3 tool
// that judges their files.

#include <fstream>
#include <string>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/office/library.hpp"
#include "corvano/show/change.hpp"

namespace corvano::office::testing {

inline show::Operation operation(std::string id, std::uint64_t millis, show::Change change,
                                 std::string author = "anna", std::string device = "desk-0") {
  return show::Operation{std::move(id), show::Stamp{millis, 0, std::move(device)},
                         std::move(author), std::move(change)};
}

inline show::Change event_imported(std::uint64_t id, std::string number) {
  show::EventImported change;
  change.event.id = id;
  change.event.number = std::move(number);
  change.event.title = {"Springen"};
  change.event.place = "Bern";
  change.event.from = "2024-05-01";
  change.event.to = "2024-05-02";
  return change;
}

// Refused by every state: it names an assignment no show has.
inline show::Change refused_change() {
  return show::AssignmentLookedUp{"nobody", std::nullopt};
}

inline std::vector<show::Operation> event_show(std::uint64_t event, std::string number,
                                               std::string author = "anna",
                                               std::string first_id = "desk-0:1:0") {
  return {operation(std::move(first_id), 1, event_imported(event, std::move(number)),
                    std::move(author))};
}

// The statement goes through a file, so its quotes need no shell escaping.
inline std::string sqlite3_cli(const fs::path& database, const std::string& sql) {
  const fs::path script = database.parent_path().parent_path() / "statement.sql";
  std::ofstream(script, std::ios::binary | std::ios::trunc) << sql << ";\n";
  auto [out, status] =
      shell("sqlite3 -batch -bail " + quoted(database) + " < " + quoted(script) + " 2>&1");
  EXPECT_EQ(status, 0) << sql << "\n" << out;
  return out;
}

}  // namespace corvano::office::testing
