// The classes chapter of the import: the fields and options of classes and
// phase classes, start-list setups, the times Veltra writes as texts, and the
// driving settings of phases.

#include <gtest/gtest.h>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/veltra/import.hpp"
#include "corvano/veltra/import_context.hpp"
#include "import/class_readers.hpp"
#include "import_tables.hpp"

namespace corvano::veltra {
namespace import_classes_test {

using import_tables::import_stores;
using import_tables::parse;

// Checks how class, phase and entry records turn into show classes, partly through the whole
// import and partly by calling the single readers directly. classes_of picks the classes out of
// the operations in their order, which the cases rely on when they index a class and then its
// phases. The readers for start lists, times and driving settings are run over tables of input and
// expected output, where the input is printed on failure. Several cases also replay the operations
// to show that the classes do not conflict.
std::vector<show::Class> classes_of(const VeltraImport& imported) {
  std::vector<show::Class> out;
  for (const auto& operation : imported.operations)
    if (const auto* set = std::get_if<show::ClassSet>(&operation.change))
      out.push_back(set->class_);
  return out;
}

// An empty optional becomes "none", so one text column can hold both a time and its absence.
// Decimals are compared as text, which makes trailing zeros count.
std::string text(const std::optional<base::Decimal>& value) {
  return value ? value->to_string() : "none";
}

TEST(VeltraImportClasses, ClassFields) {
  // Rider 1 has two entries for each published class, once with the id 100 written as text. The
  // limit of 1, which those entries exceed, is kept as max_starters; the limit of 2, which they
  // only reach, is not.
  const auto imported = import_stores(R"({
    "ausschreibung_pruefungen": [{"id": 100, "max_startende": 1}, {"id": 101, "max_startende": 2}],
    "nennungen": [{"id": 1, "reiter_id": 1, "ausschreibung_pruefung_id": 100},
                  {"id": 2, "reiter_id": 1, "ausschreibung_pruefung_id": "100"},
                  {"id": 3, "reiter_id": 1, "ausschreibung_pruefung_id": 101},
                  {"id": 4, "reiter_id": 1, "ausschreibung_pruefung_id": 101}],
    "pruefungen": [
      {"id": 417, "ausschreibung_pruefung_id": "100", "nummer": 12, "name": "Prix",
       "datum": "2024-05-01T22:30:00.000Z", "wertung_id": 12, "programm_id": "+7",
       "position": 3, "uhrzeit": "08:00", "wertung_text": "", "logo": null,
       "startnummern_schon_vergeben": true, "sponsor_etiketten": ["A"],
       "equipen": [{"id": 2, "reihenfolge": 2}, {"id": "1", "reihenfolge": 1}, {"id": 3}],
       "weitere_felder": [{"key": "k", "value": 5}], "customKlassierte": true,
       "anzahlKlassiert": 8, "manuelle_eingabe": true, "mannschaft": true, "idealzeit": "1:15",
       "wertung_nach": "rangpunkte", "idealzeit_berechnen": true, "max_zeit_berechnen": true},
      {"ausschreibung_pruefung_id": 101, "datum": "1. Mai", "wertung_id": "12.0",
       "programm_id": -3, "customKlassierte": false, "anzahlKlassiert": 8,
       "wertung_nach": "Rangpunkte", "wertung_text": 5, "weitere_felder": [],
       "idealzeit_berechnen": "true"}]})");
  const auto classes = classes_of(imported);
  ASSERT_EQ(classes.size(), 2u);

