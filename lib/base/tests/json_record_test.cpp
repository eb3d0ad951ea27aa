// The declaration engine on small test records: both writers, equality, and
// the rules of every reading road.

#include "corvano/base/json_record.hpp"

#include <gtest/gtest.h>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "text_in_pieces.hpp"

namespace rec {

using corvano::base::Decimal;

// The order of the enumerators matters: the form below gives names alone, so they are paired by
// position.
enum class Status { Planned, Running, Final };

struct Blocks {
  std::uint32_t size = 0;
  std::vector<std::string> headings;
  bool move_up = false;
};

struct Layout {
  struct Plain {};
  struct Entry {
    std::uint64_t id = 0;
  };
  // A fresh Layout holds the first alternative, Plain, which is why a default Sample writes its
  // layout as "Plain". The alternatives stand in the same order as the variants listed in the
  // form.
  std::variant<Plain, Blocks, Entry> value;
};

struct Sample {
  std::string id;
  // An empty value is written as null. In an object the key may also be left out altogether,
  // though the form does not mark the field as defaulted; in an array its place must be filled.
  std::optional<std::uint32_t> points;
  Status status = Status::Planned;
  Layout layout;
  std::vector<std::string> tags;
  bool flag = false;
};

struct Amounts {
  Decimal amount;
  // The pair is written as an array of two, such as [3,"x"], and an array of another length is
  // refused.
  std::optional<std::pair<std::uint16_t, std::string>> line;
  std::map<std::string, std::int64_t> counts;
  nlohmann::json record;
  // The member starts at 0, but the form below gives 0.5 for a record read without this field. A
  // default-constructed value and one read from a short text therefore differ.
  double ratio = 0;
};

// A defaulted field before a required one.
struct Gapped {
  // For an empty array this field is excused by its default, so the error counts up to the second
  // field and speaks of length 1 rather than 0.
  std::vector<std::uint32_t> first;
  std::string second;
};

struct Tie {
  struct None {};
  struct Faults {
    std::string class_id;
  };
  std::variant<None, Faults> value;
};

struct Removed {
  std::uint64_t entry = 0;
};
struct Penalty {
  std::string class_id;
  std::uint64_t entry = 0;
  // Absent from an object this reads as none, but in the array form the third element has to be
  // there, if need be as null.
  std::optional<Decimal> points;
};
using TestChange = std::variant<Removed, Penalty>;

// A variant with a field of the tag's own key, and one with the tag's key
// between its fields.
struct ClashNamed {
  std::string kind;
  std::uint32_t a = 0;
};
struct ClashAround {
  std::string a;
  std::map<std::string, Decimal> z;
};
struct Clash {
  using Named = ClashNamed;
  using Around = ClashAround;
  std::variant<Named, Around> value;
};

}  // namespace rec

// The declarations stand at global scope, outside rec, and ahead of the definitions. Sample has
// fields of type Status and Layout, so those are declared before its form is built.
CORVANO_JSON_TYPE(rec::Status);
CORVANO_JSON_TYPE(rec::Layout);
CORVANO_JSON_TYPE(rec::Sample);
CORVANO_JSON_TYPE(rec::Amounts);
CORVANO_JSON_TYPE(rec::Gapped);
CORVANO_JSON_TYPE(rec::Tie);
CORVANO_JSON_TYPE(rec::TestChange);
CORVANO_JSON_TYPE(rec::Clash);

using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)

CORVANO_JSON_DEFINE(rec::Status) {
  // The form is a function-local static: built on the first call and kept to the end of the
  // program, so the reference returned stays valid. The other definitions below follow the same
  // pattern.
  static const UnitEnum<rec::Status> form("Status", {"Planned", "Running", "Final"});
  return form;
}

CORVANO_JSON_DEFINE(rec::Layout) {
  using rec::Blocks;
  using rec::Layout;
  // Each helper fixes one JSON shape: unit writes the bare string "Plain", fields writes
  // {"Blocks":{...}} and newtype writes {"Entry":12} with the id itself as payload. The first
  // argument and the variant names appear in error messages.
  static const ExternalEnum<Layout> form(
      "Layout",
      {unit("Plain"),
       fields("Blocks", {field("size", &Blocks::size), field("headings", &Blocks::headings),
                         field("move_up", &Blocks::move_up)}),
       newtype("Entry", &Layout::Entry::id)});
  return form;
}

CORVANO_JSON_DEFINE(rec::Sample) {
  using rec::Sample;
  // The order of the fields is the order of the text writer and of the array form, so moving one
  // changes both. omit acts on writing and defaulted on reading; tags and flag carry both, so what
  // is left out reads back as the same value.
  static const Record<Sample> form(
      "struct Sample", {field("id", &Sample::id), field("points", &Sample::points),
                        field("status", &Sample::status), field("layout", &Sample::layout),
                        field("tags", &Sample::tags).defaulted().omit(Omit::WhenEmpty),
                        field("flag", &Sample::flag).defaulted().omit(Omit::WhenFalse)});
  return form;
}

CORVANO_JSON_DEFINE(rec::Amounts) {
  using rec::Amounts;
  // The line field is left out when empty without being marked as defaulted, since an optional may
  // be absent from an object anyway. The 0.5 given for ratio is used in reading and has no effect
  // on a value made in C++.
  static const Record<Amounts> form(
      "struct Amounts",
      {field("amount", &Amounts::amount), field("line", &Amounts::line).omit(Omit::WhenNone),
       field("counts", &Amounts::counts).defaulted(), field("record", &Amounts::record).defaulted(),
       field("ratio", &Amounts::ratio).defaulted(0.5)});
  return form;
}

CORVANO_JSON_DEFINE(rec::Gapped) {
  using rec::Gapped;
  static const Record<Gapped> form("struct Gapped", {field("first", &Gapped::first).defaulted(),
                                                     field("second", &Gapped::second)});
  return form;
}

