// Text pieces and selections, with the worked cases of their rules.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "corvano/edits/shared_selections.hpp"
#include "corvano/edits/shared_text.hpp"

namespace corvano::edits {
namespace {

using Texts = std::vector<std::string>;

TEST(SharedText, DrivingLicences) {
  show::Person person;
  // Parts are divided at commas and trimmed, and only those beginning with a capital F are kept.
  // R2 and fX drop out, while a lone F stays.
  person.licences = " R2 , FA,FB ,fX, F";
  EXPECT_EQ(driving_licences(person), (Texts{"FA", "FB", "F"}));
  // A blank does not divide licences, so this is one licence with a blank inside.
  person.licences = "FA FB";
  EXPECT_EQ(driving_licences(person), (Texts{"FA FB"}));
  person.licences = "";
  EXPECT_TRUE(driving_licences(person).empty());
}

TEST(SharedText, WordsLettersAndListTexts) {
  // Every character that is neither letter nor digit ends a word by itself. The blank, slash and
  // blank after 12 therefore leave two empty words before "evac".
  EXPECT_EQ(alphanumeric_words("E-12 / evac"), (Texts{"E", "12", "", "", "evac"}));
  EXPECT_EQ(alphanumeric_words("-été٣-"), (Texts{"", "été٣", ""}));
  // Letters are whole characters, not bytes: é takes two bytes in UTF-8 and must not be cut.
  EXPECT_EQ(text_letters("Pé"), (Texts{"P", "é"}));
  EXPECT_TRUE(text_letters("").empty());
  EXPECT_EQ(json_list_texts(nlohmann::json::parse(R"(["a", 3, null, ["b"], "c"])")),
            (Texts{"a", "c"}));
  EXPECT_TRUE(json_list_texts(nlohmann::json::array()).empty());
}

TEST(SharedSelections, RidersAndFinalStarts) {
  show::ShowState state;
  for (std::uint64_t id : {1, 2, 3}) {
    show::Person person;
    person.id = id;
    person.first_name = id == 3 ? "Anna" : "Ben";
    person.last_name = "Keller";
    state.persons[id] = person;
  }
  show::Entry entry;
  entry.id = 10;
  entry.rider = 1;
  state.entries[10] = entry;
  entry.id = 11;
  entry.rider = 3;
  state.entries[11] = entry;
  auto found = found_riders_filter(state, entry_riders(state), {"kel"});
  ASSERT_EQ(found.size(), 2u);  // person 2 rides nothing
  EXPECT_EQ(found[0]->id, 1u);
  // Every search word has to match the same person: "kel" fits both riders, "anna" only person 3.
  EXPECT_EQ(found_riders_filter(state, entry_riders(state), {"anna", "kel"}).size(), 1u);

  show::Class open;
  open.id = "a";
  show::Class final_class;
  final_class.id = "b";
  final_class.status = show::ClassStatus::Final;
  state.classes = {{"a", open}, {"b", final_class}};
  state.start_lists["a"] = {show::Start{.entry = 10, .order = 1}};
  state.start_lists["b"] = {show::Start{.entry = 11, .order = 1}, show::Start{.entry = 10, .order = 2}};
  // A start list whose class is not in the state must be skipped, not looked up as if the class
  // were there.
  state.start_lists["gone"] = {show::Start{.entry = 12, .order = 1}};
  auto starts = final_class_starts(state);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0]->entry, 11u);
  EXPECT_EQ(starts[1]->entry, 10u);
}

}  // namespace
}  // namespace corvano::edits