  const show::Class& a = classes[0];
  EXPECT_EQ(a.id, "417");
  EXPECT_EQ(a.published, 100u);
  EXPECT_EQ(a.number, "12");
  EXPECT_EQ(a.name, "Prix");
  // The date is taken in local time: 22:30 UTC on 1 May is 00:30 on 2 May with the two hours of
  // summer time.
  EXPECT_EQ(a.date, "2024-05-02");
  EXPECT_EQ(a.scoring_table, 12u);
  EXPECT_EQ(a.programme, 7u);
  EXPECT_EQ(a.status, show::ClassStatus::Running);
  EXPECT_EQ(a.position, 3u);
  EXPECT_EQ(a.time_text, "08:00");
  EXPECT_EQ(a.scoring_text, "");
  // A logo given as null is kept as a JSON null inside the optional, which differs from class b,
  // where the key is absent and the optional is empty.
  ASSERT_TRUE(a.logo.has_value());
  EXPECT_TRUE(a.logo->is_null());
  EXPECT_TRUE(a.start_numbers_assigned);
  // Teams follow reihenfolge, not their place in the list. Team 3 has no order number and comes
  // last.
  EXPECT_EQ(a.teams, (std::vector<std::string>{"1", "2", "3"}));
  // A sponsor value that is a list is kept as its JSON text.
  EXPECT_EQ(a.sponsor, R"(["A"])");
  ASSERT_TRUE(a.extra_fields.has_value());
  ASSERT_EQ(a.extra_fields->size(), 1u);
  EXPECT_EQ((*a.extra_fields)[0].key, "k");
  EXPECT_EQ((*a.extra_fields)[0].value, "5");
  EXPECT_EQ(a.options.placed_count, 8u);
  EXPECT_TRUE(a.options.totals_per_judge);
  EXPECT_TRUE(a.options.team_3_2);
  EXPECT_EQ(text(a.options.ideal_time), "75");
  EXPECT_TRUE(a.options.rank_points);
  EXPECT_EQ(a.options.max_starters, 1u);
  // For a class that is not a phase, the two calculation flags are only listed as not covered and
  // switch no penalties on. A phase turns the same flags into penalties.
  EXPECT_EQ(a.options.not_covered,
            (std::vector<std::string>{"idealzeit_berechnen", "max_zeit_berechnen"}));
  EXPECT_FALSE(a.options.ideal_time_penalties);
  EXPECT_FALSE(a.phase.has_value());

  // The second record holds near misses. "12.0" and -3 are no ids, "Rangpunkte" differs in case,
  // the number 5 is no scoring text, and the text "true" is no flag. A count of placed riders is
  // ignored while customKlassierte is false.
  const show::Class& b = classes[1];
  EXPECT_EQ(b.id, "");
  EXPECT_EQ(b.date, "1. Mai");
  EXPECT_FALSE(b.scoring_table.has_value());
  EXPECT_FALSE(b.programme.has_value());
  EXPECT_FALSE(b.options.placed_count.has_value());
  EXPECT_FALSE(b.options.rank_points);
  EXPECT_FALSE(b.options.max_starters.has_value());
  EXPECT_TRUE(b.options.not_covered.empty());
  EXPECT_FALSE(b.scoring_text.has_value());
  EXPECT_FALSE(b.logo.has_value());
  // An empty list of extra fields is present but empty, so has_value must hold here, unlike for a
  // missing key.
  ASSERT_TRUE(b.extra_fields.has_value());
  EXPECT_TRUE(b.extra_fields->empty());
  EXPECT_EQ(base::json::to_value(b.start_list),
            parse(R"({"layout": "Plain", "line_after": null})"));
  EXPECT_TRUE(imported.notes.empty());
}

TEST(VeltraImportClasses, StartListSetups) {
  // Times become minutes after local midnight: 06:00 UTC is 08:00 local, so 480, and a break from
  // 08:00 to 08:30 UTC becomes 600 to 630. A break without an end is dropped. A start-time list
  // whose duration or first time can't be read falls back to Plain, whereas a block list with an
  // unreadable size stays a block list of size 0. The type is case-sensitive, and line_after needs
  // a number above zero.
  const struct {
    const char* record;
    const char* setup;
  } cases[] = {
      {R"({"type": "time", "zeit": "2024-05-01T06:00:00.000Z", "programmDuration": 2,
           "nachruecken": true, "pausen": [
             {"start": "2024-05-01T08:00:00.000Z", "end": "2024-05-01T08:30:00.000Z"},
             {"start": "2024-05-01T09:00:00.000Z"},
             {"start": "2024-05-01T10:00:00.000Z", "end": "2024-05-01T10:15:00.000Z"}]})",
       R"({"layout": {"StartTimes": {"first": 480, "minutes": 2,
           "breaks": [[600, 630], [720, 735]], "move_up": true}}, "line_after": null})"},
      {R"({"type": "time", "zeit": "2024-05-01T06:00:00.000Z", "programmDuration": "2"})",
       R"({"layout": "Plain", "line_after": null})"},
      {R"({"type": "time", "zeit": "morgens", "programmDuration": 2})",
       R"({"layout": "Plain", "line_after": null})"},
      {R"({"type": "block", "proBlock": 10, "bloecke": ["Gruppe 1", "Gruppe 2"]})",
       R"({"layout": {"Blocks": {"size": 10, "headings": ["Gruppe 1", "Gruppe 2"],
           "move_up": false}}, "line_after": null})"},
      {R"({"type": "block", "proBlock": "10", "nachruecken": true})",
       R"({"layout": {"Blocks": {"size": 0, "headings": [], "move_up": true}},
           "line_after": null})"},
      {R"({"type": "Block", "platzpflege_nach": 5, "platzpflege_text": "Platzpflege"})",
       R"({"layout": "Plain", "line_after": [5, "Platzpflege"]})"},
      {R"({"platzpflege_nach": 0, "platzpflege_text": "x"})",
       R"({"layout": "Plain", "line_after": null})"},
      {R"({"platzpflege_nach": "5", "platzpflege_text": "x"})",
       R"({"layout": "Plain", "line_after": null})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(base::json::to_value(import::read_start_list_setup(parse(c.record))), parse(c.setup))
        << c.record;
}

