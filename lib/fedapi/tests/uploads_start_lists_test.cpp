// The start-list upload: one published class's classes in order, each with
// its heading data, counts, free fields with the judges, and its lines.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_start_lists_test {

using nlohmann::json;
using show::testing_support::failure_of;
using show::testing_support::RowsShow;
using uploads_support::expected;
using uploads_support::kContext;
using uploads_support::text_of;

// Titles in German and French but none in Italian. Programmes 8 and 9 share this text in the tests
// below, so a title in an answer comes from here, while a name such as "L5" comes from the call
// that adds the programme.
constexpr std::string_view kProgramme =
    R"({"titel_de": "Lektion 4", "titel_fr": "Leçon 4", "tabellen": []})";

// Dressage class "d" of published class 40 ("12"): start times from 10:00
// every 6 minutes with a break from 10:12 to 10:30, judges at C and E.
RowsShow dressage_show() {
  RowsShow show;
  show.published(40, "12", "CD").category_text = "L";
  show.programme(8, "L4", "30", kProgramme);
  show::Entry& first = show.entry(1, 40);
  // The empty co-owner leaves "besitzer" as "Owner" with no separator, and the null pony category
  // is sent as null, not dropped.
  first.horses_on_entry = {json{{"pferd_id", 501},
                                {"pferdename", "Alpha"},
                                {"pferd_besitzer", "Owner"},
                                {"pferd_mitbesitzer", ""},
                                {"pony_groessenkategorie", nullptr},
                                {"pferd_signalement", "brown"}}};
  // Entry 2 carries its own rider data, so its line reads "Bea Named, Thun" while "reiter_id" is
  // still 1002.
  show::Entry& named = show.entry(2, 40);
  named.rider_on_entry = show::RiderOnEntry{"Bea", "Named", "Thun", "RV Thun"};
  named.hors_concours = true;
  // A starter that does not start keeps its line and its time: it counts in "anzahl_starts" (3) as
  // well as in "anzahl_ns" (1).
  show.entry(3, 40).status = show::EntryStatus::NotStarting;
  // Riders have the id 1000 plus the entry number in the expected lines, so person 1001 rides
  // entry 1.
  show::Person& rider = show.person(1001);
  rider.first_name = "Anna";
  rider.last_name = "Muster";
  rider.town = "Bern";
  rider.club = "RV Bern";
  show::Person& judge = show.person(3001);
  judge.first_name = "Hans";
  judge.last_name = "Richter";
  judge.town = "Biel";
  show::Class& cls = show.add_class("d", 40, "12");
  cls.name = "Dressage L";
  cls.date = "2025-05-17";
  cls.programme = 8;
  cls.position = 1;
  cls.start_numbers_assigned = true;
  // Extra fields come ahead of the judges in "weitere_felder", which is why the tests find the
  // first judge at index 1.
  cls.extra_fields = std::vector<show::ExtraField>{{"Sponsor", "Acme"}};
  cls.logo = json{{"url", "logo.png"}};
  // Times are minutes after midnight: 600 is 10:00 and the break runs from 612 to 630. The
  // starters fall on 600 and 606; the third would fall on 612, where the break begins, and so
  // moves to 630, which is 10:30.
  cls.start_list.layout.value =
      show::StartListLayout::StartTimes{show::TimeOfDay{600}, 6, {{612, 630}}, false};
  // C is recorded before E, yet the upload lists E first: the judges are not sent in the order of
  // their assignments.
  show.judge("d", "j1", "C");
  show.judge("d", "j2", "E");
  // The third value of a row is the start number: 7, none and 9. The starter without one gets a
  // line without the key "startnummer", not a null.
  show.change(show::StartsSet{
      "d",
      {{1, 1, 7, std::nullopt}, {2, 2, std::nullopt, std::nullopt}, {3, 3, 9, std::nullopt}},
      std::nullopt,
      {},
      true});
  return show;
}

