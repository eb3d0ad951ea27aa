// The list prints' data on small shows: labels (addresses, judges, prizes,
// places skipped), letters, participants, timetable, officials' plan and
// entries in detail, each typeset once without a diagnostic.

#include "corvano/typeset/list_prints.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "corvano/base/failure.hpp"
#include "corvano/show/label_sheets.hpp"
#include "corvano/typeset/render.hpp"

namespace corvano::typeset {
namespace list_prints_test {

using nlohmann::json;

// The text must be a plain decimal: the parse result is dereferenced unchecked, so pass literals
// known to parse, such as "30" or "300.005".
base::Decimal dec(std::string_view text) {
  return *base::parse_decimal_plain(text);
}

// Returns the message of the base::Failure that run throws. Another kind of exception passes
// through and fails the test by itself. A run that throws nothing gives "no failure", so a
// comparison with an expected message fails with readable text instead of passing unnoticed.
std::string failure_text(const std::function<void()>& run) {
  try {
    run();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

// The id is both the map key and a field of the person, and the two must agree. A second call with
// the same id overwrites these fields of the first person.
void add_person(show::ShowState& state, std::uint64_t id, std::string first, std::string last,
                std::string town = "Bern") {
  show::Person& person = state.persons[id];
  person.id = id;
  person.first_name = std::move(first);
  person.last_name = std::move(last);
  person.town = std::move(town);
}

// A contact of the person: salutation, street, postcode, country.
show::Contact& add_contact(show::ShowState& state, std::uint64_t person, std::string salutation,
                           std::string street, std::string postcode, std::string country) {
  show::Contact& contact = state.contacts[person];
  contact.person = person;
  contact.salutation = std::move(salutation);
  contact.street = std::move(street);
  contact.postcode = std::move(postcode);
  contact.country = std::move(country);
  return contact;
}

// A start list row, in the order of the entry ids.
show::Start start(std::uint64_t entry, std::optional<std::uint32_t> number = std::nullopt) {
  show::Start out;
  out.entry = entry;
  out.order = static_cast<std::uint32_t>(entry);
  out.start_number = number;
  return out;
}

// The horse is given by name as a guest horse, with no link to a registered one. The rider id need
// not belong to a person; several tests use that on purpose. The reference allows a status, a fee
// or a waiting-list flag to be set in the same statement.
show::Entry& add_entry(show::ShowState& state, std::uint64_t id, std::uint64_t published,
                       std::uint64_t rider, std::string horse) {
  show::Entry& entry = state.entries[id];
  entry.id = id;
  entry.published = published;
  entry.rider = rider;
  entry.guest_horse = std::move(horse);
  return entry;
}

// Without a fee the field stays unset, which is not the same as a fee of zero: the detail print
// leaves an unset fee blank and prints zero as "CHF 0".
show::PublishedClass& add_published(show::ShowState& state, std::uint64_t id, std::string number,
                                    std::string date, std::optional<std::string> fee) {
  show::PublishedClass& pc = state.published_classes[id];
  pc.id = id;
  pc.number = std::move(number);
  pc.date = std::move(date);
  pc.discipline = "CD";
  if (fee) pc.fee = dec(*fee);
  return pc;
}

// published links the class to the published class of that id, which may be absent from the state.
// An entry reaches its class through that link or through the class's start list.
show::Class& add_class(show::ShowState& state, std::string id, std::uint64_t published,
                       std::string number, std::string date = "2026-05-16") {
  show::Class& cls = state.classes[id];
  cls.id = id;
  cls.published = published;
  cls.number = std::move(number);
  // Reads cls.number and not the parameter, which was moved from on the line before. Number "5"
  // gives the name "Prix 5".
  cls.name = "Prix " + cls.number;
  cls.date = std::move(date);
  return cls;
}

// A class_id of nullopt makes this a role at the whole event, not in one class. The letter is a
// judge's position, such as C or M, and is left out for roles without one.
void assign(show::ShowState& state, std::string id, std::uint64_t person,
            std::optional<std::string> class_id, std::string role,
            std::optional<std::string> letter = std::nullopt) {
  // The id is needed twice, as key and as field, so it is copied and not moved. The other texts
  // are used once and can be moved.
  show::Assignment& a = state.assignments[id];
  a.id = id;
  a.person = person;
  a.class_id = std::move(class_id);
  a.role = std::move(role);
  a.letter = std::move(letter);
}

// Keeps just the text of each line, in printing order. Bold, size and muted are lost here, so
// tests that care about them compare the line's JSON itself.
std::vector<std::string> texts_of(const json& label) {
  std::vector<std::string> out;
  for (const json& line : label["lines"]) out.push_back(line["text"]);
  return out;
}

// --- Labels -----------------------------------------------------------------

show::ShowState address_show() {
  show::ShowState state;
  add_person(state, 1, "Anna", "Zeller", "Thun");
  add_person(state, 2, "Beat", "Amsler", "Biel");
  add_person(state, 3, "Carla", "Meier", "Chur");
  add_person(state, 4, "Dora", "Keller", "Sion");
  // Labels are for riders with an entry, so each person needs one. The loop runs to 5 although
  // persons end at 4, which gives an entry whose rider cannot be found.
  for (std::uint64_t rider = 1; rider <= 5; ++rider) add_entry(state, rider, 1, rider, "H");
  add_contact(state, 1, "Frau", "Weg 1", "3600", "DE");
  add_contact(state, 2, "", "", "2500", "CH");
  add_contact(state, 3, "", "Platz 3", " ", "");
  return state;
}

// Labels come by last name, Amsler, Meier, Zeller, and not by rider id. Empty parts leave no blank
// line: Beat's missing street closes up, and Carla's postcode of one space leaves "Chur" without a
// leading blank.
TEST(Labels, AddressesByNameWithoutSwissCountry) {
  const show::ShowState state = address_show();
  const PrintDocument doc = build_label_print(state, "addresses", "", show::builtin_label_sheet(""),
                                              0, Language::French, "p");
  EXPECT_EQ(doc.template_number, 6);
  EXPECT_EQ(doc.title, "Étiquettes d\u2019adresse");
  const json& labels = doc.data["labels"];
  ASSERT_EQ(labels.size(), 3u);  // Dora has no contact, rider 5 is no person
  EXPECT_EQ(texts_of(labels[0]), (std::vector<std::string>{"Beat Amsler", "2500 Biel"}));
  EXPECT_EQ(texts_of(labels[1]), (std::vector<std::string>{"Carla Meier", "Platz 3", "Chur"}));
  EXPECT_EQ(texts_of(labels[2]),
            (std::vector<std::string>{"Frau", "Anna Zeller", "Weg 1", "3600 Thun", "DE"}));
  EXPECT_EQ(labels[2]["lines"][1], (json{{"text", "Anna Zeller"}, {"bold", true}}));
  EXPECT_EQ(labels[2]["lines"][0], (json{{"text", "Frau"}, {"bold", false}}));
  EXPECT_EQ(doc.data["sheet"]["cols"], 3);
  // The sheet's id chooses the layout but is not handed on to the template; the data carries the
  // measures, such as the three columns.
  EXPECT_FALSE(doc.data["sheet"].contains("id"));
}

TEST(Labels, SwissAddressesInEveryFormHaveNoCountryLine) {
  struct Case {
    std::string country;
    bool printed;
  };
  // The country is compared trimmed and without regard to case, so " sui " counts as Swiss. The
  // whole text has to match: "Chile" begins with the letters of CH and "SUISSE ROMANDE" with those
  // of Suisse, and both are still printed.
  const Case cases[] = {
      {"CH", false},      {"SUI", false},    {" sui ", false},        {"CHE", false},
      {"Schweiz", false}, {"Suisse", false}, {"Svizzera", false},     {"DE", true},
      {"FRA", true},      {"Chile", true},   {"SUISSE ROMANDE", true}};
  for (const Case& c : cases) {
    show::ShowState state;
    add_person(state, 1, "Anna", "Zeller", "Thun");
    add_entry(state, 1, 1, 1, "H");
    add_contact(state, 1, "", "Weg 1", "3600", c.country);
    const PrintDocument doc = build_label_print(
        state, "addresses", "", show::builtin_label_sheet(""), 0, Language::French, "p");
    // The country is the last line when it is printed at all, so the expected lines differ by one
    // push at the end.
    std::vector<std::string> expected{"Anna Zeller", "Weg 1", "3600 Thun"};
    if (c.printed) expected.push_back(c.country);
    EXPECT_EQ(texts_of(doc.data["labels"][0]), expected) << c.country;
  }
}

// Entries and persons remain and just the contacts are cleared. The whole print then fails with
// one message, where a single rider without a contact is quietly passed over.
TEST(Labels, NoAddressIsAnErrorInThePrintLanguage) {
  show::ShowState state = address_show();
  state.contacts.clear();
  EXPECT_EQ(failure_text([&] {
              build_label_print(state, "addresses", "", show::builtin_label_sheet(""), 0,
                                Language::German, "p");
            }),
            "Keine Adressen: das Turnier hat die Kontaktdaten der Reiter nicht.");
}

TEST(Labels, SkipStaysWithinOneSheet) {
  const show::ShowState state = address_show();
  struct Case {
    std::string sheet;
    std::uint64_t skip;
    std::uint64_t expected;
  };
  // 24 places on 3475, 16 on 3484: at most one sheet less one place.
  const Case cases[] = {{"3475", 5, 5}, {"3475", 30, 23}, {"3484", 30, 15}, {"3484", 15, 15}};
  // The skip is cut to the last place of the first sheet, so at least one label fits on it: 30
  // becomes 23 of 24 or 15 of 16. The pair with 15 on 3484 is the edge, the largest skip that
  // passes unchanged.
  for (const Case& c : cases) {
    const PrintDocument doc = build_label_print(
        state, "addresses", "", show::builtin_label_sheet(c.sheet), c.skip, Language::French, "p");
    EXPECT_EQ(doc.data["skip"], c.expected) << c.sheet << " " << c.skip;
  }
}

// One class with four riders, made so that a single show covers the starter cases: entry 1 has a
// horse description, entry 2 has no start number and entry 3 does not start. The published class
// has id 1, which is also the key for its prizes.
show::ShowState judges_show() {
  show::ShowState state;
  add_published(state, 1, "5", "2026-05-16", "30");
  show::Class& cls = add_class(state, "c1", 1, "5");
  // The spaces are deliberate: the prize label is expected to print "Garage Muster" trimmed.
  cls.sponsor = "  Garage Muster ";
  for (std::uint64_t i = 1; i <= 4; ++i) {
    add_person(state, i, "R" + std::to_string(i), "Rider");
    add_entry(state, i, 1, i, "Horse " + std::to_string(i));
    // Start numbers are 10 plus the id, so entry 1 gets 11 and entry 4 gets 14. The optional is
    // spelled out because the conditional needs a common type with nullopt.
    state.start_lists["c1"].push_back(
        start(i, i == 2 ? std::nullopt : std::optional<std::uint32_t>(10 + i)));
  }
  state.entries[3].status = show::EntryStatus::NotStarting;
  state.entries[1].record = json{{"pferd_signalement", "Fuchs"}};
  add_person(state, 20, "Jana", "Richter");
  add_person(state, 21, "Marc", "Juge");
  // The judge at M is assigned first, under the smaller id, so that the order C before M can come
  // from the position and not from the order of assignment.
  assign(state, "a1", 21, "c1", "DRI", "M");
  assign(state, "a2", 20, "c1", "DRI", "C");
  return state;
}

TEST(Labels, JudgesJudgeByJudgeInStartingOrder) {
  const show::ShowState state = judges_show();
  const PrintDocument doc = build_label_print(state, "judges", "c1", show::builtin_label_sheet(""),
                                              0, Language::French, "p");
  EXPECT_EQ(doc.title, "Étiquettes des juges 5");
  const json& labels = doc.data["labels"];
  // The labels run through all starters of one judge before the next judge begins: 0 to 2 belong
  // to C, 3 to 5 to M. Each judge thus gets one connected set.
  ASSERT_EQ(labels.size(), 6u);  // two judges, three starters
  EXPECT_EQ(texts_of(labels[0]),
            (std::vector<std::string>{"N° 11 · samedi 16 mai", "Épreuve 5 · Prix 5", "R1 Rider",
                                      "Horse 1", "Fuchs", "Juge C Jana Richter"}));
  EXPECT_EQ(labels[0]["lines"][4],
            (json{{"text", "Fuchs"}, {"bold", false}, {"size", 7.0}, {"muted", true}}));
  EXPECT_EQ(texts_of(labels[1])[0], "N° \u2013 · samedi 16 mai");
  // The third label is the fourth rider, because entry 3 is not starting and takes no place on the
  // sheet.
  EXPECT_EQ(texts_of(labels[2])[2], "R4 Rider");
  EXPECT_EQ(texts_of(labels[3]).back(), "Juge M Marc Juge");
}

TEST(Labels, JudgesAndPrizesFailures) {
  show::ShowState state = judges_show();
  const show::Sheet sheet = show::builtin_label_sheet("");
  // Captures the state by reference, so each call sees its current content. The test relies on
  // this when it clears the assignments before the last check.
  const auto fails = [&](std::string_view kind, const std::string& id) {
    return failure_text(
        [&] { build_label_print(state, kind, id, sheet, 0, Language::French, "p"); });
  };
  // An unknown class or kind of label gives a fixed English message. What the user can put right,
  // missing prizes or judges, is told in the print language.
  EXPECT_EQ(fails("judges", "zz"), "unknown class zz");
  EXPECT_EQ(fails("prizes", "zz"), "unknown class zz");
  EXPECT_EQ(fails("prizes", "c1"), "L\u2019épreuve n\u2019a pas de prix (Prix… au classement).");
  EXPECT_EQ(fails("stickers", "c1"), "no labels called stickers");
  state.assignments.clear();
  EXPECT_EQ(fails("judges", "c1"),
            "L\u2019épreuve n\u2019a pas de juge de dressage : attribuez-les dans Officiels.");
}

TEST(Labels, PrizesPerRank) {
  show::ShowState state = judges_show();
  state.event = show::Event{};
  state.event->title = {"CDN Bern"};
  // Prizes are keyed by the published class, not by class c1. Rank i takes the i-th amount and the
  // i-th prize in kind, and the lists may differ in length: rank 1 has an empty text and rank 3
  // has none at all.
  state.prizes[1] = show::Prizes{.minimum = dec("0"),
                                 .amounts = {dec("500"), dec("300.005"), dec("0")},
                                 .natural = {"", "Decke"}};
  PrintDocument doc = build_label_print(state, "prizes", "c1", show::builtin_label_sheet(""), 0,
                                        Language::German, "p");
  EXPECT_EQ(doc.title, "Preisetiketten 5");
  const json& labels = doc.data["labels"];
  ASSERT_EQ(labels.size(), 3u);
  // Five lines for rank 1: event, sponsor, class, rank and money. The empty prize in kind adds no
  // sixth line.
  EXPECT_EQ(texts_of(labels[0]),
            (std::vector<std::string>{"CDN Bern", "Garage Muster", "Prüfung 5 · Prix 5", "1. Rang",
                                      "CHF 500.\u2013"}));
  EXPECT_EQ(labels[0]["lines"][1]["size"], 10.0);
  EXPECT_EQ(labels[0]["lines"][3]["size"], 12.0);
  EXPECT_EQ(texts_of(labels[1]).at(4), "CHF 300.\u2013");  // 300.005 rounds to the even 300.00
  EXPECT_EQ(texts_of(labels[1]).at(5), "Decke");
  // Rank 3 has an amount of zero and nothing in kind, so its label ends after the rank. The label
  // itself is still made.
  EXPECT_EQ(texts_of(labels[2]).size(), 4u);
  doc = build_label_print(state, "prizes", "c1", show::builtin_label_sheet(""), 0, Language::French,
                          "p");
  EXPECT_EQ(texts_of(doc.data["labels"][0])[3], "1er rang");
  EXPECT_EQ(texts_of(doc.data["labels"][1])[3], "2e rang");
  // A prizes record without amounts is not the same as no record: it gives an empty list of labels
  // and no failure, while JudgesAndPrizesFailures shows the failure for a class without a record.
  // The template must cope with the empty list and still yields one page.
  state.prizes[1] = show::Prizes{};
  doc = build_label_print(state, "prizes", "c1", show::builtin_label_sheet(""), 0, Language::French,
                          "p");
  EXPECT_TRUE(doc.data["labels"].empty());
  EXPECT_EQ(render_pdf(6, doc.data).pages, 1u);
}

// --- Letters ----------------------------------------------------------------

TEST(Letters, AddressesRowsAndTotals) {
  show::ShowState state;
  add_published(state, 1, "12", "2026-05-16", "35");
  add_published(state, 2, "3", "2026-05-16", "35.50");
  add_published(state, 3, "1234567", "2026-05-17", "40");
  add_person(state, 1, "Anna", "von Arx", "Thun");
  add_person(state, 2, "Beat", "Zeller", " Biel ");
  add_person(state, 3, "Éva", "Émery");
  add_person(state, 4, "Carl", "Amman");
  add_contact(state, 1, "Frau", "", "", "CH");
  add_contact(state, 2, "", "", "", " Sui");
  add_entry(state, 1, 1, 1, "Nora");
  add_entry(state, 2, 2, 1, "Nora");
  add_entry(state, 3, 3, 1, "Mira");
  // Published class 99 does not exist. The entry is found on the start list of class "b" instead,
  // which lends the number "X9"; the row's date stays empty although that class has one, and the
  // fee counts as zero.
  add_entry(state, 4, 99, 1, "Lux");
  add_entry(state, 5, 1, 2, "Zorro");
  add_entry(state, 6, 1, 3, "Odin");
  add_entry(state, 7, 1, 4, "Out").status = show::EntryStatus::NotStarting;
  add_entry(state, 8, 1, 4, "Off").fed_status = "abgemeldet";
  add_entry(state, 9, 1, 4, "Wait").waiting_list = true;
  add_class(state, "c1", 2, "3a").time_text = "08:30";
  // Start number 7 and the class's time 08:30 reach the row through this start list. The number
  // "3a" of the class also replaces the published "3", whereas entries on no list show the
  // published number.
  state.start_lists["c1"] = {start(2, 7)};
  add_class(state, "b", 99, "X9");
  state.start_lists["b"] = {start(4)};
  // The flag puts the address window on the right. The place and date line comes in ready made,
  // here as ", jeudi".
  const PrintDocument doc =
      build_letters_print(state, "Bonjour", true, ", jeudi", Language::French, "p");
  EXPECT_EQ(doc.template_number, 7);
  EXPECT_EQ(doc.title, "Lettres aux cavaliers");
  EXPECT_EQ(doc.data["window"], "right");
  EXPECT_EQ(doc.data["text"], "Bonjour");
  const json& letters = doc.data["letters"];
  // Byte order of last names: capitals, then lower case, then accented.
  ASSERT_EQ(letters.size(), 3u);
  // A contact adds just what it has, and a Swiss country none, so Beat's letter has name and town,
  // both trimmed. Éva has no contact at all and still gets a letter, unlike on the address labels.
  EXPECT_EQ(letters[0]["address"], json::array({"Beat Zeller", "Biel"}));
  EXPECT_EQ(letters[1]["address"], json::array({"Frau", "Anna von Arx", "Thun"}));
  EXPECT_EQ(letters[2]["address"], json::array({"Éva Émery", "Bern"}));
  const json& rows = letters[1]["entries"];
  ASSERT_EQ(rows.size(), 4u);
  // The row without a date sorts before the dated ones. The rest go by day and then by class
  // number, with "3a" before "12", where plain text order would have it the other way round.
  EXPECT_EQ(rows[0], (json{{"date", ""},
                           {"time", nullptr},
                           {"class", "X9"},
                           {"category", ""},
                           {"number", nullptr},
                           {"horse", "Lux"},
                           {"fee", "0.00"}}));
  EXPECT_EQ(rows[1], (json{{"date", "samedi 16 mai"},
                           {"time", "08:30"},
                           {"class", "3a"},
                           {"category", ""},
                           {"number", 7},
                           {"horse", "Nora"},
                           {"fee", "35.50"}}));
  EXPECT_EQ(rows[2]["class"], "12");
  EXPECT_EQ(rows[3]["class"], "1234567");
  // 0.00 + 35.50 + 35 + 40 = 110.50. The total keeps two places like the fees in the rows.
  EXPECT_EQ(letters[1]["total"], "110.50");
  EXPECT_EQ(render_pdf(7, doc.data).pages, 3u);
}

TEST(Letters, PlaceAndDate) {
  show::ShowState state;
  // Without an event the place is empty but the comma stays, so the line begins with ", ". The
  // weekday is worked out from the date.
  EXPECT_EQ(letters_place_date(state, "2026-03-10", Language::German), ", Dienstag, 10. März 2026");
  state.event = show::Event{};
  state.event->place = "Avenches";
  EXPECT_EQ(letters_place_date(state, "2026-03-10", Language::French),
            "Avenches, mardi 10 mars 2026");
}

// --- Participants -------------------------------------------------------------

TEST(Participants, RidersHorsesAndClasses) {
  show::ShowState state;
  add_published(state, 1, "12", "2026-05-16", std::nullopt);
  add_published(state, 2, "14", "2026-05-16", std::nullopt);
  add_published(state, 3, "16", "2026-05-16", std::nullopt);
  add_person(state, 1, "Anna", "Berger");
  state.persons[1].club = "RV Thun";
  // The same name as rider 1 on purpose: the two must not be merged. Without town and club the
  // line under the name is empty.
  add_person(state, 2, "Anna", "Berger", "");
  add_entry(state, 1, 1, 1, "Nora");
  add_entry(state, 2, 2, 1, "Nora");
  add_entry(state, 3, 2, 1, "Alma").status = show::EntryStatus::NotStarting;
  add_entry(state, 4, 2, 2, "Zed");
  add_entry(state, 5, 3, 1, "Nora");
  add_class(state, "c12", 1, "12");
  add_class(state, "c14", 2, "14");
  state.start_lists["c12"] = {start(1, 5)};
  state.start_lists["c14"] = {start(2)};
  const PrintDocument doc = build_participants_print(state, Language::German, "p");
  EXPECT_EQ(doc.title, "Teilnehmer");
  EXPECT_EQ(doc.template_number, 4);
  // Rows by name, class number and id: rider 1, rider 2, rider 1 again.
  const json expected = json::array(
      {json{{"rider", "Anna Berger"},
            {"rider_sub", "Bern · RV Thun"},
            {"horses", json::array({json{{"horse", "Alma"}, {"classes", "14 NS"}},
                                    json{{"horse", "Nora"}, {"classes", "12 (#5) · 14"}}})}},
       json{{"rider", "Anna Berger"},
            {"rider_sub", ""},
            {"horses", json::array({json{{"horse", "Zed"}, {"classes", "14"}}})}},
       json{{"rider", "Anna Berger"},
            {"rider_sub", "Bern · RV Thun"},
            {"horses", json::array({json{{"horse", "Nora"}, {"classes", "16"}}})}}});
  EXPECT_EQ(doc.data["riders"], expected) << doc.data["riders"].dump();
  // The NS mark is put on each item separately, after a start number in brackets if there is one.
  EXPECT_EQ(format_each_item({"12 (#5)", "14"}), (std::vector<std::string>{"12 (#5) NS", "14 NS"}));
  EXPECT_EQ(render_pdf(4, doc.data).pages, 1u);
}

// --- Timetable ----------------------------------------------------------------

TEST(Timetable, LinesOfAClassRow) {
  show::ShowState state;
  add_class(state, "c1", 1, "9");
  // The row is filled by hand with what the show view would supply. The officials are not part of
  // it and are looked up in the state by row.id, so the id must match class "c1".
  views::ClassRow row;
  row.id = "c1";
  row.time = "08:00";
  row.number = "9";
  row.title = "Prix";
  row.discipline = "CD";
  row.scoring = "A";
  row.starters = 12;
  row.not_starting = 2;
  // The starters shown are those who ride: 12 less 2 not starting is 10. With no assignments yet,
  // judges is an empty text.
  EXPECT_EQ(timetable_class_line(row, state, Language::French), (json{{"time", "08:00"},
                                                                      {"number", "9"},
                                                                      {"name", "Prix"},
                                                                      {"sub", "CD · A"},
                                                                      {"starters", 10},
                                                                      {"judges", ""}}));
  add_person(state, 1, "Carl", "C");
  add_person(state, 2, "Mia", "M");
  add_person(state, 3, "Sam", "S");
  assign(state, "1", 1, "c1", "DRI", "C");
  assign(state, "2", 2, "c1", "DRI", "M");
  assign(state, "3", 3, "c1", "co-style");
  const std::string judges = timetable_class_line(row, state, Language::French)["judges"];
  EXPECT_NE(judges.find(" · Juges\u202f: C Carl C"), std::string::npos) << judges;
  // The style judges come before the dressage judges. A missing "Sam S" would give npos, which is
  // larger than the place of "Juges", so the comparison fails then too.
  EXPECT_TRUE(judges.find("Sam S") < judges.find("Juges")) << judges;
}

TEST(Timetable, DaysOfTheShowView) {
  show::ShowState state;
  add_published(state, 1, "9", "2026-05-16", std::nullopt);
  add_published(state, 2, "10", "2026-05-16", std::nullopt);
  add_class(state, "b", 2, "10");
  add_class(state, "a", 1, "9");
  const PrintDocument doc = build_timetable_print(state, Language::German, "p");
  EXPECT_EQ(doc.title, "Zeitplan");
  ASSERT_EQ(doc.data["days"].size(), 1u);
  EXPECT_EQ(doc.data["days"][0]["date"], "Samstag, 16. Mai 2026");
  // Class numbers are ordered by value: as text, "10" would come before "9".
  EXPECT_EQ(doc.data["days"][0]["classes"][0]["number"], "9");
  EXPECT_EQ(doc.data["days"][0]["classes"][1]["number"], "10");
  EXPECT_EQ(render_pdf(5, doc.data).pages, 1u);
}

// --- Officials' plan ----------------------------------------------------------

TEST(OfficialsPlan, RolesAtTheEventAndInClasses) {
  show::ShowState state;
  // The positions reverse the numbers: class 7 has position 1 and is printed before class 5. The
  // classes of 17 May have no position set here.
  add_class(state, "c5", 1, "5", "2026-05-16").position = 2;
  add_class(state, "c7", 2, "7", "2026-05-16").position = 1;
  add_class(state, "c12", 3, "12", "2026-05-17");
  add_class(state, "c3", 4, "3", "2026-05-17");
  add_class(state, "c9", 5, "9", "2026-05-17");
  add_person(state, 1, "Éric", "Blanc");
  add_person(state, 2, "zoé", "Roux");
  add_person(state, 3, "Hans", "Muster");
  // Number 4 exists among the officials and not among the persons, so the name and town have to be
  // taken from there.
  show::Official& official = state.officials[4];
  official.person = 4;
  official.first_name = "Ueli";
  official.last_name = "Off";
  official.town = "Aarau";
  assign(state, "1", 1, "c5", "DRI", "C");
  assign(state, "2", 1, "c7", "co-style");
  assign(state, "3", 1, "c12", "SR");
  assign(state, "4", 1, "c3", "DRI", "H");
  // Class "gone" is not in the state, so this assignment appears nowhere in the plan. The
  // officials of the other assignments are not affected.
  assign(state, "5", 1, "gone", "DRI", "E");
  // A judge's role code that begins with DRI (the youth judges' DRITdj)
  // prints the position too.
  assign(state, "10", 1, "c9", "DRITdj", "B");
  assign(state, "6", 2, std::nullopt, "TD");
  state.assignments["6"].days = 2;
  assign(state, "7", 3, std::nullopt, "VET");
  assign(state, "8", 4, "c5", "R");
  // Person 99 is neither a person nor an official. The role is kept under an empty name instead of
  // being dropped, which makes this the fifth official.
  assign(state, "9", 99, std::nullopt, "X");
  const PrintDocument doc = build_officials_plan_print(state, Language::French, "p");
  EXPECT_EQ(doc.title, "Plan des officiels");
  EXPECT_EQ(doc.template_number, 10);
  const json& officials = doc.data["officials"];
  ASSERT_EQ(officials.size(), 5u);
  // By lower-cased name: nameless first, accented letters after the others.
  EXPECT_EQ(officials[0],
            (json{{"name", ""}, {"town", ""}, {"event_roles", "X"}, {"days", json::array()}}));
  EXPECT_EQ(officials[1]["name"], "Hans Muster");
  EXPECT_EQ(officials[2]["name"], "Ueli Off");
  EXPECT_EQ(officials[2]["days"][0]["classes"], "5 (R)");
  EXPECT_EQ(officials[3], (json{{"name", "zoé Roux"},
                                {"town", "Bern"},
                                {"event_roles", "TD (2 j.)"},
                                {"days", json::array()}}));
  EXPECT_EQ(officials[4]["event_roles"], "");
  // A dressage judge shows the position (C, H, B), a style judge S and another role its own code
  // (SR). The days go by date. On 17 May the classes stand as 12, 3, 9, so the numbers are not
  // sorted by value there.
  EXPECT_EQ(
      officials[4]["days"],
      json::array({json{{"date", "samedi 16 mai"}, {"classes", "7 (S) · 5 (C)"}},
                   json{{"date", "dimanche 17 mai"}, {"classes", "12 (SR) · 3 (H) · 9 (B)"}}}));
  EXPECT_EQ(render_pdf(10, doc.data).pages, 1u);
}

// --- Entries in detail ----------------------------------------------------------

TEST(EntriesDetail, MoneyAndDecimals) {
  struct Case {
    std::string amount;
    std::string expected;
  };
  // Amounts are rounded to two places with halves going to the even digit: 12.345 gives 12.34 and
  // 12.355 gives 12.36. Trailing zeros are then dropped, so 12.50 prints as 12.5.
  const Case cases[] = {{"35.00", "CHF 35"},     {"12.50", "CHF 12.5"}, {"12.345", "CHF 12.34"},
                        {"12.355", "CHF 12.36"}, {"0", "CHF 0"},        {"7", "CHF 7"}};
  for (const Case& c : cases) EXPECT_EQ(money_text(dec(c.amount)), c.expected) << c.amount;
  // Record fields can hold an amount as text or as a number, and both must give the same decimal.
  // Spaces around the text are ignored; words, null and arrays give no value and no failure.
  EXPECT_EQ(decimal_from_json_value(json(" 15.5 ")), dec("15.5"));
  EXPECT_EQ(decimal_from_json_value(json(15.5)), dec("15.5"));
  EXPECT_EQ(decimal_from_json_value(json(20)), dec("20"));
  EXPECT_FALSE(decimal_from_json_value(json("frei")));
  EXPECT_FALSE(decimal_from_json_value(json(nullptr)));
  EXPECT_FALSE(decimal_from_json_value(json::array()));
}

TEST(EntriesDetail, RidersHorsesAndRows) {
  show::ShowState state;
  show::PublishedClass& pc = add_published(state, 1, "12", "2026-05-16", "25");
  // The second fee comes from the class's raw record, not from a typed field. Here it reads as
  // 15.5; the "frei" of class 14 is no amount and leaves its column blank.
  pc.record = json{{"nenngeld2", " 15.5 "}};
  add_published(state, 2, "14", "2026-05-16", std::nullopt).record = json{{"nenngeld2", "frei"}};
  add_person(state, 1, "Anna", "Berger", "Thun");
  add_person(state, 2, "Anna", "Berger", "Biel");
  show::Contact& phones = add_contact(state, 1, "", "", "", "");
  // A phone of one space counts as missing, so the mobile number is printed alone, without a
  // separator.
  phones.phone_private = " ";
  phones.phone_mobile = "079 1";
  show::Entry& a = add_entry(state, 1, 1, 2, "Nora");
  a.fee_paid = dec("20");
  a.comment = "bar";
  add_entry(state, 2, 2, 2, "Nora").status = show::EntryStatus::NotStarting;
  add_entry(state, 3, 1, 1, "Alma").fee_paid = dec("25");
  // Rider 77 is no person. The entry still prints, under an empty name that sorts before "Berger
  // Anna".
  add_entry(state, 4, 1, 77, "Ghost");
  add_entry(state, 5, 1, 1, "Wait").waiting_list = true;
  // Notes are keyed by the entry id. A remark that is just this bracketed marker with a whole
  // number is left out, even with spaces around it; "2x0" is no number, so entry 3 keeps its text.
  state.notes[1].remarks = " [250 Zeichen entfernt] ";
  state.notes[3].remarks = "[2x0 Zeichen entfernt]";
  add_class(state, "b", 1, "12b");
  add_class(state, "a", 1, "12a");
  // Entry 1 stands on two start lists. Class "a" is the one used, although "b" was added first,
  // and the number comes from the same list: a dash, not the 4 of "b".
  state.start_lists["b"] = {start(1, 4)};
  state.start_lists["a"] = {start(1)};
  const PrintDocument doc = build_entries_detail_print(state, std::nullopt, Language::French, "p");
  EXPECT_EQ(doc.title, "Inscriptions en détail");
  EXPECT_EQ(doc.template_number, 11);
  EXPECT_EQ(doc.data["labels"]["fee"], "Finance 1");
  EXPECT_EQ(doc.data["labels"]["paid"], "Payé");
  const json& riders = doc.data["riders"];
  ASSERT_EQ(riders.size(), 3u);
  EXPECT_EQ(riders[0]["rider"], "");  // no person: first, without name or town
  EXPECT_EQ(riders[1]["rider"], "Berger Anna");
  EXPECT_EQ(riders[1]["town"], "Thun");  // the smaller rider id first
  EXPECT_EQ(riders[1]["phones"], "079 1");
  const json& alma = riders[1]["horses"][0]["entries"][0];
  // Underpaid compares what was paid with the first fee: 25 against 25 is enough, although the
  // second fee of 15.5 is shown beside it. Nora's 20 against 25 is not.
  EXPECT_EQ(alma, (json{{"class", "12"},
                        {"number", "\u2013"},
                        {"fee", "CHF 25"},
                        {"fee2", "CHF 15.5"},
                        {"paid", "CHF 25"},
                        {"underpaid", false},
                        {"remarks", "[2x0 Zeichen entfernt]"},
                        {"comment", ""}}));
  const json& nora = riders[2]["horses"];
  ASSERT_EQ(nora.size(), 1u);
  EXPECT_EQ(nora[0]["horse"], "Nora");
  EXPECT_EQ(nora[0]["entries"][0], (json{{"class", "12a"},
                                         {"number", "\u2013"},
                                         {"fee", "CHF 25"},
                                         {"fee2", "CHF 15.5"},
                                         {"paid", "CHF 20"},
                                         {"underpaid", true},
                                         {"remarks", ""},
                                         {"comment", "bar"}}));
  EXPECT_EQ(nora[0]["entries"][1]["class"], "14 NS");
  EXPECT_EQ(nora[0]["entries"][1]["fee"], "");
  EXPECT_EQ(nora[0]["entries"][1]["fee2"], "");
  EXPECT_EQ(render_pdf(11, doc.data).pages, 1u);

  EXPECT_EQ(build_entries_detail_print(state, 2, Language::German, "p").title,
            "Nennungen im Detail · Prüfung 14");
  const PrintDocument none = build_entries_detail_print(state, 9, Language::French, "p");
  EXPECT_EQ(none.title, "Inscriptions en détail");
  EXPECT_TRUE(none.data["riders"].empty());
}

}  // namespace list_prints_test
}  // namespace corvano::typeset