TEST(VeltraImportClasses, Times) {
  // The three readers take the same text differently. In "2:30:50" the max time reads minutes,
  // seconds and hundredths, 2*60 + 30 + 0.50 = 150.5, while the phase time reads hours, minutes
  // and seconds, 7200 + 1800 + 50 = 9050. Likewise "1:2:3" is 62.03 or 3723. A bare 75 is a time
  // only for read_time_text, and "0:00" is no time for any of them.
  const struct {
    const char* value;
    const char* time_text;
    const char* max_time;
    const char* phase_time;
  } cases[] = {
      {"75", "75", "none", "none"},
      {R"("75")", "75", "none", "none"},
      {R"(" 1:15 ")", "75", "75", "75"},
      {R"("1:15.0")", "75", "none", "75"},
      {R"("1:30.5")", "90.5", "none", "90.5"},
      {R"("2:30:50")", "none", "150.5", "9050"},
      {R"("1:02:03.5")", "none", "none", "3723.5"},
      {R"("12:30")", "750", "750", "750"},
      {R"("0:00")", "none", "none", "none"},
      {R"("-5")", "none", "none", "none"},
      {R"("1:2:3")", "none", "62.03", "3723"},
      {R"("abc")", "none", "none", "none"},
      {R"("1e1:0")", "none", "none", "600"},
      {"true", "none", "none", "none"},
      {"null", "none", "none", "none"},
  };
  for (const auto& c : cases) {
    const nlohmann::json value = parse(c.value);
    EXPECT_EQ(text(read_time_text(value)), c.time_text) << c.value;
    EXPECT_EQ(text(import::read_max_time(value)), c.max_time) << c.value;
    EXPECT_EQ(text(import::read_phase_time(value)), c.phase_time) << c.value;
  }
}

