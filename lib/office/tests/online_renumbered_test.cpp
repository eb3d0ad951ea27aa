// The numbers a sync, a download or an import says were given anew are
// those this computer's own lists show changed: from the number the entry
// carried here before, to the one it carries now, in the class it now
// starts in, named by its number. A change that no longer applies to a
// class taken away names that class by its number too.

#include <gtest/gtest.h>

#include "corvano/office/show_road.hpp"
#include "online_fixture.hpp"

namespace corvano::office::testing {
namespace online_renumbered_test {

using online_fixture::Computer;

class OnlineRenumbered : public online_fixture::TwoComputersTest {};

// Classes 1 and 2 under fixed numbers given: Hans Muster on Alto starts in
// class 1 with the 30, Sandra Jäggi on Vento III in class 2 with the 31.
std::vector<show::Operation> fixed_numbers_show() {
  show::EventImported import;
  import.event.id = 9;
  import.event.number = "E9";
  for (const std::uint64_t id : {100, 200}) {
    show::PublishedClass& published = import.published_classes.emplace_back();
    published.id = id;
    published.number = std::to_string(id / 100);
  }
  const std::pair<const char*, const char*> people[] = {{"Sandra", "Jäggi"}, {"Hans", "Muster"}};
  for (std::uint64_t i = 0; i < 2; ++i) {
    show::Person& person = import.persons.emplace_back();
    person.id = i + 1;
    person.first_name = people[i].first;
    person.last_name = people[i].second;
  }
  const std::pair<std::uint64_t, const char*> horses[] = {
      {71, "Vento III"}, {72, "Quintus van de Berg"}, {73, "Alto"}};
  for (const auto& [id, name] : horses) {
    show::Horse& horse = import.horses.emplace_back();
    horse.id = id;
    horse.name = name;
  }
  show::Entry& sandra = import.entries.emplace_back();
  sandra.id = 11;
  sandra.published = 200;
  sandra.rider = 1;
  sandra.horse = 71;
  show::Entry& hans = import.entries.emplace_back();
  hans.id = 12;
  hans.published = 100;
  hans.rider = 2;
  hans.horse = 73;
  show::Class first = road_class("k1", "1");
  show::Class second = road_class("k2", "2");
  second.published = 200;
  return {
      op("base", 1, 0, import),
      op("base", 2, 0, show::ClassSet{first, std::nullopt}),
      op("base", 3, 0, show::ClassSet{second, std::nullopt}),
      op("base", 4, 0, show::EventNumbersSet{true, true}),
      op("base", 5, 0, show::StartsSet{"k1", {{12, 1, 30, std::nullopt}}, std::nullopt, {}, false}),
      op("base", 6, 0,
         show::StartsSet{"k2", {{11, 1, 31, std::nullopt}}, std::nullopt, {}, false})};
}

// A line of the numbers given anew, as the note and the import answer it.
json given(const char* cls, const char* rider, const char* horse, std::optional<int> from, int to) {
  json line = {{"class", cls}, {"horse", horse}, {"rider", rider}, {"to", to}};
  if (from) line["from"] = *from;
  return line;
}

// For a test whose cases each want computers of their own: a service with
// the user and the event, the desk signed in with the show online, and the
// laptop signed in as the same user with the show opened by its key.
struct TwoOffices {
  explicit TwoOffices(const std::vector<show::Operation>& operations) {
    service.add_user("Anna Muster", "anna@example.ch", "secret");
    service.add_event("event-key", 9, "Concours E9");
    for (Computer* computer : {&desk, &laptop}) {
      computer->ok("set_server", {{"url", service.base()}});
      computer->ok("sign_in", {{"email", "anna@example.ch"}, {"password", "secret"}});
    }
    desk.make_show("E9", operations);
    desk.ok("put_online", {{"show", "E9"}, {"access_key", "event-key"}});
    show = laptop.ok("open_with_key", {{"access_key", "event-key"}}).value("show", "");
  }
  FakeService service;
  Computer desk{"desk-1"};
  Computer laptop{"lap-1"};
  std::string show;
};

// The two computers' edits of the class-2 pair: the laptop, cut off,
// enters Sandra Jäggi on Vento III late in class 1, where the pair takes its
// 31; the desk then puts Quintus van de Berg on her entry of class 2, which
// keeps the 31 on the desk until the merge gives that new pair the next
// number, 32.
void enter_and_change(Computer& desk, Computer& laptop, const std::string& show) {
  laptop.ok("add_entry", {{"show", show},
                          {"published", {100}},
                          {"rider", {{"person", 1}}},
                          {"horse", {{"horse", 71}}}});
  desk.now += 10;
  desk.ok("change_horse", {{"show", "E9"}, {"entry", 11}, {"horse", 72}});
}

// Each computer names the change its own lists show: the desk the 31 of
// Quintus van de Berg become the 32, never the late entry of Vento III that
// it never showed with another number; the laptop its entry of class 2 that
// showed the 31. A computer that downloads the show showed no number: it is
// told of none.
TEST_F(OnlineRenumbered, ASyncNamesOnlyTheNumbersThisComputersListsShowChanged) {
  put_desk_online(fixed_numbers_show());
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  enter_and_change(desk, laptop, show);
  EXPECT_EQ(sync(laptop, show)["renumbered"], json::array());
  EXPECT_EQ(sync(desk, "E9")["renumbered"],
            json::array({given("2", "Sandra Jäggi", "Quintus van de Berg", 31, 32)}));
  EXPECT_EQ(sync(laptop, show)["renumbered"],
            json::array({given("2", "Sandra Jäggi", "Quintus van de Berg", 31, 32)}));
  EXPECT_EQ(sync(desk, "E9")["renumbered"], json::array());
  Computer third("third-1");
  connect(third);
  const json downloaded =
      third.ok("download_show", {{"remote", desk.meta("E9", show::kMetaRemote).value()}});
  EXPECT_EQ(downloaded.value("ok", false), true) << downloaded.dump();
  EXPECT_FALSE(downloaded.contains("renumbered")) << downloaded.dump();
}

// A pull of one operation a page measures against the lists as they stood
// before its first page: the late entry that a page brought in without its
// start is no entry this computer showed.
TEST_F(OnlineRenumbered, APullOfManyPagesNamesTheNumbersAsTheListsStoodBeforeIt) {
  put_desk_online(fixed_numbers_show());
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  service.set_page_size(1);
  enter_and_change(desk, laptop, show);
  const json changed = json::array({given("2", "Sandra Jäggi", "Quintus van de Berg", 31, 32)});
  EXPECT_EQ(sync(laptop, show)["renumbered"], json::array());
  const json on_desk = sync(desk, "E9");
  EXPECT_GT(on_desk["pulled"], 1) << on_desk.dump();
  EXPECT_EQ(on_desk["renumbered"], changed);
  EXPECT_EQ(sync(laptop, show)["renumbered"], changed);
}

// Sandra Jäggi on Vento III starts in class 2 with the 31. Both computers,
// the laptop cut off, enter the pair late in class 1, where each shows it
// with the 31, its pair's; in the second case the desk first enters Hans
// Muster on Vento III there too, a new pair that takes the 32. Once the two
// logs meet, by a sync or by each other's archive, the desk's entry keeps
// the 31 and the laptop's, stamped later, takes the next free number on
// both computers. The laptop, which showed it with the 31, is told so (the
// number its own list showed, not the one the late entry's row was written
// with); the desk, which never showed it, is told nothing.
TEST_F(OnlineRenumbered, APairEnteredTwiceOnTwoComputersIsToldTheNumberItsSecondEntryTakes) {
  struct Case {
    bool by_archive;
    bool new_pair_first;
    int to;
  };
  for (const Case c : {Case{false, false, 32}, Case{true, false, 32}, Case{false, true, 33},
                       Case{true, true, 33}}) {
    SCOPED_TRACE(std::string(c.by_archive ? "archives" : "sync") +
                 (c.new_pair_first ? ", a new pair first" : ""));
    TwoOffices offices(fixed_numbers_show());
    Computer& desk = offices.desk;
    Computer& laptop = offices.laptop;
    const std::string show = offices.show;
    ASSERT_FALSE(show.empty());
    const auto enter = [](Computer& computer, const std::string& name, int person) {
      const json answer = computer.ok("add_entry", {{"show", name},
                                                    {"published", {100}},
                                                    {"rider", {{"person", person}}},
                                                    {"horse", {{"horse", 71}}}});
      return std::pair(answer.at("entry").get<std::uint64_t>(),
                       answer.at("starts").at(0).value("start_number", 0));
    };
    if (c.new_pair_first) EXPECT_EQ(enter(desk, "E9", 2).second, 32);
    EXPECT_EQ(enter(desk, "E9", 1).second, 31);
    laptop.now += 10;
    const auto [late, shown] = enter(laptop, show, 1);
    EXPECT_EQ(shown, 31);
    json on_desk;
    json on_laptop;
    if (c.by_archive) {
      const fs::path from_desk = desk.dir.path() / "desk.zip";
      const fs::path from_laptop = laptop.dir.path() / "laptop.zip";
      desk.ok("export_show", {{"show", "E9"}, {"path", from_desk.string()}});
      laptop.ok("export_show", {{"show", show}, {"path", from_laptop.string()}});
      on_desk = desk.ok("import_show", {{"path", from_laptop.string()}});
      on_laptop = laptop.ok("import_show", {{"path", from_desk.string()}});
      EXPECT_EQ(on_desk.value("merged", false), true) << on_desk.dump();
      EXPECT_EQ(on_laptop.value("merged", false), true) << on_laptop.dump();
    } else {
      EXPECT_EQ(sync(desk, "E9")["renumbered"], json::array());
      on_laptop = sync(laptop, show);
      on_desk = sync(desk, "E9");
    }
    EXPECT_EQ(on_desk.value("renumbered", json::array()), json::array()) << on_desk.dump();
    EXPECT_EQ(on_laptop.value("renumbered", json()),
              json::array({given("1", "Sandra Jäggi", "Vento III", 31, c.to)}))
        << on_laptop.dump();
    for (auto [computer, name] : {std::pair{&desk, std::string("E9")}, std::pair{&laptop, show}}) {
      const json list = computer->ok("start_list", {{"show", name}, {"class", "k1"}});
      const auto line = std::ranges::find_if(
          list.at("lines"), [late](const json& each) { return each.value("entry", 0ULL) == late; });
      ASSERT_NE(line, list.at("lines").end()) << list.dump();
      EXPECT_EQ(line->value("start_number", 0), c.to) << name;
    }
  }
}

// The same edits taken in through each other's archives say the same; a
// show made anew from an archive showed no number before.
TEST_F(OnlineRenumbered, AnArchiveTakenInNamesOnlyTheNumbersThisComputersListsShowChanged) {
  put_desk_online(fixed_numbers_show());
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  enter_and_change(desk, laptop, show);
  const fs::path from_desk = desk.dir.path() / "desk.zip";
  const fs::path from_laptop = laptop.dir.path() / "laptop.zip";
  desk.ok("export_show", {{"show", "E9"}, {"path", from_desk.string()}});
  laptop.ok("export_show", {{"show", show}, {"path", from_laptop.string()}});
  const json into_desk = desk.ok("import_show", {{"path", from_laptop.string()}});
  EXPECT_EQ(into_desk.value("merged", false), true) << into_desk.dump();
  EXPECT_EQ(into_desk.value("renumbered", json()),
            json::array({given("2", "Sandra Jäggi", "Quintus van de Berg", 31, 32)}));
  const json into_laptop = laptop.ok("import_show", {{"path", from_desk.string()}});
  EXPECT_EQ(into_laptop.value("merged", false), true) << into_laptop.dump();
  EXPECT_EQ(into_laptop.value("renumbered", json()),
            json::array({given("2", "Sandra Jäggi", "Quintus van de Berg", 31, 32)}));
  Computer third("third-1");
  const json made = third.ok("import_show", {{"path", from_desk.string()}});
  EXPECT_EQ(made.value("merged", true), false) << made.dump();
  EXPECT_FALSE(made.contains("renumbered")) << made.dump();
}

// Class 1 numbered 71 to 82. The desk enters Rider 2 on Espoir vom Moos
// late (the 83); the laptop, cut off, enters Rider 1 on Espoir vom Moos late
// (the 83 of its copy); the desk then divides class 1 into 1a and 1b, Rider 1
// falling in 1b. Whether the laptop's entry comes before or after the
// division, with numbers by class or fixed for the show, the desk never
// showed Rider 1 and is told nothing of him; the laptop is told of its 83
// where its lists show it changed, in the section he now starts in.
TEST_F(OnlineRenumbered, ALateEntryIntoAClassDividedElsewhereIsNamedInItsSection) {
  struct Case {
    bool before_division;
    bool fixed;
    json on_laptop;
  };
  const Case cases[] = {
      {true, false, json::array()},
      {false, false, json::array()},
      {true, true, json::array({given("1b", "Rider 1", "Espoir vom Moos", 83, 84)})},
      {false, true, json::array({given("1b", "Rider 1", "Espoir vom Moos", 83, 84)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before_division ? "before" : "after") + " the division" +
                 (c.fixed ? ", fixed numbers" : ""));
    std::vector<show::Operation> operations = base_operations();
    show::Horse& horse =
        std::get<show::EventImported>(operations.front().change).horses.emplace_back();
    horse.id = 71;
    horse.name = "Espoir vom Moos";
    show::Class numbered = road_class("k1", "1");
    numbered.start_numbers_assigned = true;
    std::vector<show::Start> starts;
    for (std::uint32_t i = 1; i <= 12; ++i) starts.push_back({10 + i, i, 70 + i, std::nullopt});
    if (c.fixed) operations.push_back(op("base", 4, 0, show::EventNumbersSet{true, true}));
    operations.push_back(op("base", 5, 0, show::ClassSet{numbered, std::nullopt}));
    operations.push_back(op("base", 6, 0, show::StartsSet{"k1", starts, std::nullopt, {}, false}));
    TwoOffices offices(operations);
    Computer& desk = offices.desk;
    Computer& laptop = offices.laptop;
    const std::string show = offices.show;
    ASSERT_FALSE(show.empty());
    desk.ok("add_entry", {{"show", "E9"},
                          {"published", {100}},
                          {"rider", {{"person", 2}}},
                          {"horse", {{"horse", 71}}}});
    laptop.now += c.before_division ? 5 : 15;
    laptop.ok("add_entry", {{"show", show},
                            {"published", {100}},
                            {"rider", {{"person", 1}}},
                            {"horse", {{"horse", 71}}}});
    desk.now += 10;
    const json plan = desk.ok("sections", {{"show", "E9"}, {"published", 100}});
    json division = json::array();
    // The first six riders in 1a, the others in 1b; a late entry that the
    // plan did not know starts in the last section.
    for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
      const int section = rider < 6 ? 0 : 1;
      division.push_back(
          json(std::vector<int>(plan.at("riders").at(rider).at("horses").size(), section)));
    }
    desk.ok("apply_sections",
            {{"show", "E9"}, {"published", 100}, {"parts", 2}, {"sections", division}});
    EXPECT_EQ(sync(laptop, show)["renumbered"], json::array());
    EXPECT_EQ(sync(desk, "E9")["renumbered"], json::array());
    EXPECT_EQ(sync(laptop, show)["renumbered"], c.on_laptop);
  }
}

// The laptop numbers class 1 while the desk has divided it into 1a and 1b:
// the numbering no longer applies, and each computer names the class by its
// number, never by its id.
TEST_F(OnlineRenumbered, AChangeOfAClassTakenAwayNamesTheClassByItsNumber) {
  std::vector<show::Operation> operations = base_operations();
  put_desk_online(operations);
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  desk.now += 10;
  const json plan = desk.ok("sections", {{"show", "E9"}, {"published", 100}});
  json division = json::array();
  for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
    division.push_back(json::array({rider < 6 ? 0 : 1}));
  }
  desk.ok("apply_sections",
          {{"show", "E9"}, {"published", 100}, {"parts", 2}, {"sections", division}});
  laptop.now += 20;
  laptop.ok("number", {{"show", show}, {"class", "k1"}});
  // The numbering's two changes: the class's switch and its list.
  const auto lost = [](const json& note) {
    std::vector<std::string> named;
    for (const json& notice : note.at("lost")) {
      named.push_back(notice.value("what", "") + " " + notice.value("class", "-"));
    }
    return named;
  };
  const std::vector<std::string> told = {"class 1", "start_list 1"};
  EXPECT_EQ(lost(sync(desk, "E9")), std::vector<std::string>{});
  EXPECT_EQ(lost(sync(laptop, show)), told);
  EXPECT_EQ(lost(sync(desk, "E9")), told);
  Computer third("third-1");
  connect(third);
  const json downloaded =
      third.ok("download_show", {{"remote", desk.meta("E9", show::kMetaRemote).value()}});
  EXPECT_EQ(lost(downloaded), told) << downloaded.dump();
}

// The same changes of a class the desk took away: each computer's card of
// the conflict names the class by the number it had, never by its id, also
// on a computer that downloads the show and never held the class.
TEST_F(OnlineRenumbered, TheCardOfAClassTakenAwayNamesTheClassByItsNumber) {
  put_desk_online(base_operations());
  const std::string show = open_on_laptop();
  ASSERT_FALSE(show.empty());
  desk.now += 10;
  const json plan = desk.ok("sections", {{"show", "E9"}, {"published", 100}});
  json division = json::array();
  for (std::size_t rider = 0; rider < plan.at("riders").size(); ++rider) {
    division.push_back(json::array({rider < 6 ? 0 : 1}));
  }
  desk.ok("apply_sections",
          {{"show", "E9"}, {"published", 100}, {"parts", 2}, {"sections", division}});
  laptop.now += 20;
  laptop.ok("number", {{"show", show}, {"class", "k1"}});
  sync(desk, "E9");
  sync(laptop, show);
  sync(desk, "E9");
  Computer third("third-1");
  connect(third);
  const json downloaded =
      third.ok("download_show", {{"remote", desk.meta("E9", show::kMetaRemote).value()}});
  struct Case {
    Computer* computer;
    std::string show;
  };
  for (const Case& c : {Case{&desk, "E9"}, Case{&laptop, show},
                        Case{&third, downloaded.value("show", std::string("E9"))}}) {
    SCOPED_TRACE(c.show);
    std::vector<std::string> labels;
    const json answer = c.computer->ok("conflicts", {{"show", c.show}});
    for (const json& card : answer.at("conflicts")) {
      if (card.at("kind") == "class_gone") labels.push_back(card.at("class_label"));
    }
    EXPECT_EQ(labels, std::vector<std::string>({"1", "1"}));
  }
}

}  // namespace online_renumbered_test
}  // namespace corvano::office::testing