// Adds what the rows do not set: the persons behind the two assignments and the event id sent as
// "veranstaltung_id". Person 3002 is given no name here, and judge E is sent as "-". Each call
// builds a new state, so a test may change its own freely.
show::ShowState dressage_state() {
  show::ShowState state = dressage_show().state();
  state.assignments.at("j1").person = 3001;
  state.assignments.at("j2").person = 3002;
  state.event->id = 900;
  return state;
}

TEST(FedStartLists, AClassWithStartTimesAndJudges) {
  const show::ShowState state = dressage_state();
  EXPECT_EQ(text_of(fed_build_startlists_upload(state, 40, kContext, FedLanguage::German)),
            expected(R"({
    "access_key": "key", "veltra_key": "day", "veltra_version": "v1",
    "ausschreibung_pruefung_id": 40,
    "startlisten": [{
      "ausschreibung_pruefung_id": 40, "veranstaltung_id": 900, "veltra_startliste_id": "d",
      "nummer": "12", "name": "Dressage L", "position": 1, "datum": "17.05.2025",
      "uhrzeit": "10:00", "hat_startnummern": true, "hat_startzeiten": true,
      "logo": {"url": "logo.png"}, "programm_name": "Lektion 4", "kategorie_text": "L",
      "anzahl_starts": 3, "anzahl_hc": 1, "anzahl_ns": 1,
      "weitere_felder": [{"key": "Sponsor", "value": "Acme"},
                         {"key": "Richter E", "value": "-"},
                         {"key": "Richter C", "value": "Hans Richter, Biel"}],
      "zeilen": [
        {"typ": "starter", "reihenfolge": 1, "start_position": 1, "startnummer": 7,
         "startzeit": "10:00", "kein_start": false, "hors_concours": false, "reiter_id": 1001,
         "reiter_vorname": "Anna", "reiter_nachname": "Muster", "reiter_ort": "Bern",
         "reiter_verein": "RV Bern",
         "pferde": [{"pferd_id": 501, "name": "Alpha", "pony_groessenkategorie": null,
                     "signalement": "brown", "besitzer": "Owner"}],
         "weiteres": ""},
        {"typ": "starter", "reihenfolge": 2, "start_position": 2, "startzeit": "10:06",
         "kein_start": false, "hors_concours": true, "reiter_id": 1002,
         "reiter_vorname": "Bea", "reiter_nachname": "Named", "reiter_ort": "Thun",
         "reiter_verein": "RV Thun", "pferde": [], "weiteres": ""},
        {"typ": "text", "reihenfolge": 3, "text": "Pause 10:12 - 10:30"},
        {"typ": "starter", "reihenfolge": 4, "start_position": 3, "startnummer": 9,
         "startzeit": "10:30", "kein_start": true, "hors_concours": false, "reiter_id": 1003,
         "reiter_vorname": "", "reiter_nachname": "Rider 1003", "reiter_ort": "",
         "reiter_verein": "", "pferde": [], "weiteres": ""}]
    }]})"));
}

TEST(FedStartLists, WordsInTheLanguageOfTheSend) {
  show::ShowState state = dressage_state();
  // The class still names programme 8, which is now missing. That gives the words for "no
  // programme", while a class that names none, as at the end of this test, gives an empty text.
  state.programmes.erase(8);
  const json french = fed_build_startlists(state, state.classes.at("d"), FedLanguage::French);
  EXPECT_EQ(french["programm_name"], "Pas de programme");
  EXPECT_EQ(french["weitere_felder"][1]["key"], "Juge E");
  EXPECT_EQ(french["zeilen"][2]["text"], "Pause 10:12 - 10:30");
  const json italian = fed_build_startlists(state, state.classes.at("d"), FedLanguage::Italian);
  // Italian takes the German words here, although the judge's title below is in Italian.
  EXPECT_EQ(italian["programm_name"], "Kein Programm");
  EXPECT_EQ(italian["weitere_felder"][1]["key"], "Giudice E");
  state.classes.at("d").programme.reset();
  EXPECT_EQ(
      fed_build_startlists(state, state.classes.at("d"), FedLanguage::German)["programm_name"], "");
}

