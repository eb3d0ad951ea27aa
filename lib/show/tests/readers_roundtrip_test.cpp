// Round trips: every declared record, enum and change kind, with every
// optional part set, written by the text writer and by the value writer and
// read back on every road it travels.

#include <gtest/gtest.h>

#include "change_fixtures.hpp"
#include "readers_roads.hpp"

namespace corvano::show {
namespace {

using fixtures::dec;
namespace bjson = base::json;

// Builds test data for the fields that hold arbitrary JSON. An object is stored with its keys in
// byte order, so {"b":1,"a":2} is held and later written as a before b, whatever order the literal
// uses.
nlohmann::json raw(std::string_view text) {
  return bjson::parse_json_value(text);
}

// Read back equal, and written again to the same text (decimals keep their
// scale, raw values their numbers' kinds).
template <class T>
void expect_same(const T& read, const T& written, std::string_view road, std::string_view from) {
  // Both checks are non-fatal, so a road that fails is reported and the remaining roads are still
  // tried. The road name and the source text in the message tell which record failed, since the
  // reported line is the same for all of them.
  EXPECT_TRUE(bjson::equal(read, written)) << road << " road, from " << from;
  EXPECT_EQ(bjson::to_text(read), bjson::to_text(written)) << road << " road, from " << from;
}

// Makes eight read-backs of one record. Two texts go through three readers each, and the value
// goes directly through two more. T therefore needs both writers and the text, value and content
// readers.
template <class T>
void round_trip(const T& v) {
  const std::string text = bjson::to_text(v);
  const nlohmann::json value = bjson::to_value(v);
  // The first text has the keys in the text writer's order, the second in the order of the JSON
  // value. A reader that relied on one key order would pass on one text and fail on the other.
  for (const std::string& t : {text, bjson::json_value_to_text(value)}) {
    expect_same(bjson::from_text<T>(t), v, "text", t);
    expect_same(bjson::from_value<T>(bjson::parse_json_value(t)), v, "value", t);
    // The reader works on t, which stays alive for the whole pass of the loop. Content read this
    // way keeps the key order of that particular text.
    bjson::TextReader reader(t);
    expect_same(bjson::from_content<T>(reader.read_content()), v, "log", t);
  }
  // Here the value is used just as the writer built it, never printed and parsed. This covers
  // readers that depend on how the writer stored a number or a null in memory.
  expect_same(bjson::from_value<T>(value), v, "value", "the value");
  expect_same(bjson::from_content<T>(bjson::content_from_value(value)), v, "pull", "the value");
}

// Starts from the plain fixture and fills in further parts. The test runs the bare fixture as
// well, so the event is checked both with and without these additions.
Event event() {
  Event e = fixtures::event();
  e.title = {"Springen", "Dressur"};
  e.fixed_start_numbers = true;
  e.start_numbers_assigned = true;
  e.organiser = "RV Thun";
  e.postcode = "3600";
  e.disciplines = {"S", "D"};
  e.fed_last_change = "2024-04-01T10:00:00";
  // The raw record mixes a fraction, a negative number, a boolean, a null and a nested object. Its
  // keys are given as z, a, m but are held as a, m, z, and the null has to survive as an array
  // element.
  e.record = raw(R"({"z":1,"a":[1.5,-2,true,null],"m":{"k":"v"}})");
  return e;
}

PublishedClass published() {
  PublishedClass p;
  // This is 2^64 - 1, the largest unsigned 64-bit number. It does not fit a signed 64-bit integer,
  // and a detour through a double would round it to 2^64, so the id must be read as unsigned
  // throughout.
  p.id = 18446744073709551615ULL;
  p.number = "12";
  p.discipline = "S";
  p.category = "R100";
  p.scoring_table = 4;
  p.team_size = 3;
  p.discipline_id = 2;
  p.category_id = 7;
  p.category_text = "Regional";
  p.levels = 2;
  p.date = "2024-05-01";
  p.scoring_text = "A mit Stechen";
  p.description = "Beschreibung";
  // The elements are an object, a number, a string and a null, because each slot takes JSON of
  // differing kinds. The null counts as an element: the list must come back with four entries.
  p.driving_phases = {raw(R"({"b":1,"a":2})"), raw("1"), raw(R"("x")"), raw("null")};
  p.fee = dec("25.50");
  p.record = raw(R"({"id":12})");
  return p;
}

// This entry is also used by the imported event and by the delivered and added entry changes, so a
// field set here is tested inside those changes too.
Entry full_entry() {
  Entry e = fixtures::entry();
  e.horse = 21;
  e.guest_horse = "Gast";
  e.status = EntryStatus::NotStarting;
  e.hors_concours = true;
  e.team = "t1";
  e.programme = 3;
  e.horses_on_entry = {raw(R"({"id":21})"), raw("22")};
  // A negative stage shows that the sign survives; a reader that took the number as unsigned would
  // fail here.
  e.stage = -2;
  e.rider_on_entry = RiderOnEntry{"Anna", "Berg", "Thun", "RV"};
  e.waiting_list = true;
  e.fee_paid = dec("40.00");
  e.organiser_place = true;
  e.fed_status = "ok";
  e.entered_by = 9;
  e.other_horses = {22, 23};
  e.winning_points = WinningPoints{dec("1.5"), dec("2"), dec("0.25")};
  e.fed_changed_at = "2024-04-02";
  e.rider_changed = true;
  e.comment = "spät";
  // An empty array and an empty object have to stay distinct from each other and from null.
  e.record = raw(R"({"b":[],"a":{}})");
  return e;
}

// The counterpart of the default EntryEdit{}, which is run beside it in both tests. Some values
// here are deliberately plain, such as false and an empty string, and they must come back as they
// were set.
EntryEdit full_edit() {
  EntryEdit e;
  e.status = EntryStatus::Entered;
  e.hors_concours = false;
  e.horse = HorseOnEntry{21, "Gast", {raw(R"({"x":1})")}};
  e.rider = RiderChange{5, RiderOnEntry{"A", "B", "C", ""}, true};
  e.published = 101;
  e.stage = 3;
  e.comment = "";
  // The second inner list is empty and must be kept: the result has two lists, of two and zero
  // names, not one list.
  e.horse_phases = std::vector<std::vector<std::string>>{{"p1", "p2"}, {}};
  return e;
}

Assignment full_assignment() {
  Assignment a;
  a.id = "a1";
  a.class_id = "c1";
  a.person = 5;
  a.role = "ri";
  a.letter = "C";
  a.role_id = 2;
  a.event = 4711;
  a.fed_id = 99;
  a.on_event = true;
  a.responsible = false;
  a.readonly = true;
  a.days = 2;
  // The value is larger than 32 bits can hold, so it would be cut off if any step narrowed it.
  a.updated_at = 1700000000000;
  a.looked_up = true;
  return a;
}

// Used on its own and again inside the options of full_class, which checks the same settings at
// two nesting depths.
DrivingSettings full_driving() {
  DrivingSettings d;
  d.a_allowed = dec("120");
  d.a_minimum = dec("100.5");
  d.b_allowed = dec("60");
  d.b_minimum = dec("50");
  d.a_maximum = dec("240");
  d.b_maximum = dec("120");
  d.transfer = dec("10");
  d.factor = dec("0.2");
  d.obstacles = 8;
  d.cones = ConesKind::junior_cup;
  d.rounds = 2;
  d.allowed = {{"b", dec("1.5")}, {"a", dec("2")}};
  d.maximum = {{"x", dec("3")}};
  d.international = true;
  d.bonus = {{"4", dec("-1.25")}};
  d.time_factor = dec("0.5");
  d.open = OpenKind::points_then_time;
  d.multitest = "MT1";
  return d;
}

// Extends the plain class fixture. The ClassSet change carries this class together with the plain
// one, so the two must not be mixed up when read.
Class full_class() {
  Class c = fixtures::cls();
  c.scoring_table = 4;
  c.programme = 3;
  c.options.medal_jump_offs = true;
  c.options.placed_count = 7;
  c.options.totals_per_judge = true;
  c.options.team_3_2 = true;
  c.options.not_covered = {"x", "y"};
  c.options.ideal_time = dec("72.00");
  c.options.team_only = true;
  c.options.youth_final = true;
  c.options.team_count_all = true;
  c.options.qualifier = "c0";
  c.options.max_starters = 40;
  c.options.rank_points = true;
  c.options.ideal_time_penalties = true;
  c.options.max_time = dec("90");
  c.options.max_time_penalties = true;
  c.options.driving = full_driving();
  c.status = ClassStatus::Running;
  // The second field has an empty name and an empty text. It is still an element, and a reader
  // must not drop it.
  c.extra_fields = std::vector<ExtraField>{{"Preis", "100"}, {"", ""}};
  c.position = 2;
  c.time_text = "08:00";
  c.scoring_text = "A";
  // The number 1.0 is a floating-point value and must not turn into the integer 1, because
  // expect_same also compares the written texts.
  c.logo = raw(R"({"file":"logo.png","w":1.0})");
  c.start_numbers_assigned = true;
  c.teams = {"t1", "t2"};
  StartListLayout::StartTimes times;
  times.first = TimeOfDay{480};
  times.minutes = 6;
  times.breaks = {{720, 780}, {900, 905}};
  times.move_up = true;
  // Assigning the struct selects the start-times form of the layout. The blocks form and the
  // default setup are covered in the test of the variants.
  c.start_list.layout.value = times;
  c.start_list.line_after = std::pair<std::uint32_t, std::string>{10, "Pause"};
  c.sponsor = "Bank";
  c.phase = Phase{"c0", PhaseKind::Presentation};
  c.phases = {"p1"};
  return c;
}

CombinedRanking full_ranking() {
  CombinedRanking r;
  r.id = "k1";
  r.name = "Final";
  // c1 is listed twice on purpose: the list must keep its order and its duplicates, so three
  // entries go in and three come out.
  r.classes = {"c1", "c2", "c1"};
  // A choice inside a choice: the penalties method holds a tie rule, which in turn holds the class
  // c2. All three levels have to be restored.
  r.method.value = CombinedMethod::Penalties{PenaltiesTie{PenaltiesTie::Result{"c2"}}};
  r.number = "K";
  r.extra_fields = {{"a", "b"}};
  r.record = raw("[1,2.5]");
  return r;
}

Sheet label_sheet() {
  Sheet s;
  s.id = "s1";
  s.name = "A4 3x8";
  s.cols = 3;
  s.rows = 8;
  s.width_mm = 70;
  // The fractions used in this sheet (.125, .25 and .5) are exact in binary, so comparing the
  // doubles does not depend on rounding.
  s.height_mm = 37.125;
  s.top_mm = 0.5;
  s.left_mm = 1;
  s.gap_x_mm = 2;
  s.gap_y_mm = 0.25;
  s.padding_mm = 3;
  s.font_pt = 10.5;
  s.align = "center";
  return s;
}

// Many records are filled by position, so reordering the fields of a struct changes what these
// lines mean. Several types appear twice, once filled and once bare or with a part left out, to
// cover absent parts as well.
TEST(RoundTrips, RecordsOnEveryRoad) {
  round_trip(event());
  round_trip(fixtures::event());
  round_trip(published());
  round_trip(PublishedClass{});
  round_trip(Prizes{dec("10.00"), {dec("100"), dec("50.5")}, {"Schleife"}});
  round_trip(ScoringTableDef{1, "A", "Tabelle A", "Barème A", "Tabella A", R"({"a":1})"});
  round_trip(ProgrammeDef{3, "GA 01", dec("240.0"), "{}", 2});
  round_trip(CategoryDef{1, "R", 3, raw(R"({"x":null})")});
  round_trip(ReasonDef{2, "S", "Aufgegeben"});
  round_trip(ReasonDef{2, std::nullopt, "Aufgegeben"});
  round_trip(RoleDef{1, "ri", true, "Richter", "Juge", "Giudice"});
  round_trip(full_entry());
  round_trip(fixtures::entry());
  round_trip(full_edit());
  round_trip(EntryEdit{});
  round_trip(Person{5, "Anna", "Berg", "Thun", "SUI", "RV", "R2", "J"});
  round_trip(Horse{21, "Anouk", "braun", "Berg", "Muster", raw(R"({"ueln":"x"})")});
  round_trip(Team{"t1", 100, "Bern", 4});
  Contact contact = fixtures::contact();
  contact.birth_date = "1990-05-17";
  round_trip(contact);
  round_trip(EntryNote{7, "früh", "Begleitung"});
  round_trip(Start{7, 1, 12, 2});
  // In byte order the key "10" comes before "2", against the numeric order. Any road that sorts
  // keys must still give back an equal sheet.
  round_trip(JudgeSheet{
      {{"2", dec("7.5")}, {"10", dec("8")}}, {dec("2")}, {dec("0.5")}, true, dec("65.50")});
  round_trip(SheetPenalties{{dec("2")}, {dec("1.5")}, true});
  round_trip(Official{5, "Anna", "Berg", "Thun", "BE", {"R"}, {"J"}, {"G"}});
  round_trip(full_assignment());
  round_trip(FieldChange{"time", dec("61.20"), dec("-0.5")});
  round_trip(full_ranking());
  round_trip(full_driving());
  round_trip(DrivingSettings{});
  round_trip(full_class());
  round_trip(fixtures::cls());
  round_trip(label_sheet());
  // Both numbers are the largest their widths allow, 2^64 - 1 and 2^32 - 1.
  round_trip(Stamp{18446744073709551615ULL, 4294967295U, "d1"});
}

TEST(RoundTrips, EveryVariantOfTheEnums) {
  for (auto status : {ClassStatus::Planned, ClassStatus::Running, ClassStatus::Final}) {
    Class c = fixtures::cls();
    c.status = status;
    round_trip(c);
  }
  // Relies on the enumerators running from 0 without gaps and on Presentation being the last. A
  // kind added after it would not be visited until the bound is changed; the other loops list
  // their values by hand and need the new value added.
  for (int k = 0; k <= static_cast<int>(PhaseKind::Presentation); ++k) {
    round_trip(Phase{"c", static_cast<PhaseKind>(k)});
  }
  for (auto cones : {ConesKind::a, ConesKind::b, ConesKind::junior_cup}) {
    DrivingSettings d;
    d.cones = cones;
    round_trip(d);
  }
  for (auto open :
       {OpenKind::time, OpenKind::points, OpenKind::penalty_points, OpenKind::points_then_time}) {
    DrivingSettings d;
    d.open = open;
    round_trip(d);
  }
  round_trip(StartListSetup{});
  // The pair of 0 and an empty text is set, though both its parts are empty. It must not be read
  // back as the missing pair of the default setup above.
  round_trip(StartListSetup{StartListLayout{StartListLayout::Blocks{10, {"A", "B"}, true}},
                            std::pair<std::uint32_t, std::string>{0, ""}});
  round_trip(fixtures::rider_place(17, "a1"));
  round_trip(fixtures::aside(2));
  round_trip(Competitor{Competitor::Entry{12}});
  round_trip(Competitor{Competitor::Team{"t1"}});
  round_trip(Upload{Upload::Results{"c1"}});
  round_trip(Upload{Upload::StartLists{7}});
  round_trip(Upload{Upload::StartListsWithdrawn{8}});
  round_trip(Upload{Upload::Event{}});
  round_trip(Upload{Upload::Combined{"k1"}});
  round_trip(EntryStatus::Entered);
  round_trip(EntryStatus::NotStarting);
  round_trip(PenaltiesTie{});
  round_trip(PenaltiesTie{PenaltiesTie::Faults{"c1"}});
  round_trip(PenaltiesTie{PenaltiesTie::Result{"c2"}});
  round_trip(CombinedMethod{});
  round_trip(CombinedMethod{CombinedMethod::Penalties{PenaltiesTie{PenaltiesTie::Faults{"c"}}}});
  round_trip(CombinedMethod{CombinedMethod::Ranks{"c1"}});
  // Percentages is tried without a class and then with one, so the method must be recognised in
  // either form.
  round_trip(CombinedMethod{CombinedMethod::Percentages{}});
  round_trip(CombinedMethod{CombinedMethod::Percentages{"c1"}});
  round_trip(TimeOfDay{65535});
}

// One change of every kind with its optional parts set, and the variants of
// the fields that have several forms.
std::vector<Change> rich_changes() {
  // The order of the list does not matter, but every kind must appear at least once: the test
  // below marks the kinds it meets and fails for one that is missing. A new change kind therefore
  // needs an example here.
  std::vector<Change> changes;
  EventImported imported;
  imported.event = event();
  imported.published_classes = {published(), PublishedClass{}};
  imported.persons = {Person{5, "Anna", "Berg", "Thun", "SUI", "RV", "R2", ""}};
  imported.horses = {Horse{21, "Anouk", "braun", "Berg", "Muster", nullptr}};
  imported.entries = {full_entry(), fixtures::entry()};
  imported.teams = {Team{"t1", 100, "Bern", std::nullopt}};
  imported.scoring_tables = {ScoringTableDef{1, "A", "Tabelle A", "", "", "{}"}};
  imported.programmes = {ProgrammeDef{3, "GA", dec("68.00"), "{}", std::nullopt}};
  imported.reasons = {ReasonDef{2, "S", "Aufgegeben"}};
  imported.categories = {CategoryDef{1, "R", std::nullopt, nullptr}};
  // The second group has a name but no rows. The name must survive with an empty list.
  imported.master = {{"wertungen", {raw(R"({"id":1})"), raw("2")}}, {"disziplinen", {}}};
  changes.push_back(imported);
  Contact contact = fixtures::contact();
  contact.birth_date = "1990-05-17";
  changes.push_back(PrivateDataDelivered{{contact, fixtures::contact()}, {EntryNote{7, "r", "c"}}});
  changes.push_back(EntryDelivered{full_entry()});
  changes.push_back(EntryEdited{7, full_edit()});
  changes.push_back(EntryEdited{7, EntryEdit{}});
  changes.push_back(ClassSet{full_class(), fixtures::cls()});
  changes.push_back(ClassSet{fixtures::cls(), std::nullopt});
  changes.push_back(ClassRemoved{"c1"});
  changes.push_back(AssignmentLookedUp{"a1", 42});
  changes.push_back(AssignmentLookedUp{"a1", std::nullopt});
  changes.push_back(StartsSet{"c1",
                              {Start{7, 1, 12, 2}, Start{8, 2, std::nullopt, std::nullopt}},
                              std::vector<Start>{Start{8, 1, std::nullopt, 1}},
                              {13, 14},
                              true});
  // The empty list and the missing one are different states: the starts are present but empty,
  // while the optional list after them is absent.
  changes.push_back(StartsSet{"c1", {}, std::nullopt, {}, false});
  changes.push_back(AssignmentSet{full_assignment()});
  changes.push_back(AssignmentRemoved{"a1"});
  changes.push_back(RolesDelivered{{RoleDef{1, "ri", false, "R", "J", "G"}}});
  changes.push_back(OfficialsDelivered{{Official{5, "A", "B", "C", "D", {"R"}, {"J"}, {}}}});
  changes.push_back(
      ResultEdited{"c1", 17, {FieldChange{"time", dec("61.20"), std::nullopt}, FieldChange{}}});
  changes.push_back(ResultEntered{"c1", 17, {{"time", dec("61.20")}, {"faults", dec("4")}}, 3});
  changes.push_back(ResultRemoved{"c1", 17});
  changes.push_back(JudgeSheetEntered{
      "c1", 17, "a1", JudgeSheet{{{"2", dec("7.5")}}, {dec("2")}, {}, false, dec("7.50")}});
  // The total has three states: not given, given as empty, and given as 68.50. The inner optional
  // is spelled out for the second, because a bare nullopt would produce the first. Each state
  // becomes its own change, and a reader that merged the first two would fail the comparison.
  for (std::optional<std::optional<Decimal>> total :
       {std::optional<std::optional<Decimal>>(),
        std::optional<std::optional<Decimal>>(std::optional<Decimal>()),
        std::optional<std::optional<Decimal>>(dec("68.50"))}) {
    changes.push_back(SheetEdited{"c1",
                                  17,
                                  "a1",
                                  {{"3", std::nullopt}, {"4", dec("6.5")}},
                                  SheetPenalties{{dec("1")}, {}, true},
                                  total});
  }
  changes.push_back(SheetMoved{"c1", fixtures::rider_place(17, "a1"), fixtures::aside(2)});
  changes.push_back(SheetSet{"c1", fixtures::rider_place(17, "a1"),
                             JudgeSheet{{}, {}, {dec("10")}, true, std::nullopt}});
  changes.push_back(SheetSet{"c1", fixtures::aside(0), std::nullopt});
  changes.push_back(TeamSheetEdited{"c1", "t1", "a1", {{"1", std::nullopt}}, std::nullopt});
  changes.push_back(TeamResultEntered{"c1", "t1", {{"p", dec("-4")}}, std::nullopt});
  changes.push_back(RankSet{"c1", Competitor{Competitor::Entry{17}}, 1, "von Hand"});
  changes.push_back(RankSet{"c1", Competitor{Competitor::Team{"t1"}}, std::nullopt, ""});
  changes.push_back(JuryPenaltySet{"c1", 17, dec("2.50")});
  changes.push_back(ClassFinalised{"c1", {"d1:1000:0", "d1:1000:1"}});
  changes.push_back(ClassReopened{"c1", "Fehler"});
  for (Upload upload : {Upload{Upload::Results{"c1"}}, Upload{Upload::StartLists{7}},
                        Upload{Upload::StartListsWithdrawn{8}}, Upload{Upload::Event{}},
                        Upload{Upload::Combined{"k1"}}}) {
    changes.push_back(Uploaded{upload});
  }
  changes.push_back(EntryAdded{full_entry()});
  changes.push_back(EntryRemoved{17});
  changes.push_back(PersonAdded{Person{5, "Anna", "Berg", "Thun", "SUI", "RV", "R2", "J"}});
  changes.push_back(HorseAdded{Horse{21, "Anouk", "braun", "Berg", "Muster", raw("[1]")}});
  changes.push_back(AddressSet{5, "Thun", contact});
  changes.push_back(TeamSet{Team{"t1", 100, "Bern", 3}});
  changes.push_back(TeamRemoved{"t1"});
  changes.push_back(EventNumbersSet{true, true});
  changes.push_back(PrizesSet{100, Prizes{dec("10.00"), {dec("100")}, {"Schleife"}}});
  changes.push_back(PrizesSet{100, std::nullopt});
  changes.push_back(PublishedClassEdited{100, "Regional", 2});
  changes.push_back(PublishedClassEdited{100, std::nullopt, std::nullopt});
  changes.push_back(ProgrammeSet{ProgrammeDef{3, "GA", dec("240.0"), "{}", 2}});
  changes.push_back(ScoringTableSet{ScoringTableDef{1, "A", "T", "F", "I", R"({"a":[1]})"}});
  changes.push_back(CombinedSet{full_ranking()});
  CombinedRanking by_ranks = full_ranking();
  // Each CombinedSet takes a copy of the ranking, so changing by_ranks afterwards does not touch
  // the changes already in the list. With the penalties ranking above, the three methods are
  // covered.
  by_ranks.method.value = CombinedMethod::Ranks{"c2"};
  changes.push_back(CombinedSet{by_ranks});
  by_ranks.method.value = CombinedMethod::Percentages{std::nullopt};
  changes.push_back(CombinedSet{by_ranks});
  changes.push_back(CombinedRemoved{"k1"});
  return changes;
}

void expect_change(const Change& read, const Change& written, std::string_view road) {
  EXPECT_TRUE(change_eq(read, written)) << road << ": " << write_change_json(written);
  EXPECT_EQ(write_change_json(read), write_change_json(written)) << road;
}

TEST(RoundTrips, EveryChangeKindOnEveryRoad) {
  const std::vector<Change> changes = rich_changes();
  // One flag per kind, indexed by the position of the kind in Change. The same index gives the
  // name in the message further down.
  std::vector<bool> kinds(kChangeKindCount);
  std::vector<Operation> operations;
  for (const Change& change : changes) {
    kinds[change.index()] = true;
    const std::string text = write_change_json(change);
    const nlohmann::json value = serialize_change(change);
    const std::string value_text = bjson::json_value_to_text(value);
    expect_change(read_stored_change(text), change, "stored text");
    // The stored reader is given the same change twice, with the keys in the writer's order and
    // then in the value's order.
    expect_change(read_stored_change(value_text), change, "stored text from the value");
    expect_change(deserialize_change_from_value(value), change, "value");
    expect_change(deserialize_change_from_value(bjson::parse_json_value(text)), change,
                  "value from the text");
    // The id and the counter both come from the number of operations gathered so far, so they are
    // unique and rise together: d1:1000:0 with counter 0, then d1:1000:1 with counter 1.
    const Operation op{"d1:1000:" + std::to_string(operations.size()),
                       Stamp{1000, static_cast<std::uint32_t>(operations.size()), "d1"}, "Anna",
                       change};
    // These two reads check the change inside its operation. The ids and stamps are compared
    // later, when the whole page is read.
    expect_change(read_operation_json<Change>(operation_to_text(op)).change, change, "archive");
    expect_change(operation_from_value<Change>(operation_to_value(op)).change, change,
                  "pulled operation");
    operations.push_back(op);
  }
  for (std::size_t i = 0; i < kChangeKindCount; ++i) EXPECT_TRUE(kinds[i]) << change_kind_name(i);

  const auto pulled = operations_from_value<Change>(operations_to_value(operations));
  // This check must stop the test, because the loop uses one index for both lists and a longer
  // pulled list would run past the end of operations.
  ASSERT_EQ(pulled.size(), operations.size());
  for (std::size_t i = 0; i < pulled.size(); ++i) {
    EXPECT_EQ(pulled[i].id, operations[i].id);
    EXPECT_EQ(pulled[i].stamp, operations[i].stamp);
    expect_change(pulled[i].change, operations[i].change, "pulled page");
  }
}

}  // namespace
}  // namespace corvano::show
