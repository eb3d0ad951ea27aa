// The two roads of a stored change text: the quick one that reads the
// variant's fields straight from the text, and the exact one that buffers the
// entries first and judges every text the quick one does not take. They must
// agree on every text, read or refused: the synthetic shows' changes, the
// reader's edge cases, and texts made from them by moving the tag, adding
// members, cutting them short and changing bytes. Hostile texts: a wide
// member the variant does not have is skipped without being buffered, and a
// text past the bound is refused with the line or operation it came from.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/readers.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/synthetic_show.hpp"
#include "store_fixtures.hpp"
#include "written_change.hpp"

extern "C" {
// AddressSanitizer's allocation hooks, present in the sanitized test build.
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                              void (*)(const volatile void*)) __attribute__((weak));
std::size_t __sanitizer_get_allocated_size(const volatile void*) __attribute__((weak));
}
// gcc names AddressSanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define STORED_CHANGE_ROADS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STORED_CHANGE_ROADS_ASAN 1
#endif
#endif

namespace corvano::show {
namespace stored_change_roads_test {

namespace json = base::json;

template <class Read>
std::string outcome(Read&& read) {
  try {
    return read();
  } catch (const base::Failure& failure) {
    return "error: " + failure.message();
  }
}

std::string quick(std::string_view text) {
  return outcome([&] { return json::to_text(read_stored_change(text)); });
}

std::string exact(std::string_view text) {
  return outcome([&] {
    Change change;
    json::form_from_text_exact(json::form_of<Change>(), text, &change);
    return json::to_text(change);
  });
}

// The change inside an archive line, whose errors the line's reader places.
std::string as_line(std::string_view change) {
  return R"({"id":"o1","stamp":{"millis":5,"counter":1,"device":"d"},"author":"a","change":)" +
         std::string(change) + "}";
}

std::string quick_line(std::string_view line) {
  return outcome([&] { return json::to_text(read_operation_json<Change>(line)); });
}

std::string exact_line(std::string_view line) {
  return outcome([&] {
    Operation operation;
    json::form_from_text_exact(json::form_of<Operation>(), line, &operation);
    return json::to_text(operation);
  });
}

void expect_same_roads(std::string_view text) {
  EXPECT_EQ(quick(text), exact(text)) << text;
  const std::string line = as_line(text);
  EXPECT_EQ(quick_line(line), exact_line(line)) << line;
}

// The reader's edge cases, each of which one road or the other must judge.
const std::vector<std::string> kEdgeTexts = {
    R"({"entry":5,"kind":"EntryRemoved"})",
    R"({"entry":5})",
    R"({"kind":"EntryRemoved","kind":"EntryRemoved"})",
    R"({"kind":"EntryRemoved","entry":5,"kind":3})",
    R"({"kind":"Change"})",
    R"({"kind":3})",
    R"({"kind":[1]})",
    R"("EntryRemoved")",
    "null",
    "",
    "   ",
    R"({"kind":"EntryRemoved","entry":5} x)",
    "{\"kind\":\"EntryRemoved\",\"entry\":5}  \n\t ",
    R"({"kind":"EntryRemoved","entry":5,"note":[1,{"a":null}]})",
    R"({"kind":"EntryRemoved","entry":5,"entry":6})",
    R"({"kind":"EntryRemoved"})",
    R"(["EntryRemoved",5])",
    "[]",
    R"(["EntryRemoved"])",
    R"(["EntryRemoved",5,6])",
    R"(["EntryRemoved",5,[1,2],{"a":1}])",
    R"(["EntryRemoved","x",6])",
    R"(["JuryPenaltySet","c1",5])",
    R"(["JuryPenaltySet","c1",5,null])",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":"1.50"})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":5,"points":1.5})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":-5,"points":1})",
    R"({"kind":"JuryPenaltySet","class":"c1","entry":2.0,"points":1})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":null})",
    R"({"kind":"ClassFinalised","class":"c1","based_on":["a","b"],"x":tru})",
    R"({"kind":"StartsSet","class":"c1","starts":[{"entry":1,"order":1},[2,2,null]]})",
    R"({"kind":"StartsSet","class":"c1","starts":[{"entry":1,"order":1,"entry":2}]})",
    R"({"kind":"StartsSet","class":"c1","starts":[[1,1,null,null,7]]})",
    R"({"kind":"StartsSet","class":"c1","starts":{"a":1}})",
    R"({"kind":"StartsSet","class":"c1","starts":[],"next_numbers":{"a":1,"a":2}})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":"61.20","zeit":"1"},"out":null})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":1e400},"out":null})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":{"zeit":"x"},"out":null})",
    R"({"kind":"ResultEntered","class":"c1","entry":1,"values":[],"out":null})",
    R"({"kind":"RankSet","class":"c1","competitor":{"Entry":4},"rank":1,"reason":""})",
    R"({"kind":"RankSet","class":"c1","competitor":{"Horse":4},"rank":1,"reason":""})",
    R"({"kind":"EntryRemoved","entry":5,"x":"\ud800"})",
    R"({"kind":"EntryRemoved","entry":5,"x":"\u00e9\t"})",
    "{\"kind\":\"EntryRemoved\",\"entry\":5,\"x\":\"a\x01\"}",
    R"({"kind":"Entry\u0052emoved","entry":5})",
    R"({"kind":"EntryRemoved","entry":05})",
    R"({"kind":"EntryRemoved","entry":18446744073709551616})",
    R"({"kind":"EntryRemoved","entry":5,})",
    R"({"kind":"EntryRemoved" "entry":5})",
    R"({"kind":"EntryRemoved","entry" 5})",
    R"({"kind":"EntryRemoved",5:5})",
    std::string(130, '[') + std::string(130, ']'),
    R"({"kind":"EntryRemoved","entry":5,"deep":)" + std::string(126, '[') + std::string(126, ']') +
        "}",
    R"({"kind":"EntryRemoved","entry":5,"deep":)" + std::string(127, '[') + std::string(127, ']') +
        "}",
};

