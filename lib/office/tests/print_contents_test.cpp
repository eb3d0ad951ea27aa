// What the prints of the practice show hold and where they go, through
// `Office::call` and the print command, judged by pdftotext and pdfinfo in
// French, German and Italian: the pedigree on the start list with pedigree;
// addresses without a country line for Switzerland; a file of its own for
// every different document; the timetable's first start times, phase rows
// and starters; the ranking's heads over their values with the round names;
// the judges' sheets' movements on their numbers' line; French colons; the
// participants' classes in class order, each once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "corvano/office/road.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "corvano/typeset/print_head.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/ranking_print.hpp"
#include "print_fixture.hpp"

namespace corvano::office::testing {
namespace print_contents_test {

// A word of a printed page and its box, in points from the page's top left.
struct Word {
  std::string text;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

class PrintContents : public PrintTest {
 protected:
  json print(json values) { return ok("print", args(std::move(values))); }

  // The printed text read in its flow, every run of white space one blank:
  // a text wrapped in its cell reads whole.
  std::string flat_text(const json& answer) {
    const auto [text, status] =
        shell("pdftotext " + quoted(fs::path(answer.at("path").get<std::string>())) + " -");
    EXPECT_EQ(status, 0);
    return std::regex_replace(text, std::regex("\\s+"), " ");
  }

