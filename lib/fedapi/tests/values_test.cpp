// The single-value rules of the federation's answers.

#include "corvano/fedapi/values.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::fedapi {
namespace {

using nlohmann::json;

// Takes JSON source, so inner quotes decide the type: 42 is a number and "\"42\"" a text.
json parse_values(const char* text) {
  return base::json::parse_json_value(text);
}

TEST(FedValues, IdFromValue) {
  // A number must be a whole one without sign or decimal point; even 3.0 is refused. A text is
  // trimmed first, no-break spaces included, and may have one plus and leading zeros. Above 2^64 -
  // 1 there is no id, rather than a wrapped one.
  const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
      {"0", 0},
      {"42", 42},
      {"18446744073709551615", 18446744073709551615ull},
      {"\"18446744073709551616\"", std::nullopt},
      {"\"007\"", 7},
      {"\" +12 \"", 12},
      {"\"\\u00a042\\u00a0\"", 42},
      {"\"+\"", std::nullopt},
      {"\"-\"", std::nullopt},
      {"\"-3\"", std::nullopt},
      {"\"1 2\"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"  \"", std::nullopt},
      {"-42", std::nullopt},
      {"3.0", std::nullopt},
      {"null", std::nullopt},
      {"true", std::nullopt},
      {"[1]", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(id_from_value(parse_values(text)), expected) << text;
}

TEST(FedValues, TextsAndFlags) {
  EXPECT_EQ(value_text(json()), "");
  // A missing member reads like null, so callers need no check of their own before asking for its
  // text.
  EXPECT_EQ(value_text(member(json::object(), "x")), "");
  EXPECT_EQ(value_text(parse_values("false")), "false");
  EXPECT_EQ(value_text(parse_values("true")), "true");
  EXPECT_EQ(value_text(parse_values("12")), "12");
  EXPECT_EQ(value_text(parse_values("1.5")), "1.5");
  EXPECT_EQ(value_text(parse_values("[1, {\"a\": 2}]")), "[1,{\"a\":2}]");
  EXPECT_EQ(value_text(parse_values("\" x \"")), " x ");
  // Unlike value_text, scalar_text gives words only for texts and numbers; a flag or an array
  // becomes empty.
  EXPECT_EQ(scalar_text(parse_values("true")), "");
  EXPECT_EQ(scalar_text(parse_values("77")), "77");
  EXPECT_EQ(scalar_text(parse_values("\"t1\"")), "t1");
  EXPECT_EQ(scalar_text(parse_values("[1]")), "");
  // Only null, false, zero and the empty text count as not set. The text "0" is set, and so are an
  // empty array and an empty object.
  EXPECT_TRUE(is_set(parse_values("\"0\"")));
  EXPECT_FALSE(is_set(parse_values("0")));
  EXPECT_FALSE(is_set(parse_values("0.0")));
  EXPECT_FALSE(is_set(parse_values("\"\"")));
  EXPECT_FALSE(is_set(json()));
  EXPECT_TRUE(is_set(parse_values("[]")));
  EXPECT_TRUE(is_set(parse_values("{}")));
  EXPECT_FALSE(is_set(parse_values("false")));
}

TEST(FedValues, Numbers) {
  EXPECT_EQ(value_decimal(parse_values("\"1,5\""))->to_string(), "1.5");
  EXPECT_EQ(value_decimal(parse_values("80"))->to_string(), "80");
  EXPECT_EQ(value_decimal(parse_values("\"12,5\""))->to_string(), "12.5");
  EXPECT_FALSE(value_decimal(parse_values("\"\"")));
  EXPECT_FALSE(value_decimal(parse_values("\"abc\"")));
  EXPECT_FALSE(value_decimal(parse_values("true")));

  // Numbers are cut towards zero, so -2.7 gives -2, and those too large stop at 2^63 - 1. Texts
  // are read from their first character up to where the digits end: "12abc" gives 12, but a blank
  // in front gives nothing. A text out of range also gives nothing, where a number would be
  // limited.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"3.0", 3},
      {"2.7", 2},
      {"-2.7", -2},
      {"18446744073709551615", 9223372036854775807},
      {"1e300", 9223372036854775807},
      {"\"2.0\"", 2},
      {"\"12abc\"", 12},
      {"\"-7\"", -7},
      {"\"+7\"", 7},
      {"\" 7\"", std::nullopt},
      {"\"a7\"", std::nullopt},
      {"\"-9223372036854775808\"", std::numeric_limits<std::int64_t>::min()},
      {"\"9223372036854775808\"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(value_integer(parse_values(text)), expected) << text;
}

TEST(FedValues, ThirtyTwoBitFieldsRefuseWiderIds) {
  // 2^32 - 1 is the last value that fits, and an absent id stays absent instead of failing.
  EXPECT_EQ(fit_u32(4294967295u, "ctx", "id"), 4294967295u);
  EXPECT_EQ(fit_u32(std::optional<std::uint64_t>(), "ctx", "id"), std::nullopt);
  try {
    // This is 2^32 + 1, which a plain narrowing would turn into the id 1. The failure names the
    // context, the field and the full value.
    fit_u32(4294967297u, "getStammdaten: wertungen", "id");
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "getStammdaten: wertungen: id 4294967297 does not fit in 32 bits");
  }
}

}  // namespace
}  // namespace corvano::fedapi
