// Two computers keep one show in step through the stand-in of the web
// service: put online, opened by key elsewhere, edited on both, synchronised;
// batches, refusals by the clock rule, overlapping syncs, a hostile pull, and
// a pulled delivery that changes a pair under fixed numbers.

#include <gmock/gmock.h>

#include <map>
#include <set>
#include <thread>

#include "corvano/base/json_form.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/views/show_view.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace online_sync_test {

using online_fixture::Computer;

class OnlineSync : public online_fixture::TwoComputersTest {
 protected:
  void comment(Computer& computer, const std::string& show, std::uint64_t entry,
               const std::string& text) {
    computer.ok("edit_entry_details", {{"show", show}, {"entry", entry}, {"comment", text}});
  }

  void expect_same_show(const std::string& desk_show, const std::string& laptop_show) {
    std::vector<std::string> here = desk.operation_ids(desk_show);
    std::vector<std::string> there = laptop.operation_ids(laptop_show);
    EXPECT_EQ(here, there);
    for (std::uint64_t entry = 11; entry <= 22; ++entry) {
      EXPECT_EQ(desk.comment(desk_show, entry), laptop.comment(laptop_show, entry)) << entry;
    }
  }
};

TEST_F(OnlineSync, TwoComputersKeepOneShowInStep) {
  service.set_page_size(2);  // the first pull takes two pages
  const std::string remote = put_desk_online();
  EXPECT_EQ(service.show(remote).ops.size(), 3u);
  EXPECT_EQ(desk.meta("E9", show::kMetaRole), "owner");
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  EXPECT_EQ(laptop.meta(show, show::kMetaRemote), remote);
  EXPECT_EQ(laptop.ok("sync_status", {{"show", show}})["pending"], 0);

  comment(desk, "E9", 11, "from the desk");
  comment(laptop, show, 12, "from the laptop");
  json desk_note = sync(desk, "E9");
  EXPECT_EQ(desk_note["status"], "synced");
  EXPECT_EQ(desk_note["pushed"], 1);
  json laptop_note = sync(laptop, show);
  EXPECT_EQ(laptop_note["pushed"], 1);
  EXPECT_EQ(laptop_note["pulled"], 1);
  EXPECT_EQ(sync(desk, "E9")["pulled"], 1);
  expect_same_show("E9", show);
  EXPECT_EQ(desk.comment("E9", 12), "from the laptop");
  EXPECT_EQ(laptop.comment(show, 11), "from the desk");
  expect_travels_as_itself(*laptop.office, show);
}

// The show view kept on the laptop follows what a sync pulls, and stays as
// it is through a sync that pulls nothing.
TEST_F(OnlineSync, TheKeptShowViewFollowsTheSync) {
  put_desk_online();
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  const auto kept = [&] {
    return laptop.office->call_text("show", {{"show", show}}).text.value_or("");
  };
  const auto fresh = [&] {
    return with_show(*laptop.office, show, [&](const show::ShowStore& store) {
      return base::json::to_value_text(views::build_show_view(store.state, show));
    });
  };
  const auto time_on_laptop = [&] {
    return json::parse(kept()).at("days").at(0).at("classes").at(0).at("time");
  };
  ASSERT_EQ(kept(), fresh());
  desk.ok("edit_class", {{"show", "E9"}, {"class", "k1"}, {"time", "10:15"}});
  sync(desk, "E9");
  EXPECT_EQ(sync(laptop, show)["pulled"], 1);
  EXPECT_EQ(time_on_laptop(), "10:15");
  EXPECT_EQ(kept(), fresh());
  laptop.ok("edit_class", {{"show", show}, {"class", "k1"}, {"time", "10:30"}});
  EXPECT_EQ(time_on_laptop(), "10:30");
  EXPECT_EQ(sync(laptop, show)["pulled"], 0);
  EXPECT_EQ(kept(), fresh());
  EXPECT_EQ(time_on_laptop(), "10:30");
}

TEST_F(OnlineSync, TheLaterOfTwoEditsOfOneEntryWinsOnBoth) {
  put_desk_online();
  const std::string show = open_on_laptop();
  laptop.now += 10;
  comment(laptop, show, 11, "later");
  comment(desk, "E9", 11, "earlier");
  for (int round = 0; round < 2; ++round) {
    sync(desk, "E9");
    sync(laptop, show);
  }
  expect_same_show("E9", show);
  EXPECT_EQ(desk.comment("E9", 11), "later");
}