  // The lines of the printed text in its flow.
  std::vector<std::string> flow_lines(const json& answer) {
    const auto [text, status] =
        shell("pdftotext " + quoted(fs::path(answer.at("path").get<std::string>())) + " -");
    EXPECT_EQ(status, 0);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The words of the printed file's first page with their boxes.
  std::vector<Word> first_page_words(const json& answer) {
    const auto [html, status] =
        shell("pdftotext -bbox -f 1 -l 1 " +
              quoted(fs::path(answer.at("path").get<std::string>())) + " -");
    EXPECT_EQ(status, 0);
    static const std::regex kWord(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
        "([^<]*)</word>");
    std::vector<Word> words;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), kWord);
         it != std::sregex_iterator(); ++it) {
      const std::smatch& m = *it;
      words.push_back({m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
    return words;
  }

  // The PDF's title as pdfinfo reads it.
  std::string pdf_title(const std::string& path) {
    const auto [info, status] = shell("pdfinfo " + quoted(fs::path(path)));
    EXPECT_EQ(status, 0);
    std::smatch m;
    if (!std::regex_search(info, m, std::regex("Title: +([^\\n]*)"))) return "";
    return m[1];
  }

  // The practice show's first five starters of the jumping class get 0, 4,
  // 8, ... faults and 60.25, 61.25, ... seconds; the sixth is eliminated,
  // which widens the first result column to the reason's text.
  void judge_jumping_class(const std::string& class_id) {
    std::optional<std::uint32_t> eliminated;
    for (const auto& [id, reason] : state().reasons) {
      if (reason.name == "ausgeschieden") eliminated = id;
    }
    ASSERT_TRUE(eliminated);
    const json results = ok("results", args({{"class", class_id}}));
    std::size_t k = 0;
    for (const json& line : results.at("lines")) {
      if (k == 6) break;
      if (line.at("not_starting") == true) continue;
      json values = args({{"class", class_id},
                          {"entry", line.at("entry")},
                          {"values",
                           {{"strafpunkte_initial_1", std::to_string(4 * k)},
                            {"zeit_initial_1", std::to_string(60 + k) + ".25"}}}});
      if (k == 5) values["out"] = *eliminated;
      ok("edit_result", values);
      ++k;
    }
    ASSERT_EQ(k, 6u);
  }
};

constexpr const char* kLanguages[] = {"fr", "de", "it"};

std::string word_in(const char* language, std::string_view french, std::string_view german) {
  return typeset::print_word(french, german, typeset::parse_language_code(language));
}

std::string phase_name(show::PhaseKind kind, const char* language) {
  return typeset::discipline_name(kind, typeset::parse_language_code(language));
}

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

TEST_F(PrintContents, TheStartListWithPedigreeNamesSireDamAndDamsSire) {
  ok("set_up_class", args({{"published", 4001}}));
  // A starter whose horse came with its pedigree (the federation delivers
  // it with the horse, not in the entry's own record).
  const show::ShowState now = state();
  const nlohmann::json* horse = nullptr;
  for (const show::Start& start : now.start_lists.at("4001")) {
    const show::Entry& entry = now.entries.at(start.entry);
    if (entry.horses_on_entry.empty()) continue;
    const nlohmann::json& record = entry.horses_on_entry.front();
    if (record.contains("vater_name") && record.contains("mutter_name") &&
        record.contains("vater_der_mutter_name") && !entry.record.contains("vater_name")) {
      horse = &record;
      break;
    }
  }
  ASSERT_NE(horse, nullptr);
  const std::string sire = horse->at("vater_name");
  const std::string dam = horse->at("mutter_name");
  const std::string dams_sire = horse->at("vater_der_mutter_name");
  for (const char* language : kLanguages) {
    const json full = print({{"what", "start_list"}, {"class", "4001"}, {"language", language}});
    const json pedigree = print(
        {{"what", "start_list"}, {"class", "4001"}, {"pedigree", true}, {"language", language}});
    // Two documents, two files.
    EXPECT_EQ(
        pedigree.at("name"),
        typeset::sanitize_file_name(word_in(language, "Liste de départ", "Startliste") + " " +
                                    word_in(language, "avec ascendance", "mit Abstammung") + " 1"));
    EXPECT_NE(full.at("path"), pedigree.at("path"));
    const std::string text = flat_text(pedigree);
    for (const std::string& part :
         {word_in(language, "Père", "Vater") + " " + sire,
          word_in(language, "Mère", "Mutter") + " " + dam,
          word_in(language, "Père de la mère", "Muttervater") + " " + dams_sire}) {
      EXPECT_NE(text.find(part), std::string::npos) << language << ": " << part << "\n" << text;
    }
    EXPECT_EQ(flat_text(full).find(word_in(language, "Père", "Vater") + " " + sire),
              std::string::npos)
        << language;
    keep(pedigree, std::string("pedigree-") + language);
  }
}

// The footer's stamp, title and page count come from the print itself: a
// list printed again later, as after an edit, shows the later stamp on every
// page, however much of its layout the engine kept from the first print.
TEST_F(PrintContents, EveryPageOfAReprintShowsItsOwnStampTitleAndPageCount) {
  // The published class with the most entries, set up with its start list.
  std::map<std::uint64_t, std::size_t> entries;
  for (const auto& [id, entry] : state().entries) ++entries[entry.published];
  const auto longest =
      std::ranges::max_element(entries, {}, [](const auto& e) { return e.second; });
  ok("set_up_class", args({{"published", longest->first}}));
  const json values = {{"what", "start_list"}, {"class", std::to_string(longest->first)}};
  for (const std::uint64_t later : {std::uint64_t{0}, std::uint64_t{61 * 60'000}}) {
    now_ = kPracticeNow + later;
    const json answer = print(values);
    const auto seconds = static_cast<std::time_t>(now_.load() / 1000);
    std::tm local{};
    ASSERT_NE(localtime_r(&seconds, &local), nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M", &local);
    const std::string title = pdf_title(answer.at("path"));
    const int pages = answer.at("pages");
    ASSERT_GT(pages, 1);
    const fs::path path(answer.at("path").get<std::string>());
    for (int page = 1; page <= pages; ++page) {
      const auto [text, status] = shell("pdftotext -f " + std::to_string(page) + " -l " +
                                        std::to_string(page) + " " + quoted(path) + " -");
      ASSERT_EQ(status, 0);
      const std::string flat = std::regex_replace(text, std::regex("\\s+"), " ");
      EXPECT_NE(flat.find(std::string("Imprimé le ") + stamp + " · " + title + " · Corvano"),
                std::string::npos)
          << page << ": " << flat;
      EXPECT_NE(flat.find("Page " + std::to_string(page) + " / " + std::to_string(pages)),
                std::string::npos)
          << page << ": " << flat;
    }
  }
}

TEST_F(PrintContents, SwissAddressesHaveNoCountryLineAndAddressesAbroadKeepTheirs) {
  // The federation writes the riders' country "SUI"; one rider moves to
  // Germany, as another computer's operation.
  std::uint64_t abroad = 0;
  with_open_show(office(), show_, [&](show::ShowStore& store) {
    for (const auto& [id, entry] : store.state.entries) {
      if (entry.status != show::EntryStatus::Entered || entry.waiting_list ||
          entry.fed_status == "abgemeldet" || !store.state.contacts.contains(entry.rider) ||
          !store.state.persons.contains(entry.rider)) {
        continue;
      }
      abroad = entry.rider;
      break;
    }
    ASSERT_NE(abroad, 0u);
    show::Contact contact = store.state.contacts.at(abroad);
    EXPECT_EQ(contact.country, "SUI");
    contact.country = "DE";
    std::vector<show::Change> changes{
        show::AddressSet{abroad, store.state.persons.at(abroad).town, contact}};
    show::store_record(
        store, make_operations(office(), std::move(changes), "other", store.state.last_stamp));
  });
  for (const char* language : kLanguages) {
    for (const json& kind :
         {json{{"what", "letters"}}, json{{"what", "labels"}, {"kind", "addresses"}}}) {
      json values = kind;
      values["language"] = language;
      const json answer = print(values);
      const std::vector<std::string> lines = flow_lines(answer);
      EXPECT_EQ(std::ranges::count(lines, "SUI"), 0) << language << " " << kind.dump();
      EXPECT_EQ(std::ranges::count(lines, "DE"), 1) << language << " " << kind.dump();
    }
  }
}

TEST_F(PrintContents, EveryDifferentDocumentHasAFileOfItsOwn) {
  ok("set_up_class", args({{"published", 4010}}));
  ok("set_up_class", args({{"published", 4006}}));
  const std::vector<std::string> judges =
      add_federation_judges(office(), show_, "4006", {"C", "E"});
  const json kinds[] = {
      {{"what", "start_list"}, {"class", "4006"}},
      {{"what", "start_list"}, {"class", "4006"}, {"pedigree", true}},
      {{"what", "start_list"}, {"class", "4006"}, {"variant", "lite"}},
      {{"what", "start_list"}, {"class", "4006"}, {"variant", "judges"}},
      {{"what", "start_list"}, {"class", "4010_cd"}},
      {{"what", "start_list"}, {"class", "4010_ge"}},
      {{"what", "start_list"}, {"class", "4010_hi"}},
      {{"what", "ranking"}, {"class", "4010"}},
      {{"what", "ranking"}, {"class", "4010_cd"}},
      {{"what", "ranking"}, {"class", "4010_ge"}},
      {{"what", "ranking"}, {"class", "4010_hi"}},
      {{"what", "ranking"}, {"class", "4006"}},
      {{"what", "ranking"}, {"class", "4006"}, {"by_judge", true}},
      {{"what", "judge_sheets"}, {"class", "4006"}},
      {{"what", "judge_sheets"}, {"class", "4006"}, {"memo", true}},
      {{"what", "judge_sheets"}, {"class", "4006"}, {"judge", judges[0]}},
      {{"what", "start_cards"}, {"class", "4010_cd"}},
      {{"what", "start_cards"}, {"class", "4010_ge"}},
      {{"what", "control_sheets"}, {"class", "4010_ge"}},
      {{"what", "control_sheets"}, {"class", "4010_hi"}},
  };
  for (const char* language : kLanguages) {
    std::set<std::string> paths;
    json overall;
    for (const json& kind : kinds) {
      json values = kind;
      values["language"] = language;
      const json answer = print(values);
      EXPECT_TRUE(paths.insert(answer.at("path")).second)
          << language << " " << kind.dump() << " shares " << answer.at("name");
      if (kind.at("what") == "ranking" && kind.at("class") == "4010" && overall.is_null()) {
        overall = answer;
      }
    }
    // The overall ranking printed before its phases' is still in its file.
    const std::string overall_title = word_in(language, "Classement", "Rangliste") + " 10";
    EXPECT_EQ(pdf_title(overall.at("path")), overall_title) << language;
    // The same document printed again replaces its own file.
    const json again = print({{"what", "ranking"}, {"class", "4010"}, {"language", language}});
    EXPECT_EQ(again.at("path"), overall.at("path")) << language;
    EXPECT_EQ(pdf_title(again.at("path")), overall_title) << language;
  }
}

TEST_F(PrintContents, TheTimetableShowsFirstStartsPhasesAndStarters) {
  ok("set_up_class", args({{"published", 4006}}));
  ok("set_up_class", args({{"published", 4010}}));
  add_federation_judges(office(), show_, "4006", {"C"});
  // Class 6 has no time of its own; its list starts at 13:30.
  ok("set_layout",
     args({{"class", "4006"},
           {"setup",
            {{"layout",
              {{"StartTimes",
                {{"first", 810}, {"minutes", 7}, {"breaks", json::array()}, {"move_up", false}}}}},
             {"line_after", nullptr}}}}));
  std::map<std::string, json> rows;
  const json view = ok("show", args({}));
  for (const json& day : view.at("days")) {
    for (const json& row : day.at("classes")) rows[row.at("id")] = row;
  }
  ASSERT_EQ(rows.at("4006").at("time"), "");
  ASSERT_EQ(rows.at("4010").at("starters"), 0);
  const std::uint64_t phase_starters = rows.at("4010_cd").at("starters");
  ASSERT_GT(phase_starters, 0u);
  const std::string title = rows.at("4010").at("title");
  for (const char* language : kLanguages) {
    const json answer = print({{"what", "schedule"}, {"language", language}});
    const std::string text = pdf_text(answer);
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n *13:30 +6 +FB"))) << language << "\n"
                                                                          << text;
    // The class of phases counts its phases' starters; each phase row names
    // its phase.
    EXPECT_TRUE(std::regex_search(
        text, std::regex("\\n +10 +" + title + " +" + std::to_string(phase_starters) + "\\n")))
        << language << "\n"
        << text;
    for (const show::PhaseKind kind :
         {show::PhaseKind::Dressage, show::PhaseKind::Marathon, show::PhaseKind::Cones}) {
      EXPECT_TRUE(std::regex_search(
          text, std::regex("\\n +10 +" + phase_name(kind, language) + " \u2013 " + title + " ")))
          << language << "\n"
          << text;
    }
    // No sub-line ends in a separator.
    EXPECT_FALSE(std::regex_search(text, std::regex("\u00b7 *\\n"))) << language << "\n" << text;
    // French sets its narrow no-break space before the colon (pdftotext
    // reads it as a blank).
    const std::string colon = std::string(language) == "fr"
                                  ? "Juges[ \u202f]: "
                                  : word_in(language, "Juges", "Richter") + ": ";
    EXPECT_TRUE(std::regex_search(text, std::regex(colon))) << language << "\n" << text;
    keep(answer, std::string("schedule-") + language);
  }
}

TEST_F(PrintContents, RankingHeadsStandOverTheirValuesAndNameTheRounds) {
  const std::string class_id = ok("set_up_class", args({{"published", 4001}})).at("class");
  judge_jumping_class(class_id);
  for (const char* language : kLanguages) {
    const json answer = print({{"what", "ranking"}, {"class", class_id}, {"language", language}});
    const std::vector<Word> words = first_page_words(answer);
    const std::string head = upper_ascii(word_in(language, "Pén.", "Strafp."));
    const auto heading = std::ranges::find_if(words, [&](const Word& w) {
      return w.text == head || (w.text == "PÉN." && std::string(language) != "de");
    });
    ASSERT_NE(heading, words.end()) << language;
    // The winner's faults, left of the winner's time.
    const auto time = std::ranges::find(words, "60.25", &Word::text);
    ASSERT_NE(time, words.end()) << language;
    const Word* faults = nullptr;
    for (const Word& w : words) {
      if (std::abs(w.top - time->top) < 0.5 && w.right < time->left &&
          (faults == nullptr || w.right > faults->right)) {
        faults = &w;
      }
    }
    ASSERT_NE(faults, nullptr) << language;
    EXPECT_EQ(faults->text, "0") << language;
    EXPECT_NEAR(faults->right, heading->right, 2) << language;
    keep(answer, std::string("ranking-") + language);
  }
  // A team class's rounds are marked beside the value's kind: "Pén. P1",
  // "Temps B1", one short line over each column.
  const std::string team_class = ok("set_up_class", args({{"published", 4005}})).at("class");
  for (const char* language : kLanguages) {
    const json answer = print({{"what", "ranking"}, {"class", team_class}, {"language", language}});
    const std::string text = pdf_text(answer);
    const std::string french = std::string(language) == "fr" ? "PÉN." : "";
    for (const std::string& head :
         {upper_ascii(word_in(language, "Temps", "Zeit") + " " + word_in(language, "P", "U") + "1"),
          upper_ascii(word_in(language, "Temps", "Zeit") + " " + word_in(language, "B", "St") +
                      "1"),
          (french.empty() ? upper_ascii(word_in(language, "Pén.", "Strafp.")) : french) + " " +
              upper_ascii(word_in(language, "B", "St")) + "1"}) {
      EXPECT_NE(text.find(head), std::string::npos) << language << " " << head << "\n" << text;
    }
    const std::string round = upper_ascii(word_in(language, "Parcours", "Umgang"));
    EXPECT_EQ(text.find(round + "\n"), std::string::npos) << language << "\n" << text;
  }
}

// Class 13 has two jump-offs: six result columns. Each head is one short
// line, so that the rider's name and the town and club below it keep to a
// line each.
TEST_F(PrintContents, TwoJumpOffsLeaveEachRiderOnItsLine) {
  const std::string class_id = ok("set_up_class", args({{"published", 4013}})).at("class");
  const json results = ok("results", args({{"class", class_id}}));
  ASSERT_GE(results.at("lines").size(), 8u);
  // Eight starters: six clear in the first round, four of them clear in the
  // first jump-off, two ride the second.
  for (std::size_t i = 0; i < 8; ++i) {
    json values{{"strafpunkte_initial_1", i < 6 ? "0" : "4"},
                {"zeit_initial_1", std::to_string(70 + i) + ".50"}};
    if (i < 6) {
      values["strafpunkte_stechen_1"] = i < 4 ? "0" : "8";
      values["zeit_stechen_1"] = std::to_string(40 + i) + ".25";
    }
    if (i < 2) {
      values["strafpunkte_stechen_2"] = i == 0 ? "0" : "4";
      values["zeit_stechen_2"] = std::to_string(35 + i) + ".75";
    }
    ok("edit_result", args({{"class", class_id},
                            {"entry", results.at("lines")[i].at("entry")},
                            {"values", values}}));
  }
  const show::ShowState judged = state();
  for (const char* language : kLanguages) {
    const json answer = print({{"what", "ranking"}, {"class", class_id}, {"language", language}});
    EXPECT_EQ(answer.at("pages"), 1) << language;
    const std::vector<Word> words = first_page_words(answer);
    const auto split = [](const std::string& text) {
      std::vector<std::string> out;
      std::istringstream in(text);
      for (std::string word; in >> word;) out.push_back(word);
      return out;
    };
    // The first place from `from` on where the words of the text follow
    // each other at one height and the first of them passes `where`; none
    // when there is no such place.
    const auto on_one_line = [&](const std::string& text, std::size_t from,
                                 const std::function<bool(const Word&)>& where) {
      const std::vector<std::string> parts = split(text);
      for (std::size_t i = from; i + parts.size() <= words.size(); ++i) {
        bool same = where(words[i]);
        for (std::size_t k = 0; k < parts.size() && same; ++k) {
          same = words[i + k].text == parts[k] && std::abs(words[i + k].top - words[i].top) < 0.5;
        }
        if (same) return std::optional<std::size_t>(i);
      }
      return std::optional<std::size_t>();
    };
    const auto anywhere = [](const Word&) { return true; };
    // The head of the second jump-off's time: its kind and round mark on
    // one line, or (six columns crowd the names) the mark under the kind.
    const std::string kind = upper_ascii(word_in(language, "Temps", "Zeit"));
    const std::string mark = upper_ascii(word_in(language, "B", "St")) + "2";
    EXPECT_TRUE(std::ranges::any_of(words, [&](const Word& under) {
      return under.text == mark && std::ranges::any_of(words, [&](const Word& over) {
               const bool beside = std::abs(over.top - under.top) < 0.5 && over.right < under.left;
               const bool above = std::abs(over.right - under.right) < 0.5 &&
                                  over.top < under.top && over.top > under.top - 10;
               return over.text == kind && (beside || above);
             });
    })) << language;
    const json printed = typeset::build_ranking_print(judged, {class_id}, false,
                                                      typeset::parse_language_code(language), "")
                             .data.at("classes")
                             .at(0)
                             .at("lines");
    ASSERT_GE(printed.size(), 7u) << language;
    for (const json& line : printed) {
      const std::optional<std::size_t> name =
          on_one_line(line.at("rider").get<std::string>(), 0, anywhere);
      ASSERT_TRUE(name) << language << " " << line.at("rider");
      // The town and club stand on the next line of the rider's cell, whole.
      const Word& first = words[*name];
      const std::string sub = line.at("rider_sub").get<std::string>();
      if (sub.empty()) continue;
      EXPECT_TRUE(on_one_line(sub, *name,
                              [&](const Word& w) {
                                return std::abs(w.left - first.left) < 0.5 && w.top > first.top &&
                                       w.top < first.top + 12;
                              }))
          << language << " " << sub;
    }
    keep(answer, std::string("jump-offs-") + language);
  }
}

TEST_F(PrintContents, JudgesSheetsSetEachMovementOnItsNumbersLine) {
  ok("set_up_class", args({{"published", 4006}}));
  add_federation_judges(office(), show_, "4006", {"C"});
  for (const char* language : kLanguages) {
    const json answer =
        print({{"what", "judge_sheets"}, {"class", "4006"}, {"language", language}});
    const std::vector<Word> words = first_page_words(answer);
    // The movements' numbers stand in the first column; the first word
    // right of each is its movement's name.
    std::size_t movements = 0;
    for (const Word& number : words) {
      if (number.left > 40 || number.text != std::to_string(movements + 1)) continue;
      const Word* name = nullptr;
      for (const Word& w : words) {
        if (w.left > number.right + 40 && std::abs(w.bottom - number.bottom) < 3 &&
            (name == nullptr || w.left < name->left)) {
          name = &w;
        }
      }
      if (name == nullptr) continue;
      EXPECT_NEAR(name->top, number.top, 0.3)
          << language << " " << number.text << " " << name->text;
      ++movements;
    }
    EXPECT_GE(movements, 3u) << language;
    keep(answer, std::string("judge-sheets-") + language, 100);
  }
}

TEST_F(PrintContents, ParticipantsListTheirClassesInClassOrderEachOnce) {
  const json published_classes = ok("published", args({}));
  for (const json& published : published_classes) {
    ok("set_up_class", args({{"published", published.at("id")}}));
  }
  // The classes cell: pieces "12", "12 (#5)", "12 NS" joined by " · ".
  static const std::regex kCell(
      "(?:^| {2,})(\\d+\\w*(?: \\(#\\d+\\))?(?: NS)?(?: · \\d+\\w*(?: \\(#\\d+\\))?(?: NS)?)+)$");
  static const std::regex kPiece("(\\d+)\\w*(?: \\(#\\d+\\))?(?: NS)?");
  for (const char* language : kLanguages) {
    const json answer = print({{"what", "participants"}, {"language", language}});
    std::istringstream in(pdf_text(answer));
    std::size_t cells = 0;
    bool driving = false;
    for (std::string line; std::getline(in, line);) {
      std::smatch cell;
      if (!std::regex_search(line, cell, kCell)) continue;
      ++cells;
      const std::string text = cell[1];
      std::vector<std::string> pieces;
      std::vector<int> numbers;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), kPiece);
           it != std::sregex_iterator(); ++it) {
        pieces.push_back((*it)[0]);
        numbers.push_back(std::stoi((*it)[1]));
      }
      EXPECT_TRUE(std::ranges::is_sorted(numbers)) << language << ": " << line;
      EXPECT_EQ(std::set<std::string>(pieces.begin(), pieces.end()).size(), pieces.size())
          << language << ": " << line;
      driving = driving || std::ranges::find(numbers, 10) != numbers.end();
    }
    EXPECT_GE(cells, 10u) << language;
    EXPECT_TRUE(driving) << language;
  }
}

}  // namespace print_contents_test
}  // namespace corvano::office::testing
