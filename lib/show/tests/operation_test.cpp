// Operations over a small test change type, wired the way the show's
// `Change` is: an internally tagged enum read by the content rules.

#include <gtest/gtest.h>

#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/oplog.hpp"

namespace optest {
// Two variants with one member of different type each are enough to exercise the tag, a number and
// a text.
struct EntryRemoved {
  std::uint64_t entry = 0;
};
// Its member is written under the key class, not class_id.
struct ClassRemoved {
  std::string class_id;
};
using Change = std::variant<EntryRemoved, ClassRemoved>;
}  // namespace optest

CORVANO_JSON_TYPE(optest::Change);
// Tells the JSON code how to write and read the test variant: kind holds the variant's name, and
// the listed fields stand beside it. The variant and field names given here also appear in the
// error texts expected below.
CORVANO_JSON_DEFINE(optest::Change) {
  using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)
  // Static, so the description is built once, on first use, and the returned reference stays
  // valid.
  static const TaggedEnum<optest::Change> form(
      "Change", "kind",
      {fields("EntryRemoved", {field("entry", &optest::EntryRemoved::entry)}),
       fields("ClassRemoved", {field("class", &optest::ClassRemoved::class_id)})},
      {.content_rules = true});
  return form;
}

namespace corvano::show {
namespace {

namespace bjson = base::json;
using base::fill;
using TestOperation = BasicOperation<optest::Change>;

// The operation that kLine spells out; change both together, since the writer and reader tests
// compare one with the other.
TestOperation sample() {
  return TestOperation{"d1:1000:0", Stamp{1000, 0, "d1"}, "Anna", optest::EntryRemoved{5}};
}

// Members stand in declaration order, with the tag first inside the change.
constexpr std::string_view kLine =
    R"({"id":"d1:1000:0","stamp":{"millis":1000,"counter":0,"device":"d1"},"author":"Anna",)"
    R"("change":{"kind":"EntryRemoved","entry":5}})";

TEST(TestOperation, BatchIds) {
  // The clock's time source stands still at 1000, so later stamps can differ only through the
  // counter or through a newer stamp that was seen.
  OfficeClock clock("d1", [] { return std::uint64_t{1000}; });
  // The seen stamp, 900, is behind the clock, so the batch starts at 1000 with counter 0 and
  // counts up by one for each operation. The device comes from the clock, not from the seen stamp.
  const auto ops = make_operations<optest::Change>(
      clock, Stamp{900, 4, "d9"}, "Anna",
      {optest::EntryRemoved{1}, optest::EntryRemoved{2}, optest::ClassRemoved{"c"}});
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].id, "d1:1000:0");
  EXPECT_EQ(ops[1].id, "d1:1000:1");
  EXPECT_EQ(ops[2].id, "d1:1000:2");
  EXPECT_EQ(ops[2].stamp, (Stamp{1000, 2, "d1"}));
  EXPECT_EQ(ops[2].author, "Anna");
  // Now the seen stamp, 1200 with counter 4, is ahead of the clock. The new stamp takes over its
  // time and the next counter, giving 1200:5, so it sorts after what was seen.
  const auto later = make_operations<optest::Change>(clock, Stamp{1200, 4, "d9"}, "Anna",
                                                     {optest::EntryRemoved{1}});
  EXPECT_EQ(later[0].id, "d1:1200:5");

  // The import clock uses no time: millis stays 0 and the counter starts at 1. The id joins the
  // prefix, the given number and the counter, and the stamp names a device of its own.
  VeltraImportClock import;
  const auto first =
      make_veltra_operation<optest::Change>(import, "4711", "", optest::EntryRemoved{1});
  const auto second =
      make_veltra_operation<optest::Change>(import, "4711", "", optest::EntryRemoved{2});
  EXPECT_EQ(first.id, "veltra:4711:1");
  EXPECT_EQ(second.id, "veltra:4711:2");
  EXPECT_EQ(second.stamp, (Stamp{0, 2, "veltra-import"}));
}

// Stamps compare by time first, and with equal time and counter by device, so z on device c leads.
// Since a1 and a2 have equal stamps, they must stay in the order they came in.
TEST(TestOperation, StableSortByStamp) {
  std::vector<TestOperation> ops = {
      {"b", Stamp{2, 0, "d"}, "", optest::EntryRemoved{1}},
      {"a1", Stamp{1, 0, "d"}, "", optest::EntryRemoved{2}},
      {"a2", Stamp{1, 0, "d"}, "", optest::EntryRemoved{3}},
      {"z", Stamp{1, 0, "c"}, "", optest::EntryRemoved{4}},
  };
  sort_operations(ops);
  EXPECT_EQ(ops[0].id, "z");
  EXPECT_EQ(ops[1].id, "a1");
  EXPECT_EQ(ops[2].id, "a2");
  EXPECT_EQ(ops[3].id, "b");
}