// A class renamed on both computers, the laptop offline: its later name is
// kept; the desk puts its own back. The laptop's card then tells that the
// other version came back, shows the name the laptop lost, and puts that
// one back; after which both cards read as before the desk's restoration.
TEST_F(OnlineSync, AConflictCardStaysTrueAfterTheOtherComputerRestoresItsVersion) {
  put_desk_online();
  const std::string show = open_on_laptop();
  const auto name = [](Computer& computer, const std::string& name) {
    return computer.ok("start_list", {{"show", name}, {"class", "k1"}})["class"]["name"];
  };
  const auto card = [](Computer& computer, const std::string& name) {
    const json conflicts = computer.ok("conflicts", {{"show", name}})["conflicts"];
    EXPECT_EQ(conflicts.size(), 1u) << conflicts.dump();
    return conflicts.empty() ? json() : conflicts[0];
  };
  const auto sides = [](const json& view) {
    return json{{"kept_here", view["kept"]["here"]},
                {"replaced_here", view["replaced"]["here"]},
                {"restored", view.value("restored", json())},
                {"restorable", view["restorable"]},
                {"items", view["items"]}};
  };
  const auto names = [](const char* kept, const char* replaced) {
    return json::array(
        {{{"field", "name"}, {"kept", kept}, {"replaced", replaced}, {"rider", ""}}});
  };

  desk.ok("edit_class", {{"show", "E9"}, {"class", "k1"}, {"name", "(A)"}});
  sync(desk, "E9");
  laptop.now += 10;
  laptop.ok("edit_class", {{"show", show}, {"class", "k1"}, {"name", "(B)"}});
  sync(laptop, show);
  sync(desk, "E9");
  EXPECT_EQ(name(desk, "E9"), "(B)");
  const json on_laptop = card(laptop, show);
  EXPECT_EQ(sides(on_laptop), json({{"kept_here", true},
                                    {"replaced_here", false},
                                    {"restored", false},
                                    {"restorable", true},
                                    {"items", names("(B)", "(A)")}}));

  desk.now += 20;
  const std::uint64_t restored_at = desk.now;
  desk.ok("restore_conflict", {{"show", "E9"}, {"id", card(desk, "E9")["id"]}});
  EXPECT_EQ(name(desk, "E9"), "(A)");
  sync(desk, "E9");
  EXPECT_EQ(sync(laptop, show)["pulled"], 1);
  EXPECT_EQ(name(laptop, show), "(A)");
  // The desk put its version back: it is kept now, and the laptop's is the
  // one replaced, which the laptop can put back.
  const json restored = card(laptop, show);
  EXPECT_EQ(restored["id"], on_laptop["id"]);
  EXPECT_EQ(restored["seen"], false);
  EXPECT_EQ(restored["kept"]["millis"], restored_at);
  EXPECT_EQ(restored["replaced"]["millis"], on_laptop["kept"]["millis"]);
  EXPECT_EQ(sides(restored), json({{"kept_here", false},
                                   {"replaced_here", true},
                                   {"restored", true},
                                   {"restorable", true},
                                   {"items", names("(A)", "(B)")}}));
  EXPECT_EQ(card(desk, "E9").value("restored", false), true);
  EXPECT_EQ(card(desk, "E9")["kept"]["here"], true);

  laptop.now += 30;
  laptop.ok("restore_conflict", {{"show", show}, {"id", restored["id"]}});
  EXPECT_EQ(name(laptop, show), "(B)");
  EXPECT_EQ(card(laptop, show)["seen"], true);
  sync(laptop, show);
  sync(desk, "E9");
  EXPECT_EQ(name(desk, "E9"), "(B)");
  EXPECT_EQ(sides(card(desk, "E9")), json({{"kept_here", false},
                                           {"replaced_here", true},
                                           {"restored", false},
                                           {"restorable", true},
                                           {"items", names("(B)", "(A)")}}));
  expect_travels_as_itself(*desk.office, "E9");
  expect_travels_as_itself(*laptop.office, show);
}