// Texts made from a change text: the tag moved last, members the variant
// does not have around its fields, the text cut short and bytes changed.
std::vector<std::string> variations(const std::string& text) {
  std::vector<std::string> out;
  const std::size_t tag_end = text.find(',');
  if (text.starts_with(R"({"kind":)") && tag_end != std::string::npos) {
    const std::string tag = text.substr(1, tag_end - 1);
    out.push_back("{" + text.substr(tag_end + 1, text.size() - tag_end - 2) + "," + tag + "}");
    out.push_back(R"({"zz":[1,{"a":null}],)" + text.substr(1));
    out.push_back(text.substr(0, tag_end + 1) + R"("zz":{"b":[true]},)" + text.substr(tag_end + 1));
    out.push_back(text.substr(0, text.size() - 1) + "," + tag + "}");
  }
  const std::size_t step = std::max<std::size_t>(1, text.size() / 12);
  for (std::size_t at = 0; at < text.size(); at += step) {
    out.push_back(text.substr(0, at));
    for (char replacement : {'"', '1', ']', '}', 'x', '-', '.', '{'}) {
      std::string changed = text;
      changed[at] = replacement;
      out.push_back(changed);
    }
  }
  return out;
}

TEST(StoredChangeRoads, AgreeOnTheReadersEdgeCases) {
  for (const std::string& text : kEdgeTexts) expect_same_roads(text);
}

TEST(StoredChangeRoads, AgreeOnEverySyntheticChangeAndTextsMadeFromThem) {
  std::set<std::size_t> varied_kinds;
  for (std::uint64_t seed : {1, 2, 3}) {
    const std::vector<Operation> log = synthetic_show(
        SyntheticShowSize{.entries = 40, .classes = 6, .operations = 1500, .seed = seed});
    for (const Operation& operation : log) {
      const std::string text = json::to_text(operation.change);
      const std::string read = quick(text);
      ASSERT_EQ(read, text);
      ASSERT_EQ(read, exact(text));
      // Every kind's first change is varied on both roads.
      if (!varied_kinds.insert(operation.change.index()).second) continue;
      for (const std::string& varied : variations(text)) expect_same_roads(varied);
    }
  }
  EXPECT_GE(varied_kinds.size(), 10U);
}

