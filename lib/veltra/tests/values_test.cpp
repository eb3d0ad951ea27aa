// The value readers and the record orders over Veltra's loosely typed values.

#include "corvano/veltra/values.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::veltra {
namespace values_test {

// Checks how loosely typed JSON values are read as text, decimals and unsigned numbers, how record
// members are found, and how rows are sorted. parse and rows_of build the input from JSON text,
// and keys turns sorted rows back into a short list to compare. The tables of cases fix the
// differences between readers and between sort orders, which are easy to mistake for one another.
nlohmann::json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

// The given member of each row, as its JSON text ("-" where it is missing).
std::vector<std::string> keys(const std::vector<nlohmann::json>& rows, const char* key) {
  // The JSON text keeps the quotes, so the text "2" and the number 2 stay apart in the expected
  // orders. A null member also shows as "-".
  std::vector<std::string> out;
  for (const auto& row : rows) {
    const auto& v = member(row, key);
    out.push_back(v.is_null() ? "-" : base::json::json_value_to_text(v));
  }
  return out;
}

std::vector<nlohmann::json> rows_of(std::string_view array) {
  return parse(array).get<std::vector<nlohmann::json>>();
}

// The two readers agree on numbers, strings and null. They part on booleans, arrays and objects:
// the plain text is empty, while the JSON text is written compactly with sorted keys. Strings come
// out without quotes in both, and 3.0 keeps its fraction.
TEST(VeltraValues, TextAndJsonText) {
  const struct {
    const char* json;
    const char* text;
    const char* json_text;
  } cases[] = {
      {"12", "12", "12"},
      {"\"12\"", "12", "12"},
      {"3.0", "3.0", "3.0"},
      {"-4", "-4", "-4"},
      {"1e16", "1e16", "1e16"},
      {"0.000001", "1e-6", "1e-6"},
      {"true", "", "true"},
      {"false", "", "false"},
      {"null", "", ""},
      {"[1, 2.50]", "", "[1,2.5]"},
      {"{\"b\": 1, \"a\": \"x\"}", "", "{\"a\":\"x\",\"b\":1}"},
      {"\"say \\\"hi\\\"\"", "say \"hi\"", "say \"hi\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_as_text(parse(c.json)), c.text) << c.json;
    EXPECT_EQ(value_as_json_text(parse(c.json)), c.json_text) << c.json;
  }
  // Looking up a member in an array does not fail; the result reads as empty text.
  EXPECT_EQ(value_as_text(member(parse("[1]"), "x")), "");
}

// A record's members are found by their keys whatever the keys share:
// beginnings (of eight bytes and more too), bytes beyond ASCII, none.
TEST(VeltraValues, MembersAreFoundByTheirKeys) {
  const std::vector<std::string> present = {"",
                                            "a",
                                            "ab",
                                            "b",
                                            "id",
                                            "id2",
                                            "pferd",
                                            "pferd2_id",
                                            "pferd_id",
                                            "pferde",
                                            "ausschreibung_pruefung_id",
                                            "ausschreibung_pruefung_idx",
                                            "ausschreibung_pruefunh",
                                            "\xC3\xA9t\xC3\xA9",
                                            "\xC3\xA9",
                                            "z\x7F",
                                            "z\xFF",
                                            "12345678",
                                            "123456789"};
  nlohmann::json record = nlohmann::json::object();
  // Each value is the key's own position, so a lookup that hits a neighbouring key returns a
  // different number and fails.
  for (std::size_t at = 0; at < present.size(); ++at) record[present[at]] = at;
  for (std::size_t at = 0; at < present.size(); ++at)
    EXPECT_EQ(member(record, present[at]), at) << present[at];
  // Each key is a near miss: cut short, one byte longer or changed at the end. "z\x80" falls
  // between "z\x7F" and "z\xFF" when bytes compare as unsigned.
  for (const char* absent :
       {"aa", "i", "id3", "pferd3", "ausschreibung_pruefung_i", "ausschreibung_pruefung_iy", "\xC3",
        "z", "z\x80", "1234567", "1234567890", "\xFF"})
    EXPECT_TRUE(member(record, absent).is_null()) << absent;
}

// Text may have blanks around it and a comma as decimal mark. Null and blank text give no value,
// whereas booleans, arrays, objects and other text throw. 1e21 is written out in full.
TEST(VeltraValues, Decimal) {
  const struct {
    const char* json;
    const char* decimal;  // "" for none
  } cases[] = {
      {"\" 1,5 \"", "1.5"}, {"\"\"", ""},   {"\"   \"", ""},
      {"null", ""},         {"2", "2"},     {"2.50", "2.5"},
      {"\"1e3\"", "1000"},  {"0.1", "0.1"}, {"1e21", "1000000000000000000000"},
  };
  for (const auto& c : cases) {
    const auto d = value_as_decimal(parse(c.json));
    EXPECT_EQ(d ? d->to_string() : "", c.decimal) << c.json;
  }
  for (const auto& [json, message] : std::vector<std::pair<const char*, std::string>>{
           {"true", "not a number: true"},
           {"{\"b\":[1],\"a\":2}", "not a number: {\"a\":2,\"b\":[1]}"},
           {"[]", "not a number: []"}}) {
    try {
      value_as_decimal(parse(json));
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << json;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.message(), message);
    }
  }
  EXPECT_THROW(value_as_decimal(parse("\"abc\"")), base::Failure);
}

// The whole text must be digits after an optional plus; blanks are not trimmed, unlike for
// decimals. One above the 64-bit maximum gives no value instead of wrapping to 0, and the JSON
// number 7.0 is refused although it is whole.
TEST(VeltraValues, Unsigned) {
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"7", 7},
      {"\"7\"", 7},
      {"\"+7\"", 7},
      {"\"007\"", 7},
      {"\"18446744073709551615\"", 18446744073709551615u},
      {"\"18446744073709551616\"", std::nullopt},
      {"7.0", std::nullopt},
      {"-1", std::nullopt},
      {"\" 7\"", std::nullopt},
      {"\"7 \"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"+\"", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {"[7]", std::nullopt},
  };
  for (const auto& [json, expected] : cases)
    EXPECT_EQ(value_as_unsigned(parse(json)), expected) << json;
}