TEST_F(OnlineSync, TwoHundredEditsEachWithSyncsInBetweenLoseNothing) {
  put_desk_online();
  const std::string show = open_on_laptop();
  for (int i = 0; i < 200; ++i) {
    comment(desk, "E9", 11 + i % 12, "desk " + std::to_string(i));
    comment(laptop, show, 11 + (i + 5) % 12, "laptop " + std::to_string(i));
    desk.now += 3;
    laptop.now += 2;
    if (i % 25 == 24) {
      sync(desk, "E9");
      sync(laptop, show);
    }
  }
  sync(desk, "E9");
  sync(laptop, show);
  sync(desk, "E9");
  expect_same_show("E9", show);
  EXPECT_EQ(desk.operation_ids("E9").size(), 3u + 400u);
  EXPECT_EQ(desk.ok("sync_status", {{"show", "E9"}})["pending"], 0);
  EXPECT_EQ(laptop.ok("sync_status", {{"show", show}})["pending"], 0);
}

TEST_F(OnlineSync, PushesAtMostAThousandOperationsARequest) {
  std::vector<show::Operation> operations = base_operations();
  for (std::uint32_t i = 0; operations.size() < 2500; ++i) {
    operations.push_back(op("base", 10 + i, 0, show::ClassSet{road_class("k1", "1"), {}}));
  }
  const std::string remote = put_desk_online(operations);
  std::vector<std::size_t> sizes;
  for (const FakeRequest& request : service.requests()) {
    if (request.method == "POST" && request.path == "/api/shows/" + remote + "/ops") {
      sizes.push_back(request.body["ops"].size());
    }
  }
  EXPECT_THAT(sizes, ::testing::ElementsAre(1000, 1000, 500));
  EXPECT_EQ(service.show(remote).ops.size(), 2500u);
  EXPECT_EQ(desk.ok("sync_status", {{"show", "E9"}})["pending"], 0);
}

TEST_F(OnlineSync, OperationsAheadOfTheServiceClockAreRefusedAndOfferedAgain) {
  const std::string remote = put_desk_online();
  desk.now += 120'000;  // this computer's clock runs two minutes ahead
  comment(desk, "E9", 11, "ahead");
  json note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "clock");
  EXPECT_EQ(note["pushed"], 0);
  EXPECT_EQ(note["clock_ahead"], 120'000);
  EXPECT_EQ(desk.ok("sync_status", {{"show", "E9"}})["pending"], 1);

  service.set_now(desk.now.load());
  note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "synced");
  EXPECT_EQ(note["pushed"], 1);
  EXPECT_EQ(note["clock_ahead"], nullptr);
  EXPECT_EQ(service.show(remote).ops.size(), 4u);
}

TEST_F(OnlineSync, APulledOperationFarAheadOfThisClockWaitsWithTheCursor) {
  put_desk_online();
  const std::string show = open_on_laptop();
  laptop.now += 600'000;
  service.set_now(laptop.now.load());
  comment(laptop, show, 11, "from the future");
  EXPECT_EQ(sync(laptop, show)["status"], "synced");

  const std::optional<std::string> cursor = desk.meta("E9", show::kMetaCursor);
  json note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "clock");
  EXPECT_THAT(note["error"].get<std::string>(), ::testing::HasSubstr("check the clocks"));
  EXPECT_EQ(desk.comment("E9", 11), "");
  EXPECT_EQ(desk.meta("E9", show::kMetaCursor), cursor);

  desk.now += 600'000;
  EXPECT_EQ(sync(desk, "E9")["status"], "synced");
  EXPECT_EQ(desk.comment("E9", 11), "from the future");
}

TEST_F(OnlineSync, APulledClassWithMoreObstaclesThanAMarathonHasIsHeldBounded) {
  put_desk_online();
  const std::string show = open_on_laptop();
  // A computer of an older version stored and pushed a class counting 20
  // million obstacles, which every ranking of the class would read, and no
  // cones round, which showed no result fields and ranked nobody. A page
  // refused for it would stop the show's synchronisation for good: it is
  // taken, and the class holds the most obstacles a marathon has and the
  // fewest rounds a cones phase has.
  show::ClassSet set;
  set.class_->id = "m1";
  set.class_->number = "7";
  set.class_->published = 1;
  set.class_->options.driving.emplace().obstacles = 20'000'000u;
  set.class_->options.driving->rounds = 0u;
  with_open_show(*laptop.office, show, [&](show::ShowStore& store) {
    show::store_record(
        store, {show::Operation{"lap-1:1:0", show::Stamp{laptop.now, 0, "lap-1"}, "lap-1", set}});
  });
  EXPECT_EQ(sync(laptop, show)["status"], "synced");
  // The note says what the show counts in their place.
  const json note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "synced");
  EXPECT_EQ(note["held"],
            json({"class 7: 20000000 obstacles held at 12", "class 7: 0 cones rounds held at 1"}));
  EXPECT_EQ(sync(desk, "E9")["held"], json::array());
  with_open_show(*desk.office, "E9", [&](show::ShowStore& store) {
    EXPECT_EQ(store.state.classes.at("m1").options.driving->obstacles, 12u);
    EXPECT_EQ(store.state.classes.at("m1").options.driving->rounds, 1u);
  });
}