// The kinds the written form reads in one pass.
bool written_kind(const Change& change) {
  return std::holds_alternative<ResultEdited>(change) ||
         std::holds_alternative<ResultEntered>(change) ||
         std::holds_alternative<SheetEdited>(change) ||
         std::holds_alternative<JuryPenaltySet>(change) ||
         std::holds_alternative<ClassFinalised>(change);
}

// The written form's outcome, into a change that held `before`: the text
// of what it read, or none when it did not take the text.
std::optional<std::string> written(std::string_view text, Change before = {}) {
  if (!detail::read_written_change(text, before)) return std::nullopt;
  return json::to_text(before);
}

// Where the written form takes a text, it reads the change the exact road
// reads (field by field, and as text), whatever the change it reads into held.
void expect_written_as_exact(std::string_view text) {
  for (const Change& before :
       {Change{}, Change{ResultEdited{"old", 9, {{"x", std::nullopt, std::nullopt}, {"y", {}, {}}}}},
        Change{SheetEdited{"old", 9, "J", {{"0", std::nullopt}}, SheetPenalties{}, {}}},
        Change{ClassFinalised{"old", {"a", "b"}}}}) {
    Change read = before;
    if (!detail::read_written_change(text, read)) continue;
    Change judged;
    ASSERT_NO_THROW(json::form_from_text_exact(json::form_of<Change>(), text, &judged)) << text;
    EXPECT_TRUE(json::equal(read, judged)) << text;
    EXPECT_EQ(json::to_text(read), exact(text)) << text;
  }
  expect_same_roads(text);
}

// Texts in or near the written form of those kinds, and whether the written
// form takes them: near ones have blanks, escapes, bytes beyond ASCII,
// numbers and decimals of other spellings, map keys out of order or twice,
// fields left out, added or moved, and are left to the JSON form, which
// reads or refuses them as ever.
struct WrittenCase {
  std::string text;
  bool taken;
};
const std::vector<WrittenCase> kWrittenCases = {
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"61.20"},{"field":"out","from":"1","to":null}]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"-0.50"}]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"+1_000.5"}]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"1e2"}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"x"}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":61.2}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"79228162514264337593543950336"}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","to":"1","from":null}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"1","x":1}]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[{"field":"zeit","from":null,"to":"1"},]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[["zeit",null,"1"]]})", false},
    {R"({"kind":"ResultEdited","class":"c\u0031","entry":7,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c\"1","entry":7,"changes":[]})", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\xc3\xa9\",\"entry\":7,\"changes\":[]}", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\xff\",\"entry\":7,\"changes\":[]}", false},
    {"{\"kind\":\"ResultEdited\",\"class\":\"c\x01\",\"entry\":7,\"changes\":[]}", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":07,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":0,"changes":[]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":-7,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7.0,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7e0,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":9999999999999999999,"changes":[]})", true},
    {R"({"kind":"ResultEdited","class":"c1","entry":18446744073709551615,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":18446744073709551616,"changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":"7","changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[]} )", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[]}x)", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[])", false},
    {R"({"kind":"ResultEdited", "class":"c1","entry":7,"changes":[]})", false},
    {R"({"kind":"ResultEdited","entry":7,"class":"c1","changes":[]})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[],"entry":8})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7,"changes":[],"kind":"ResultEdited"})", false},
    {R"({"kind":"ResultEdited","class":"c1","entry":7})", false},
    {R"({"class":"c1","kind":"ResultEdited","entry":7,"changes":[]})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{},"out":null})", true},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1","b":"2.50"},"out":3})", true},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"b":"1","a":"2"},"out":null})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1","a":"2"},"out":null})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":null},"out":null})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1"},"out":4294967295})", true},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1"},"out":4294967296})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1"}})", false},
    {R"({"kind":"ResultEntered","class":"c1","entry":7,"values":{"a":"1",},"out":null})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{}})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"7.5","10":null,"2":"8"}})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"2":"8","1":"7.5"}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8","1":null}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":"65.50"})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":null})", true},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":"x"})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"penalties":{"points":[],"percent":[],"excluded":false}})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C","marks":{"1":"8"},"total":"1","total":"2"})", false},
    {R"({"kind":"SheetEdited","class":"c1","entry":7,"judge":"C"})", false},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":"2"})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":null})", true},
    {R"({"kind":"JuryPenaltySet","class":"c1","entry":7,"points":2})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":[]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["b","a","b"]})", true},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["a",1]})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":["a",]})", false},
    {R"({"kind":"ClassFinalised","class":"c1"})", false},
    {R"({"kind":"ClassFinalised","class":"c1","based_on":null})", false},
    {R"({"kind":"ClassReopened","class":"c1","reason":"r"})", false},
};

