// What a final class kept out, as both offices read it: one office finalises
// class 1 while the other, not yet in step, marks the winner not starting and
// gives the 5th another horse. Each card and each notice names the rider,
// the class and the change (not starting, the new horse), and says who
// finalised; once the class is reopened, the winner marked not starting
// again and the class finalised again, nothing already carded is carded
// again. Through the stand-in of the web service and through archives. A
// result that came after a finalisation that did not know it is named too.

#include <gtest/gtest.h>

#include <functional>

#include "corvano/base/decimal.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace final_cards_test {

using online_fixture::Computer;
using online_fixture::OnlineTest;

// The road event with the horse 72 BETA, its riders numbered 1 to 12 under
// fixed numbers: a pair changed takes a number of its own, so a horse change
// also sets the start list.
std::vector<show::Operation> numbered_show() {
  std::vector<show::Operation> operations = base_operations();
  show::Horse horse;
  horse.id = 72;
  horse.name = "BETA";
  std::get<show::EventImported>(operations.front().change).horses.push_back(horse);
  std::vector<show::Start> numbered;
  for (std::uint32_t i = 1; i <= 12; ++i) numbered.push_back({10 + i, i, i, std::nullopt});
  operations.push_back(op("base", 4, 0, show::EventNumbersSet{true, true}));
  operations.push_back(op("base", 5, 0, show::StartsSet{"k1", numbered, std::nullopt, {}, false}));
  return operations;
}

class FinalCards : public OnlineTest {
 protected:
  static json conflicts(Computer& computer, const std::string& show) {
    return computer.ok("conflicts", {{"show", show}}).at("conflicts");
  }

  // The items of the cards of a final class, as "<kind> <class>: <number>
  // <rider> <change> <to>"; each card says that the desk finalised and that
  // the change set aside was the laptop's.
  static std::vector<std::string> final_cards(Computer& computer, const std::string& show) {
    const bool desk_side = computer.office->device_id() == "desk-1";
    std::vector<std::string> cards;
    for (const json& card : conflicts(computer, show)) {
      const std::string kind = card.at("kind");
      if (kind != "final_kept" && kind != "late_final") continue;
      // Kept: the desk's finalisation; not taken: the laptop's change.
      const auto here = [&card, desk_side](const char* side) {
        const json& by = card.at(side);
        return by.is_object() ? by.value("here", false) == desk_side : std::optional<bool>();
      };
      EXPECT_EQ(here("kept"), true) << card.dump();
      EXPECT_EQ(here("replaced"), false) << card.dump();
      for (const json& item : card.at("items")) {
        cards.push_back(kind + " " + card.at("class_label").get<std::string>() + ": " +
                        item.value("number", "") + " " + item.value("rider", "") + " " +
                        item.value("field", "") + " " + item.value("replaced", ""));
      }
      if (card.at("items").empty()) cards.push_back(kind + " " + card.dump());
    }
    std::sort(cards.begin(), cards.end());
    return cards;
  }

  // The notices of a change kept out of the class.
  static std::vector<std::string> final_notices(const json& answer) {
    std::vector<std::string> said;
    for (const json& lost : answer.value("lost", json::array())) {
      if (lost.at("why") != "class_final") continue;
      std::string text =
          lost.at("what").get<std::string>() + " " + lost.value("class", json("-")).dump() + " " +
          lost.value("start_number", json()).dump() + " " + lost.value("rider", json()).dump();
      for (const json& change : lost.value("changes", json::array())) {
        text +=
            " " + change.at("what").get<std::string>() + "=" + change.at("to").get<std::string>();
      }
      said.push_back(text);
    }
    return said;
  }