// Under fixed numbers given, entries of one pair in classes 1 and 2 (of
// published classes 100 and 200) carry 1, and every rider of class 1
// carries the number of their place. A
// federation delivery that another computer took in and pushed changes the
// horse of entry 11 to one no pair has (its 1 stays with entry 31) and the
// pair of entry 31 to rider 2 with horse 12, who carries 2: once pulled,
// entry 11 carries a new number, 13, and entry 31 the 2 of its pair, on both
// computers.
TEST_F(OnlineSync, APulledDeliveryThatChangesAPairGivesItThePairsNumber) {
  std::vector<show::Operation> operations = base_operations();
  show::PublishedClass published;
  published.id = 200;
  published.number = "2";
  std::get<show::EventImported>(operations.front().change).published_classes.push_back(published);
  show::Class second = road_class("k2", "2");
  second.published = 200;
  show::Entry second_class;
  second_class.id = 31;
  second_class.published = 200;
  second_class.rider = 1;
  second_class.guest_horse = "Horse 11";
  std::vector<show::Start> numbered;
  for (std::uint32_t i = 1; i <= 12; ++i) numbered.push_back({10 + i, i, i, std::nullopt});
  std::uint64_t millis = 3;
  for (show::Change change : std::vector<show::Change>{
           show::EntryAdded{second_class},
           show::ClassSet{second, {}},
           show::StartsSet{"k2", {{31, 1, 1, std::nullopt}}, std::nullopt, {}, false},
           show::EventNumbersSet{true, true},
           show::StartsSet{"k1", numbered, std::nullopt, {}, false},
       }) {
    operations.push_back(op("base", ++millis, 0, std::move(change)));
  }
  put_desk_online(operations);
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  with_open_show(*laptop.office, show, [&](show::ShowStore& store) {
    show::Entry new_horse = store.state.entries.at(11);
    new_horse.guest_horse = "Horse 99";
    show::Entry new_pair = store.state.entries.at(31);
    new_pair.rider = 2;
    new_pair.guest_horse = "Horse 12";
    show::store_record(store, {op("lap-1", laptop.now, 0, show::EntryDelivered{new_horse}),
                               op("lap-1", laptop.now, 1, show::EntryDelivered{new_pair})});
  });
  EXPECT_EQ(sync(laptop, show)["pushed"], 2);
  EXPECT_EQ(sync(desk, "E9")["pulled"], 2);
  for (auto [computer, name] : {std::pair{&desk, std::string("E9")}, std::pair{&laptop, show}}) {
    with_open_show(*computer->office, name, [&](show::ShowStore& store) {
      const show::ShowState& state = store.state;
      std::map<std::uint64_t, std::set<std::optional<std::uint32_t>>> numbers;
      for (const auto& [id, rows] : state.start_lists) {
        for (const show::Start& row : rows) numbers[row.entry].insert(row.start_number);
      }
      using Numbers = std::set<std::optional<std::uint32_t>>;
      EXPECT_EQ(numbers.at(11), Numbers{13u}) << name;
      EXPECT_EQ(numbers.at(31), Numbers{2u}) << name;
      EXPECT_EQ(numbers.at(12), Numbers{2u}) << name;
      EXPECT_TRUE(state.conflicts.empty()) << name;
    });
  }
}