CORVANO_JSON_DEFINE(rec::Tie) {
  using rec::Tie;
  // The C++ name class_id is spelled "class" in JSON. The alias lets "last_time" name variant 0 on
  // reading, while writing still gives "none" and error messages list the two real names. With
  // integer tags 1 means the second variant, so the order of the list becomes part of the format.
  static const TaggedEnum<Tie> form(
      "Tie", "by", {fields("none", {}), fields("faults", {field("class", &Tie::Faults::class_id)})},
      {.aliases = {{"last_time", 0}}, .integer_tags = true});
  return form;
}

CORVANO_JSON_DEFINE(rec::TestChange) {
  using rec::Penalty;
  using rec::Removed;
  // The name "Change" is what messages show, and the variant names differ from the C++ types, so
  // position again ties them to Removed and Penalty. The content rules option makes a change read
  // from a parsed value follow the rules and wordings of buffered content.
  static const TaggedEnum<rec::TestChange> form(
      "Change", "kind",
      {fields("EntryRemoved", {field("entry", &Removed::entry)}),
       fields("JuryPenaltySet",
              {field("class", &Penalty::class_id), field("entry", &Penalty::entry),
               field("points", &Penalty::points)})},
      {.content_rules = true});
  return form;
}

CORVANO_JSON_DEFINE(rec::Clash) {
  using rec::Clash;
  static const TaggedEnum<Clash> form(
      "Clash", "kind",
      {fields("Named", {field("kind", &Clash::Named::kind), field("a", &Clash::Named::a)}),
       fields("Around", {field("a", &Clash::Around::a), field("z", &Clash::Around::z)})});
  return form;
}

