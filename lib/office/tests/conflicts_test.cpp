// The conflicts of two computers: the logs of device A (this office) and of
// device B edited the same result, class settings, start order and start
// numbers from the same show. The view counts, labels, sorts and marks them;
// restoring one stores the other version under "restore_conflict", marks it
// seen, and undo takes the restore back.

#include "road/conflicts.hpp"

#include <gtest/gtest.h>

#include "corvano/office/library.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing {
namespace {

using show::Start;

// Places count from 1, and a first_number of 0 means the starts carry no number. For instance,
// numbered({11, 12, 13}, 7) gives places 1 to 3 with the numbers 7, 8 and 9, while the same list
// with 0 leaves all three numbers empty.
std::vector<Start> numbered(std::vector<std::uint64_t> entries, std::uint32_t first_number) {
  std::vector<Start> starts;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::optional<std::uint32_t> number;
    if (first_number) number = first_number + static_cast<std::uint32_t>(i);
    starts.push_back(Start{entries[i], static_cast<std::uint32_t>(i + 1), number, std::nullopt});
  }
  return starts;
}

TEST(ConflictItems, StartsHoldingNumbersGivenTwice) {
  // Entry 3 removed since, the others never held: each named as removed,
  // by its number, never by its id.
  show::ShowState state;
  state.persons[5].last_name = "Meier";
  // Entry 3 is known only among the removed entries, and its rider 5 leads to the name Meier.
  // Entries 1 and 2 are nowhere in this state, so their items carry an empty rider.
  state.removed_entries[3].entry.rider = 5;
  const std::vector<Start> starts{Start{1, 1, 7, std::nullopt}, Start{2, 2, 12, std::nullopt},
                                  Start{3, 3, 7, std::nullopt}, Start{4, 4, std::nullopt, {}}};
  // The items follow the order of the texts, then that of the starts. "7" finds entries 1 and 3,
  // "12" finds entry 2, and "+12" reads as 12 and finds entry 2 again. "-7", "4294967296" (one
  // more than 32 bits hold), "x" and the empty text name no start number, and 99 is held by no
  // start, so these five add nothing.
  const std::vector<json> items = start_number_conflict_items(
      state, {"7", "12", "+12", "-7", "4294967296", "x", "", "99"}, starts);
  std::vector<std::string> seen;
  for (const json& i : items) {
    EXPECT_EQ(i["field"], "");
    EXPECT_EQ(i["replaced"], "");
    EXPECT_EQ(i["removed"], true);
    EXPECT_EQ(i["number"], i["kept"]);
    seen.push_back(i["rider"].get<std::string>() + "=" + i["kept"].get<std::string>());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"=7", "Meier=7", "=12", "=12"}));
}