// A count that a pulled page sets below the values its class holds, or
// values a page brings beyond the class's count, raise the count to them:
// the note says each raise once, in the words of a count held at its bounds.
TEST_F(OnlineSync, APulledCountBelowTheValuesItsClassHoldsIsSaidOnce) {
  put_desk_online();
  const std::string show = open_on_laptop();
  const auto phase_set = [](const char* id, const char* number, show::PhaseKind kind,
                            std::optional<std::uint32_t> obstacles,
                            std::optional<std::uint32_t> rounds) {
    show::ClassSet set;
    set.class_->id = id;
    set.class_->number = number;
    set.class_->published = 1;
    set.class_->phase = show::Phase{"p1", kind};
    show::DrivingSettings& driving = set.class_->options.driving.emplace();
    driving.obstacles = obstacles;
    driving.rounds = rounds;
    return show::Change(set);
  };
  const auto result = [](const char* id, std::uint64_t entry, const char* field) {
    show::ResultEntered entered;
    entered.class_id = id;
    entered.entry = entry;
    entered.values.emplace(field, base::Decimal::from_parts(false, 30, 0));
    return show::Change(entered);
  };
  using show::PhaseKind;
  struct Case {
    const char* what;
    std::vector<std::vector<show::Change>> pages;  // each pushed, then pulled by the desk
    std::vector<json> held;                        // the desk's note after each
  };
  const Case cases[] = {
      {"a peer lowers the obstacles below a time in H7",
       {{phase_set("m1", "7", PhaseKind::Marathon, 7u, std::nullopt), result("m1", 11, "h7_time")},
        {phase_set("m1", "7", PhaseKind::Marathon, 5u, std::nullopt)},
        {result("m1", 12, "h1_time")}},
       {json::array(), json({"class 7: 5 obstacles held at 7"}), json::array()}},
      {"a peer's time in H7 beyond the class's five obstacles",
       {{phase_set("m2", "8", PhaseKind::Marathon, std::nullopt, std::nullopt)},
        {result("m2", 11, "h7_penalties")},
        {result("m2", 12, "h7_time")}},
       {json::array(), json({"class 8: 5 obstacles held at 7"}), json::array()}},
      {"a cones round 2 under a class of one round",
       {{phase_set("c1", "9", PhaseKind::Cones, std::nullopt, 1u), result("c1", 11, "zeit_2")}},
       {json({"class 9: 1 cones rounds held at 2"})}},
      {"a count outside the bounds, raised again by the values",
       {{phase_set("m3", "10", PhaseKind::Marathon, 0u, std::nullopt),
         result("m3", 11, "h7_time")}},
       {json({"class 10: 0 obstacles held at 7"})}},
  };
  std::uint32_t counter = 0;
  for (const Case& c : cases) {
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      with_open_show(*laptop.office, show, [&](show::ShowStore& store) {
        std::vector<show::Operation> operations;
        for (const show::Change& change : c.pages[page]) {
          ++counter;
          operations.push_back(show::Operation{"lap-1:" + std::to_string(counter) + ":0",
                                               show::Stamp{laptop.now + counter, 0, "lap-1"},
                                               "lap-1", change});
        }
        show::store_record(store, operations);
      });
      ASSERT_EQ(sync(laptop, show)["status"], "synced") << c.what;
      const json note = sync(desk, "E9");
      EXPECT_EQ(note["held"], c.held[page]) << c.what << ", page " << page + 1;
    }
  }
}

TEST_F(OnlineSync, APulledPageIsStoredWithItsCursorOrNotAtAll) {
  const std::string remote = put_desk_online();
  const std::string ops_path = "/api/shows/" + remote + "/ops";
  show::ClassSet set;
  set.class_->id = "m3";
  set.class_->number = "9";
  const show::Operation pulled{"lap-1:1:0", show::Stamp{desk.now, 0, "lap-1"}, "lap-1", set};
  const json page{
      {"ops", json::array({show::operation_to_value(pulled)})}, {"cursor", 4712}, {"more", false}};
  const auto held = [&] {
    bool in_file = false;
    bool in_state = false;
    with_open_show(*desk.office, "E9", [&](show::ShowStore& store) {
      in_file = !show::store_operations_with_ids(store, {pulled.id}).empty();
      in_state = store.state.classes.contains("m3");
    });
    return std::pair{in_file, in_state};
  };
  // The cursor can't be written: the page is not stored either, and the
  // state stays without it.
  with_open_show(*desk.office, "E9", [&](show::ShowStore& store) {
    store.database.execute(
        "CREATE TRIGGER cursor_held BEFORE UPDATE ON meta WHEN NEW.key = 'cursor' "
        "BEGIN SELECT RAISE(ABORT, 'the cursor is held'); END");
  });
  const std::optional<std::string> cursor = desk.meta("E9", show::kMetaCursor);
  service.fail_next(ops_path, 200, page);
  json note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "error") << note.dump();
  EXPECT_THAT(note["error"].get<std::string>(), ::testing::HasSubstr("the cursor is held"));
  EXPECT_EQ(desk.meta("E9", show::kMetaCursor), cursor);
  EXPECT_EQ(held(), std::pair(false, false));

  with_open_show(*desk.office, "E9", [&](show::ShowStore& store) {
    store.database.execute("DROP TRIGGER cursor_held");
  });
  service.fail_next(ops_path, 200, page);
  note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "synced") << note.dump();
  EXPECT_EQ(note["pulled"], 1);
  EXPECT_EQ(desk.meta("E9", show::kMetaCursor), "4712");
  EXPECT_EQ(held(), std::pair(true, true));
}