// Keys match by exact case, so "cd" finds nothing, and a key without a label gives an empty text
// instead of a failure. Some labels are the same in several languages, such as "Stufe" in Italian.
TEST(FedStartLists, PhaseLabels) {
  const std::tuple<FedLanguage, const char*, const char*> cases[] = {
      {FedLanguage::German, "CD", "Dressur"},
      {FedLanguage::French, "CD", "Dressage"},
      {FedLanguage::Italian, "CS", "Salto"},
      {FedLanguage::French, "HI", "Maniabilité"},
      {FedLanguage::Italian, "MT", "Multitest"},
      {FedLanguage::French, "MT", "Multi-test"},
      {FedLanguage::Italian, "STUFE", "Stufe"},
      {FedLanguage::Italian, "GESPANN_KURZ", "Sp"},
      {FedLanguage::French, "GESPANN_KURZ", "Attel"},
      {FedLanguage::German, "PR", ""},
      {FedLanguage::German, "cd", ""},
      {FedLanguage::German, "", ""},
  };
  for (const auto& [language, key, label] : cases) {
    EXPECT_EQ(fed_phase_label(language, key), label) << key;
  }
}

TEST(FedStartLists, Dates) {
  show::ShowState state = dressage_state();
  // The first ten bytes are split at the hyphens and the three parts are joined in reverse with
  // dots, without padding: "2025-5-7" becomes "7.5.2025". A text that does not give three parts is
  // sent unchanged. In the escaped rows the letter after \xA9 must not be a hexadecimal digit, or
  // it would become part of the escape.
  const std::pair<const char*, const char*> cases[] = {
      {"2025-05-17", "17.05.2025"},
      {"2025-5-7", "7.5.2025"},
      {"2025-05-17T08:00", "17.05.2025"},
      {"17.05.2025", "17.05.2025"},
      {"2025-05", "2025-05"},
      {"", ""},
      // The eleventh byte inside a character: the whole text is split.
      {"2025-05-1\xC3\xA9x", "1\xC3\xA9x.05.2025"},
      {"2025-05-17\xC3\xA9", "17.05.2025"},
  };
  for (const auto& [date, sent] : cases) {
    state.classes.at("d").date = date;
    EXPECT_EQ(fed_build_startlists(state, state.classes.at("d"), FedLanguage::German)["datum"],
              sent)
        << date;
  }
}

// Classes with a position come first, 0 before 1, then those given none here, by number as text:
// "10" before "5" before "9". The phases e1 and e2 stand in for their parent e.
TEST(FedStartLists, ClassesInPositionAndNumberOrderWithoutParentsOfPhases) {
  RowsShow show = dressage_show();
  show.add_class("b", 40, "9");
  show.add_class("a", 40, "10");
  show.add_class("c", 40, "11").position = 0;
  show.add_class("e", 40, "5");
  // Both phases have the number "5" and the label is added only for sending. Were it part of the
  // order, "5 " would come before "5 Dressur" and e2 before e1. A phase without a label keeps the
  // space after its number.
  show.add_phase("e", "e1", show::PhaseKind::Dressage).number = "5";
  show.add_phase("e", "e2", show::PhaseKind::Presentation).number = "5";
  // Belongs to published class 41, so the upload for 40 leaves it out.
  show.add_class("x", 41, "1");
  const show::ShowState state = show.state();
  const json body = fed_build_startlists_upload(state, 40, kContext, FedLanguage::German);
  std::vector<std::string> ids;
  std::vector<std::string> numbers;
  for (const json& list : body["startlisten"]) {
    ids.push_back(list["veltra_startliste_id"]);
    numbers.push_back(list["nummer"]);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"c", "d", "a", "e1", "e2", "b"}));
  EXPECT_EQ(numbers, (std::vector<std::string>{"11", "12", "10", "5 Dressur", "5 ", "9"}));
  // With no classes to send, the list is empty and nothing fails, although 77 was never published
  // here. The next test shows the failure once a class does need its published class.
  EXPECT_EQ(text_of(fed_build_startlists_upload(state, 77, kContext, FedLanguage::German)),
            R"({"access_key":"key","ausschreibung_pruefung_id":77,"startlisten":[],)"
            R"("veltra_key":"day","veltra_version":"v1"})");
}