TEST(VeltraImportClasses, DrivingSettingsByKind) {
  // Marathon times in minutes and seconds become seconds, so "45:00" is 2700, and the factor
  // defaults to 0.25. The obstacle count accepts "8.0" as 8, but 7.5, -2 or nothing gives 5. For
  // cones, the keys join the round and the ending of the field name: erlaubte_zeit_A in umgang1 is
  // "1:A", and an empty ending gives "1:". Null times and bonuses are left out. Table 6 gives
  // cones b and 7 the junior cup, both with two rounds; no table gives a with one round.
  const struct {
    const char* code;
    const char* record;
    const char* settings;  // "none" when the kind has none
  } cases[] = {
      {"GE",
       R"({"phase_a": {"erlaubte_zeit": "45:00", "min_zeit": "40:00", "max_zeit": 2700},
           "phase_b": {"erlaubte_zeit": "30:00", "ueberfuehrungszeit": "5.50",
                       "anzahl_hindernisse": 8}})",
       R"({"a_allowed": "2700", "a_minimum": "2400", "b_allowed": "1800", "transfer": "5.50",
           "factor": "0.25", "obstacles": 8, "international": false})"},
      {"gelaende", R"({"phase_b": {"faktor": 0.3, "anzahl_hindernisse": "8.0"}})",
       R"({"factor": "0.3", "obstacles": 8, "international": false})"},
      {"GE", R"({"phase_b": {"anzahl_hindernisse": 7.5}})",
       R"({"factor": "0.25", "obstacles": 5, "international": false})"},
      {"GE", R"({"phase_b": {"anzahl_hindernisse": -2}})",
       R"({"factor": "0.25", "obstacles": 5, "international": false})"},
      {"GE", R"({})", R"({"factor": "0.25", "obstacles": 5, "international": false})"},
      {"HI",
       R"({"wertung_id": 6, "mitInternationalerWertung": true,
           "umgang1": {"erlaubte_zeit_A": 120, "max_zeit_A": 180, "erlaubte_zeit_": "90",
                       "erlaubte_zeit_B": null, "andere": 1},
           "umgang2": {"erlaubte_zeit_A": 110}, "bonus": {"Einspänner": 5, "Zweispänner": null}})",
       R"({"cones": "b", "rounds": 2, "allowed": {"1:": "90", "1:A": "120", "2:A": "110"},
           "maximum": {"1:A": "180"}, "international": true, "bonus": {"Einspänner": "5"}})"},
      {"HI", R"({"wertung_id": " +6 "})", R"({"cones": "b", "rounds": 2, "international": false})"},
      {"HI", R"({"wertung_id": 7, "umgang1": "x"})",
       R"({"cones": "junior_cup", "rounds": 2, "international": false})"},
      {"HI", R"({})", R"({"cones": "a", "rounds": 1, "international": false})"},
      {"DE", R"({"zeitfaktor": 0.3})", R"({"time_factor": "0.3", "international": false})"},
      {"DE", R"({})", R"({"time_factor": "0.25", "international": false})"},
      {"OF", R"({"wertung_id": 3})", R"({"open": "penalty_points", "international": false})"},
      {"OP", R"({"wertung_id": 9})", R"({"open": "time", "international": false})"},
      {"MT", R"({"multitest_typ": "B1"})", R"({"multitest": "B1", "international": false})"},
      {"MT", R"({"multitest_typ": ""})", R"({"multitest": "B4", "international": false})"},
      {"MT", R"({"multitest_typ": 3})", R"({"multitest": "B4", "international": false})"},
      {"CD", R"({"zeitfaktor": 0.3})", "none"},
      {"CS", R"({})", "none"},
      {"PR", R"({})", "none"},
  };
  for (const auto& c : cases) {
    const auto kind = show::phase_kind_from_code(c.code);
    // The kind is dereferenced below, so an unknown code must end the test here rather than be
    // recorded and passed over.
    ASSERT_TRUE(kind.has_value()) << c.code;
    const auto settings = import::read_driving_settings(parse(c.record), *kind);
    // The string_view makes this a comparison of characters; two const char pointers would be
    // compared by address.
    if (std::string_view(c.settings) == "none") {
      EXPECT_FALSE(settings.has_value()) << c.code << " " << c.record;
    } else {
      ASSERT_TRUE(settings.has_value()) << c.code << " " << c.record;
      EXPECT_EQ(base::json::to_value(*settings), parse(c.settings)) << c.code << " " << c.record;
    }
  }
}