TEST_F(OnlineSync, APulledPageIsReadWithItsMembersAndRefusedWithTheOperationsText) {
  const std::string remote = put_desk_online();
  const std::string ops_path = "/api/shows/" + remote + "/ops";
  // A page with members the office does not know: the operations are taken,
  // the cursor follows the page.
  show::ClassSet set;
  set.class_->id = "m2";
  set.class_->number = "8";
  const show::Operation pulled{"lap-1:1:0", show::Stamp{desk.now, 0, "lap-1"}, "lap-1", set};
  service.fail_next(ops_path, 200,
                    json{{"ops", json::array({show::operation_to_value(pulled)})},
                         {"cursor", 4711},
                         {"more", false},
                         {"news", json{{"ops", 1}, {"list", {1, json::object()}}}}});
  json note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "synced") << note.dump();
  EXPECT_EQ(note["pulled"], 1);
  EXPECT_EQ(desk.meta("E9", show::kMetaCursor), "4711");
  with_open_show(*desk.office, "E9", [&](show::ShowStore& store) {
    EXPECT_EQ(store.state.classes.at("m2").number, "8");
  });

  // A page that does not read is refused whole with the text of its
  // operations' reading, and the cursor stays.
  const json bodies[] = {
      json{{"ops", json::array({json{{"id", 5}}})}, {"cursor", 9000}},
      json{{"ops", "x"}, {"cursor", 9000}},
      json{{"cursor", 9000}},
      json::array(),
  };
  for (const json& body : bodies) {
    std::string expected;
    try {
      const json ops = body.is_object() && body.contains("ops") ? body["ops"] : json();
      show::operations_from_value<show::Change>(ops);
    } catch (const base::Failure& failure) {
      expected = failure.message();
    }
    ASSERT_FALSE(expected.empty()) << body.dump();
    service.fail_next(ops_path, 200, body);
    note = sync(desk, "E9");
    EXPECT_EQ(note["status"], "error") << body.dump();
    EXPECT_EQ(note["error"], expected) << body.dump();
    EXPECT_EQ(desk.meta("E9", show::kMetaCursor), "4711") << body.dump();
  }
}

// The road event with the horses 71 ALPHA and 72 BETA for late entries.
std::vector<show::Operation> with_horses() {
  std::vector<show::Operation> operations = base_operations();
  for (const auto& [id, name] :
       {std::pair<std::uint64_t, const char*>{71, "ALPHA"}, {72, "BETA"}}) {
    show::Horse horse;
    horse.id = id;
    horse.name = name;
    std::get<show::EventImported>(operations.front().change).horses.push_back(horse);
  }
  return operations;
}

// A late entry of the rider on the horse.
json enter_late(Computer& computer, const std::string& show, std::uint64_t rider,
                std::uint64_t horse) {
  return computer.ok("add_entry", {{"show", show},
                                   {"published", {100}},
                                   {"rider", {{"person", rider}}},
                                   {"horse", {{"horse", horse}}}});
}

// With class 1 ranked by time (an open phase), its riders numbered 1 to 12.
std::vector<show::Operation> with_timed_class() { return with_timed_road_class(with_horses()); }