TEST(FedStartLists, FailuresEndTheUpload) {
  show::ShowState state = dressage_state();
  // Class d stays in the state and still points to 40, so building its list fails and no partial
  // body is returned.
  state.published_classes.erase(40);
  EXPECT_EQ(
      failure_of([&] { fed_build_startlists_upload(state, 40, kContext, FedLanguage::German); }),
      "no published class");
  // A class object alone is not enough: its id must also be found among the classes of the state.
  show::Class ghost;
  ghost.id = "ghost";
  EXPECT_EQ(failure_of([&] { fed_build_startlists(state, ghost, FedLanguage::German); }),
            "unknown class ghost");
}

// Teams in blocks: team lines carry the team's start number and no time.
TEST(FedStartLists, TeamLinesAndLevels) {
  // Keeps the starts recorded by the fixture, so class d still has its three starters when it is
  // set up again with a team and blocks.
  RowsShow show = dressage_show();
  show.team("T1", "Alpha");
  show::Class& cls = show.add_class("d", 40, "12");
  cls.teams = {"T1"};
  cls.start_list.layout.value = show::StartListLayout::Blocks{10, {}, false};
  show.entry(1, 40).team = "T1";
  show.entry(1, 40).stage = 2;
  show.entry(2, 40).team = "T1";
  // Level 0 counts as no level: the note stays empty, where level 2 gives "Degré: 2".
  show.entry(2, 40).stage = 0;
  show::ShowState state = show.state();
  state.teams.at("T1").start_number = 4;
  const json lines =
      fed_build_startlists(state, state.classes.at("d"), FedLanguage::French)["zeilen"];
  // A block heading, the team, its two members, the entry without team.
  ASSERT_EQ(lines.size(), 5u) << lines.dump();
  EXPECT_EQ(lines[0]["typ"], "text");
  EXPECT_EQ(text_of(lines[1]), R"({"reihenfolge":2,"startnummer":4,"text":"Alpha","typ":"text"})");
  EXPECT_EQ(lines[2]["weiteres"], "Degré: 2");
  EXPECT_EQ(lines[3]["weiteres"], "");
  EXPECT_EQ(lines[3]["startzeit"], "--:--");

  // Outside blocks a team line has its time, "--:--" without one.
  state.classes.at("d").start_list.layout.value = show::StartListLayout::Plain{};
  const json plain =
      fed_build_startlists(state, state.classes.at("d"), FedLanguage::German)["zeilen"];
  // The plain layout has no block heading, so the team moves up to the first line.
  EXPECT_EQ(plain[0]["text"], "Alpha");
  EXPECT_EQ(plain[0]["startzeit"], "--:--");
}

TEST(FedStartLists, HorseDescription) {
  // "besitzer" is sent in every case, joined from the owner and co-owner that are non-empty texts,
  // so an owner of 5 is skipped. The other keys are copied as they are, even a null id or the
  // number 7 as name, and left out when missing. A record that is not an object counts as empty.
  const std::pair<const char*, const char*> cases[] = {
      {R"({})", R"({"besitzer":""})"},
      {R"({"pferd_besitzer": "A", "pferd_mitbesitzer": "B", "pferd_zuechter": "Z"})",
       R"({"besitzer":"A / B","zuechter":"Z"})"},
      {R"({"pferd_besitzer": 5, "pferd_mitbesitzer": "B", "pferd_id": null})",
       R"({"besitzer":"B","pferd_id":null})"},
      {R"({"pferdename": 7, "pferd_signalement": "x"})",
       R"({"besitzer":"","name":7,"signalement":"x"})"},
      {R"([1])", R"({"besitzer":""})"},
  };
  for (const auto& [record, description] : cases) {
    EXPECT_EQ(text_of(fed_horse_description(base::json::parse_json_value(record))), description)
        << record;
  }
}