TEST(VeltraImportClasses, PhaseClasses) {
  // The phase rows are given out of order, and one has a code that is no phase kind. Only the
  // class is marked fahren, which is enough for it to be run in phases without kombination.
  const auto imported = import_stores(R"({
    "pruefungen": [
      {"id": 50, "ausschreibung_pruefung_id": 100, "nummer": "5", "name": "Fahren",
       "datum": "2024-05-01T08:00:00.000Z", "fahren": true, "wertung_id": 3, "programm_id": 4,
       "idealzeit_berechnen": true, "max_zeit_berechnen": true, "logo": "L",
       "weitere_felder": [{"key": "k", "value": "v"}], "equipen": [{"id": 9}], "sponsor_etiketten": "S",
       "startnummern_schon_vergeben": true}],
    "zwischenpruefungen": [
      {"id": 52, "parent_pruefung_id": 50, "code": "HI", "sorter": 2, "wertung_id": 6},
      {"id": 53, "parent_pruefung_id": "50", "code": "XX", "sorter": 0},
      {"id": 51, "parent_pruefung_id": 50, "code": "GE", "sorter": 1,
       "datum": "2024-05-02T08:00:00.000Z", "idealzeit": "1:00", "idealzeit_berechnen": true,
       "max_zeit": "2:30", "max_zeit_berechnen": true, "manuelle_eingabe": true,
       "customKlassierte": true, "anzahlKlassiert": "3", "position": 2, "uhrzeit": "09:00",
       "wertung_text": "A", "type": "block", "proBlock": 4},
      {"id": 54, "parent_pruefung_id": 50, "code": "CD"}]})");
  const auto classes = classes_of(imported);
  ASSERT_EQ(classes.size(), 4u);
  const show::Class& cls = classes[0];
  // Phases are ordered by sorter: 51 with 1, then 52 with 2, and 54 without one last. Phase 53
  // would come first with 0, but its code "XX" is unknown and it is left out.
  EXPECT_EQ(cls.phases, (std::vector<std::string>{"51", "52", "54"}));
  // A class run in phases gives up its own table 3, programme 4 and calculation flags, and the
  // flags aren't listed as not covered either.
  EXPECT_FALSE(cls.scoring_table.has_value());
  EXPECT_FALSE(cls.programme.has_value());
  EXPECT_TRUE(cls.options.not_covered.empty());

  // A phase takes over what it shares with its class, such as the number, name, logo, extra
  // fields, sponsor and published id. Its own date, position and times come from the phase row.
  // Teams and the scoring table are not taken over: the class's team 9 and table 3 do not appear
  // here.
  const show::Class& marathon = classes[1];
  EXPECT_EQ(marathon.id, "51");
  ASSERT_TRUE(marathon.phase.has_value());
  EXPECT_EQ(marathon.phase->of, "50");
  EXPECT_EQ(marathon.phase->kind, show::PhaseKind::Marathon);
  EXPECT_EQ(marathon.published, 100u);
  EXPECT_EQ(marathon.number, "5");
  EXPECT_EQ(marathon.name, "Fahren");
  EXPECT_EQ(marathon.date, "2024-05-02");
  EXPECT_EQ(marathon.status, show::ClassStatus::Running);
  EXPECT_EQ(marathon.logo, nlohmann::json("L"));
  EXPECT_EQ(marathon.extra_fields->at(0).value, "v");
  EXPECT_TRUE(marathon.teams.empty());
  EXPECT_EQ(marathon.sponsor, "S");
  EXPECT_TRUE(marathon.start_numbers_assigned);
  EXPECT_EQ(marathon.position, 2u);
  EXPECT_EQ(marathon.time_text, "09:00");
  EXPECT_EQ(marathon.scoring_text, "A");
  EXPECT_FALSE(marathon.scoring_table.has_value());
  // The layout is a variant, so the check asks which alternative it holds before anything could be
  // read from it.
  EXPECT_TRUE(
      std::holds_alternative<show::StartListLayout::Blocks>(marathon.start_list.layout.value));
  EXPECT_EQ(marathon.options.placed_count, 3u);
  EXPECT_TRUE(marathon.options.totals_per_judge);
  // Here "1:00" is 60 seconds and "2:30" is 150, and since this is a phase, both flags set
  // penalties instead of landing in not_covered.
  EXPECT_EQ(text(marathon.options.ideal_time), "60");
  EXPECT_TRUE(marathon.options.ideal_time_penalties);
  EXPECT_EQ(text(marathon.options.max_time), "150");
  EXPECT_TRUE(marathon.options.max_time_penalties);
  EXPECT_TRUE(marathon.options.driving.has_value());
  EXPECT_TRUE(marathon.options.not_covered.empty());

  const show::Class& cones = classes[2];
  EXPECT_EQ(cones.id, "52");
  EXPECT_EQ(cones.date, "2024-05-01");  // the class's date
  EXPECT_EQ(cones.scoring_table, 6u);
  EXPECT_EQ(cones.options.driving->cones, show::ConesKind::b);
  EXPECT_FALSE(classes[3].options.driving.has_value());
  EXPECT_EQ(classes[3].phase->kind, show::PhaseKind::Dressage);

  // Replaying shows that the phase classes stand in the state as classes of their own: one class
  // and three phases make four.
  const show::ShowState state = show::rebuild_show_state(imported.operations);
  EXPECT_TRUE(state.conflicts.empty());
  EXPECT_EQ(state.classes.size(), 4u);
}

