// Record lookups and copies: the class refusals the builders rely on, start
// lists in start order, and copies that leave the state's records alone.

#include "corvano/edits/lookups.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"

namespace corvano::edits {
namespace {

using namespace corvano::show;

Class make_class(const std::string& id, const std::string& number,
                 ClassStatus status = ClassStatus::Running) {
  Class cls;
  cls.id = id;
  cls.number = number;
  cls.status = status;
  return cls;
}

// Returns the text of the refusal, or an empty string when the class is handed out, so one table
// can list accepted and refused ids alike. Only base::Failure is caught; any other exception would
// escape and fail the test.
std::string lookup_failure_of(const ShowState& state, const std::string& id) {
  try {
    editable_class(state, id);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

TEST(LookupsEditableClass, RefusalsAndEffectiveStatus) {
  ShowState state;
  state.classes["k1"] = make_class("k1", "3");
  state.classes["fin"] = make_class("fin", "12", ClassStatus::Final);
  // Its own status stays Running, the default of make_class, so a refusal can only come from the
  // final class "fin" it belongs to. The message still names the phase's own number, 12.1, not 12.
  Class phase = make_class("ph", "12.1");
  phase.phase = Phase{"fin", PhaseKind::Jumping};
  state.classes["ph"] = phase;
  // The parent id "gone" is not in the state. That has to count as no refusal rather than as an
  // error, so the expected text is empty.
  Class orphan = make_class("orphan", "7.2");
  orphan.phase = Phase{"gone", PhaseKind::Dressage};
  state.classes["orphan"] = orphan;

  struct Case {
    std::string id;
    std::string failure;
  } cases[] = {
      {"k1", ""},
      {"K1", "unknown class K1"},
      {"", "unknown class "},
      {"fin", "class 12 is final; reopen it first"},
      {"ph", "class 12.1 is final; reopen it first"},
      {"orphan", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lookup_failure_of(state, c.id), c.failure) << c.id;
  // The addresses are compared because callers must get the state's own record, not an equal copy.
  EXPECT_EQ(&editable_class(state, "k1"), &state.classes.at("k1"));
}

TEST(LookupsStartList, SortedStablyByOrderWithoutTouchingTheState) {
  std::map<std::string, std::vector<Start>> lists;
  // Entries 11 and 13 share order 1. A stable sort keeps them as stored, 11 before 13, then come
  // 12 (order 2) and 10 (order 3).
  lists["k"] = {{10, 3, {}, {}}, {11, 1, 5, {}}, {12, 2, {}, {}}, {13, 1, {}, {}}};
  std::vector<Start> rows = find_record_by_id(lists, "k");
  std::vector<std::uint64_t> entries;
  for (const Start& s : rows) entries.push_back(s.entry);
  EXPECT_EQ(entries, (std::vector<std::uint64_t>{11, 13, 12, 10}));
  // Entry 10 is still first in the stored list, so the sorting was done on a copy.
  EXPECT_EQ(lists["k"][0].entry, 10u);
  EXPECT_TRUE(find_record_by_id(lists, "none").empty());
}

TEST(LookupsSheet, RiderAndAsidePlaces) {
  ShowState state;
  JudgeSheet a;
  a.excluded = true;
  state.sheets[{"k", 4, "j1"}] = a;
  state.aside_sheets[{"k", 2}] = JudgeSheet{};
  EXPECT_EQ(find_sheet(state, "k", SheetPlace{SheetPlace::Rider{4, "j1"}}),
            &state.sheets.at({"k", 4, "j1"}));
  EXPECT_EQ(find_sheet(state, "k", SheetPlace{SheetPlace::Rider{4, "j2"}}), nullptr);
  EXPECT_EQ(find_sheet(state, "k", SheetPlace{SheetPlace::Aside{2}}),
            &state.aside_sheets.at({"k", 2}));
  EXPECT_EQ(find_sheet(state, "other", SheetPlace{SheetPlace::Aside{2}}), nullptr);
}

TEST(LookupsCopies, ChangingACopyLeavesTheRecord) {
  Class cls = make_class("k", "1");
  cls.options.placed_count = 4;
  cls.logo = nlohmann::json{{"a", 1}};
  Class copy = copy_class_for_change(cls);
  // Equal JSON text shows that the copy starts out complete; the changes after it show that
  // nothing in it is shared with the original, not even the nested logo value.
  EXPECT_EQ(base::json::to_text(copy), base::json::to_text(cls));
  copy.name = "changed";
  copy.options.placed_count = 9;
  (*copy.logo)["a"] = 2;
  EXPECT_EQ(cls.name, "");
  EXPECT_EQ(cls.options.placed_count, std::optional<std::uint32_t>(4));
  EXPECT_EQ((*cls.logo)["a"], 1);

  Entry entry;
  entry.record = nlohmann::json{{"x", 1}};
  Entry entry_copy = copy_entry_record(entry);
  entry_copy.record["x"] = 2;
  EXPECT_EQ(entry.record["x"], 1);
}

}  // namespace
}  // namespace corvano::edits