  // The whole story, each office's work carried to the other by `exchange`,
  // which answers what each learnt (the desk's answer, the laptop's).
  using Exchange = std::function<std::pair<json, json>()>;
  void story(const std::string& there, const Exchange& exchange) {
    desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
    // The laptop, not yet in step, works on: its clock is ahead.
    laptop.now += 60'000;
    laptop.ok("edit_entry", {{"show", there}, {"entry", 11}, {"not_starting", true}});
    laptop.ok("change_horse", {{"show", there}, {"entry", 15}, {"horse", 72}});
    // The horse change's new number is the merge's to give: no line of its own.
    const std::vector<std::string> noticed = {"entry_edit \"1\" 1 \"Rider 1\" not_starting=",
                                              "entry_edit \"1\" 5 \"Rider 5\" horse=BETA"};
    const auto [on_desk, on_laptop] = exchange();
    EXPECT_EQ(final_notices(on_desk), noticed);
    EXPECT_EQ(final_notices(on_laptop), noticed);
    const std::vector<std::string> carded = {
        "final_kept 1 · Prize 1: 1 Rider 1 · Horse 11 not_starting ",
        "final_kept 1 · Prize 1: 5 Rider 5 · Horse 15 horse BETA"};
    EXPECT_EQ(final_cards(desk, "E9"), carded);
    EXPECT_EQ(final_cards(laptop, there), carded);

    // Reopened, the winner marked not starting again, finalised again.
    desk.ok("reopen", {{"show", "E9"}, {"class", "k1"}, {"reason", "a withdrawal"}});
    exchange();
    laptop.ok("edit_entry", {{"show", there}, {"entry", 11}, {"not_starting", true}});
    exchange();
    desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
    const auto [again_desk, again_laptop] = exchange();
    EXPECT_EQ(final_notices(again_desk), std::vector<std::string>{});
    EXPECT_EQ(final_notices(again_laptop), std::vector<std::string>{});
    EXPECT_EQ(final_cards(desk, "E9"), carded);
    EXPECT_EQ(final_cards(laptop, there), carded);
  }

  // Each office's work carried to the other in archives, the laptop's first.
  Exchange archives() {
    return [this] {
      const auto carry = [this](Computer& from, Computer& to) {
        const fs::path archive = from.dir.path() / ("round-" + std::to_string(++round_) + ".zip");
        from.ok("export_show", {{"show", "E9"}, {"path", archive.string()}});
        json imported = to.ok("import_show", {{"path", archive.string()}});
        EXPECT_EQ(imported.value("merged", false), true) << imported.dump();
        return imported;
      };
      json on_desk = carry(laptop, desk);
      json on_laptop = carry(desk, laptop);
      return std::pair{on_desk, on_laptop};
    };
  }

  // The desk's show put online and opened on the laptop, which works cut
  // off until each exchange: its name there.
  std::string online() {
    json made = desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}});
    EXPECT_EQ(made.value("outcome", ""), "made") << made.dump();
    connect(laptop);
    return laptop.ok("open_with_key", {{"access_key", "event-key"}}).value("show", "");
  }
  // The exchange of an online show through the web service.
  Exchange synchronised(const std::string& there) {
    return [this, there] {
      desk.ok("sync", {{"show", "E9"}});
      json on_laptop = laptop.ok("sync", {{"show", there}}).at("note");
      json on_desk = desk.ok("sync", {{"show", "E9"}}).at("note");
      return std::pair{on_desk, on_laptop};
    };
  }

  Computer laptop{"lap-1"};
  int round_ = 0;
};

TEST_F(FinalCards, ThroughTheWebServiceEachCardNamesTheChangeOnce) {
  desk.make_show("E9", numbered_show());
  const std::string show = online();
  ASSERT_FALSE(show.empty());
  story(show, synchronised(show));
}

TEST_F(FinalCards, ThroughArchivesEachCardNamesTheChangeOnce) {
  desk.make_show("E9", numbered_show());
  laptop.make_show("E9", numbered_show());
  story("E9", archives());
}

}  // namespace final_cards_test
}  // namespace corvano::office::testing