// The driving note of a phase of a driving class, and the horses that go in
// the phase.
TEST(FedStartLists, DrivingNotesAndHorsesOfThePhase) {
  RowsShow show;
  show.published(80, "6", "CA");
  show::Entry& entry = show.entry(1, 80);
  // The licences are split at the commas and trimmed; "R" and "fa" fall away, which leaves "FA,FB"
  // ahead of the "4 Sp".
  entry.record = json{{"lizenzen", "FA, R ,FB,fa"}, {"fahren_gespann", 4}};
  // "hindernis" is the word of the cones phase, so only horse 1 goes in phase Ac.
  entry.horses_on_entry = {json{{"pferd_id", 1}, {"einsaetze", {"hindernis"}}},
                           json{{"pferd_id", 2}, {"einsaetze", {"dressur"}}}};
  show.add_class("A", 80, "6");
  show.add_phase("A", "Ac", show::PhaseKind::Cones);
  show.starts("Ac", {1});
  // The parent needs starts of its own for the last part of the test, where its list is built
  // directly.
  show.starts("A", {1});
  show::ShowState state = show.state();
  // Puts the record into the entry of the state and builds the list again. Changes to the state
  // between calls therefore count too, such as the person's licences below.
  const auto note = [&](const json& record) {
    state.entries.at(1).record = record;
    return fed_build_startlists(state, state.classes.at("Ac"),
                                FedLanguage::German)["zeilen"][0]["weiteres"];
  };
  EXPECT_EQ(note(entry.record), "FA,FB / 4 Sp");
  EXPECT_EQ(note(json{{"fahren_gespann", "2"}}), "2 Sp");
  // The person's licences step in only when the record has no "lizenzen". In the last case the key
  // is there but empty, and "FB" is not used. The counts -1 and 1.5 give no "Sp" part, while the
  // text "2" above is accepted.
  state.persons.at(1001).licences = "FB";
  EXPECT_EQ(note(json{{"fahren_gespann", -1}}), "FB");
  EXPECT_EQ(note(json{{"lizenzen", ""}, {"fahren_gespann", 1.5}}), "");
  const json line =
      fed_build_startlists(state, state.classes.at("Ac"), FedLanguage::French)["zeilen"][0];
  EXPECT_EQ(text_of(line["pferde"]), R"([{"besitzer":"","pferd_id":1}])");
  // The parent class is not sent; no note outside a phase.
  state.classes.at("A").phases.clear();
  const json parent =
      fed_build_startlists(state, state.classes.at("A"), FedLanguage::German)["zeilen"][0];
  EXPECT_EQ(parent["weiteres"], "");
  // Outside a phase the horses are not filtered by "einsaetze", so both are sent.
  EXPECT_EQ(parent["pferde"].size(), 2u);
}

TEST(FedStartLists, ProgrammeChosenByTheRider) {
  RowsShow show = dressage_show();
  show.programme(8, "AChoix", "30", kProgramme);
  show.programme(9, "L5", "30", kProgramme);
  // Entry 1 chooses a known programme and gets its name, "L5", not its French title. Entry 2
  // chooses 77, which does not exist, and gets an empty note instead of a failure.
  show.entry(1, 40).programme = 9;
  show.entry(2, 40).programme = 77;
  const show::ShowState state = show.state();
  const json lines =
      fed_build_startlists(state, state.classes.at("d"), FedLanguage::French)["zeilen"];
  EXPECT_EQ(lines[0]["weiteres"], "Programme: L5");
  EXPECT_EQ(lines[1]["weiteres"], "");
}

TEST(FedStartLists, AJudgeWithoutLetter) {
  show::ShowState state = dressage_state();
  // The judge is still sent, with the space after the title kept and no letter behind it.
  state.assignments.at("j1").letter.reset();
  const json fields =
      fed_build_startlists(state, state.classes.at("d"), FedLanguage::German)["weitere_felder"];
  EXPECT_EQ(fields.back()["key"], "Richter ");
}

}  // namespace uploads_start_lists_test
}  // namespace corvano::fedapi
