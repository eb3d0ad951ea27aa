// The certificate of the one-pass reader of change texts: where it says that a
// text is written as this program writes it, the text is stored as it
// stands instead of writing the change again, so it must hold that writing
// the change read gives that very text back. Checked over every change of
// synthetic shows and a set of changes with every member the writer leaves
// out or spells otherwise, and over texts made from them: blanks, members in
// another order, other escapes, decimals and numbers in other forms, members
// given with the value the writer leaves out, null against absent, and bytes
// changed. The certificate must also be given where it should: to every
// text the writer writes that the reader takes.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "change_fixtures.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "written_change.hpp"

namespace corvano::show {
namespace written_change_canonical_test {

using namespace fixtures;

// Changes whose texts hold what the synthetic shows may lack: the members
// left out when empty, none or false given, escapes of every kind, text
// beyond ASCII, negative and zero decimals, free values of every kind.
// Written loosely here, each is read by the JSON form and written again.
const std::vector<std::string> kLooseTexts = {
    R"({"kind":"StartsSet","class":"c1","starts":[{"entry":7,"order":1,"start_number":3,)"
    R"("team_order":null}],"seen":[],"next_numbers":[7,9],"numbered":true})",
    R"({"kind":"StartsSet","class":"c\u0001","starts":[],"numbered":false,"next_numbers":[]})",
    R"({"kind":"JudgeSheetEntered","class":"c1","entry":5,"judge":"C","sheet":{"marks":)"
    R"({"1":"7.5","10":"-0.50","2":"0"},"penalty_points":["2"],"penalty_percent":[],)"
    R"("excluded":true,"total":"61.250"}})",
    R"({"kind":"JudgeSheetEntered","class":"c1","entry":5,"judge":"C","sheet":{"marks":{},)"
    R"("penalty_points":[],"penalty_percent":["0.5"]}})",
    R"({"kind":"SheetEdited","class":"c1","entry":5,"judge":"H","marks":{"3":null,"4":"8.0"},)"
    R"("penalties":{"points":["1"],"percent":[],"excluded":true},"total":null})",
    R"({"kind":"SheetEdited","class":"c1","entry":5,"judge":"H","marks":{},)"
    R"("penalties":{"points":[],"percent":["12.5"]},"total":"7.50"})",
    R"({"kind":"SheetEdited","class":"c1","entry":5,"judge":"H","marks":{"1":"1"}})",
    R"({"kind":"ResultEntered","class":"c1","entry":5,"values":{"a":"-12.345","b":"100",)"
    R"("c":"0.000","d":"123456789012345678"},"out":3})",
    R"({"kind":"ResultEntered","class":"c1","entry":5,"values":{"long":)"
    R"("12345678901234567890.5"},"out":null})",
    R"({"kind":"ResultEdited","class":"c1","entry":5,"changes":[{"field":"zeit","from":"61.2",)"
    R"("to":null},{"field":"fehler","from":null,"to":"-4"}]})",
    R"({"kind":"ResultRemoved","class":"c1","entry":18446744073709551615})",
    R"({"kind":"ResultRemoved","class":"c1","entry":0})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":"2"})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":["a:1:2","b:3:4"]})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":[]})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":["a:1:2"],"listed_entries":[4],)"
    R"("entry_edits":["e:1:0"],"last_seen":[{"millis":5,"counter":0,"device":"a"},)"
    R"({"millis":7,"counter":2,"device":"b \"x\""}]})",
    R"({"kind":"RankSet","class":"c1","competitor":{"Entry":4},"rank":1,"reason":""})",
    R"({"kind":"RankSet","class":"c1","competitor":{"Team":"t \"1\""},"rank":null,)"
    R"("reason":"zurückgezogen\n\t\\"})",
    R"({"kind":"EntryEdited","entry":7,"edit":{"status":"NotStarting","hors_concours":true,)"
    R"("horse":{"horse":null,"guest_horse":"Fée","horses_on_entry":[{"b":1,"a":[-2,"x"]}]},)"
    R"("rider":{"rider":5,"rider_on_entry":{"first_name":"A","last_name":"B","town":"",)"
    R"("club":"C"},"changed":true},"published":100,"stage":-1,"comment":"",)"
    R"("horse_phases":[["a","b"],[]]}})",
    R"({"kind":"EntryEdited","entry":7,"edit":{"comment":"\u001f\u007f\b\f\r"}})",
    R"({"kind":"EntryEdited","entry":7,"edit":{}})",
    R"({"kind":"PersonAdded","person":{"id":5,"first_name":"Zoë","last_name":"O'Neil",)"
    R"("town":"Genève","nationality":"SUI","club":"\u0000","licences":"R","youth":""}})",
    R"({"kind":"HorseAdded","horse":{"id":9,"name":"Ä","signalement":"","owner":"","breeder":"",)"
    R"("record":null}})",
    R"({"kind":"HorseAdded","horse":{"id":9,"name":"B","signalement":"","owner":"","breeder":"",)"
    R"("record":{"z":{"y":[1,-9223372036854775808,18446744073709551615,true,false,null]},)"
    R"("a":"é\"","m":[]}}})",
    R"({"kind":"TeamSet","team":{"id":"t1","published":100,"name":"Équipe","start_number":4}})",
    R"({"kind":"AddressSet","person":5,"town":"Bern","contact":)" + kContactHead +
        R"("birth_date":"2001-02-03"}})",
    R"({"kind":"AssignmentSet","assignment":{"id":"a1","class":"c1","person":5,"role":"ri",)"
    R"("letter":"C","role_id":3,"event":12,"fed_id":99,"on_event":true,"responsible":false,)"
    R"("readonly":null,"days":2,"updated_at":1700000000000,"looked_up":true}})",
    R"({"kind":"EntryDelivered","entry":)" + kEntryHead +
        R"(,"comment":"spät","record":{"b":2,"a":1}}})",
    R"({"kind":"EntryAdded","entry":)" + kEntryHead + "}}",
    R"({"kind":"EventImported","event":)" + kEventText.substr(0, kEventText.size() - 1) +
        R"(,"record":{"id":1,"titel":"x"}},"published_classes":[{"id":100,"number":"1",)"
        R"("discipline":"S","category":"R/N","scoring_table":null,"team_size":3,)"
        R"("discipline_id":2,"category_id":null,"category_text":"","levels":0,"date":"",)"
        R"("scoring_text":"A","description":"","driving_phases":[{"a":1}],"fee":"45.00",)"
        R"("record":{"x":[]}}],"persons":[],"horses":[],"entries":[],"teams":[],)"
        R"("scoring_tables":[{"id":1,"code":"A","name":"Norm","name_fr":"Barème",)"
        R"("name_it":"","definition":"{}"}],"programmes":[{"id":2,"name":"FB 1",)"
        R"("max_points":"250","definition":"[]","discipline_id":4},{"id":3,"name":"P",)"
        R"("max_points":"0.5","definition":""}],"reasons":[{"id":1,"discipline":null,)"
        R"("name":"aufgegeben"}],"categories":[{"id":1,"code":"R","programme":2,)"
        R"("record":{"k":"v"}}],"master":{"b":[{"y":1}],"a":[]}})",
    R"({"kind":"EventImported","event":)" + kEventText +
        R"(,"published_classes":[],"persons":[],"horses":[],"entries":[],"teams":[],)"
        R"("scoring_tables":[],"programmes":[],"reasons":[],"categories":[]})",
};