namespace corvano::office::testing {
namespace final_cards_test {

class LateCards : public RoadTest {};

// A result typed on another computer before the class was finalised, that
// the finalisation did not know: its card names the rider and the result,
// under the finalisation kept and the result not taken.
TEST_F(LateCards, ALateResultsCardNamesTheRiderAndTheResult) {
  std::vector<show::Operation> log = base_operations();
  log.push_back(op("B", 10, 0,
                   show::ResultEntered{"k1", 12, {{"faults", *base::parse_decimal_plain("4")}}, {}},
                   "bert"));
  // The finalisation knows the start list, not the result.
  log.push_back(op("desk-1", 20, 0, show::ClassFinalised{"k1", {log[2].id}}, "anna"));
  make_show(log);
  const json cards = ok("conflicts", {{"show", "s"}}).at("conflicts");
  ASSERT_EQ(cards.size(), 1u) << cards.dump();
  EXPECT_EQ(cards[0].at("kind"), "late_final");
  EXPECT_EQ(cards[0].at("kept"), json({{"author", "anna"}, {"here", true}, {"millis", 20}}));
  EXPECT_EQ(cards[0].at("replaced"), json({{"author", "bert"}, {"here", false}, {"millis", 10}}));
  EXPECT_EQ(cards[0].at("items"), json::parse(R"([{"field":"result","kept":"","number":"",
                                                 "removed":false,"replaced":"faults 4",
                                                 "rider":"Rider 2 · Horse 12"}])"));
  EXPECT_EQ(cards[0].at("count"), 1);
}

}  // namespace final_cards_test
}  // namespace corvano::office::testing

namespace corvano::office::testing {
namespace final_cards_test {

// Every change the other office made into the class this one had finalised
// is one card, under who finalised and who made it, naming the entry or the
// class, the change and its values: a result typed field by field, a late
// entry, the class's settings, the removal of its start lists. Once the
// class is reopened and each is made again, its card and its sync notice
// read as settled; the late entry is held and starts once placed.
class EveryChangeACard : public FinalCards {
 protected:
  // Per card: "<kept by> / <made by>: <number> <rider> <field>[<which>] <to>; ..." and
  // whether it is settled.
  static std::vector<std::string> cards_of(Computer& computer, const std::string& show) {
    const bool on_desk = computer.office->device_id() == "desk-1";
    std::vector<std::string> cards;
    for (const json& card : conflicts(computer, show)) {
      const std::string kind = card.at("kind");
      if (kind != "final_kept" && kind != "late_final") continue;
      const auto by = [&card, on_desk](const char* side) {
        const json& who = card.at(side);
        if (!who.is_object()) return std::string("null");
        return who.value("here", false) == on_desk ? std::string("desk") : std::string("laptop");
      };
      std::string text = by("kept") + " / " + by("replaced") + ":";
      for (const json& item : card.at("items")) {
        text += " " + item.value("number", "") + " " + item.value("rider", "") + " " +
                item.value("field", "") +
                (item.contains("which") ? "[" + item.value("which", "") + "]" : "") + " " +
                item.value("replaced", "") + ";";
      }
      if (card.value("settled", false)) text += " (settled)";
      cards.push_back(text);
    }
    std::sort(cards.begin(), cards.end());
    return cards;
  }