namespace corvano::base::json {
namespace {

using rec::Amounts;
using rec::Gapped;
using rec::Layout;
using rec::Sample;
using rec::Status;
using rec::TestChange;
using rec::Tie;

// This keeps the input as buffered content, in which repeated keys survive. A parsed JSON value
// would have merged them before the form saw them.
Content content_of(std::string_view text) {
  TextReader reader(text);
  return reader.read_content();
}

// The three roads differ in what they can notice: a parsed value has lost repeated keys, buffered
// content keeps them but gives no positions, and text adds line and column to its errors.
enum class Road { Value, Content, Text };

template <class T>
T read_on(Road road, std::string_view text) {
  switch (road) {
    case Road::Value:
      return from_value<T>(parse_json_value(text));
    case Road::Content:
      return from_content<T>(content_of(text));
    case Road::Text:
      return from_text<T>(text);
  }
  // The three enumerators return above. This line serves the compiler, which must reckon with
  // other values of the enum's type.
  return T{};
}

template <class T>
std::string error_on(Road road, std::string_view text) {
  // The value read is thrown away, and "no error" stands for success, so a table can state that a
  // road accepts what another refuses. Failures of the parsing step are caught as well as those of
  // the form.
  try {
    read_on<T>(road, text);
  } catch (const Failure& failure) {
    return failure.message();
  }
  return "no error";
}

// The fields differ from their defaults, so nothing is left out on writing, and the quote in the
// id makes the writers escape it.
Sample sample() {
  Sample s;
  s.id = "c\"1";
  s.points = 7;
  s.status = Status::Final;
  s.layout.value = rec::Blocks{10, {"A", "B"}, true};
  s.tags = {"x"};
  s.flag = true;
  return s;
}

TEST(JsonRecord, TextWriterKeepsDeclarationOrderAndLeavesFieldsOut) {
  EXPECT_EQ(to_text(sample()),
            R"({"id":"c\"1","points":7,"status":"Final","layout":{"Blocks":{"size":10,)"
            R"("headings":["A","B"],"move_up":true}},"tags":["x"],"flag":true})");
  // A default record shows which fields vanish: empty tags and a false flag are omitted, while
  // points has no omit rule and is written as null.
  Sample plain;
  EXPECT_EQ(to_text(plain), R"({"id":"","points":null,"status":"Planned","layout":"Plain"})");
  plain.layout.value = Layout::Entry{12};
  EXPECT_EQ(to_text(plain), R"({"id":"","points":null,"status":"Planned","layout":{"Entry":12}})");
}

TEST(JsonRecord, ValueWriterOrdersKeysByBytes) {
  // The keys come out sorted at both levels, flag before id and headings before move_up, because
  // nlohmann::json keeps objects in an ordered map. Declaration order is lost on this way.
  EXPECT_EQ(json_value_to_text(to_value(sample())),
            R"({"flag":true,"id":"c\"1","layout":{"Blocks":{"headings":["A","B"],"move_up":true,)"
            R"("size":10}},"points":7,"status":"Final","tags":["x"]})");
}

// The value's text written straight is its dump byte for byte: records,
// left-out fields, enums, decimals, floats, maps, free JSON, escapes and
// non-ASCII texts; a text that is not UTF-8 as the dump's replace handler
// writes it.
TEST(JsonRecord, ValueTextIsTheValuesDump) {
  Sample escaped = sample();
  // The text mixes bytes that need an escape, such as the tab, 0x01, the quote and the backslash,
  // with ones the dump leaves as they are: the multi-byte characters and 0x7f.
  escaped.id = "tab\t, nul\x01, quote\" slash\\ \xc3\xa9\xe2\x82\xac\x7f";
  escaped.tags = {};
  escaped.flag = false;
  Sample entry;
  // The largest unsigned 64-bit value would come out negative if the writer passed it through a
  // signed type.
  entry.layout.value = Layout::Entry{18446744073709551615u};
  Amounts amounts;
  amounts.amount = *parse_decimal_plain("7.50");
  amounts.line = std::pair<std::uint16_t, std::string>{3, "x"};
  amounts.counts = {{"b", -1}, {"a", 2}, {"\xc3\xa9", 0}};
  // The free record mixes 1.0 with 2, as a whole floating-point number must keep its ".0", and
  // holds a text with a zero byte, which a writer stopping at the terminator would cut.
  amounts.record = parse_json_value(R"({"b":1e300,"a":[1.0,2,-3,"\u0000"],"c":null})");
  amounts.ratio = 0.1;
  const std::vector<std::pair<std::string, nlohmann::json>> cases = {
      {"sample", to_value(sample())},    {"escaped", to_value(escaped)},
      {"entry", to_value(entry)},        {"plain", to_value(Sample{})},
      {"amounts", to_value(amounts)},    {"amounts (none)", to_value(Amounts{})},
      {"tie", to_value(Tie{Tie::Faults{"c1"}})},
  };
  // The entries pair with the cases above by index, so both lists must grow together and in the
  // same order.
  const std::vector<std::string> written = {
      to_value_text(sample()), to_value_text(escaped), to_value_text(entry),
      to_value_text(Sample{}), to_value_text(amounts), to_value_text(Amounts{}),
      to_value_text(Tie{Tie::Faults{"c1"}}),
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(written[i], cases[i].second.dump()) << cases[i].first;
  }
  Sample broken;
  // The byte 0xc3 opens a two-byte character, but "(" cannot continue it. The plain dump throws on
  // such text, so this sample is compared by itself with the replace handler, which puts a
  // replacement character for the bad byte and keeps the bracket.
  broken.id = "\xc3(";
  EXPECT_EQ(to_value_text(broken),
            to_value(broken).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Tagged enums (the tag among the fields in key order, in place of a field
// of its own key), external and unit enums, newtypes, pairs and maps (a key
// that is not UTF-8 replaced as the dump replaces it) written straight are
// their values' dumps.
TEST(JsonRecord, ValueTextOfEnumsAndMapsIsTheValuesDump) {
  // The arguments mean no indentation and no escaping of non-ASCII text. The replace handler lets
  // cases with broken UTF-8 go through the same comparison as the sound ones.
  const auto dump = [](const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  using rec::Clash;
  const auto add = [&](const char* name, const auto& value) {
    EXPECT_EQ(to_value_text(value), dump(to_value(value))) << name;
  };
  add("tagged", TestChange{rec::Penalty{"c1", 7, *parse_decimal_plain("2.50")}});
  add("tagged, first", TestChange{rec::Removed{3}});
  add("tie none", Tie{Tie::None{}});
  add("clash", Clash{Clash::Named{"mine", 2}});
  add("around", Clash{Clash::Around{"x", {{"b", Decimal(1)}, {"a", Decimal(2)}}}});
  add("bad key", Clash{Clash::Around{"x", {{"\xc3(", Decimal(1)}, {"a", Decimal(2)}}}});
  add("list", std::vector<TestChange>{rec::Removed{1}, rec::Penalty{"c\"", 2, std::nullopt}});
  Sample entry;
  entry.layout.value = Layout::Entry{12};
  add("newtype", entry);
  add("unit", Sample{});
  add("map", std::map<std::string, std::string>{{"\xc3\xa9", "\x01"}, {"Z", "a"}, {"a", ""}});
  // The text ends in the middle of a three-byte character, so the writer meets the end of the
  // string while it still expects a byte.
  add("pair", std::optional<std::pair<std::uint16_t, std::string>>{{3, "\xe2\x82"}});
}

TEST(JsonRecord, IndentedWriter) {
  Sample s;
  s.tags = {"a", "b"};
  // Nested arrays open a further level of two spaces with one element on each line. The left-out
  // flag leaves no trailing comma behind the tags.
  EXPECT_EQ(to_indented_text(s),
            "{\n  \"id\": \"\",\n  \"points\": null,\n  \"status\": \"Planned\",\n"
            "  \"layout\": \"Plain\",\n  \"tags\": [\n    \"a\",\n    \"b\"\n  ]\n}");
}

TEST(JsonRecord, RoundTripsOnEveryRoad) {
  const Sample s = sample();
  // The record goes through each road twice, once in declaration order and once in the sorted
  // order of the value writer, so reading cannot depend on the order of keys.
  for (Road road : {Road::Value, Road::Content, Road::Text}) {
    EXPECT_TRUE(equal(read_on<Sample>(road, to_text(s)), s));
    EXPECT_TRUE(equal(read_on<Sample>(road, json_value_to_text(to_value(s))), s));
  }
  Amounts a;
  a.amount = *parse_decimal_plain("7.50");
  a.line = std::pair<std::uint16_t, std::string>{3, "x"};
  a.counts = {{"b", -1}, {"a", 2}};
  a.record = parse_json_value(R"({"b":1,"a":[1.0,2]})");
  // The amount is written as a string, which keeps both places of 7.50; a JSON number would lose
  // the last zero. The ratio is 0.0 because the record was made in C++ and not read.
  EXPECT_EQ(to_text(a),
            R"({"amount":"7.50","line":[3,"x"],"counts":{"a":2,"b":-1},"record":{"a":[1.0,2],)"
            R"("b":1},"ratio":0.0})");
  for (Road road : {Road::Value, Road::Content, Road::Text}) {
    const Amounts back = read_on<Amounts>(road, to_text(a));
    EXPECT_TRUE(equal(back, a));
    // Record equality compares decimals by number, so it would accept 7.5 here. The scale needs
    // this check of its own.
    EXPECT_EQ(back.amount.to_string(), "7.50");
  }
}

TEST(JsonRecord, Equality) {
  Amounts a;
  Amounts b;
  a.amount = *parse_decimal_plain("2.5");
  b.amount = *parse_decimal_plain("2.50");
  EXPECT_TRUE(equal(a, b));
  // Free JSON is compared more strictly than by nlohmann's own operator, for which 1 and 1.0 are
  // equal. Two records that would be written differently here count as different.
  a.record = parse_json_value("[1]");
  b.record = parse_json_value("[1.0]");
  EXPECT_FALSE(equal(a, b));
  Sample x = sample();
  Sample y = sample();
  EXPECT_TRUE(equal(x, y));
  y.layout.value = Layout::Plain{};
  EXPECT_FALSE(equal(x, y));
  y = sample();
  y.points.reset();
  EXPECT_FALSE(equal(x, y));
}

// One input with the result expected on each road. The empty-handed success is spelled "no error",
// as error_on gives it.
struct RoadCase {
  std::string text;
  std::string value;    // the parsed-value road
  std::string content;  // buffered operation-log content
  std::string text_road;
};

TEST(JsonRecord, TheThreeProfileFlags) {
  // The surplus element shows three wordings: the parsed value knows the full length, 7; the
  // buffered content counts too but names the expected 6; the text reader stops at the extra 1 in
  // column 38 without reading on. The other two rows show the parsed value as the strict road,
  // since it refuses an empty map for a unit and an array for named fields.
  const RoadCase cases[] = {
      // Surplus elements.
      {R"(["a",null,"Planned","Plain",[],false,1])",
       "invalid length 7, expected fewer elements in array",
       "invalid length 7, expected 6 elements in sequence",
       "trailing characters at line 1 column 38"},
      // A unit variant's payload.
      {R"({"id":"a","points":null,"status":{"Final":{}},"layout":{"Plain":null}})",
       "invalid type: map, expected unit", "no error", "no error"},
      // A struct variant's payload.
      {R"({"id":"a","points":null,"status":"Final","layout":{"Blocks":[10,[],true]}})",
       "invalid type: sequence, expected struct variant", "no error", "no error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_on<Sample>(Road::Value, c.text), c.value) << c.text;
    EXPECT_EQ(error_on<Sample>(Road::Content, c.text), c.content) << c.text;
    EXPECT_EQ(error_on<Sample>(Road::Text, c.text), c.text_road) << c.text;
  }
  // A pair inside a record follows the same split between the two roads as the record's own array
  // form.
  EXPECT_EQ(error_on<Amounts>(Road::Value, R"({"amount":1,"line":[1,"x",2]})"),
            "invalid length 3, expected fewer elements in array");
  EXPECT_EQ(error_on<Amounts>(Road::Content, R"({"amount":1,"line":[1,"x",2]})"),
            "invalid length 3, expected 2 elements in sequence");
}

struct ErrorCase {
  std::string text;
  std::string error;
};

TEST(JsonRecord, SharedReadingRules) {
  // An integer outside the field's range is an "invalid value", while another kind of JSON is an
  // "invalid type": -1 against "3" for a u32. 2.0 is not taken as 2. Keys match by case, so "Id"
  // counts as an unknown key and is passed over. The array ["a"] fails at length 1 because points,
  // though optional, is not excused in an array.
  const ErrorCase cases[] = {
      {R"("x")", "invalid type: string \"x\", expected struct Sample"},
      {"null", "invalid type: null, expected struct Sample"},
      {"5", "invalid type: integer `5`, expected struct Sample"},
      {R"({"points":1})", "missing field `id`"},
      {R"({"id":"a","status":"Final"})", "missing field `layout`"},
      {R"({"id":"a","points":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"points":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"points":2.0})", "invalid type: floating point `2.0`, expected u32"},
      {R"({"points":"3"})", "invalid type: string \"3\", expected u32"},
      {R"({"id":null})", "invalid type: null, expected a string"},
      {R"({"id":"a","Id":"b","points":null,"status":"Final","layout":"Plain","tags":null})",
       "invalid type: null, expected a sequence"},
      {R"(["a"])", "invalid length 1, expected struct Sample with 6 elements"},
      {R"(["a",null,"Planned"])", "invalid length 3, expected struct Sample with 6 elements"},
      {R"({"id":"a","points":null,"status":"final","layout":"Plain"})",
       "unknown variant `final`, expected one of `Planned`, `Running`, `Final`"},
      {R"({"id":"a","points":null,"status":"Final","layout":"Blocks"})",
       "invalid type: unit variant, expected struct variant"},
      {R"({"id":"a","points":null,"status":"Final","layout":"Entry"})",
       "invalid type: unit variant, expected newtype variant"},
      {R"({"id":"a","points":null,"status":"Final","layout":{"Entry":"12"}})",
       "invalid type: string \"12\", expected u64"},
      {R"({"id":"a","points":null,"status":"Final","layout":{"Blocks":null}})",
       "invalid type: null, expected struct variant"},
      {R"({"id":"a","points":null,"status":"Final","layout":{"Blocks":{"size":1}}})",
       "missing field `headings`"},
      {R"({"id":"a","points":null,"status":{},"layout":"Plain"})",
       "invalid value: map, expected map with a single key"},
      {R"({"id":"a","points":null,"status":{"Final":null,"Planned":null},"layout":"Plain"})",
       "invalid value: map, expected map with a single key"},
      {R"({"id":"a","points":null,"status":2,"layout":"Plain"})",
       "invalid type: integer `2`, expected string or map"},
      {R"({"id":"a","points":null,"status":{"Final":1},"layout":"Plain"})",
       "invalid type: integer `1`, expected unit"},
      {R"({"id":"a","points":null,"status":"Final","layout":{"Judge":5}})",
       "unknown variant `Judge`, expected one of `Plain`, `Blocks`, `Entry`"},
  };
  // The messages are equal on these two roads. The text road is left to its own test, as it adds a
  // position to them.
  for (Road road : {Road::Value, Road::Content}) {
    for (const auto& c : cases) EXPECT_EQ(error_on<Sample>(road, c.text), c.error) << c.text;
  }
  // A short array is excused only by defaults, counted at the first field
  // without one.
  EXPECT_EQ(error_on<Gapped>(Road::Value, "[]"),
            "invalid length 1, expected struct Gapped with 2 elements");
  // Four elements are enough, since tags and flag, the two fields at the end, have defaults.
  const Sample s = read_on<Sample>(Road::Value, R"(["a",null,"Running","Plain"])");
  EXPECT_EQ(s.status, Status::Running);
  EXPECT_TRUE(s.tags.empty());
  // The amount and the null for line are given, and the rest comes from defaults. The result is
  // the form's 0.5, not the member's initial 0.
  EXPECT_EQ(read_on<Amounts>(Road::Content, R"(["1",null])").ratio, 0.5);
}

TEST(JsonRecord, WhichErrorWins) {
  // A bad value anywhere beats a missing field; among missing fields the
  // first declared.
  EXPECT_EQ(error_on<Sample>(Road::Content, R"({"layout":"Plain","points":"x"})"),
            "invalid type: string \"x\", expected u32");
  // Points is missing too, but an optional is excused, and of the remaining missing fields id is
  // declared before status.
  EXPECT_EQ(error_on<Sample>(Road::Content, R"({"layout":"Plain"})"), "missing field `id`");
  // Buffered content keeps repeated keys: the second occurrence fails unread,
  // the first bad value in text order wins; unknown keys may repeat.
  EXPECT_EQ(error_on<Sample>(Road::Content, R"({"id":"a","id":5})"), "duplicate field `id`");
  // The wrong type stands before the repeated key in the text, so it is met and reported first.
  EXPECT_EQ(error_on<Sample>(Road::Content, R"({"points":true,"id":"a","id":"b"})"),
            "invalid type: boolean `true`, expected u32");
  EXPECT_EQ(read_on<Sample>(
                Road::Content,
                R"({"x":1,"x":[{}],"id":"a","points":null,"status":"Final","layout":"Plain"})")
                .id,
            "a");
  // A parsed value keeps the later of two values.
  EXPECT_EQ(
      read_on<Sample>(Road::Value,
                      R"({"id":"a","id":"b","points":null,"status":"Final","layout":"Plain"})")
          .id,
      "b");
}

TEST(JsonRecord, TextRoadPositions) {
  // A column is the last character taken when the error is found. A repeated key is reported at
  // the closing quote of its second occurrence, column 14, and a missing field at the closing
  // brace. The array in {"id":[1]} is reported at column 6, the colon, as its bracket is looked at
  // but not yet taken.
  const ErrorCase cases[] = {
      {R"({"id":"a","id":"b"})", "duplicate field `id` at line 1 column 14"},
      {R"({"id":"a"})", "missing field `status` at line 1 column 10"},
      {R"({"id":"a", "points":-1,"status":"Final"})",
       "invalid value: integer `-1`, expected u32 at line 1 column 22"},
      {R"({"id":[1]})", "invalid type: sequence, expected a string at line 1 column 6"},
      {R"({"id":"a","points":null,"status":"x","layout":"Plain"})",
       "unknown variant `x`, expected one of `Planned`, `Running`, `Final` at line 1 column 36"},
      {R"(["a"])", "invalid length 1, expected struct Sample with 6 elements at line 1 column 5"},
      {R"("x")", "invalid type: string \"x\", expected struct Sample at line 1 column 3"},
      {R"({"id":"a",)", "EOF while parsing a value at line 1 column 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_on<Sample>(Road::Text, c.text), c.error) << c.text;
}

TEST(JsonRecord, NumbersAndDecimals) {
  struct DecimalCase {
    std::string text;
    std::string read;
  };
  // A decimal is read from a JSON string or number. The string "7.50" keeps its places, while the
  // number 2.0 comes back as 2.
  const DecimalCase good[] = {
      {"12", "12"},           {"12.5", "12.5"}, {R"("12.5")", "12.5"}, {R"("-0.25")", "-0.25"},
      {R"("1.5e3")", "1500"}, {"0.1", "0.1"},   {"-7", "-7"},          {"2.0", "2"},
      {R"("7.50")", "7.50"}};
  for (const auto& c : good) {
    // The null fills the place of line, which an array may not leave out; counts, record and ratio
    // then fall to their defaults.
    for (Road road : {Road::Value, Road::Content}) {
      EXPECT_EQ(read_on<Amounts>(road, "[" + c.text + ",null]").amount.to_string(), c.read)
          << c.text;
    }
  }
  // Several rows stand one past a limit: 65536 for u16 and 9223372036854775808 for i64. The short
  // array ["abc"] reports its bad amount and not its length, because elements are read in order.
  const ErrorCase bad[] = {
      {R"(["abc"])",
       "invalid value: string \"abc\", expected a Decimal type representing a fixed-point number"},
      {"[true]",
       "invalid type: boolean `true`, expected a Decimal type representing a fixed-point number"},
      {"[null]", "invalid type: null, expected a Decimal type representing a fixed-point number"},
      {"[1e300]",
       "invalid value: floating point `1e+300`, expected a Decimal type representing a "
       "fixed-point number"},
      {R"([1,null,{"a":9223372036854775808}])",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"([1,null,{"a":1.5}])", "invalid type: floating point `1.5`, expected i64"},
      {R"([1,null,[]])", "invalid type: sequence, expected a map"},
      {R"([1,[1]])", "invalid length 1, expected a tuple of size 2"},
      {R"([1,"x"])", "invalid type: string \"x\", expected a tuple of size 2"},
      {R"([1,[65536,"x"]])", "invalid value: integer `65536`, expected u16"},
      {R"([1,null,{},null,"x"])", "invalid type: string \"x\", expected f64"},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(error_on<Amounts>(Road::Value, c.text), c.error) << c.text;
  }
  // An integer is welcome where a double is wanted, though a floating-point number is refused
  // where an integer is wanted.
  EXPECT_EQ(read_on<Amounts>(Road::Value, "[1,null,{},null,3]").ratio, 3.0);
}

TEST(JsonRecord, InternalTags) {
  EXPECT_EQ(to_text(Tie{Tie::Faults{"c1"}}), R"({"by":"faults","class":"c1"})");
  EXPECT_EQ(to_text(Tie{}), R"({"by":"none"})");
  EXPECT_EQ(json_value_to_text(to_value(Tie{Tie::Faults{"c1"}})),
            R"({"by":"faults","class":"c1"})");
  EXPECT_EQ(read_on<Tie>(Road::Content, R"({"by":"last_time"})").value.index(), 0u);
  // The tag may follow the fields and may be a number: 1 picks the second variant, faults.
  EXPECT_EQ(read_on<Tie>(Road::Content, R"({"class":"c2","by":1})").value.index(), 1u);
  // In the array form the tag comes first and the fields follow in declaration order.
  EXPECT_EQ(read_on<Tie>(Road::Content, R"(["faults","c3"])").value.index(), 1u);
  // The lengths in the array errors leave out the tag: ["faults"] counts as 0 and
  // ["faults","a","b"] as 2. An empty array has no tag at all, so it gives the same message as an
  // object without one.
  const ErrorCase cases[] = {
      {R"({"by":2})", "invalid value: integer `2`, expected variant index 0 <= i < 2"},
      {R"({"by":true})", "invalid type: boolean `true`, expected variant identifier"},
      {R"({"by":"x"})", "unknown variant `x`, expected `none` or `faults`"},
      {R"({"class":"c"})", "missing field `by`"},
      {R"({"by":"none","by":"none"})", "duplicate field `by`"},
      {"[]", "missing field `by`"},
      {"7", "invalid type: integer `7`, expected internally tagged enum Tie"},
      {R"({"by":"faults"})", "missing field `class`"},
      {R"(["faults"])", "invalid length 0, expected struct variant Tie::faults with 1 element"},
      {R"(["faults","a","b"])", "invalid length 2, expected 1 element in sequence"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_on<Tie>(Road::Content, c.text), c.error) << c.text;
  // Straight from text, integer tags name variants too.
  EXPECT_EQ(read_on<Tie>(Road::Text, R"({"class":"c2","by":1})").value.index(), 1u);
  EXPECT_EQ(error_on<Tie>(Road::Text, R"({"by":2})"),
            "invalid value: integer `2`, expected variant index 0 <= i < 2 at line 1 column 7");
  // A negative number is refused as a wrong type, while 2 is a number of the right kind outside
  // the index range. Hence the two wordings.
  EXPECT_EQ(error_on<Tie>(Road::Text, R"({"by":-1})"),
            "invalid type: integer `-1`, expected variant identifier at line 1 column 8");
}

// The stored change road: the tag split straight from the text with
// positions, then the body from the buffer without.
TEST(JsonRecord, StoredChangeText) {
  // Whether a message has a position shows which stage found the error. A missing, repeated or
  // unknown tag has one; a missing or repeated entry has none, as the fields are read from the
  // buffer. The number 3 is no tag here because this form does not turn integer tags on, and the
  // array of the second variant fails at length 2 for want of its optional third element.
  const ErrorCase cases[] = {
      {R"({"entry":5})", "missing field `kind` at line 1 column 11"},
      {R"({"kind":"EntryRemoved","kind":"EntryRemoved"})",
       "duplicate field `kind` at line 1 column 29"},
      {R"({"kind":"Change"})",
       "unknown variant `Change`, expected `EntryRemoved` or `JuryPenaltySet` at line 1 column 16"},
      {R"({"kind":3})",
       "invalid type: integer `3`, expected variant identifier at line 1 column 9"},
      {R"({"kind":[1]})", "invalid type: sequence, expected variant identifier at line 1 column 8"},
      {R"("EntryRemoved")",
       "invalid type: string \"EntryRemoved\", expected internally tagged enum Change at line 1 "
       "column 14"},
      {"null", "invalid type: null, expected internally tagged enum Change at line 1 column 4"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"nulL", "expected ident at line 1 column 4"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"?", "expected value at line 1 column 1"},
      {R"({"kind":"EntryRemoved","entry":5} x)", "trailing characters at line 1 column 35"},
      {R"({"kind":"EntryRemoved","entry":5,"entry":6})", "duplicate field `entry`"},
      {R"({"kind":"EntryRemoved"})", "missing field `entry`"},
      {"[]", "missing field `kind` at line 1 column 2"},
      {R"(["EntryRemoved"])",
       "invalid length 0, expected struct variant Change::EntryRemoved with 1 element"},
      {R"(["EntryRemoved",5,6])", "invalid length 2, expected 1 element in sequence"},
      {R"(["JuryPenaltySet","c1",5])",
       "invalid length 2, expected struct variant Change::JuryPenaltySet with 3 elements"},
      {R"({"kind":"JuryPenaltySet","class":"c","entry":1,"points":[]})",
       "invalid type: sequence, expected a Decimal type representing a fixed-point number"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_on<TestChange>(Road::Text, c.text), c.error) << c.text;
  }
  // std::get throws if the other variant was read, so a wrong tag fails the test instead of giving
  // a stray number.
  const auto removed = [](std::string_view text) {
    return std::get<rec::Removed>(read_on<TestChange>(Road::Text, text)).entry;
  };
  EXPECT_EQ(removed(R"({"entry":5,"kind":"EntryRemoved"})"), 5u);
  // The unknown key holds nested content, which has to be passed over whole for the closing brace
  // to be found.
  EXPECT_EQ(removed(R"({"kind":"EntryRemoved","entry":5,"note":[1,{"a":null}]})"), 5u);
  EXPECT_EQ(removed(" [\"EntryRemoved\",5] \n\t"), 5u);
  const auto penalty =
      std::get<rec::Penalty>(read_on<TestChange>(Road::Text, R"(["JuryPenaltySet","c1",5,null])"));
  EXPECT_FALSE(penalty.points);
  // The object without points equals the array with an explicit null: both read as no value.
  EXPECT_TRUE(
      equal(read_on<TestChange>(Road::Text, R"({"kind":"JuryPenaltySet","class":"c1","entry":5})"),
            TestChange{penalty}));
}

// A value's dump puts the tag among the fields in byte order: read straight
// from the text, such a value gives what its buffer gives, in a list and
// nested, and a tag given twice or not at all is worded as always.
TEST(JsonRecord, ATagAmongTheFieldsReadsFromTextAsFromItsBuffer) {
  // The last text has a second "kind" inside the unknown note. It lies a level deeper, so it must
  // not be taken for a repeated tag.
  const std::string_view changes[] = {
      R"({"entry":5,"kind":"EntryRemoved"})",
      R"({"class":"c1","entry":7,"kind":"JuryPenaltySet","points":"2.5"})",
      R"({"entry":5,"kind":"EntryRemoved","note":[1,{"kind":"x"}]})",
  };
  for (std::string_view text : changes) {
    EXPECT_TRUE(equal(read_on<TestChange>(Road::Text, text), read_on<TestChange>(Road::Content, text)))
        << text;
  }
  const std::string_view list =
      R"([{"entry":1,"kind":"EntryRemoved"},{"class":"c","entry":2,"kind":"JuryPenaltySet"}])";
  EXPECT_TRUE(equal(read_on<std::vector<TestChange>>(Road::Text, list),
                    read_on<std::vector<TestChange>>(Road::Content, list)));
  EXPECT_EQ(read_on<Tie>(Road::Text, R"({"class":"c2","by":"faults"})").value.index(), 1u);
  // The repeated tag is found while the text is being read and has a column, 39, the end of its
  // second key. The repeated entry comes before the tag but is still reported from the buffer,
  // without a position.
  const ErrorCase cases[] = {
      {R"({"entry":5,"kind":"EntryRemoved","kind":"EntryRemoved"})",
       "duplicate field `kind` at line 1 column 39"},
      {R"({"entry":5,"entry":6,"kind":"EntryRemoved"})", "duplicate field `entry`"},
      {R"({"entry":5})", "missing field `kind` at line 1 column 11"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error_on<TestChange>(Road::Text, c.text), c.error) << c.text;
  }
}

// A change read from a parsed value uses the content rules whatever the road
// around it.
TEST(JsonRecord, ChangeFromValueUsesContentRules) {
  // A plain record on this road would say "expected fewer elements in array". The content wording
  // here comes from the option set in the form of TestChange.
  EXPECT_EQ(error_on<TestChange>(Road::Value, R"(["EntryRemoved",5,6])"),
            "invalid length 2, expected 1 element in sequence");
  EXPECT_EQ(error_on<TestChange>(Road::Value, R"({"kind":4})"),
            "invalid type: integer `4`, expected variant identifier");
  EXPECT_EQ(error_on<TestChange>(Road::Value, R"({"kind":null})"),
            "invalid type: null, expected variant identifier");
  EXPECT_EQ(error_on<TestChange>(Road::Value, "null"),
            "invalid type: null, expected internally tagged enum Change");
  EXPECT_EQ(error_on<TestChange>(Road::Value, R"({"kind":"EntryRemoved"})"),
            "missing field `entry`");
}

TEST(JsonRecord, NestingLimitOnEveryRoad) {
  // The object and levels - 1 arrays make up the depth. The arrays sit under an unknown key, so
  // the limit is seen to hold for content that no field uses.
  const auto deep = [](int levels) {
    // The change object is the first level.
    return R"({"kind":"EntryRemoved","entry":5,"x":)" +
           std::string(static_cast<std::size_t>(levels - 1), '[') +
           std::string(static_cast<std::size_t>(levels - 1), ']') + "}";
  };
  EXPECT_EQ(error_on<TestChange>(Road::Text, deep(127)), "no error");
  // The text before the arrays is 37 characters long, so the 127th bracket is at column 164.
  // Together with the object it opens level 128, the first one refused.
  EXPECT_EQ(error_on<TestChange>(Road::Text, deep(128)),
            "recursion limit exceeded at line 1 column 164");
  EXPECT_EQ(error_on<TestChange>(Road::Value, deep(128)),
            "recursion limit exceeded at line 1 column 164");
}

// The scalars and records read straight from text against the same values
// read the one general way, buffered as content first: the same value or the
// same error at the same place, from the whole text and from pieces.

// A form that reads text the general way: buffered, then read by `inner`.
class BufferedForm final : public Form {
 public:
  // The form is held by reference and must outlive this object. The forms from form_of do, being
  // static.
  explicit BufferedForm(const Form& inner) : inner_(inner) {}
  void write(const void* value, TextWriter& out) const override { inner_.write(value, out); }
  nlohmann::json to_value(const void* value) const override { return inner_.to_value(value); }
  // This override hands on content already buffered. read_text is deliberately absent from the
  // overrides here: forwarding it to the inner form would put both sides of the comparison on the
  // same path, and the tests would prove nothing.
  void read(Content&& in, const Rules& rules, void* value) const override {
    inner_.read(std::move(in), rules, value);
  }
  bool equal(const void* a, const void* b) const override { return inner_.equal(a, b); }
  std::string_view scalar_expecting() const override { return inner_.scalar_expecting(); }

 private:
  const Form& inner_;
};

// What reading `text` by `form` gives: the value as text, or the error. The
// text is read whole (size 0) or in pieces of `size` bytes.
template <class T>
std::string straight_reading(const Form& form, std::string_view text, std::size_t size) {
  // The form writes through an untyped pointer, so T must be the type the form was made for.
  // Nothing checks the match.
  try {
    T value{};
    if (size == 0) {
      TextReader reader(text);
      form.read_text(reader, &value);
      // Finishing inside the try turns leftover text such as the second number in "1 2" into an
      // error string, so both readings must also agree on where the value ends.
      reader.finish();
    } else {
      // The pieces are declared before the reader that draws on them, so they are destroyed after
      // it.
      TextInPieces pieces(text, size);
      TextReader reader(pieces);
      form.read_text(reader, &value);
      reader.finish();
    }
    return to_text(value);
  } catch (const Failure& failure) {
    return "error: " + failure.message();
  }
}

template <class T>
void expect_straight_as_buffered(const std::vector<std::string>& texts) {
  const BufferedForm buffered(form_of<T>());
  for (const std::string& text : texts) {
    // The buffered reading of the whole text is the yardstick. The straight reading is then tried
    // whole, by single bytes and by threes, so that escapes, numbers and multi-byte characters are
    // cut at differing places.
    const std::string general = straight_reading<T>(buffered, text, 0);
    for (std::size_t size : {0, 1, 3}) {
      EXPECT_EQ(straight_reading<T>(form_of<T>(), text, size), general)
          << text << " in pieces of " << size;
    }
  }
}

TEST(JsonRecord, ScalarsStraightFromTextReadAsTheirBufferedContent) {
  // One list serves three widths, so 65536 is a good value for two of them and out of range for
  // u16. It also has the last value that fits 64 bits and the first that does not, leading zeros,
  // and numbers cut off after a sign, a point or an exponent.
  const std::vector<std::string> numbers = {
      "0",    "7",   " 42 ",  "65535", "65536",  "4294967295", "4294967296", "9999999999999999999",
      "18446744073709551615", "18446744073709551616", "123456789012345678901", "00", "01", "-0",
      "-1",   "1.5", "1.0",   "2e3",   "2E3",    "1e",         "7x",         "7,",
      "7]",   "\"7\"", "null", "true", "[]",     "{}",         "",           "-",
      "1 2",  "10.", "0.5e-3"};
  expect_straight_as_buffered<std::uint16_t>(numbers);
  expect_straight_as_buffered<std::uint32_t>(numbers);
  expect_straight_as_buffered<std::uint64_t>(numbers);
  // Beside plain texts these hold a raw control byte, a byte that is not UTF-8, half of a
  // surrogate pair and an unknown escape. The last one is unterminated, since its closing quote is
  // escaped.
  const std::vector<std::string> strings = {
      R"("")", R"("plain")", R"("a longer text than sixteen bytes")", R"("tab\there")",
      R"("\u00e9t\u00e9")", "\"\xc3\xa9t\xc3\xa9\"", "\"\xff\"", "\"a\x01\"", R"("\ud800")",
      R"("\x")", R"("open)", R"("a" "b")", "7", "null", "[\"a\"]", "{}", "true", "", "\"\\\""};
  expect_straight_as_buffered<std::string>(strings);
  const std::vector<std::string> decimals = {
      R"("61.20")", R"("-0.50")", R"("+1_000.5")", R"("1e2")", R"("1.5E-3")", R"("x")", R"("")",
      R"(" 1")", R"("79228162514264337593543950336")", R"("7.9228162514264337593543950335")",
      R"("1\u0032")", "12", "12.5", "-7", "1e300", "true", "null", "[]", R"("open)"};
  expect_straight_as_buffered<Decimal>(decimals);
  // The two texts of brackets lie on either side of the nesting limit: 127 levels are accepted,
  // and 130 opened ones pass it before the missing ends are noticed.
  const std::vector<std::string> values = {
      "null", "true", "false", "0", "-1", "1.5", "1e400", "-1e400", "18446744073709551616",
      R"("t\u00e9")", R"([1,[2,{"a":null}]])", R"({"b":1,"a":2})", R"({"a":1,"a":[2]})",
      R"({"a":1,})", "[1,]", R"({"a" 1})", "nul", "tru", "[", "{", "", std::string(130, '['),
      std::string(127, '[') + std::string(127, ']')};
  expect_straight_as_buffered<nlohmann::json>(values);
}

TEST(JsonRecord, RecordsStraightFromTextReadAsInPieces) {
  // Keys read in place from the whole text, and through a buffer from
  // pieces, and the field looked up after the last one read first.
  const std::vector<std::string> texts = {
      R"({"id":"a","points":7,"status":"Final","layout":"Plain","tags":["x"],"flag":true})",
      R"({"flag":true,"tags":["x"],"layout":"Plain","status":"Final","points":7,"id":"a"})",
      R"({"id":"a","id":"b","points":7,"status":"Final","layout":"Plain"})",
      R"({"id":"a","points":7,"points":8,"status":"Final","layout":"Plain"})",
      R"({"i\u0064":"a","points":7,"status":"Final","layout":"Plain"})",
      R"({"id":"a","points":7,"status":"Final","layout":"Plain","a long key that is unknown":1})",
      R"({"id":"a","points":7,"status":"Final","layout":"Plain","unknown":1,"id":"b"})",
      "{\"id\":\"a\",\"p\xc3\xb6ints\":7,\"status\":\"Final\",\"layout\":\"Plain\"}",
      "{\"id\":\"a\",\"p\xffints\":7,\"status\":\"Final\",\"layout\":\"Plain\"}",
      R"({"id":"a","points":7,"status":"Final","layout":"Plain","tags)",
      R"({"id":"a","points":7,"status":"Final","layout":"Plain",)",
      R"({"id":"a","points":7,"status":"Final"})",
      R"({"id":"a","points":7,"status":"Final","layout":{"Blocks":{"size":1,"headings":[],"move_up":true,"size":2}}})",
      R"(["a",7,"Final","Plain"])",
  };
  for (const std::string& text : texts) {
    // Here the whole text is the yardstick, read by the same form, as the point is whether the
    // cuts between pieces change anything. Pieces of 1, 2 and 5 bytes split keys, escapes and
    // multi-byte characters at different points.
    const std::string whole = straight_reading<Sample>(form_of<Sample>(), text, 0);
    for (std::size_t size : {1, 2, 5}) {
      EXPECT_EQ(straight_reading<Sample>(form_of<Sample>(), text, size), whole)
          << text << " in pieces of " << size;
    }
  }
  // Agreement alone could mean that both readings are wrong alike, so two results are pinned
  // outright. They are chosen by index: the second text has its keys in reverse order and must
  // still be written in declaration order. A row put in before them would shift both checks.
  EXPECT_EQ(straight_reading<Sample>(form_of<Sample>(), texts[1], 0),
            R"({"id":"a","points":7,"status":"Final","layout":"Plain","tags":["x"],"flag":true})");
  EXPECT_EQ(straight_reading<Sample>(form_of<Sample>(), texts[2], 0),
            "error: duplicate field `id` at line 1 column 14");
}

}  // namespace
}  // namespace corvano::base::json