TEST(TestOperation, CopiesShareNothing) {
  const TestOperation op = sample();
  TestOperation copy = op;
  EXPECT_TRUE(bjson::equal(copy, op));
  // Both the change and the stamp's text are altered in the copy; the original must keep 5 and d1.
  std::get<optest::EntryRemoved>(copy.change).entry = 6;
  copy.stamp.device = "d2";
  EXPECT_FALSE(bjson::equal(copy, op));
  EXPECT_EQ(std::get<optest::EntryRemoved>(op.change).entry, 5u);
  EXPECT_EQ(op.stamp.device, "d1");
}

TEST(OperationJson, Writers) {
  EXPECT_EQ(operation_to_text(sample()), kLine);
  // The value form sorts keys at every level, so entry comes before kind and author comes first.
  EXPECT_EQ(bjson::json_value_to_text(operation_to_value(sample())),
            R"({"author":"Anna","change":{"entry":5,"kind":"EntryRemoved"},"id":"d1:1000:0",)"
            R"("stamp":{"counter":0,"device":"d1","millis":1000}})");
  // A list is written as an array of the same values that the single writer gives.
  EXPECT_EQ(bjson::json_value_to_text(operations_to_value(std::vector<TestOperation>{sample()})),
            "[" + bjson::json_value_to_text(operation_to_value(sample())) + "]");
}

TEST(OperationJson, RoundTripsOnEveryRoad) {
  const TestOperation op = sample();
  const std::string value_text = bjson::json_value_to_text(operation_to_value(op));
  // The two texts differ in key order. In the value's text entry comes before kind, so each road
  // must cope with a tag that arrives after the data it describes.
  for (const std::string& text : {std::string(kLine), value_text}) {
    EXPECT_TRUE(bjson::equal(read_operation_json<optest::Change>(text), op)) << text;
    EXPECT_TRUE(
        bjson::equal(operation_from_value<optest::Change>(bjson::parse_json_value(text)), op));
    // The third road reads the text into buffered content first and builds the operation from
    // that.
    bjson::TextReader reader(text);
    EXPECT_TRUE(bjson::equal(bjson::from_content<TestOperation>(reader.read_content()), op));
  }
  // Keys in any order, unknown keys skipped, the array forms.
  const std::string shuffled = R"({"change":["EntryRemoved",5],"x":{"y":[1]},"author":"Anna",)"
                               R"("stamp":[1000,0,"d1"],"id":"d1:1000:0"})";
  // A change may also be an array with the tag first and the fields after it, and a stamp an array
  // of millis, counter and device.
  EXPECT_TRUE(bjson::equal(read_operation_json<optest::Change>(shuffled), op));
  EXPECT_TRUE(
      bjson::equal(operation_from_value<optest::Change>(bjson::parse_json_value(shuffled)), op));
  // The whole operation as an array needs its four members in declaration order.
  const std::string array =
      R"(["d1:1000:0",[1000,0,"d1"],"Anna",{"kind":"EntryRemoved","entry":5}])";
  EXPECT_TRUE(bjson::equal(read_operation_json<optest::Change>(array), op));
  EXPECT_TRUE(bjson::equal(operation_from_value<optest::Change>(bjson::parse_json_value(array)), op));
}

// Gives the message of the failure raised while reading one line from text, or "no error". Other
// kinds of exception are not caught and would fail the test.
std::string line_error(std::string_view line) {
  try {
    read_operation_json<optest::Change>(line);
  } catch (const base::Failure& f) {
    return f.message();
  }
  return "no error";
}

// The same for a list that is parsed into a value first. Positions are gone by then, so the
// messages of this road carry no line or column.
std::string page_error(std::string_view ops) {
  try {
    operations_from_value<optest::Change>(bjson::parse_json_value(ops));
  } catch (const base::Failure& f) {
    return f.message();
  }
  return "no error";
}

