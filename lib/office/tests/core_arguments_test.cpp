// The argument primitives: what each kind accepts and the messages it gives.

#include <limits>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/arguments.hpp"

namespace corvano::office::testing {
namespace {

json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

// Turns a refusal into its message, and the empty text means that nothing was thrown. Exceptions
// other than base::Failure pass through and fail the test.
template <class Read>
std::string failure_of(Read&& read) {
  try {
    read();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

TEST(Arguments, TextAndFlagKinds) {
  json args = parse(R"({"a":" x ","n":5,"t":true,"s":"true","one":1,"z":null})");
  EXPECT_EQ(string_argument(args, "a"), " x ");
  // A value of the wrong kind, or null, is reported in the same words as a missing one.
  EXPECT_EQ(failure_of([&] { string_argument(args, "n"); }), "missing argument n");
  EXPECT_EQ(failure_of([&] { string_argument(args, "z"); }), "missing argument z");
  EXPECT_EQ(failure_of([&] { string_argument(json(), "show"); }), "missing argument show");
  EXPECT_EQ(optional_text_argument(args, "n"), std::nullopt);
  // The fallback also replaces a value that is present but isn't text.
  EXPECT_EQ(text_argument_or(args, "n", "fr"), "fr");
  EXPECT_EQ(text_argument_or(args, "a", "fr"), " x ");
  EXPECT_TRUE(flag_argument(args, "t"));
  // Only the JSON value true sets a flag. The text "true", the number 1, null and an absent key
  // all read as false.
  for (const char* key : {"s", "one", "z", "missing"}) EXPECT_FALSE(flag_argument(args, key));
  EXPECT_FALSE(flag_argument(json::array({true}), "0"));
}

TEST(Arguments, UnsignedKinds) {
  // An empty number means the value is refused. The form counts as well as the amount: 5.0 and 1e3
  // are whole but written as floating point, and "7" is text.
  struct Case {
    const char* value;
    std::optional<std::uint64_t> number;
  } cases[] = {
      {"0", 0},     {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
      {"-1", {}},   {"5.0", {}},
      {"1e3", {}},  {"\"7\"", {}},
      {"null", {}}, {"true", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unsigned_value(parse(c.value)), c.number) << c.value;
  }
  EXPECT_EQ(unsigned_value(json(4)), 4u);  // a signed integer made in code
  // The largest 32-bit number passes and the next one fails with a message. Cut to 32 bits,
  // 4294967296 would have become 0.
  json args = parse(R"({"max":4294967295,"over":4294967296,"huge":18446744073709551615})");
  EXPECT_EQ(u32_argument(args, "max"), 4'294'967'295u);
  EXPECT_EQ(failure_of([&] { u32_argument(args, "over"); }),
            "over: 4294967296 is larger than 4294967295");
  EXPECT_EQ(failure_of([&] { u32_argument(args, "huge"); }),
            "huge: 18446744073709551615 is larger than 4294967295");
  EXPECT_EQ(u32_argument(args, "missing"), std::nullopt);
  EXPECT_EQ(signed_argument(parse(R"({"n":-9223372036854775808})"), "n"),
            std::numeric_limits<std::int64_t>::min());
  // One more than the largest signed 64-bit number gives no value, without a failure, unlike the
  // 32-bit reader above.
  EXPECT_EQ(signed_argument(parse(R"({"n":9223372036854775808})"), "n"), std::nullopt);
}

TEST(Arguments, ListsAndEntries) {
  // Elements that aren't text are skipped, here 3 and null. The last argument is the message used
  // when the value is no list at all.
  EXPECT_EQ(text_list_argument(parse(R"({"ids":[3,"a",null,"b"]})"), "ids", "missing argument ids"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(text_list_argument(parse(R"({"ids":[]})"), "ids", "m").empty());
  EXPECT_EQ(failure_of([&] {
              text_list_argument(parse(R"({"ids":"a"})"), "ids", "missing argument ids");
            }),
            "missing argument ids");

  // A list under "entries" wins over "entry" even when it is empty, so the 4 is ignored.
  EXPECT_TRUE(entries_argument(parse(R"({"entries":[],"entry":4})")).empty());
  EXPECT_EQ(entries_argument(parse(R"({"entries":[3,4]})")), (std::vector<std::uint64_t>{3, 4}));
  EXPECT_EQ(entries_argument(parse(R"({"entry":4})")), (std::vector<std::uint64_t>{4}));
  // One wrong element refuses the whole list, where the list of texts would skip it.
  EXPECT_EQ(failure_of([&] { entries_argument(parse(R"({"entries":[3,"4"]})")); }),
            "entries: numbers");
  EXPECT_EQ(failure_of([&] { entries_argument(parse(R"({"entry":4.0})")); }),
            "missing argument entry");
}

TEST(Arguments, SheetPlaces) {
  auto place = [](std::string_view text) { return sheet_place_argument(parse(text)); };
  // "aside" decides the kind of place, even with an entry and a judge beside it.
  auto aside = place(R"({"aside":2,"entry":7,"judge":"C"})");
  ASSERT_TRUE(aside);
  EXPECT_EQ(std::get<show::SheetPlaceAside>(aside->value).slot, 2u);
  auto rider = place(R"({"entry":7,"judge":"C"})");
  ASSERT_TRUE(rider);
  EXPECT_EQ(std::get<show::SheetPlaceRider>(rider->value).entry, 7u);
  EXPECT_EQ(std::get<show::SheetPlaceRider>(rider->value).judge, "C");
  EXPECT_FALSE(place(R"({"entry":7,"judge":3})"));
  EXPECT_FALSE(place(R"({"aside":-1})"));
  EXPECT_FALSE(place("null"));
  // 4294967298 is 2 more than 32 bits can count, so a silent cut would have named slot 2. It fails
  // instead, while the negative slot above merely gives no place.
  EXPECT_EQ(failure_of([&] { place(R"({"aside":4294967298})"); }),
            "aside: 4294967298 is larger than 4294967295");
}

TEST(Arguments, DecimalsFromJson) {
  // Text is trimmed and may use a decimal comma, and the digits stay as written, so 100.0 keeps
  // its zero. Empty text counts as no value, whereas text that isn't a number fails.
  struct Case {
    const char* value;
    const char* decimal;  // nullptr: none
  } cases[] = {
      {"\" 2,5 \"", "2.5"}, {"2.5", "2.5"},    {"100.0", "100.0"}, {"7", "7"},        {"-3", "-3"},
      {"true", nullptr},    {"null", nullptr}, {"[1]", nullptr},   {"\"\"", nullptr},
  };
  for (const auto& c : cases) {
    auto decimal = decimal_from_json(parse(c.value));
    if (c.decimal == nullptr) {
      EXPECT_FALSE(decimal) << c.value;
    } else {
      ASSERT_TRUE(decimal) << c.value;
      EXPECT_EQ(decimal->to_string(), c.decimal) << c.value;
    }
  }
  EXPECT_EQ(failure_of([] { decimal_from_json(json("abc")); }), "not a number: \"abc\"");
}

TEST(Arguments, ErrorTexts) {
  EXPECT_EQ(path_error_text("/x/y", std::make_error_code(std::errc::no_such_file_or_directory)),
            "/x/y: No such file or directory");
  EXPECT_EQ(keyed_error_text("time", "bad"), "time: bad");
}

TEST_F(OfficeTest, TimestampedNamesAndAccessKeys) {
  // Without a name, the device id and the office's clock make one. A given name is used as it is.
  EXPECT_EQ(default_timestamped_name(std::nullopt, office()), "desk-1-1700000000000");
  EXPECT_EQ(default_timestamped_name(std::string("c1"), office()), "c1");
  EXPECT_EQ(event_key_lookup(office(), 42), std::nullopt);
  office().token_store().set("access_key:42", std::string("KEY-42-abc"));
  EXPECT_EQ(event_key_lookup(office(), 42), "KEY-42-abc");
  // Once looked up, the key counts among the known secrets, which is what the error records mask
  // by.
  EXPECT_EQ(office().known_secrets(), std::vector<std::string>{"KEY-42-abc"});
  // Setting an empty value removes the key.
  office().token_store().set("access_key:42", std::nullopt);
  EXPECT_EQ(office().token_store().get("access_key:42"), std::nullopt);
}

}  // namespace
}  // namespace corvano::office::testing