// Every change of three small synthetic shows and of the loose texts, as
// the writer writes them.
std::vector<std::string> writer_texts() {
  std::vector<std::string> texts;
  std::set<std::string> seen;
  for (std::uint64_t seed : {1, 2, 3}) {
    const std::vector<Operation> log = synthetic_show(
        SyntheticShowSize{.entries = 40, .classes = 6, .operations = 1500, .seed = seed});
    for (const Operation& operation : log) {
      std::string text = write_change_json(operation.change);
      if (seen.insert(text).second) texts.push_back(std::move(text));
    }
  }
  for (const std::string& loose : kLooseTexts) {
    Change change;
    try {
      change = base::json::from_text<Change>(loose);
    } catch (const base::Failure& failure) {
      ADD_FAILURE() << failure.message() << " in " << loose;
      continue;
    }
    std::string text = write_change_json(change);
    if (seen.insert(text).second) texts.push_back(std::move(text));
  }
  return texts;
}

// Each occurrence of `from` (the first `limit` of them) replaced by `to`,
// one text per occurrence.
void each_replaced(const std::string& text, std::string_view from, std::string_view to,
                   std::vector<std::string>& out, std::size_t limit = 12) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < limit && (at = text.find(from, at)) != std::string::npos; ++n) {
    std::string changed = text;
    changed.replace(at, from.size(), to);
    out.push_back(std::move(changed));
    at += from.size();
  }
}