// Puts the whole history into one log before the show is made from it. Each pair of colliding
// changes names the same earlier version as the one it saw, so neither builds on the other. The
// changes of B carry the later millis (20 to 24 against 10 to 14) and are the ones the tests
// expect to be kept.
class ConflictsTest : public RoadTest {
 protected:
  void SetUp() override {
    std::vector<show::Operation> log = base_operations();
    // Taken before either device's changes are added, because both later StartsSet operations have
    // to name this same list as the one they replaced.
    const std::vector<Start> k1_seen = state_of(log).start_lists.at("k1");
    // Both devices move nearly every rider: A reverses the list, B reverses
    // all but the last.
    std::vector<std::uint64_t> reversed, turned;
    // A's list runs 22, 21, ... 11 and B's runs 21, 20, ... 11, 22. Entry 22 is first for A and
    // last for B, and every other entry sits one place earlier for B, so all twelve places differ.
    // That is more than the eight items the order view lists.
    for (std::uint64_t e = 22; e >= 11; --e) reversed.push_back(e);
    for (std::uint64_t e = 21; e >= 11; --e) turned.push_back(e);
    turned.push_back(22);
    show::Class k2 = road_class("k2", "2");
    // Without a name the label of the class is its number alone, "2", where k1 reads "1 · Prize
    // 1".
    k2.name.clear();
    show::Class base_k1 = state_of(log).classes.at("k1");
    show::Class a_k1 = base_k1, b_k1 = base_k1;
    a_k1.options.placed_count = 3;
    b_k1.options.placed_count = 5;
    // The list both devices saw has no numbers. A then numbers it from 1 and B from 7, with the
    // order left alone, so this collision is about numbers and not about order.
    const std::vector<Start> k2_seen = numbered({11, 12, 13}, 0);

    // The 4 faults entered here are the old value that both later edits name, A going to 8 and B
    // to 0.
    log.push_back(op("base", 4, 0, show::ResultEntered{"k1", 11, {{"faults", dec("4")}}, {}}));
    log.push_back(op("base", 5, 0, show::ClassSet{k2, std::nullopt}));
    log.push_back(op("base", 6, 0, show::StartsSet{"k2", k2_seen, std::nullopt, {}, false}));
    // Device A, this office.
    log.push_back(op("desk-1", 10, 0,
                     show::ResultEdited{"k1", 11, {{"faults", dec("4"), dec("8")}}}, "anna"));
    log.push_back(op("desk-1", 11, 0, show::ClassSet{a_k1, base_k1}, "anna"));
    log.push_back(op("desk-1", 12, 0,
                     show::StartsSet{"k1", numbered(reversed, 0), k1_seen, {}, false}, "anna"));
    log.push_back(op("desk-1", 14, 0,
                     show::StartsSet{"k2", numbered({11, 12, 13}, 1), k2_seen, {}, false}, "anna"));
    // Device B.
    log.push_back(
        op("B", 20, 0, show::ResultEdited{"k1", 11, {{"faults", dec("4"), dec("0")}}}, "bert"));
    log.push_back(op("B", 21, 0, show::ClassSet{b_k1, base_k1}, "bert"));
    log.push_back(
        op("B", 22, 0, show::StartsSet{"k1", numbered(turned, 0), k1_seen, {}, false}, "bert"));
    log.push_back(op("B", 24, 0,
                     show::StartsSet{"k2", numbered({11, 12, 13}, 7), k2_seen, {}, false}, "bert"));
    make_show(log);
  }

  // The text has to be a plain decimal, since the parsed value is dereferenced directly.
  static base::Decimal dec(const char* text) { return *base::parse_decimal_plain(text); }

  // Works on the log alone, so SetUp can ask for lists and classes before the show exists.
  static show::ShowState state_of(const std::vector<show::Operation>& log) {
    return show::rebuild_show_state(log);
  }

  // The view of the conflict of one kind.
  json view(const std::string& kind) {
    // Asks the office anew on every call, so a test sees the effect of the command before it. A
    // missing kind fails the test but lets it run on with a null value.
    const json answer = ok("conflicts", {{"show", "s"}});
    for (const json& v : answer["conflicts"]) {
      if (v["kind"] == kind) return v;
    }
    ADD_FAILURE() << "no " << kind << " conflict";
    return json();
  }
};

TEST_F(ConflictsTest, ViewsOfTheCollisions) {
  const json answer = ok("conflicts", {{"show", "s"}});
  std::vector<std::string> kinds;
  for (const json& v : answer["conflicts"]) kinds.push_back(v["kind"]);
  // Newest kept change first.
  EXPECT_EQ(kinds, (std::vector<std::string>{"numbers", "order", "class", "result"}));
  EXPECT_EQ(answer["unseen"], 4);

  const json result = view("result");
  // The id begins with the device, the millis and the third argument of the kept operation, here
  // op("B", 20, 0, ...).
  EXPECT_EQ(result["id"], "B:20:0#0");
  EXPECT_EQ(result["class_label"], "1 · Prize 1");
  EXPECT_EQ(result["kept"], json({{"author", "bert"}, {"here", false}, {"millis", 20}}));
  EXPECT_EQ(result["replaced"], json({{"author", "anna"}, {"here", true}, {"millis", 10}}));
  EXPECT_EQ(result["items"], json::parse(R"([{"field":"faults","kept":"0","number":"",
                                             "removed":false,"replaced":"8",
                                             "rider":"Rider 1 · Horse 11"}])"));
  EXPECT_EQ(result["count"], 1);
  EXPECT_EQ(result["restorable"], true);
  EXPECT_EQ(result["seen"], false);

  const json cls = view("class");
  EXPECT_EQ(cls["items"], json::parse(R"([{"field":"options.placed_count","kept":"5",
                                          "replaced":"3","rider":""}])"));
  EXPECT_EQ(cls["restorable"], true);

  const json order = view("order");
  // The list of items stops at eight, while count still tells how many there are.
  EXPECT_EQ(order["items"].size(), 8u);
  EXPECT_GT(order["count"].get<int>(), 8);
  EXPECT_EQ(order["replaced"]["author"], "anna");
  EXPECT_EQ(order["restorable"], true);

  const json numbers = view("numbers");
  EXPECT_EQ(numbers["class_label"], "2");
  EXPECT_EQ(numbers["count"], 3);
  // Entry 11 is the first of three: B's 7, 8 and 9 stand against A's 1, 2 and 3.
  EXPECT_EQ(numbers["items"][0], json::parse(R"({"field":"","kept":"7","number":"7",
                                                 "removed":false,"replaced":"1",
                                                 "rider":"Rider 1 · Horse 11"})"));
  expect_travels_as_itself(office(), "s");
}