// The desk removes a late entry while the laptop, not yet in step, types
// its time: the result stands for an entry the show no longer holds. Each
// computer's sync says so, as an import says it, and names the result: its
// rider, his number and class, and where the entry was removed.
TEST_F(OnlineSync, ASyncNamesTheResultThatAnEntryRemovedElsewhereLeftUnapplied) {
  put_desk_online(with_timed_class());
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  const json late = enter_late(desk, "E9", 1, 71);
  sync(desk, "E9");
  sync(laptop, show);
  desk.ok("remove_entry", {{"show", "E9"}, {"entry", late.at("entry")}});
  laptop.ok("edit_result", {{"show", show},
                            {"class", "k1"},
                            {"entry", late.at("entry")},
                            {"values", {{"sekunden", "61"}}}});
  // With the result it is about, so that the page can ask whether it still holds.
  const auto lost = [&late](const char* why) {
    return json::array(
        {{{"class", "1"},
          {"horse", "ALPHA"},
          {"rider", "Rider 1"},
          {"start_number", 13},
          {"what", "result"},
          {"why", why},
          {"result", {{"class_id", "k1"}, {"entry", late.at("entry")}, {"marks", false}}}}});
  };
  const std::string not_applied =
      "operations that did not apply: 1; they are kept as they were stored and change nothing";
  EXPECT_EQ(sync(desk, "E9")["lost"], json::array());
  const json on_laptop = sync(laptop, show);
  EXPECT_EQ(on_laptop["pulled"], 1);
  EXPECT_EQ(on_laptop["not_applied"], not_applied);
  EXPECT_EQ(on_laptop["lost"], lost("entry_removed"));
  const json on_desk = sync(desk, "E9");
  EXPECT_EQ(on_desk["pulled"], 1);
  EXPECT_EQ(on_desk["not_applied"], not_applied);
  EXPECT_EQ(on_desk["lost"], lost("entry_removed_here"));
  // Said once: the next sync has nothing new to say, and the status keeps
  // the last note.
  EXPECT_EQ(sync(laptop, show)["lost"], json::array());
  EXPECT_EQ(sync(laptop, show)["not_applied"], nullptr);
  // The laptop's archive says the same of the show it makes elsewhere.
  const json imported = expect_travels_as_itself(*laptop.office, show);
  EXPECT_EQ(imported.value("not_applied", ""), not_applied);
  EXPECT_EQ(imported.value("lost", json()), lost("entry_removed"));
  // A third computer that downloads the show is told the same.
  Computer third("third-1");
  connect(third);
  const json downloaded =
      third.ok("download_show", {{"remote", desk.meta("E9", show::kMetaRemote).value()}});
  EXPECT_EQ(downloaded.value("not_applied", ""), not_applied);
  EXPECT_EQ(downloaded.value("lost", json()), lost("entry_removed"));
}

// Under fixed numbers each computer, apart, enters a new pair late, each
// with the next number of its own copy; the merge gives the later one the
// next free number. The laptop's sync names that rider, the class and the
// two numbers; the desk, which never showed the pair with another number,
// and a computer that downloads the show are told of no number; the earlier
// pair keeps its number and is not named.
TEST_F(OnlineSync, ASyncNamesEachNumberTheMergeGaveAnew) {
  std::vector<show::Operation> operations = with_horses();
  std::vector<show::Start> numbered;
  for (std::uint32_t i = 1; i <= 12; ++i) numbered.push_back({10 + i, i, i, std::nullopt});
  operations.push_back(op("base", 4, 0, show::EventNumbersSet{true, true}));
  operations.push_back(op("base", 5, 0, show::StartsSet{"k1", numbered, std::nullopt, {}, false}));
  put_desk_online(operations);
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  enter_late(desk, "E9", 1, 71);
  laptop.now += 10;
  enter_late(laptop, show, 2, 72);
  const json renumbered = json::array(
      {{{"class", "1"}, {"from", 13}, {"horse", "BETA"}, {"rider", "Rider 2"}, {"to", 14}}});
  EXPECT_EQ(sync(desk, "E9")["renumbered"], json::array());
  EXPECT_EQ(sync(laptop, show)["renumbered"], renumbered);
  EXPECT_EQ(sync(desk, "E9")["renumbered"], json::array());
  EXPECT_EQ(sync(laptop, show)["renumbered"], json::array());
  const json downloaded = [&] {
    Computer third("third-1");
    connect(third);
    return third.ok("download_show", {{"remote", desk.meta("E9", show::kMetaRemote).value()}});
  }();
  EXPECT_EQ(downloaded.value("ok", false), true) << downloaded.dump();
  EXPECT_FALSE(downloaded.contains("renumbered")) << downloaded.dump();
}

