// The import of an ended show: its set-up, ids, stamps and change order.

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/state.hpp"
#include "corvano/veltra/import.hpp"

namespace corvano::veltra {
namespace import_frame_test {

nlohmann::json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

// Returns the message of the failure, or an empty text when the import succeeds. Other exception
// types are not caught and fail the test themselves.
std::string failure_of(const nlohmann::json& tables) {
  try {
    veltra_to_operations(tables);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

std::vector<std::string> ids(const VeltraImport& imported) {
  std::vector<std::string> out;
  for (const auto& operation : imported.operations) out.push_back(operation.id);
  return out;
}

// A missing table, an empty list and an object in place of the list end in the same failure.
TEST(VeltraImportFrame, NoEvent) {
  for (const char* tables : {R"({})", R"({"veranstaltungen": []})", R"({"veranstaltungen": {}})"})
    EXPECT_EQ(failure_of(parse(tables)), "no event") << tables;
}

// An id is made of the prefix, the event's `nr` and the operation's position counted from 1. `nr`
// reads the same as number or text. Without it the middle part stays empty; the event's `id` does
// not take its place.
TEST(VeltraImportFrame, IdsFollowTheEventNumber) {
  const struct {
    const char* event;
    const char* first_id;
  } cases[] = {
      {R"({"nr": 4711})", "veltra:4711:1"},
      {R"({"nr": "4711"})", "veltra:4711:1"},
      {R"({"id": 3})", "veltra::1"},
  };
  for (const auto& c : cases) {
    const auto imported =
        veltra_to_operations(parse(std::string(R"({"veranstaltungen": [)") + c.event + "]}"));
    ASSERT_FALSE(imported.operations.empty());
    EXPECT_EQ(imported.operations.front().id, c.first_id) << c.event;
  }
}

TEST(VeltraImportFrame, StampsAuthorAndReplay) {
  const auto tables = parse(R"({"veranstaltungen": [{"id": 7, "nr": 4711}],
    "nennungen": [{"id": 1, "reiter_id": 12, "ausschreibung_pruefung_id": 3}]})");
  const auto imported = veltra_to_operations(tables);
  ASSERT_GE(imported.operations.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<show::EventImported>(imported.operations[0].change));
  EXPECT_TRUE(std::holds_alternative<show::PrivateDataDelivered>(imported.operations[1].change));
  for (std::size_t i = 0; i < imported.operations.size(); ++i) {
    const auto& operation = imported.operations[i];
    // The time is fixed at zero, so the counter alone carries the order and no clock enters the
    // result. That is what lets a repeated import yield the same ids.
    EXPECT_EQ(operation.stamp.millis, 0u);
    EXPECT_EQ(operation.stamp.counter, i + 1);
    EXPECT_EQ(operation.stamp.device, "veltra-import");
    EXPECT_EQ(operation.author, "Veltra import");
    EXPECT_EQ(operation.id, "veltra:4711:" + std::to_string(i + 1));
  }
  // The same tables give the same operations, id for id.
  EXPECT_EQ(ids(veltra_to_operations(tables)), ids(imported));
  // Replaying the operations in this order must not raise a conflict, which would show that one
  // was stamped or placed wrongly.
  const show::ShowState state = show::rebuild_show_state(imported.operations);
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_EQ(state.entries.size(), 1u);
}

TEST(VeltraImportFrame, RecordsNotTakenOverAreNoted) {
  const auto imported = veltra_to_operations(parse(R"({"veranstaltungen": [{"nr": 1}],
    "pruefungen": [{"id": 1}, {"id": 2}], "resultate": [{"id": 3, "pruefung_id": 9}],
    "starter": []})"));
  // Result 3 names class 9, which `pruefungen` does not hold. It costs a note, not the whole
  // import; the two classes and the empty `starter` list add no note.
  EXPECT_EQ(imported.notes, (std::vector<std::string>{"result 3: class 9 is not in the show"}));
}

}  // namespace import_frame_test
}  // namespace corvano::veltra