TEST(VeltraImportClasses, CombinationWithoutPhaseRows) {
  // The boolean flag alone makes class 1 a combination, so it loses its table and programme even
  // with no phase to carry them. The text "true" on class 2 is not the flag.
  const auto imported = import_stores(R"({"pruefungen": [
    {"id": 1, "kombination": true, "wertung_id": 3, "programm_id": 4, "idealzeit_berechnen": true,
     "max_zeit_berechnen": true},
    {"id": 2, "kombination": "true", "idealzeit_berechnen": true}],
    "zwischenpruefungen": [{"id": 21, "parent_pruefung_id": 2, "code": "CD"}]})");
  const auto classes = classes_of(imported);
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_TRUE(classes[0].phases.empty());
  EXPECT_FALSE(classes[0].scoring_table.has_value());
  EXPECT_FALSE(classes[0].programme.has_value());
  EXPECT_TRUE(classes[0].options.not_covered.empty());
  // Not run in phases: no phase class, and the class keeps what it lists.
  EXPECT_TRUE(classes[1].phases.empty());
  EXPECT_EQ(classes[1].options.not_covered, std::vector<std::string>{"idealzeit_berechnen"});
}

TEST(VeltraImportClasses, SecondRecordOfAClassIdIsNoted) {
  // Classes and phases share one set of ids. Phases are taken straight after their class, so phase
  // 12 claims the id before the later class 12 is read, and that class is the one left out. The
  // notes follow this same order.
  const auto imported = import_stores(R"({"pruefungen": [
    {"id": 1, "name": "first", "kombination": true}, {"id": "1", "name": "second"},
    {"id": 12, "name": "third"}],
    "zwischenpruefungen": [{"id": 12, "parent_pruefung_id": 1, "code": "CD"},
                           {"id": 13, "parent_pruefung_id": 1, "code": "CS"},
                           {"id": 13, "parent_pruefung_id": 1, "code": "CS"}]})");
  const auto classes = classes_of(imported);
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes[0].name, "first");
  // The repeated phase 13 is listed once, so the class does not name the same phase twice.
  EXPECT_EQ(classes[0].phases, (std::vector<std::string>{"12", "13"}));
  EXPECT_EQ(imported.notes,
            (std::vector<std::string>{"phase 13: a second record with this id is left out",
                                      "class 1: a second record with this id is left out",
                                      "class 12: a second record with this id is left out"}));
  EXPECT_TRUE(show::rebuild_show_state(imported.operations).conflicts.empty());
}

}  // namespace import_classes_test
}  // namespace corvano::veltra