TEST_F(OnlineSync, AnOverlappingSyncAnswersTheStoredNoteAtOnce) {
  const std::string remote = put_desk_online();
  comment(desk, "E9", 11, "held");
  service.hold("/api/shows/" + remote + "/ops");
  json first;
  std::thread worker([&] { first = sync(desk, "E9"); });
  service.wait_until_held();
  const std::size_t before = service.requests().size();
  json second = sync(desk, "E9");  // the stored note of putting online
  EXPECT_EQ(second["status"], "synced");
  EXPECT_EQ(second["pushed"], 3);
  EXPECT_EQ(service.requests().size(), before);
  service.release();
  worker.join();
  EXPECT_EQ(first["status"], "synced");
  EXPECT_EQ(first["pushed"], 1);
  EXPECT_EQ(sync(desk, "E9")["pushed"], 0);  // the name left the running set
}

TEST_F(OnlineSync, AServiceThatAnnouncesMoreForeverEndsTheSyncWithAnError) {
  put_desk_online();
  service.set_more_forever(true);
  json note = sync(desk, "E9");
  EXPECT_EQ(note["status"], "error");
  EXPECT_THAT(note["error"].get<std::string>(), ::testing::HasSubstr("without moving its cursor"));
  EXPECT_NE(note["last_ok"], nullptr);  // kept from the sync of putting online
}

TEST_F(OnlineSync, FailuresBecomeTheNotesStatus) {
  const std::string remote = put_desk_online();
  const json kept = sync(desk, "E9")["last_ok"];
  struct Case {
    int status;
    json body;
    std::string code;
    std::string error;
  };
  const Case cases[] = {
      {401, nullptr, "signed_out", "HTTP 401"},
      {404, nullptr, "no_access", "HTTP 404"},
      {429, nullptr, "error", "HTTP 429"},
      {503, json{{"error", "maintenance"}}, "error", "maintenance"},
      {400, json{{"code", "offline"}, {"error", "x"}}, "offline", "x"},
  };
  for (const Case& c : cases) {
    service.fail_next("/api/shows/" + remote + "/ops", c.status, c.body);
    comment(desk, "E9", 11, "edit " + c.code + c.error);
    json note = sync(desk, "E9");
    EXPECT_EQ(note["status"], c.code) << c.status;
    EXPECT_EQ(note["error"], c.error) << c.status;
    EXPECT_EQ(note["last_ok"], kept);
  }
  service.remove_member(remote, user);
  json gone = sync(desk, "E9");
  EXPECT_EQ(gone["status"], "no_access");
  EXPECT_EQ(gone["error"], "no longer on this show");
}

TEST_F(OnlineSync, ArchivedAndRoleFollowTheService) {
  const std::string remote = put_desk_online();
  service.set_archived(remote, true);
  sync(desk, "E9");
  EXPECT_EQ(desk.meta("E9", show::kMetaArchived), "1");
  service.set_archived(remote, false);
  sync(desk, "E9");
  EXPECT_EQ(desk.meta("E9", show::kMetaArchived), std::nullopt);
}

TEST_F(OnlineSync, LocalShowsAndSyncAll) {
  desk.make_show("here", base_operations());
  json status = desk.ok("sync", {{"show", "here"}});
  EXPECT_EQ(status["remote"], nullptr);
  EXPECT_EQ(status["note"], nullptr);
  EXPECT_EQ(status["needs_key"], true);
  EXPECT_EQ(desk.ok("sync_all"), json::object());

  put_desk_online();
  comment(desk, "E9", 11, "all");
  // A damaged show file is reported under its name and stops nothing.
  write_file(desk.library() / "broken.show", "not a database, not at all");
  json all = desk.ok("sync_all");
  EXPECT_EQ(all["E9"]["status"], "synced");
  EXPECT_EQ(all["E9"]["pushed"], 1);
  EXPECT_EQ(all["broken"]["status"], "error");
  EXPECT_EQ(all.size(), 2u);
}

}  // namespace online_sync_test
}  // namespace corvano::office::testing