  void story(const std::string& there, const Exchange& exchange) {
    desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
    laptop.now += 30'000;
    const auto type = [&](const json& values) {
      laptop.now += 1'000;
      laptop.ok("edit_result",
                {{"show", there}, {"class", "k1"}, {"entry", 12}, {"values", values}});
    };
    type({{"sekunden", "61"}});
    type({{"sekunden", "60.10"}});
    laptop.now += 1'000;
    const json late = laptop.ok("add_entry", {{"show", there},
                                              {"published", {100}},
                                              {"rider", {{"person", 1}}},
                                              {"horse", {{"horse", 71}}}});
    const std::uint64_t entry = late.at("entry");
    laptop.now += 1'000;
    laptop.ok("set_class_details",
              {{"show", there}, {"class", "k1"}, {"placed_count", 3}, {"max_time", "63"}});
    laptop.now += 1'000;
    laptop.ok("remove_start_lists", {{"show", there}, {"published", 100}});
    const json told = exchange().first.value("lost", json::array());
    // Each notice the desk was given, by what it names (the late entry's
    // place on the list), and whether a later
    // change has made it untrue.
    const auto notices = [&] {
      const json settled =
          desk.ok("notices_settled", {{"show", "E9"}, {"notices", told}}).at("settled");
      std::vector<std::string> said;
      for (std::size_t i = 0; i < told.size(); ++i) {
        said.push_back(told[i].value("what", "") + (settled.at(i).get<bool>() ? " (settled)" : ""));
      }
      std::sort(said.begin(), said.end());
      return said;
    };
    EXPECT_EQ(notices(), (std::vector<std::string>{"class", "class", "result", "start_list"}))
        << told.dump();
    const std::vector<std::string> carded = {
        "desk / laptop:   class_removed ;",
        "desk / laptop:   setting[options.max_time] 63;   setting[options.placed_count] 3;",
        "desk / laptop:  Rider 1 · ALPHA late_entry ;",
        "desk / laptop: 2 Rider 2 · Horse 12 result sekunden 60.10;"};
    EXPECT_EQ(cards_of(desk, "E9"), carded);
    EXPECT_EQ(cards_of(laptop, there), carded);

    // Reopened here, each change made again: the cards are settled, and the
    // late entry starts once placed.
    desk.ok("reopen", {{"show", "E9"}, {"class", "k1"}, {"reason", "the other office's work"}});
    desk.now += 1'000;
    desk.ok("place_entry", {{"show", "E9"}, {"entry", entry}, {"class", "k1"}});
    desk.ok("set_class_details",
            {{"show", "E9"}, {"class", "k1"}, {"placed_count", 3}, {"max_time", "63"}});
    desk.ok("edit_result", {{"show", "E9"},
                            {"class", "k1"},
                            {"entry", 12},
                            {"values", {{"sekunden", "60.10"}}}});
    exchange();
    const json list = desk.ok("start_list", {{"show", "E9"}, {"class", "k1"}});
    EXPECT_NE(list.dump().find("ALPHA"), std::string::npos) << list.dump();
    const std::vector<std::string> settled = {
        "desk / laptop:   class_removed ;",
        "desk / laptop:   setting[options.max_time] 63;   setting[options.placed_count] 3; "
        "(settled)",
        "desk / laptop: 13 Rider 1 · ALPHA late_entry ; (settled)",
        "desk / laptop: 2 Rider 2 · Horse 12 result sekunden 60.10; (settled)"};
    EXPECT_EQ(cards_of(desk, "E9"), settled);
    // So do the notices of the changes made again; the start lists' removal still holds.
    EXPECT_EQ(notices(), (std::vector<std::string>{"class", "class (settled)", "result (settled)",
                                                   "start_list (settled)"}))
        << told.dump();
  }
};

TEST_F(EveryChangeACard, ThroughArchives) {
  desk.make_show("E9", timed_road_operations());
  laptop.make_show("E9", timed_road_operations());
  story("E9", archives());
}

TEST_F(EveryChangeACard, ThroughTheWebServiceWithTheLaptopCutOff) {
  desk.make_show("E9", timed_road_operations());
  const std::string show = online();
  ASSERT_FALSE(show.empty());
  story(show, synchronised(show));
}

// The other computer's clock 100 s behind: its change is stamped before the
// finalisation that never saw it; its card names who finalised.
TEST_F(EveryChangeACard, AChangeStampedBeforeTheFinalisationNamesWhoFinalised) {
  desk.make_show("E9", numbered_show());
  laptop.make_show("E9", numbered_show());
  laptop.now = desk.now - 100'000;
  desk.ok("finalise", {{"show", "E9"}, {"class", "k1"}});
  laptop.ok("edit_entry", {{"show", "E9"}, {"entry", 11}, {"not_starting", true}});
  archives()();
  EXPECT_EQ(cards_of(desk, "E9"),
            std::vector<std::string>{"desk / laptop: 1 Rider 1 · Horse 11 not_starting ;"});
}

}  // namespace final_cards_test
}  // namespace corvano::office::testing
