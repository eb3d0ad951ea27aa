// The print data builders: long dates, language codes, the printed stamp,
// file names, the head and words, and the start-list lines, by tables.

#include <gtest/gtest.h>

#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/start_list_print.hpp"
#include "corvano/views/italian.hpp"

namespace corvano::typeset {
namespace print_data_test {

using nlohmann::json;

TEST(PrintHead, LongDates) {
  struct Case {
    std::string date;
    Language language;
    bool with_year;
    std::string expected;
  };
  // A time after the day is ignored and a month of one digit is accepted. The day is not checked
  // against the month: 30 February keeps its text but gets the weekday of 2 March 2026, a Monday.
  // Text that does not read as year, month and day, or has a month 13, comes back unchanged.
  const Case cases[] = {
      {"2026-03-05", Language::French, true, "jeudi 5 mars 2026"},
      {"2026-03-05", Language::German, true, "Donnerstag, 5. März 2026"},
      {"2026-03-05", Language::Italian, true, "giovedì 5 marzo 2026"},
      {"2026-03-05", Language::French, false, "jeudi 5 mars"},
      {"2026-03-05T08:00", Language::French, true, "jeudi 5 mars 2026"},
      {"2026-3-05", Language::French, true, "jeudi 5 mars 2026"},
      {"2024-02-29", Language::German, true, "Donnerstag, 29. Februar 2024"},
      {"2026-02-30", Language::French, true, "lundi 30 février 2026"},
      {"", Language::French, true, ""},
      {"13.05.2026", Language::French, true, "13.05.2026"},
      {"2026-13-01", Language::French, true, "2026-13-01"},
      {"2026-05-1x", Language::French, true, "2026-05-1x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_long_date(c.date, c.language, c.with_year), c.expected) << c.date;
  }
}

TEST(PrintHead, LanguageCodesAreExact) {
  EXPECT_EQ(parse_language_code("de"), Language::German);
  EXPECT_EQ(parse_language_code("it"), Language::Italian);
  // Codes must match exactly, in lower case. Anything else, "DE" and the empty text included,
  // falls back to French without a failure.
  for (const char* code : {"DE", "deu", "", "fr", "en", "i"}) {
    EXPECT_EQ(parse_language_code(code), Language::French) << code;
  }
}

TEST(PrintHead, PrintedStampIsSwissLocalTime) {
  // 14 December 2026 20:30 UTC (winter), 1 July 2026 22:15 UTC (summer).
  EXPECT_EQ(printed_stamp(1797280200000), "14.12.2026 21:30");
  // The stamp is given in milliseconds. Summer adds two hours, so 22:15 becomes 00:15 and the date
  // moves on to 2 July; winter adds one, from 20:30 to 21:30.
  EXPECT_EQ(printed_stamp(1782944100000), "02.07.2026 00:15");
}

TEST(PrintHead, FileNames) {
  struct Case {
    std::string title;
    std::string expected;
  };
  // Each character that is not allowed becomes one dash, even the two-byte degree sign, while
  // accented letters stay. Outer spaces go, and a leading dot or an empty title gets a dash in
  // front. The title with a NUL is built with its length, since a plain literal would end at that
  // byte.
  const Case cases[] = {
      {"Startliste 12/3: Prix", "Startliste 12-3- Prix.pdf"},
      {"***", "---.pdf"},
      {"  Liste de départ 12  ", "Liste de départ 12.pdf"},
      {"a\\b", "a-b.pdf"},
      {std::string("a\0b", 3), "a-b.pdf"},
      {".hidden", "-.hidden.pdf"},
      {"", "-.pdf"},
      {"Épreuve (R/1), n°3", "Épreuve (R-1), n-3.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(sanitize_file_name(c.title), c.expected) << c.title;
}

TEST(PrintHead, LongTitlesAreCutAndStayApart) {
  // The two titles are alike for 300 bytes and differ in their last character, beyond the cut.
  // Cutting alone would give both the same name, so the name must also depend on the part that was
  // cut off.
  const std::string stem(300, 'x');
  const std::string a = sanitize_file_name(stem + "é1");
  const std::string b = sanitize_file_name(stem + "é2");
  EXPECT_LE(a.size(), kMaxPrintFileName);
  EXPECT_TRUE(a.ends_with(".pdf"));
  EXPECT_NE(a, b);
  // Cut inside a run of two-byte letters: still whole characters.
  std::string letters;
  // Each é takes two bytes in UTF-8, so 200 of them make 400 bytes and the limit counts bytes, not
  // letters.
  for (int i = 0; i < 200; ++i) letters += "é";
  const std::string cut = sanitize_file_name(letters);
  EXPECT_LE(cut.size(), kMaxPrintFileName);
  EXPECT_EQ(cut.substr(0, 2), "é");
  // 0xC3 is the first byte of é. If it stood at the end of the cut text, its second byte would be
  // lost and the name would no longer be valid UTF-8.
  EXPECT_NE(cut[cut.size() - 14], '\xC3');
}

TEST(PrintHead, HeadOfAShowWithAndWithoutEvent) {
  show::ShowState state;
  json head = print_event_head(state, Language::German, "T", "01.01.2026 10:00");
  // Without an event the object still has all four fields, as empty texts, so a template can read
  // them without asking whether there is an event.
  EXPECT_EQ(head["event"], json({{"title", ""}, {"place", ""}, {"dates", ""}, {"number", ""}}));
  // The number of words is pinned: adding or removing a label changes this count, and the test has
  // to be changed with it.
  EXPECT_EQ(head["labels"].size(), 39u);
  EXPECT_EQ(head["labels"]["page"], "Seite");
  EXPECT_EQ(head["language"], "de");
  state.event = show::Event{};
  state.event->title = {"CSI Bern", "other"};
  state.event->place = "Bern";
  state.event->from = "2026-05-16";
  state.event->to = "2026-05-17";
  head = print_event_head(state, Language::French, "T", "");
  EXPECT_EQ(head["event"]["title"], "CSI Bern");
  // In a range the year is printed once, at the end. When both days are the same, as set further
  // down, the date is printed alone and not as a range. The title is the first of the list.
  EXPECT_EQ(head["event"]["dates"], "samedi 16 mai \u2013 dimanche 17 mai 2026");
  EXPECT_EQ(head["labels"]["fee"], "Finance d\u2019inscription");
  state.event->to = state.event->from;
  head = print_event_head(state, Language::French, "T", "");
  EXPECT_EQ(head["event"]["dates"], "samedi 16 mai 2026");
}

// A state with one rider, one horse and one entry to print lines of.
show::ShowState line_state() {
  show::ShowState state;
  state.persons[7] = show::Person{.id = 7,
                                  .first_name = "Anna",
                                  .last_name = "Muster",
                                  .town = "Bern",
                                  .nationality = "SUI",
                                  .club = "RC",
                                  .licences = "R II, F2 , FB, , f3",
                                  .youth = "J"};
  state.horses[9] = show::Horse{.id = 9,
                                .name = "Nora",
                                .signalement = "braun",
                                .owner = "  Stall Nord , Bern",
                                .breeder = "",
                                .record = nullptr};
  show::Entry entry;
  entry.id = 1;
  entry.rider = 7;
  entry.horse = 9;
  entry.winning_points.pair = base::parse_decimal_plain("12.50");
  entry.record = json{{"fahren_gespann", 2}, {"wagenbreite", "140"}};
  entry.horses_on_entry = {json{{"pferdename", "Nora"},
                                {"pferd_signalement", "braun"},
                                {"vater_name", "Nemo"},
                                {"vater_der_mutter_name", "Sultan"},
                                {"pferd_zuechter", "Gestüt Ost"},
                                {"einsaetze", json::array({"gelaende"})}}};
  state.entries[1] = entry;
  return state;
}

// Entry 1 and person 7 must be those of line_state, because the line is completed from the state
// through these ids. The three arguments are what the tests vary.
views::StartLine starter(bool not_starting, bool hors_concours, std::optional<std::string> time) {
  views::StartLine::Starter line;
  line.entry = 1;
  line.person = 7;
  line.position = 1;
  line.rider = "Anna Muster";
  line.town = "Bern";
  line.club = "RC";
  line.horse = "Nora";
  line.time = std::move(time);
  line.start_number = 4;
  line.not_starting = not_starting;
  line.hors_concours = hors_concours;
  line.carried = base::parse_decimal_plain("4.00");
  return views::StartLine{line};
}

TEST(StartLines, HeadingsAndNotes) {
  const show::ShowState state;
  const StartLineContext context(state, Language::German);
  // Makes a free text line with the fixed text "free". A level or a pause, where given, takes the
  // place of that text.
  const auto text = [](std::optional<std::string> level,
                       std::optional<std::vector<std::string>> pause) {
    return views::StartLine{views::StartLine::Text{"free", std::move(level), std::move(pause)}};
  };
  // A team becomes a heading with its time behind the name. A text line becomes a heading when it
  // has a level, a note with both times when it has a pause, and otherwise a note with its own
  // text.
  EXPECT_EQ(print_start_lines(context, views::StartLine{views::StartLine::Team{"t1", "Equipe A",
                                                                               "14:00", false}}),
            json({{"kind", "heading"}, {"text", "Equipe A · 14:00"}}));
  EXPECT_EQ(print_start_lines(context, text("M", std::nullopt)),
            json({{"kind", "heading"}, {"text", "Stufe M"}}));
  EXPECT_EQ(
      print_start_lines(context, text(std::nullopt, std::vector<std::string>{"10:30", "10:45"})),
      json({{"kind", "note"}, {"text", "Pause 10:30 \u2013 10:45"}}));
  EXPECT_EQ(print_start_lines(context, text(std::nullopt, std::nullopt)),
            json({{"kind", "note"}, {"text", "free"}}));
}

TEST(StartLines, Starter) {
  const show::ShowState state = line_state();
  const StartLineContext context(state, Language::French);
  // Both flags are set to show which one wins: not starting (NP) goes before hors concours. With
  // the second flag alone, as further down, the mark is "hc".
  const json line = print_start_lines(context, starter(true, true, "10:30"));
  EXPECT_EQ(line["kind"], "starter");
  EXPECT_EQ(line["mark"], "NP");
  EXPECT_EQ(line["rider"], "Anna Muster (J)");
  EXPECT_EQ(line["rider_sub"], "Bern · RC");
  // The registered horse's owner stands as stored in the horse lines.
  EXPECT_EQ(line["horse_sub"], "  Stall Nord , Bern · braun");
  // The owner's own column takes the part before the comma, trimmed: "  Stall Nord , Bern" gives
  // "Stall Nord".
  EXPECT_EQ(line["owner"], "Stall Nord");
  // The carried score keeps its two places, while the points lose trailing zeros: 12.50 is printed
  // as 12.5.
  EXPECT_EQ(line["carried"], "4.00");
  EXPECT_EQ(line["points"], "12.5");
  EXPECT_EQ(line["number"], 4);
  EXPECT_FALSE(line.contains("licence"));
  EXPECT_EQ(print_start_lines(context, starter(false, true, std::nullopt))["mark"], "hc");
  EXPECT_EQ(print_start_lines(context, starter(false, false, std::nullopt))["time"], nullptr);
}

TEST(StartLines, DrivingMarathonPhase) {
  const show::ShowState state = line_state();
  struct Case {
    std::string time;
    std::uint32_t offset;
    std::optional<std::string> time_b;
  };
  // The offset is added to the start and wraps at midnight: 10:30 plus 46 minutes is 11:16, and
  // 23:50 plus 20 is 00:10. Spaces and a plus sign are tolerated and the hour is padded to two
  // digits. Without a colon, or with a negative minute, there is no time for B at all.
  const Case cases[] = {
      {"10:30", 46, "11:16 (B)"},  {"23:50", 20, "00:10 (B)"},  {" +9 : 05", 0, "09:05 (B)"},
      {"10h30", 46, std::nullopt}, {"10:-1", 46, std::nullopt},
  };
  for (const Case& c : cases) {
    StartLineContext context(state, Language::German);
    context.pedigree = true;
    // The phase selects the horse from horses_on_entry. With "gelaende" among its uses, Nora is
    // found for the marathon.
    context.driving_phase = show::PhaseKind::Marathon;
    context.b_offset_minutes = c.offset;
    const json line = print_start_lines(context, starter(false, false, c.time));
    // Of the licences "R II, F2 , FB, , f3" just F2 and FB remain, trimmed; the lower-case f3 does
    // not count. The 2 after the slash is the entry's fahren_gespann, with a word in the print
    // language.
    EXPECT_EQ(line["licence"], "F2,FB / 2-Sp") << c.time;
    EXPECT_EQ(line["width"], "140");
    EXPECT_EQ(line["horse"], "Nora");
    EXPECT_EQ(line["horse_sub"], "Nora (braun) v. Nemo × Sultan · Züchter Gestüt Ost");
    if (c.time_b) {
      EXPECT_EQ(line["time_b"], *c.time_b) << c.time;
    } else {
      EXPECT_FALSE(line.contains("time_b")) << c.time;
    }
  }
  // No horse record for the phase: empty names.
  StartLineContext cones(state, Language::French);
  cones.driving_phase = show::PhaseKind::Cones;
  const json line = print_start_lines(cones, starter(false, false, std::nullopt));
  EXPECT_EQ(line["horse"], "");
  EXPECT_EQ(line["horse_sub"], "");
  EXPECT_EQ(line["licence"], "F2,FB / 2-Attel");
}

TEST(StartLines, MarathonOffsets) {
  const auto offset = [](std::optional<std::string> allowed, std::optional<std::string> maximum,
                         std::optional<std::string> transfer) {
    show::Class cls;
    show::DrivingSettings settings;
    // An absent text leaves the setting unset, which is different from zero: the offset is worked
    // out from whichever settings are there.
    const auto read = [](const std::optional<std::string>& text) {
      return text ? base::parse_decimal_plain(*text) : std::nullopt;
    };
    settings.a_allowed = read(allowed);
    settings.a_maximum = read(maximum);
    settings.transfer = read(transfer);
    cls.options.driving = settings;
    return marathon_b_offset_minutes(cls);
  };
  // 1800 seconds are 30 minutes and the transfer adds 10, yet the offset is 46: without a maximum,
  // the allowed time is not taken just as it stands.
  EXPECT_EQ(offset("1800", std::nullopt, "10"), 46u);
  // 2150 seconds are 35 minutes and 50 seconds, which are rounded up to 36. A missing transfer
  // adds nothing.
  EXPECT_EQ(offset(std::nullopt, "2150", std::nullopt), 36u);
  // A class without driving settings gives 0 and no failure.
  EXPECT_EQ(marathon_b_offset_minutes(show::Class{}), 0u);
}

TEST(PrintValues, ReasonsHeadingsAndDecimals) {
  // Known reasons are found without regard to case and put into the print language. An unknown
  // text, here the French word in a German print, is passed through as it is.
  EXPECT_EQ(reason_text_for_print("AUSGESCHIEDEN", Language::French), "éliminé");
  EXPECT_EQ(reason_text_for_print("Verzichtet", Language::German), "verzichtet");
  EXPECT_EQ(reason_text_for_print("disqualifié", Language::German), "disqualifié");
  show::ShowState state;
  state.reasons[3] = show::ReasonDef{.id = 3, .discipline = std::nullopt, .name = "aufgegeben"};
  EXPECT_EQ(reason_text_by_id(state, 3, Language::French), "abandon");
  // An id without a definition and a missing id both give an empty text, so callers need not check
  // first.
  EXPECT_EQ(reason_text_by_id(state, 4, Language::French), "");
  EXPECT_EQ(reason_text_by_id(state, std::nullopt, Language::French), "");
  // One short line per head: the round's mark beside the value's kind.
  struct Case {
    std::string field;
    bool several;
    bool two_phase;
    bool points;
    Language language;
    std::string expected;
  };
  // The digit at the end of the field is the round. It is shown when there are several, with a
  // letter for the kind of round: P or U for the first rounds, B or St for the jump-off. Two
  // phases keep the bare digit. An empty field is read as penalties of round 1. Scoring in points
  // renames the penalties but leaves the time heading alone.
  const Case cases[] = {
      {"zeit_initial_2", true, false, false, Language::French, "Temps P2"},
      {"zeit_initial_2", true, false, false, Language::German, "Zeit U2"},
      {"strafpunkte_stechen_1", true, false, false, Language::French, "Pén. B1"},
      {"strafpunkte_stechen_1", true, false, false, Language::German, "Strafp. St1"},
      {"strafpunkte_stechen_2", true, false, false, Language::Italian,
       std::string(views::translate_to_italian("Pén.", "Strafp.")) + " " +
           std::string(views::translate_to_italian("B", "St")) + "2"},
      {"strafpunkte_initial_2", true, true, false, Language::French, "Pén. 2"},
      {"strafpunkte_stechen_3", false, false, false, Language::French, "Pén."},
      {"", true, false, false, Language::French, "Pén. P1"},
      // A table scored in points holds points where others hold penalties.
      {"strafpunkte_initial_1", false, false, true, Language::French, "Points"},
      {"strafpunkte_initial_1", true, false, true, Language::German, "Punkte U1"},
      {"zeit_initial_1", false, false, true, Language::German, "Zeit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(result_field_heading(c.field, c.several, c.two_phase, c.points, c.language),
              c.expected)
        << c.field;
  }
  EXPECT_EQ(format_score_value(base::parse_decimal_plain("0.500")), "0.5");
  // The two formatters differ in how they treat a missing value: one leaves the cell empty, the
  // other prints "0". Both drop trailing zeros after the point, and 10.00 keeps the zero of its
  // ten.
  EXPECT_EQ(format_score_value(std::nullopt), "");
  EXPECT_EQ(format_decimal_or_zero(std::nullopt), "0");
  EXPECT_EQ(format_decimal_or_zero(base::parse_decimal_plain("10.00")), "10");
}

TEST(PrintValues, HorseLines) {
  struct Case {
    json record;
    bool with_horse;
    bool pedigree;
    std::string expected;
  };
  // The entry's record goes before the registered horse, which fills the gaps: "braun" hides
  // "fuchs", but the breeder comes from the horse. A co-owner is printed only behind an owner, so
  // Bob alone gives nothing. Once one ancestor is known, the missing ones show a dash. The
  // pedigree goes on a second line when there is text above it.
  const Case cases[] = {
      {{{"pferd_besitzer", " Anna "}, {"pferd_mitbesitzer", "Bob"}}, false, false, "Anna / Bob"},
      {{{"pferd_mitbesitzer", "Bob"}}, false, false, ""},
      {{{"pferd_mitbesitzer", "Bob"}}, true, false, "Stall / Bob · fuchs"},
      {{{"pony_groessenkategorie", "B"}}, false, false, "Pony B"},
      {{{"pferd_zuechter", "Hof"}}, false, true, "Éleveur Hof"},
      {{{"mutter_name", "Mia"}}, false, true, "Père \u2013 · Mère Mia · Père de la mère \u2013"},
      {{{"pferd_signalement", "braun"}, {"vater_name", "Nemo"}},
       true,
       true,
       "Stall · braun\nPère Nemo · Mère \u2013 · Père de la mère \u2013 · Éleveur Gestüt"},
  };
  const show::Horse horse{.id = 9,
                          .name = "Nora",
                          .signalement = "fuchs",
                          .owner = "Stall",
                          .breeder = "Gestüt",
                          .record = nullptr};
  for (const Case& c : cases) {
    show::Entry entry;
    entry.record = c.record;
    EXPECT_EQ(
        print_horse_lines(entry, c.with_horse ? &horse : nullptr, c.pedigree, Language::French),
        c.expected)
        << c.record.dump();
  }
}

TEST(PrintValues, RiderNamesAndClassNumbers) {
  show::ShowState state = line_state();
  // A copy, so the changes to the rider below leave the entry in the state as it was. The change
  // to the person's youth goes to the state itself.
  show::Entry entry = state.entries.at(1);
  EXPECT_EQ(rider_name_parts(state, entry).name, "Anna Muster");
  EXPECT_EQ(name_with_category_mark(state, entry, "Anna"), "Anna (J)");
  state.persons[7].youth = "JY";
  // The mark is added for "J" and not for each text that begins with it: "JY" leaves the name
  // bare.
  EXPECT_EQ(name_with_category_mark(state, entry, "Anna"), "Anna");
  entry.rider = 8;
  // Rider 8 is not in the state, so the id itself is printed as the name. Once the entry carries
  // its own rider data, these are used instead.
  EXPECT_EQ(rider_name_parts(state, entry).name, "8");
  entry.rider_on_entry = show::RiderOnEntry{"Eva", "Gast", "Thun", "RV"};
  EXPECT_EQ(rider_name_parts(state, entry).town, "Thun");
  state.classes["b"].number = "12";
  state.classes["a"].number = "7";
  // The numbers follow the order of the ids passed in, not their value, and the unknown "x" is
  // skipped. Without ids the title keeps its trailing space.
  EXPECT_EQ(title_with_class_numbers(state, "Classement", {"b", "x", "a"}, Language::French),
            "Classement 12, 7");
  EXPECT_EQ(title_with_class_numbers(state, "Classement", {}, Language::French), "Classement ");
}

TEST(ClassFacts, JudgesByPositionAndRoleGroups) {
  show::ShowState state;
  state.persons[1].first_name = "Xavier";
  state.persons[1].last_name = "X";
  state.persons[2].first_name = "Mia";
  state.persons[2].last_name = "M";
  state.persons[3].first_name = "Carl";
  state.persons[3].last_name = "C";
  show::Class cls;
  cls.id = "c1";
  // Local helper that stores the assignment under its id for class "c1". The class id must equal
  // cls.id, which is how the officials of the class are found.
  const auto assign = [&](std::string id, std::uint64_t person, std::string role,
                          std::optional<std::string> letter) {
    show::Assignment a;
    a.id = id;
    a.class_id = "c1";
    a.person = person;
    a.role = std::move(role);
    a.letter = std::move(letter);
    state.assignments[id] = a;
  };
  assign("a1", 1, "DRI", "X");
  assign("a2", 2, "DRI", "M");
  assign("a3", 3, "DRI", "C");
  // Person 44 is not in the state and prints as "#44". The letter of two spaces counts as none, so
  // nothing is put before the name.
  assign("a4", 44, "co-style", "  ");
  const auto lines = class_officials_lines(state, cls, Language::German, false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], Fact("Stilrichter", "#44"));
  // The judges are listed as C, M, X although they were assigned as X, M, C. All judges of one
  // role share a line, with the position before each name.
  EXPECT_EQ(lines[1], Fact("Richter", "C Carl C, M Mia M, X Xavier X"));
  // With the last argument true, one of the two lines is left out; the language has no part in
  // that, as the next check uses Italian as well.
  EXPECT_EQ(class_officials_lines(state, cls, Language::Italian, true).size(), 1u);
  EXPECT_EQ(class_officials_lines(state, cls, Language::Italian, false)[0].first,
            "Giudice di stile");
}

}  // namespace print_data_test
}  // namespace corvano::typeset