// Texts made from a change text, most of which mean the same change.
std::vector<std::string> mutations(const std::string& text) {
  std::vector<std::string> out;
  // Blanks and members in another order.
  each_replaced(text, ":", ": ", out, 3);
  each_replaced(text, ",", " ,", out, 3);
  out.push_back(text + " ");
  out.push_back(" " + text);
  const std::size_t tag_end = text.find(',');
  if (tag_end != std::string::npos) {
    out.push_back("{" + text.substr(tag_end + 1, text.size() - tag_end - 2) + "," +
                  text.substr(1, tag_end - 1) + "}");
  }
  // Decimals and numbers in other forms: leading zeros, a sign on zero, a
  // point or an exponent on whole numbers, upper-case exponents.
  for (char digit = '0'; digit <= '9'; ++digit) {
    each_replaced(text, std::string("\"") + digit, std::string("\"0") + digit, out, 4);
    each_replaced(text, std::string(":") + digit, std::string(":0") + digit, out, 2);
    each_replaced(text, std::string(1, digit) + ",", std::string(1, digit) + ".0,", out, 2);
    each_replaced(text, std::string(1, digit) + "}", std::string(1, digit) + "e0}", out, 2);
    each_replaced(text, std::string(1, digit) + "\"", std::string(1, digit) + "0\"", out, 2);
  }
  each_replaced(text, "\"0", "\"-0", out, 4);
  each_replaced(text, "\"-", "\"", out, 4);
  each_replaced(text, ".", "", out, 4);
  // Other escapes for the same characters, and escapes the writer doesn't make.
  const std::vector<std::pair<std::string, std::string>> escapes = {
      {"\\n", "\\u000a"},     {"\\t", "\\u0009"},     {"\\b", "\\u0008"},  {"\\f", "\\u000c"},
      {"\\r", "\\u000d"},     {"\\\"", "\\u0022"},    {"\\\\", "\\u005c"}, {"\\u001f", "\\u001F"},
      {"\\u0000", "\\u0000"}, {"\\u0001", "\\u0001"}, {"\x7f", "\\u007f"}, {"\\u001f", "\\u001f"},
      {"a", "\\u0061"},       {"A", "\\u0041"},       {"/", "\\/"},        {"\xc3\xa9", "\\u00e9"},
      {"1", "\\u0031"}};
  for (const auto& [from, to] : escapes) each_replaced(text, from, to, out, 3);
  // Members given with the value the writer leaves out, before every end of
  // an object and every member; and members taken out, null against absent.
  const std::vector<std::string> left_out = {
      R"("numbered":false)", R"("next_numbers":[])",    R"("master":{})",
      R"("comment":"")",     R"("record":null)",        R"("name_fr":"")",
      R"("name_it":"")",     R"("discipline_id":null)", R"("excluded":false)",
      R"("total":null)",     R"("seen":null)",          R"("penalties":null)",
      R"("excluded":true)",  R"("total":"1")",          R"("numbered":true)",
      R"("seen":[])"};
  std::size_t places = 0;
  for (std::size_t at = 1; at < text.size() && places < 60; ++at) {
    const bool object_end = text[at] == '}';
    const bool member = text[at] == ',' && at + 1 < text.size() && text[at + 1] == '"';
    if (!object_end && !member) continue;
    ++places;
    for (const std::string& given : left_out) {
      out.push_back(text.substr(0, at) + "," + given + text.substr(at));
    }
  }
  for (const std::string& member :
       {R"(,"total":null)", R"(,"record":null)", R"(,"comment":"")", R"(,"excluded":true)",
        R"(,"numbered":true)", R"(,"fed_last_change":null)", R"(,"birth_date":null)",
        R"(,"start_number":null)", R"(,"rank":null)", R"(,"out":null)"}) {
    each_replaced(text, member, "", out, 3);
  }
  each_replaced(text, "null", "\"\"", out, 3);
  each_replaced(text, "false", "0", out, 2);
  each_replaced(text, "[]", "null", out, 2);
  each_replaced(text, "{}", "null", out, 2);
  // Bytes changed and the text cut short.
  fixtures::add_cut_and_changed(text, 16, {'"', '0', '9', ']', '}', ',', '-', '.', 'e', '\\'}, out);
  return out;
}

struct Judged {
  bool taken = false;
  bool canonical = false;
  std::string rewritten;  // the change read, written again
};