TEST_F(ConflictsTest, AcknowledgedAndFinalConflicts) {
  const std::string id = view("result")["id"];
  mark_conflicts_seen(office(), "s", {id});
  EXPECT_EQ(view("result")["seen"], true);
  EXPECT_EQ(ok("conflicts", {{"show", "s"}})["unseen"], 3);

  // Once class k2 is final its conflict is still listed, but it can't be restored, and the command
  // refuses by the class label, not by the id k2.
  edit("finalise", {show::finalisation_change(state(), "k2")});
  EXPECT_EQ(view("numbers")["restorable"], false);
  EXPECT_EQ(error("restore_conflict", {{"show", "s"}, {"id", view("numbers")["id"]}}),
            "class 2 is final; reopen it first");
  EXPECT_EQ(error("restore_conflict", {{"show", "s"}, {"id", "nope"}}), "no conflict nope");
  EXPECT_EQ(error("restore_conflict", {{"show", "s"}}), "missing argument id");
  EXPECT_EQ(error("restore_conflict", {{"id", "x"}}), "missing argument show");
  expect_travels_as_itself(office(), "s");
}

TEST_F(ConflictsTest, RestoreStoresTheOtherVersionAndUndoTakesItBack) {
  const std::string id = view("class")["id"];
  // The answer names the class whose settings it put back, for the toast.
  EXPECT_EQ(
      ok("restore_conflict", {{"show", "s"}, {"id", id}}),
      json({{"touched", {{"classes", {"1"}}, {"horses", json::array()}, {"riders", json::array()}}},
            {"undo", "restore_conflict"}}));
  // 3 is A's value, which B's later 5 had replaced. The undo below brings the 5 back.
  EXPECT_EQ(state().classes.at("k1").options.placed_count, std::optional<std::uint32_t>(3));
  EXPECT_EQ(view("class")["seen"], true);
  EXPECT_EQ(view("result")["seen"], false) << "only the restored conflict is acknowledged";
  EXPECT_EQ(ok("undo", {{"show", "s"}})["undone"], "restore_conflict");
  EXPECT_EQ(state().classes.at("k1").options.placed_count, std::optional<std::uint32_t>(5));

  ok("restore_conflict", {{"show", "s"}, {"id", view("result")["id"]}});
  EXPECT_EQ(state().results.at({"k1", 11}).values.at("faults"), dec("8"));
  // The restore is stored as a new edit of this office that starts from the value now in force, 0,
  // and goes to 8. The bound on millis leaves out A's own edit at 10, as the office's clock runs
  // far above 1000.
  EXPECT_EQ(sqlite("SELECT json_extract(change, '$.changes[0].from') || '>' || "
                   "json_extract(change, '$.changes[0].to') FROM operations "
                   "WHERE json_extract(change, '$.kind') = 'ResultEdited' AND device = 'desk-1' "
                   "AND millis > 1000"),
            "0>8\n");

  const json order = view("order");
  ok("restore_conflict", {{"show", "s"}, {"id", order["id"]}});
  const json after = ok("conflicts", {{"show", "s"}});
  for (const json& v : after["conflicts"]) {
    // Storing the other order is itself a change that may collide with B's, so the restore can
    // raise further conflicts. Those have to arrive already seen, or the user would be told of
    // their own restore. The object check comes first so that millis is read only where there is a
    // kept change.
    const bool raised_by_restore = v["kept"].is_object() && v["kept"]["millis"] > 1000;
    if (v["id"] == order["id"] || raised_by_restore) {
      EXPECT_EQ(v["seen"], true) << v.dump();
    }
  }
  expect_travels_as_itself(office(), "s");
}

}  // namespace
}  // namespace corvano::office::testing