TEST(StoredChangeRoads, TheWrittenFormReadsWhatTheExactRoadReads) {
  for (const WrittenCase& c : kWrittenCases) {
    EXPECT_EQ(written(c.text).has_value(), c.taken) << c.text;
    expect_written_as_exact(c.text);
  }
}

TEST(StoredChangeRoads, TheWrittenFormTakesEverySyntheticChangeOfItsKinds) {
  std::map<std::size_t, std::size_t> varied;
  for (std::uint64_t seed : {1, 2, 3, 4}) {
    const std::vector<Operation> log = synthetic_show(
        SyntheticShowSize{.entries = 40, .classes = 6, .operations = 1500, .seed = seed});
    Change reused;
    for (const Operation& operation : log) {
      const std::string text = json::to_text(operation.change);
      if (!written_kind(operation.change)) {
        EXPECT_EQ(written(text), std::nullopt) << text;
        continue;
      }
      ASSERT_TRUE(detail::read_written_change(text, reused)) << text;
      EXPECT_TRUE(json::equal(reused, operation.change)) << text;
      EXPECT_EQ(json::to_text(reused), text);
      expect_written_as_exact(text);
      // Texts made from a few changes of each kind, on every road.
      if (varied[operation.change.index()]++ >= 3) continue;
      for (const std::string& varied_text : variations(text)) expect_written_as_exact(varied_text);
    }
  }
  EXPECT_EQ(varied.size(), 5U);
}

// Bytes in use on the heap while `work` runs, at most: AddressSanitizer's
// hooks count every allocation and release.
namespace heap {
std::size_t live = 0;
std::size_t peak = 0;
bool counting = false;
void on_allocate(const volatile void*, std::size_t size) {
  if (!counting) return;
  live += size;
  peak = std::max(peak, live);
}
void on_release(const volatile void* block) {
  if (!counting || block == nullptr) return;
  const std::size_t size = __sanitizer_get_allocated_size(block);
  live = size > live ? 0 : live - size;
}
}  // namespace heap

template <class Work>
std::optional<std::size_t> peak_heap_of(Work&& work) {
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks != nullptr &&
      __sanitizer_get_allocated_size != nullptr &&
      __sanitizer_install_malloc_and_free_hooks(heap::on_allocate, heap::on_release) != 0;
  if (!hooked) {
#ifdef STORED_CHANGE_ROADS_ASAN
    ADD_FAILURE() << "the sanitizer's allocation hooks are missing";
#endif
    work();
    return std::nullopt;
  }
  heap::live = 0;
  heap::peak = 0;
  heap::counting = true;
  work();
  heap::counting = false;
  return heap::peak;
}