Judged judge(std::string_view text) {
  Judged judged;
  Change change;
  judged.taken = detail::read_written_change(text, change, &judged.canonical);
  if (judged.taken) judged.rewritten = write_change_json(change);
  return judged;
}

}  // namespace written_change_canonical_test

using namespace written_change_canonical_test;

TEST(WrittenChangeCanonical, CertifiedTextsAreExactlyTheWritersForm) {
  std::size_t writer_taken = 0;
  std::size_t varied = 0;
  std::size_t certified_varied = 0;
  std::size_t refused_certificate = 0;
  std::set<std::string> kinds_taken;
  std::set<std::string> not_taken;
  for (const std::string& text : writer_texts()) {
    const Judged own = judge(text);
    if (!own.taken) not_taken.insert(text.substr(0, text.find(',')));
    if (own.taken) {
      ++writer_taken;
      kinds_taken.insert(text.substr(0, text.find(',')));
      EXPECT_EQ(own.rewritten, text);
      // The writer's own text is certified, but for a decimal longer than
      // the reader's short form, which it leaves unjudged.
      if (text.find("12345678901234567890.5") == std::string::npos) {
        EXPECT_TRUE(own.canonical) << text;
      } else {
        EXPECT_FALSE(own.canonical) << text;
      }
    }
    for (const std::string& mutated : mutations(text)) {
      if (mutated == text) continue;
      ++varied;
      const Judged judged = judge(mutated);
      if (!judged.taken) continue;
      if (judged.canonical) {
        ++certified_varied;
        ASSERT_EQ(judged.rewritten, mutated)
            << "certified, but written otherwise; made from " << text.substr(0, 300);
      } else if (judged.rewritten != mutated) {
        ++refused_certificate;
      }
    }
  }
  // The reader takes the writer's texts of its kinds, and the texts made
  // from them include many that it takes although the writer writes them
  // otherwise: each is refused the certificate above.
  EXPECT_GT(writer_taken, 1000u);
  EXPECT_GE(kinds_taken.size(), 18u) << ::testing::PrintToString(not_taken);
  EXPECT_GT(varied, 100000u);
  EXPECT_GT(refused_certificate, 1000u);
  // Changes of meaning the writer writes so (null for absent where both
  // forms are the writer's, a member taken out) are certified again.
  EXPECT_GT(certified_varied, 0u);
}

// The archive's reader hands the certificate on: for each operation it
// certifies, the part of its line that its change was read from is the text
// that writing the operation's change gives.
TEST(WrittenChangeCanonical, TheArchivesReaderCertifiesOnlyTheWritersTexts) {
  const std::vector<Operation> log =
      synthetic_show(SyntheticShowSize{.entries = 60, .classes = 7, .operations = 2500, .seed = 4});
  std::string text;
  for (const Operation& operation : log) text += operation_to_text(operation) + "\n";
  // Lines of other writers among the own.
  const std::vector<std::pair<std::string, std::string>> edits = {
      {"\"to\":\"", "\"to\":\"0"},
      {"\"points\":\"", "\"points\":\"00"},
      {"\"starts\":[", "\"starts\": ["},
      {"}]}}\n", "}],\"numbered\":false}}\n"},
      {"\"reason\":\"", "\"reason\":\"\\u0041"},
      {"\"marks\":{", "\"marks\" :{"}};
  std::size_t at = 0;
  for (std::size_t e = 0; e < edits.size(); ++e) {
    const auto& [from, to] = edits[e];
    for (int n = 0; n < 30 && (at = text.find(from, at)) != std::string::npos; ++n) {
      text.replace(at, from.size(), to);
      at = text.find('\n', at);
    }
    if (at == std::string::npos) at = 0;
  }
  std::vector<std::string_view> change_texts;
  std::vector<bool> canonical;
  const std::vector<Operation> read =
      read_archive_operations(text, true, nullptr, &change_texts, &canonical);
  ASSERT_EQ(canonical.size(), read.size());
  ASSERT_EQ(change_texts.size(), read.size());
  std::size_t certified = 0;
  std::size_t taken_otherwise = 0;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const std::string written = write_change_json(read[i].change);
    if (canonical[i]) {
      ++certified;
      ASSERT_EQ(change_texts[i], written) << read[i].id;
    } else if (!change_texts[i].empty() && change_texts[i] != written) {
      ++taken_otherwise;
    }
  }
  EXPECT_GT(certified, read.size() / 2);
  EXPECT_GT(taken_otherwise, 0u);
}

}  // namespace corvano::show