TEST(OperationJson, ArchiveLineErrors) {
  struct Case {
    std::string line;
    std::string error;
  };
  const std::string stamp = R"("stamp":{"millis":1,"counter":0,"device":"d"})";
  // Columns count from 1. A missing member of the operation is reported at its closing brace: the
  // first line is 99 characters long and the error is at column 99. When several are missing, the
  // first in declaration order is named, as with id before stamp. A duplicate kind is reported at
  // the end of the second key, column 39.
  const Case cases[] = {
      {R"({"id":"a",)" + stamp + R"(,"change":{"kind":"EntryRemoved","entry":5}})",
       "missing field `author` at line 1 column 99"},
      {R"({"author":"x","change":{"kind":"EntryRemoved","entry":5}})",
       "missing field `id` at line 1 column 57"},
      {R"({"id":"a",)" + stamp + R"(,"author":"x"})", "missing field `change` at line 1 column 69"},
      // A body error gets the operation's position: the change's closing
      // brace, or the operation's when the change is its last entry.
      {R"({"id":"a",)" + stamp + R"(,"author":"x","change":{"kind":"EntryRemoved"}})",
       "missing field `entry` at line 1 column 102"},
      {R"({"change":{"kind":"EntryRemoved"},"id":"a"})",
       "missing field `entry` at line 1 column 33"},
      {R"({"change":{"kind":"EntryRemoved","kind":"x"}})",
       "duplicate field `kind` at line 1 column 39"},
      {R"({"change":{"kind":"Nope"}})",
       "unknown variant `Nope`, expected `EntryRemoved` or `ClassRemoved` at line 1 column 24"},
      {R"(["a",)" + std::string(R"({"millis":1,"counter":0,"device":"d"})") + R"(,"x"])",
       "invalid length 3, expected struct Operation with 4 elements at line 1 column 47"},
      {std::string(kLine) + " x",
       fill("trailing characters at line 1 column {}", kLine.size() + 2)},
      {R"({"stamp":{"millis":1,"counter":0},"id":"a"})",
       "missing field `device` at line 1 column 33"},
  };
  for (const auto& c : cases) EXPECT_EQ(line_error(c.line), c.error) << c.line;

  // The operation object is the first of the 127 levels.
  const auto deep = [](int levels) {
    // The operation and its change take two levels, so levels - 2 arrays reach the wanted depth.
    return R"({"change":{"kind":"EntryRemoved","entry":5,"x":)" +
           std::string(static_cast<std::size_t>(levels - 2), '[') +
           std::string(static_cast<std::size_t>(levels - 2), ']') + "}}";
  };
  // At 127 levels the unknown key is skipped and reading goes on to the end: 47 characters, 125
  // brackets each way and two braces make column 299.
  EXPECT_EQ(line_error(deep(127)), "missing field `id` at line 1 column 299");
  // One level more fails at the bracket that opens it, 47 + 126 = 173.
  EXPECT_EQ(line_error(deep(128)), "recursion limit exceeded at line 1 column 173");
}

TEST(OperationJson, PullAnswerErrors) {
  const std::string good =
      R"({"id":"a","stamp":{"millis":1,"counter":0,"device":"d"},"author":"x",)"
      R"("change":{"kind":"ClassRemoved","class":"c"}})";
  struct Case {
    std::string ops;
    std::string error;
  };
  // The array forms are counted strictly. Three elements are too few for an operation and five too
  // many, and for a change the tag is taken off before counting, so ["ClassRemoved","c","d"] has
  // length 2 where 1 is expected. One bad operation fails the whole list, even after two good
  // ones.
  const Case cases[] = {
      {"[]", "no error"},
      {"[" + good + "," + good + "]", "no error"},
      {"null", "invalid type: null, expected a sequence"},
      {R"([{"id":"a","stamp":{"millis":1,"device":"d"}}])", "missing field `counter`"},
      {R"([{"id":"a","stamp":{"millis":-1,"counter":0,"device":"d"}}])",
       "invalid value: integer `-1`, expected u64"},
      {R"([["a",[1,0,"d"],"x"]])", "invalid length 3, expected struct Operation with 4 elements"},
      {R"([["a",[1,0,"d"],"x",{"kind":"ClassRemoved","class":"c"},5]])",
       "invalid length 5, expected fewer elements in array"},
      {R"([{"id":"a","stamp":[1,0,"d"],"author":"x"}])", "missing field `change`"},
      {R"([{"id":"a","stamp":[1,0,"d"],"author":"x","change":{"class":"c"}}])",
       "missing field `kind`"},
      {R"([{"id":"a","stamp":[1,0,"d"],"author":"x","change":{"kind":4}}])",
       "invalid type: integer `4`, expected variant identifier"},
      {R"([{"id":"a","stamp":[1,0,"d"],"author":"x","change":["ClassRemoved","c","d"]}])",
       "invalid length 2, expected 1 element in sequence"},
      {R"([5])", "invalid type: integer `5`, expected struct Operation"},
      {"[" + good + "," + good + R"(,{"id":"a"}])", "missing field `stamp`"},
  };
  for (const auto& c : cases) EXPECT_EQ(page_error(c.ops), c.error) << c.ops;
  const auto two =
      operations_from_value<optest::Change>(bjson::parse_json_value("[" + good + "," + good + "]"));
  EXPECT_EQ(two.size(), 2u);
  EXPECT_EQ(std::get<optest::ClassRemoved>(two[1].change).class_id, "c");
}

}  // namespace
}  // namespace corvano::show