// Order a puts rows without a readable number last, order b puts them ahead of 0. Order c does not
// read the text "2" as a number, so it stays among the leading rows. Such rows keep their input
// order in all three.
TEST(VeltraValues, SorterOrders) {
  const char* rows = R"([{"sorter":"2"},{"sorter":1},{},{"sorter":"x"},{"sorter":0}])";
  const struct {
    void (*sort)(std::vector<nlohmann::json>&);
    std::vector<std::string> order;
  } cases[] = {
      {sort_rows_by_sorter_a, {"0", "1", "\"2\"", "-", "\"x\""}},
      {sort_rows_by_sorter_b, {"-", "\"x\"", "0", "1", "\"2\""}},
      {sort_rows_by_sorter_c, {"\"2\"", "-", "\"x\"", "0", "1"}},
  };
  for (const auto& c : cases) {
    // The sort works in place, so each case needs a fresh list.
    auto list = rows_of(rows);
    c.sort(list);
    EXPECT_EQ(keys(list, "sorter"), c.order);
  }
  auto list = rows_of(R"([{"reihenfolge":"3"},{"reihenfolge":null},5,{"reihenfolge":"+1"}])");
  sort_rows_by_reihenfolge(list);
  EXPECT_EQ(keys(list, "reihenfolge"), (std::vector<std::string>{"\"+1\"", "\"3\"", "-", "-"}));
  // The row that is no object sorts like one without the member and is kept, not dropped.
  EXPECT_EQ(list[3], 5);
}

TEST(VeltraValues, IdAndChangeOrders) {
  auto list = rows_of(R"([{"id":"3"},{"id":2},{"id":-1},{"id":2.5},{"id":-0.0},{"id":0}])");
  sort_rows_by_id(list);
  // The text "3" sorts as if it were 0: it stands before the number 0, as in the input, and after
  // -0.0, which ranks below 0.
  EXPECT_EQ(keys(list, "id"), (std::vector<std::string>{"-1", "-0.0", "\"3\"", "0", "2", "2.5"}));

  list = rows_of(R"([{"n":1,"geaendert_am":"2024-05-01T07:30:00.000Z"},{"n":2},
    {"n":3,"geaendert_am":"2024-05-02T07:30:00.000Z"},{"n":4,"geaendert_am":"2024-05-01T07:30:00.000Z"}])");
  sort_rows_by_geaendert_am(list);
  // Newest first. Rows 1 and 4 share a time and keep their input order, and the row without a time
  // goes last.
  EXPECT_EQ(keys(list, "n"), (std::vector<std::string>{"3", "1", "4", "2"}));

  std::vector<nlohmann::json> none;
  sort_rows_by_id(none);
  EXPECT_TRUE(none.empty());
}

}  // namespace values_test
}  // namespace corvano::veltra