// 1 MiB of "0," in one member: buffered, it would take about twenty times
// that.
std::string wide_member(std::string_view key) {
  std::string member = "\"" + std::string(key) + "\":[";
  for (int i = 0; i < 512 * 1024; ++i) member += "0,";
  member += "0]";
  return member;
}

TEST(StoredChangeRoads, WideMemberTheVariantDoesNotHaveIsSkippedUnbuffered) {
  const std::string junk = wide_member("junk");
  const std::vector<std::string> texts = {
      R"({"kind":"EntryRemoved","entry":1,)" + junk + "}",
      "{" + junk + R"(,"kind":"EntryRemoved","entry":1})",
      R"({"kind":"EntryRemoved",)" + junk + R"(,"entry":"one"})",
      "{" + junk + R"(,"entry":1})",
  };
  const std::vector<std::string> outcomes = {
      R"({"kind":"EntryRemoved","entry":1})",
      R"({"kind":"EntryRemoved","entry":1})",
      R"(error: invalid type: string "one", expected u64)",
      "error: missing field `kind` at line 1 column " + std::to_string(texts[3].size()),
  };
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (auto road : {quick, exact}) {
      std::string got;
      const std::optional<std::size_t> peak = peak_heap_of([&] { got = road(texts[i]); });
      EXPECT_EQ(got, outcomes[i]) << i;
      if (peak) {
        EXPECT_LT(*peak, texts[i].size()) << i;
      }
    }
    const std::string line = as_line(texts[i]);
    std::string got;
    const std::optional<std::size_t> peak = peak_heap_of([&] { got = quick_line(line); });
    EXPECT_EQ(got, exact_line(line)) << i;
    if (peak) {
      EXPECT_LT(*peak, line.size()) << i;
    }
  }
}

TEST(StoredChangeRoads, ArraySurplusElementsAreCountedUnbuffered) {
  std::string text = R"(["EntryRemoved",5)";
  for (int i = 0; i < 1024 * 1024; ++i) text += ",[0,0]";
  text += "]";
  std::string got;
  const std::optional<std::size_t> peak = peak_heap_of([&] { got = quick(text); });
  EXPECT_EQ(got, "error: invalid length 1048577, expected 1 element in sequence");
  if (peak) {
    EXPECT_LT(*peak, text.size());
  }
}

TEST(StoredChangeRoads, TextsPastTheBoundAreRefusedNamingTheirPlace) {
  const std::string change = R"({"kind":"EntryRemoved","entry":1})";
  const std::string padded = change + std::string(kOperationTextLimit - change.size() + 1, ' ');
  const std::string fits = change + std::string(kOperationTextLimit - change.size(), ' ');
  EXPECT_EQ(quick(fits), change);
  EXPECT_EQ(quick(padded), "error: a stored change of " + std::to_string(padded.size()) +
                               " bytes, more than the " + std::to_string(kOperationTextLimit) +
                               " bytes a change may hold");
  const std::string line = as_line(change) + std::string(kOperationTextLimit, ' ');
  EXPECT_EQ(quick_line(line), "error: " + std::to_string(line.size()) + " bytes, more than the " +
                                  std::to_string(kOperationTextLimit) +
                                  " bytes an operation may hold");

  // A show file's row: the open fails naming the operation, the file stays.
  store_testing::TempDir dir;
  const auto file = dir / "wide.show";
  { ShowStore store = store_open(file); }
  {
    sqlite::Connection database = sqlite::Connection::open(file, sqlite::OpenMode::ReadWriteCreate);
    database
        .prepare(
            "INSERT INTO operations (id, millis, counter, device, author, change) "
            "VALUES ('wide', 1, 0, 'd', 'a', ?1)")
        .bind(1, padded)
        .run();
  }
  EXPECT_EQ(outcome([&] {
              store_open(file);
              return std::string("opened");
            }),
            "error: operation wide: a stored change of " + std::to_string(padded.size()) +
                " bytes, more than the " + std::to_string(kOperationTextLimit) +
                " bytes a change may hold");
}

}  // namespace stored_change_roads_test
}  // namespace corvano::show
