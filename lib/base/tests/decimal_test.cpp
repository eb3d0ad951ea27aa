/*
 * Checks decimals through tables of texts and through random comparisons with Python's number
 * types. The table tests build operands from text and compare results as text, so the count of
 * places and the sign are checked along with the numeric value. A thrown Failure is turned into
 * its message, which lets a row expect an error in the same column where another expects a number.
 * The random tests collect one question line per computed answer, run a Python script over the
 * questions and compare the two lists line by line. They depend on both lists keeping the same
 * order, and are skipped where python3 cannot be run.
 */
#include "corvano/base/decimal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corvano/base/failure.hpp"

namespace corvano::base {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Decimal and outside the unnamed namespace below. With it a failed comparison prints 12.50 and
// its places.
void PrintTo(const Decimal& value, std::ostream* os) {
  *os << value.to_string();
}

namespace {

// This is 2^96 - 1, the largest coefficient, at scale 0. The minimum is the same magnitude with a
// minus sign, so the range is symmetric, unlike that of a two's complement integer.
constexpr const char* kMax = "79228162514264337593543950335";
constexpr const char* kMin = "-79228162514264337593543950335";
// Rows compare the whole message, so a change of wording in the library must be repeated here.
constexpr const char* kOverflow = "decimal overflow: the result passes the range of a decimal";
constexpr const char* kNoNumber = "none";

// A decimal from its text form (or any text that reads).
Decimal dec(std::string_view text) {
  // A blank text gives an empty optional, while a malformed one makes the parser throw a Failure
  // of its own. The throw below therefore covers the blank case. Since operands come through this
  // reader, an error in reading shows up in the arithmetic tables too.
  const std::optional<Decimal> value = parse_decimal_input(text);
  if (!value) throw Failure("test value does not read");
  return *value;
}

// What reading a text gives: its text form, "none", or the failure message.
std::string read_outcome(std::string_view text) {
  // The three possible results share one string type, so a single table can mix values, blanks and
  // errors. A row that expects "none" is distinct from one that expects a "not a number" message:
  // blank input is no error.
  try {
    const std::optional<Decimal> value = parse_decimal_input(text);
    return value ? value->to_string() : kNoNumber;
  } catch (const Failure& failure) {
    return failure.message();
  }
}

// A result as text, or the failure message.
std::string outcome(const std::function<Decimal()>& compute) {
  // The callable runs inside the try, so a Failure thrown while its operands are built is returned
  // as text as well, and shows as a mismatch of that row instead of ending the test.
  try {
    return compute().to_string();
  } catch (const Failure& failure) {
    return failure.message();
  }
}

TEST(DecimalText, KeepsTheScaleDigits) {
  struct Case {
    bool negative;
    uint128 coefficient;
    std::uint32_t scale;
    const char* text;
  };
  // The value is the coefficient divided by ten to the scale: 1250 at scale 2 is 12.50, and 5 at
  // scale 2 needs a padding zero to become 0.05. At scale 28 the largest coefficient still keeps
  // one digit before the point.
  const Case cases[] = {
      {false, 1250, 2, "12.50"},
      {false, 5, 2, "0.05"},
      {false, 100, 0, "100"},
      {true, 15, 1, "-1.5"},
      {false, 0, 0, "0"},
      {true, 0, 3, "0.000"},  // a zero is never negative
      {false, 1, 28, "0.0000000000000000000000000001"},
      {false, Decimal::kMaxCoefficient, 0, kMax},
      {true, Decimal::kMaxCoefficient, 28, "-7.9228162514264337593543950335"},
  };
  for (const auto& c : cases) {
    const Decimal value = Decimal::from_parts(c.negative, c.coefficient, c.scale);
    EXPECT_EQ(value.to_string(), c.text);
    EXPECT_EQ(value.scale(), c.scale);
  }
  // The sign of a zero is dropped while the value is built, not while it is printed, so code that
  // asks for the sign agrees with the text.
  EXPECT_FALSE(Decimal::from_parts(true, 0, 3).is_negative());
  EXPECT_EQ(Decimal::max().to_string(), kMax);
  EXPECT_EQ(Decimal::min().to_string(), kMin);
  // The magnitude 9223372036854775808 is one more than the largest int64, so the constructor
  // cannot get it by negating the argument in its own type. This value would expose such a
  // shortcut.
  EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).to_string(), "-9223372036854775808");
  EXPECT_EQ(Decimal(-42).to_string(), "-42");
  EXPECT_EQ(Decimal().to_string(), "0");
}

TEST(DecimalText, FromPartsRejectsWhatDoesNotFit) {
  // Both limits are tried one step past the edge: a coefficient of 2^96, and 29 places where 28 is
  // the most.
  EXPECT_THROW(Decimal::from_parts(false, Decimal::kMaxCoefficient + 1, 0), Failure);
  EXPECT_THROW(Decimal::from_parts(false, 1, 29), Failure);
}

TEST(DecimalConversion, ToIntegerAndDouble) {
  // Conversion cuts toward zero, so -12.99 gives -12 and not -13.
  EXPECT_EQ(dec("12.99").to_i64(), 12);
  EXPECT_EQ(dec("-12.99").to_i64(), -12);
  // The fraction is cut before the range is checked: 9223372036854775807.9 is above the largest
  // int64 but its whole part still fits. A check on the full value would reject it.
  EXPECT_EQ(dec("9223372036854775807.9").to_i64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(dec("-9223372036854775808").to_i64(), std::numeric_limits<std::int64_t>::min());
  // One past either end gives an empty optional and no exception. The two ends differ by one in
  // magnitude, so they are tried separately.
  EXPECT_EQ(dec("9223372036854775808").to_i64(), std::nullopt);
  EXPECT_EQ(dec("-9223372036854775809").to_i64(), std::nullopt);
  // The comparison is exact, with no tolerance, so the conversion must give the same double as the
  // compiler gives for the literal 0.1.
  EXPECT_EQ(dec("0.1").to_double(), 0.1);
  EXPECT_EQ(dec("-12.50").to_double(), -12.5);
  EXPECT_EQ(Decimal::max().to_double(), 79228162514264337593543950335.0);
}

TEST(DecimalOrder, IsNumericWhateverTheScale) {
  // Each row: the values in ascending order, equal neighbours marked by "=".
  const std::vector<std::vector<const char*>> rows = {
      {"7.5", "=", "7.50", "7.51"},
      {"-7.51", "-7.5", "=", "-7.50", "0", "=", "0.000", "0.0001"},
      {"-79228162514264337593543950335", "-0.0000000000000000000000000001", "0"},
      {"7.9228162514264337593543950335", "7.922816251426433759354395034", "8"},
      {"1", "=", "1.0000000000000000000000000000", "1.0000000000000000000000000001"},
      {"79228162514264337593543950334", "79228162514264337593543950335"},
  };
  // The row with 7.922816251426433759354395034 checks comparison without a common 96-bit scale:
  // bringing it to 28 places means multiplying its coefficient by ten, which gives
  // 79228162514264337593543950340 and passes 2^96 - 1. Comparison has to widen or it would
  // misorder the pair.
  for (const auto& row : rows) {
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
      if (std::string(row[i]) == "=") continue;
      // In the row 7.5, =, 7.50, 7.51 the first step sees the mark and compares cells 0 and 2 as
      // equal, the second step skips the mark, and the third compares 7.50 with 7.51. A mark must
      // have a value on both sides, or the index i + 2 would run off the row.
      const bool equal = std::string(row[i + 1]) == "=";
      const Decimal a = dec(row[i]);
      const Decimal b = dec(row[equal ? i + 2 : i + 1]);
      if (equal) {
        EXPECT_EQ(a, b) << row[i];
        EXPECT_EQ(a <=> b, std::strong_ordering::equal) << row[i];
      } else {
        EXPECT_LT(a, b) << row[i] << " < " << row[i + 1];
        EXPECT_GT(b, a) << row[i + 1] << " > " << row[i];
        EXPECT_NE(a, b);
      }
    }
  }
  // Numeric equality ignores the scale, so tests that care about trailing zeros need identical,
  // which tells 7.5 from 7.50.
  EXPECT_TRUE(dec("7.5").identical(dec("7.5")));
  EXPECT_FALSE(dec("7.5").identical(dec("7.50")));
}

TEST(DecimalInput, ReadsWhatUsersType) {
  // An exponent moves the scale first and changes the coefficient when the scale runs out: 2.50e1
  // is 250 at scale 1, so 25.0, while 1e3 has no places to take and becomes 1000. An exponent of
  // -28 is accepted and -29 is not, even though 1.5e-28 already needs rounding: 15 at scale 29
  // becomes 2 at scale 28. Error texts quote the trimmed input with quotes, backslashes and tabs
  // escaped.
  const std::pair<const char*, const char*> cases[] = {
      {"", kNoNumber},
      {"   ", kNoNumber},
      {"\t\u00A0\u2003\n", kNoNumber},  // tab, no-break space, em space, line break
      {"  12,5  ", "12.5"},
      {"12,50", "12.50"},
      {"\u00A012.5\u3000", "12.5"},
      {"+7", "7"},
      {"-0", "0"},
      {"-0.00", "0.00"},
      {".5", "0.5"},
      {"-.5", "-0.5"},
      {"+,5", "0.5"},
      {"5.", "5"},
      {"5._", "5"},
      {"1_000,5", "1000.5"},
      {"1__000_", "1000"},
      {"0_.5", "0.5"},
      {"007", "7"},
      {"12.50", "12.50"},
      {"1e3", "1000"},
      {"1,5E2", "150"},
      {"5e-2", "0.05"},
      {"2.50e1", "25.0"},
      {"2.50e2", "250"},
      {"2.50e+0", "2.50"},
      {"1.5e-27", "0.0000000000000000000000000015"},
      {"1.5e-28", "0.0000000000000000000000000002"},  // rounded to fit 28 places
      {"-1.4e-28", "-0.0000000000000000000000000001"},
      {"-4e-29", "not a number: \"-4e-29\""},
      {"-4e-28", "-0.0000000000000000000000000004"},
      {"-0.4e-28", "0.0000000000000000000000000000"},  // rounds to a positive zero
      {"1e28", "10000000000000000000000000000"},
      {"1e0028", "10000000000000000000000000000"},
      {"7.9228162514264337593543950335e28", kMax},
      {"7.9228162514264337593543950336e28", "not a number: \"7.9228162514264337593543950336e28\""},
      {"1e29", "not a number: \"1e29\""},
      {"1e", "not a number: \"1e\""},
      {"1e+", "not a number: \"1e+\""},
      {"e5", "not a number: \"e5\""},
      {"1e5e3", "not a number: \"1e5e3\""},
      {"1e_5", "not a number: \"1e_5\""},
      {"1.234,5", "not a number: \"1.234,5\""},
      {"12 5", "not a number: \"12 5\""},
      {"abc", "not a number: \"abc\""},
      {"-", "not a number: \"-\""},
      {".", "not a number: \".\""},
      {"_5", "not a number: \"_5\""},
      {"-_5", "not a number: \"-_5\""},
      {"._5", "not a number: \"._5\""},
      {"5-", "not a number: \"5-\""},
      {"+-5", "not a number: \"+-5\""},
      {"1'000", "not a number: \"1'000\""},
      {"12\"5", "not a number: \"12\\\"5\""},
      {" a\\b ", "not a number: \"a\\\\b\""},
      {"1\t2", "not a number: \"1\\t2\""},
      {"zwölf", "not a number: \"zwölf\""},
      {kMax, kMax},
      {"079228162514264337593543950335", kMax},
      {"79228162514264337593543950336", "not a number: \"79228162514264337593543950336\""},
      {"100000000000000000000000000000", "not a number: \"100000000000000000000000000000\""},
      // 30 digits after the point: rounded to 28 places on the 29th digit.
      {"0.123456789012345678901234567850", "0.1234567890123456789012345679"},
      {"0.123456789012345678901234567840", "0.1234567890123456789012345678"},
      {"0.999999999999999999999999999951", "1.0000000000000000000000000000"},
      {"0.0000000000000000000000000000999", "0.0000000000000000000000000001"},
      {"0.00000000000000000000000000004999", "0.0000000000000000000000000000"},
      {"-0.00000000000000000000000000005", "-0.0000000000000000000000000001"},
      // Places beyond what the coefficient holds: rounded on the first dropped digit.
      {"7.92281625142643375935439503354", "7.9228162514264337593543950335"},
      {"7922816251426433759354395033.49", "7922816251426433759354395033.5"},
      {"7922816251426433759354395033.44", "7922816251426433759354395033.4"},
      {"7922816251426433759354395033.55", "7922816251426433759354395034"},
      {"79228162514264337593543950335.4", kMax},
      {"79228162514264337593543950335.5", "not a number: \"79228162514264337593543950335.5\""},
      {"1.000000000000000000000000000000_1", "1.0000000000000000000000000000"},
      {"1.0000000000000000000000000000.1", "not a number: \"1.0000000000000000000000000000.1\""},
      {"1.00000000000000000000000000009x", "not a number: \"1.00000000000000000000000000009x\""},
  };
  // When rounding up itself passes the coefficient limit, one more place is given up. For
  // 7922816251426433759354395033.55 one place would need the coefficient
  // 79228162514264337593543950336, which is 2^96, so the result is the whole number ending in 034.
  // For 79228162514264337593543950335.5 no place is left to give up, and the text is refused.
  for (const auto& [text, expected] : cases) EXPECT_EQ(read_outcome(text), expected) << text;
}

TEST(DecimalInput, PlainAndScientificFormsAlone) {
  // The plain and scientific readers answer unreadable text with an empty optional and do not trim
  // or take a comma. Those freedoms, and the exception, belong to parse_decimal_input.
  EXPECT_EQ(parse_decimal_plain(" 1"), std::nullopt);
  EXPECT_EQ(parse_decimal_plain("1,5"), std::nullopt);
  EXPECT_EQ(parse_decimal_plain("1e3"), std::nullopt);
  EXPECT_EQ(parse_decimal_plain(""), std::nullopt);
  EXPECT_TRUE(parse_decimal_plain("-1.50")->identical(Decimal::from_parts(true, 150, 2)));
  // The scientific reader insists on an exponent, so the two forms do not overlap: "15" is plain
  // and "15E-1" is scientific.
  EXPECT_EQ(parse_decimal_scientific("15"), std::nullopt);
  EXPECT_TRUE(parse_decimal_scientific("15E-1")->identical(Decimal::from_parts(false, 15, 1)));
  EXPECT_EQ(parse_decimal_scientific("1,5e2"), std::nullopt);
}

// Short plain texts are read by a 64-bit loop; a text with an underscore
// after its first digit (which the reader skips) takes the general 96-bit
// one. Both must give the same decimal, scale and sign included.
TEST(DecimalInput, ShortPlainTextsReadAsTheGeneralLoopReadsThem) {
  // The fixed texts gather the edges: signs alone or doubled, two points, a point at either end,
  // and digit runs around the length where 64 bits fill up, up to 18446744073709551615, the
  // largest unsigned 64-bit value.
  std::vector<std::string> texts = {
      "0", "-0", "7", "-7", "61.20", "-0.50", "007.50", "0.000", "1.", ".5", "-.5", "1..2",
      "1.2.3", "+1", "-", "--1", "1-", "999999999999999999", "-999999999999999999",
      "9999999999999999999", "99999999999999999.9", "9.99999999999999999", "0.12345678901234567",
      "0.123456789012345678", "18446744073709551615", "1x", "1 ", "1e2"};
  // The seed is fixed and the engine's sequence is set by the standard, so a failing text comes
  // back on the next run.
  std::mt19937_64 random(46);
  for (int i = 0; i < 2000; ++i) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const std::size_t digits = 1 + random() % 20;
    // The point lands inside the digits when the draw is from 1 to digits - 1. With three digits
    // the draws are 0 to 4: 1 and 2 give forms such as 1.23 and 12.3, while 0, 3 and 4 leave a
    // whole number. Points at the ends come from the fixed list instead.
    const std::size_t point = random() % (digits + 2);
    for (std::size_t d = 0; d < digits; ++d) {
      if (d == point && d > 0) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const std::size_t first_digit = text.find_first_of("0123456789");
    // A text without a digit, such as "-", has no place where the underscore would be skipped, so
    // there is no general twin to compare with.
    if (first_digit == std::string::npos) continue;
    std::string general = text;
    // 61.20 becomes 6_1.20. The underscore must follow a digit, as one before the first digit
    // makes the text unreadable.
    general.insert(first_digit + 1, "_");
    const std::optional<Decimal> quick = parse_decimal_plain(text);
    const std::optional<Decimal> slow = parse_decimal_plain(general);
    // This has to stop the test on a mismatch, because the general result is dereferenced below
    // once the quick one is known to hold a value.
    ASSERT_EQ(quick.has_value(), slow.has_value()) << text;
    if (quick) {
      EXPECT_TRUE(quick->identical(*slow)) << text << ": " << quick->to_string() << " against "
                                           << slow->to_string();
    }
  }
}

TEST(DecimalArithmetic, ScalesOfResults) {
  struct Case {
    const char* a;
    char op;
    const char* b;
    const char* result;
  };
  // A sum takes the larger scale, but a zero operand hands back the other one unchanged: 0.00 + 5
  // is 5. A product adds the scales, 1.5 * 2.0 being 3.00, and a zero product is a bare 0. A
  // quotient starts at the dividend's scale less the divisor's, not below 0, and adds places until
  // it is exact: 1.00 / 0.5 is 2.0, and 15 / 2 is 7.5.
  const Case cases[] = {
      {"1.5", '+', "2.25", "3.75"},
      {"1.50", '+', "2.5", "4.00"},
      {"0.00", '+', "5", "5"},
      {"4", '+', "0.00", "4"},
      {"0", '-', "1.50", "-1.50"},
      {"4", '-', "0.00", "4"},
      {"1.5", '-', "1.50", "0.00"},
      {"-1.5", '+', "1.25", "-0.25"},
      {"1.25", '-', "-1.5", "2.75"},
      {"-2", '-', "3.0", "-5.0"},
      {"1.5", '*', "2.0", "3.00"},
      {"-1.5", '*', "0.2", "-0.30"},
      {"-1.5", '*', "-4", "6.0"},
      {"0.00", '*', "5.5", "0"},
      {"-3.5", '*', "0.000", "0"},
      {"16.0", '/', "2", "8.0"},
      {"15", '/', "2", "7.5"},
      {"1", '/', "4", "0.25"},
      {"1", '/', "0.25", "4"},
      {"100", '/', "0.5", "200"},
      {"1.00", '/', "0.5", "2.0"},
      {"0.00", '/', "2", "0.00"},
      {"-7", '/', "2", "-3.5"},
      {"-7", '/', "-0.2", "35"},
      {"2", '/', "3", "0.6666666666666666666666666667"},
      {"-1", '/', "3", "-0.3333333333333333333333333333"},
      {"20", '/', "3", "6.6666666666666666666666666667"},
      {"80", '/', "3", "26.666666666666666666666666667"},
      {"23.5", '/', "3", "7.8333333333333333333333333333"},
      {"1", '/', "7", "0.1428571428571428571428571429"},
      // Terminating only past the range: the last place rounded half to even.
      {"0.0000000000000000000000000001", '/', "2", "0.0000000000000000000000000000"},
      {"0.0000000000000000000000000003", '/', "2", "0.0000000000000000000000000002"},
      {"0.0000000000000000000000000005", '/', "2", "0.0000000000000000000000000002"},
      {"0.0000000000000000000000000007", '/', "2", "0.0000000000000000000000000004"},
      // The largest coefficient cannot take the rounding unit: one place less.
      {"7.9228162514264337593543950328", '/', "0.9999999999999999999999999999",
       "7.922816251426433759354395034"},
      {kMax, '/', "3", "26409387504754779197847983445"},
      {kMax, '/', "-1", kMin},
      {kMax, '/', "10", "7922816251426433759354395033.5"},
      {kMax, '/', "100", "792281625142643375935439503.35"},
      // Products rounded to fit 28 places or 96 bits, midpoint away from zero.
      {"0.0000000000001", '*', "0.0000000000000001", "0.0000000000000000000000000000"},
      {"0.00000000000005", '*', "0.000000000000001", "0.0000000000000000000000000001"},
      {"-0.00000000000005", '*', "0.000000000000001", "-0.0000000000000000000000000001"},
      {"7922816251426433759354395033.5", '*', "1.0", "7922816251426433759354395033.5"},
      {"7.9228162514264337593543950335", '*', "7.9228162514264337593543950335",
       "62.771017353866807638357894230"},
      {"0.5", '*', kMax, "39614081257132168796771975168"},
      // Sums rounded to fit 96 bits.
      {kMax, '+', "0.1", kMax},
      {kMax, '+', "0.4999", kMax},
      {kMax, '-', "0.5", kMax},  // 334.5 needs 97 bits: rounded to 335
      {kMax, '-', "0.6", "79228162514264337593543950334"},
      {"7922816251426433759354395033.4", '+', "0.05", "7922816251426433759354395033.5"},
      {"-7922816251426433759354395033.4", '-', "0.05", "-7922816251426433759354395033.5"},
      {"7922816251426433759354395033.5", '+', "0.05", "7922816251426433759354395034"},
      // Out of range.
      {kMax, '+', "1", kOverflow},
      {kMax, '+', "0.5", kOverflow},
      {kMin, '-', "1", kOverflow},
      {kMax, '*', "2", kOverflow},
      {kMax, '*', "-1.5", kOverflow},
      {kMax, '/', "0.5", kOverflow},
      {"1", '/', "0.0000000000000000000000000001", "10000000000000000000000000000"},
      {"10", '/', "0.0000000000000000000000000001", kOverflow},
      {"1", '/', "0", "decimal division by zero"},
      {"0", '/', "0.00", "decimal division by zero"},
  };
  // Two midpoint rules are at work in the rows. Sums and products go away from zero: 0.5 times the
  // maximum ends in 167.5 and becomes 168. Quotients go to the even digit: 5 units of the last
  // place halved are 2.5 and become 2, while 7 units give 3.5 and become 4.
  for (const auto& c : cases) {
    const std::string text = outcome([&] {
      const Decimal a = dec(c.a);
      const Decimal b = dec(c.b);
      switch (c.op) {
        case '+':
          return a + b;
        case '-':
          return a - b;
        case '*':
          return a * b;
        // The division rows take the default branch, so a row with a mistyped operator would be
        // divided without notice.
        default:
          return a / b;
      }
    });
    EXPECT_EQ(text, c.result) << c.a << ' ' << c.op << ' ' << c.b;
  }
}

TEST(DecimalArithmetic, NegationAndAssignment) {
  EXPECT_EQ((-dec("1.50")).to_string(), "-1.50");
  EXPECT_EQ((-dec("0.0")).to_string(), "0.0");
  EXPECT_FALSE((-dec("0.0")).is_negative());
  EXPECT_EQ(dec("-2.5").abs().to_string(), "2.5");
  Decimal x = dec("1.5");
  // The steps give 1.75, 0.75, 1.50 and then 3.0: the last scale is 2 less 1. The integers 1 and 2
  // turn into decimals of scale 0, so they leave the scale as it is.
  x += dec("0.25");
  x -= 1;
  x *= 2;
  x /= dec("0.5");
  EXPECT_EQ(x.to_string(), "3.0");
}

TEST(DecimalRounding, HalfAwayTruncateCeilTrim) {
  struct Case {
    const char* value;
    std::uint32_t places;
    const char* half_away;
    const char* truncated;
  };
  // The places are an upper limit and not a target width: 7.5 asked for 2 places stays 7.5. Since
  // 1.005 is held exactly, it is a true midpoint and goes to 1.01, which a binary double would not
  // promise.
  const Case cases[] = {
      {"2.999", 2, "3.00", "2.99"},
      {"0.125", 2, "0.13", "0.12"},
      {"-0.125", 2, "-0.13", "-0.12"},
      {"0.124", 2, "0.12", "0.12"},
      {"1.005", 2, "1.01", "1.00"},
      {"-2.5", 0, "-3", "-2"},
      {"2.5", 0, "3", "2"},
      {"2.4999", 0, "2", "2"},
      {"7.5", 2, "7.5", "7.5"},
      {"-0.004", 2, "0.00", "0.00"},
      {"-0.005", 2, "-0.01", "0.00"},
      {"12.34567", 4, "12.3457", "12.3456"},
      {"0.05", 1, "0.1", "0.0"},
      {"-7.9228162514264337593543950335", 27, "-7.922816251426433759354395034",
       "-7.922816251426433759354395033"},
      {"7.9228162514264337593543950335", 0, "8", "7"},
      {"0.0000000000000000000000000005", 27, "0.000000000000000000000000001",
       "0.000000000000000000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_half_away(dec(c.value), c.places).to_string(), c.half_away) << c.value;
    EXPECT_EQ(truncate_places(dec(c.value), c.places).to_string(), c.truncated) << c.value;
  }
  EXPECT_FALSE(round_half_away(dec("-0.004"), 2).is_negative());

  // The ceiling goes toward positive infinity, so -2.9 gives -2 and -0.5 gives a zero that must
  // not keep the minus sign. The result has no places, even for 2.0, which was whole already.
  const std::pair<const char*, const char*> ceilings[] = {
      {"2.1", "3"},   {"2.0", "2"},
      {"-2.9", "-2"}, {"-0.5", "0"},
      {"0.01", "1"},  {"7", "7"},
      {"0", "0"},     {"7922816251426433759354395033.5", "7922816251426433759354395034"},
  };
  for (const auto& [value, ceiling] : ceilings) {
    EXPECT_EQ(ceil_whole(dec(value)).to_string(), ceiling) << value;
  }
  EXPECT_FALSE(ceil_whole(dec("-0.5")).is_negative());

  // Zeros are taken from behind the point alone: 100 stays 100, since dropping its zeros would
  // change the value.
  const std::pair<const char*, const char*> trimmed[] = {
      {"1.500", "1.5"}, {"2.00", "2"}, {"0.000", "0"}, {"100", "100"}, {"-10.10", "-10.1"},
  };
  for (const auto& [value, result] : trimmed) {
    const Decimal t = trim_trailing_zeros(dec(value));
    EXPECT_EQ(t.to_string(), result) << value;
    EXPECT_EQ(t, dec(value));
  }
}

TEST(DecimalMean, RoundedToTwoPlaces) {
  // The return type is spelled out because one branch gives a std::string and the other a
  // character pointer.
  const auto mean_text = [](std::vector<const char*> texts) -> std::string {
    std::vector<Decimal> values;
    for (const char* t : texts) values.push_back(dec(t));
    const std::optional<Decimal> mean = mean_decimals(values);
    return mean ? mean->to_string() : kNoNumber;
  };
  // An empty list has no mean, and the empty optional keeps that apart from a mean of zero.
  EXPECT_EQ(mean_text({}), kNoNumber);
  EXPECT_EQ(mean_text({"7", "8"}), "7.5");
  // The sum is 23.5, and a third of it, 7.8333..., is rounded to 7.83. Two places are again a
  // limit: 7 and 8 give 7.5, not 7.50.
  EXPECT_EQ(mean_text({"7.5", "8", "8"}), "7.83");
  EXPECT_EQ(mean_text({"16.0", "16.0"}), "16.0");
  EXPECT_EQ(mean_text({"1.005"}), "1.01");
  EXPECT_EQ(mean_text({"-1", "-2", "-2"}), "-1.67");
  EXPECT_EQ(mean_text({"0.00", "5"}), "2.5");
  EXPECT_EQ(mean_text({"1", "2", "3", "4", "5", "6", "7"}), "4");
}

// Random non-zero decimals for the comparisons with Python, the same on every
// run.
class RandomDecimals {
 public:
  // Both ends are included, and low must not pass high, since high = low - 1 would divide by zero.
  // The raw engine is used with a remainder because the standard's distributions may draw
  // differently from one library to another.
  int pick(int low, int high) {
    return static_cast<int>(low + random_() % static_cast<std::uint64_t>(high - low + 1));
  }
  // 1 to `digits` digits, 0 to `max_scale` of them after the point.
  Decimal value(int digits, int max_scale) {
    // A coefficient of 28 digits is below 10^28 and so under the limit of about 7.9 * 10^28.
    // Asking for more than 28 digits could make from_parts throw.
    uint128 coefficient = 0;
    const int count = pick(1, digits);
    for (int i = 0; i < count; ++i) {
      coefficient = coefficient * 10 + static_cast<unsigned>(pick(0, 9));
    }
    // The replacement keeps zero out of both operands. A zero divisor would throw, and the scale
    // rules for a zero operand differ from Python's.
    if (coefficient == 0) coefficient = static_cast<unsigned>(pick(1, 9));
    const auto scale = static_cast<std::uint32_t>(pick(0, max_scale));
    return Decimal::from_parts(pick(0, 3) == 0, coefficient, scale);
  }

 private:
  std::mt19937_64 random_{20240611};
};

// The command goes through the shell and imports the module as well, so an interpreter without
// decimal counts as absent.
bool have_python() {
  return std::system("python3 -c 'import decimal' >/dev/null 2>&1") == 0;
}

// Runs a Python script over the lines of `input` (the script gets the input
// and output file names); gives the lines it wrote.
std::vector<std::string> run_python(const std::string& name, const std::string& script,
                                    const std::string& input) {
  const std::string base = ::testing::TempDir() + name;
  // Both streams are temporaries, closed at the end of their statements. The files are therefore
  // complete on disk before the script starts.
  std::ofstream(base + ".py") << script;
  std::ofstream(base + ".in") << input;
  const std::string command = "python3 " + base + ".py " + base + ".in " + base + ".out";
  // A failing script gives an empty list, which the size check in expect_same_lines turns into a
  // test failure rather than a comparison of nothing.
  if (std::system(command.c_str()) != 0) return {};
  std::vector<std::string> lines;
  std::ifstream output(base + ".out");
  for (std::string line; std::getline(output, line);) lines.push_back(line);
  return lines;
}

void expect_same_lines(const std::string& questions, const std::vector<std::string>& ours,
                       const std::vector<std::string>& theirs) {
  // The size check must come first, since the loop indexes both lists by the length of ours. On a
  // mismatch it leaves this helper, not the calling test.
  ASSERT_EQ(ours.size(), theirs.size());
  std::istringstream lines(questions);
  std::string question;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    std::getline(lines, question);
    EXPECT_EQ(ours[i], theirs[i]) << question;
  }
}

// Python's decimal module with 28 digits and ROUND_HALF_UP agrees with the
// rules on sums, products and exact quotients of non-zero values that fit 28
// digits, and on rounding to places; the table here stays in that ground.
TEST(DecimalArithmetic, AgreesWithPythonDecimal) {
  if (!have_python()) GTEST_SKIP() << "no python3";
  RandomDecimals random;
  std::ostringstream questions;
  std::vector<std::string> ours;
  for (int i = 0; i < 400; ++i) {
    // The digit limits keep results within Python's 28 digits: two values of 13 digits multiply to
    // at most 26, and those of 12 digits to at most 24. Raising them would bring in roundings
    // where the two sides follow different rules.
    const Decimal a = random.value(13, 12);
    const Decimal b = random.value(13, 12);
    const Decimal c = random.value(12, 8);
    const Decimal d = random.value(12, 8);
    const auto places = static_cast<std::uint32_t>(random.pick(0, 6));
    // Dividing c * d by d gives back c exactly, so the quotient terminates and Python's precision
    // does not come into play.
    const Decimal product = c * d;
    questions << "+ " << a.to_string() << ' ' << b.to_string() << '\n'
              << "- " << a.to_string() << ' ' << b.to_string() << '\n'
              << "* " << a.to_string() << ' ' << b.to_string() << '\n'
              << "/ " << product.to_string() << ' ' << d.to_string() << '\n'
              << "r " << a.to_string() << ' ' << places << '\n';
    // The five answers are pushed in the order of the five question lines above. A new operation
    // needs both a question and an answer at the same position.
    ours.push_back((a + b).to_string());
    ours.push_back((a - b).to_string());
    ours.push_back((a * b).to_string());
    ours.push_back((product / d).to_string());
    ours.push_back(round_half_away(a, places).to_string());
  }
  // The script has to undo two habits of Python's decimals: a negative zero loses its sign, and
  // quantize is called just where there are more places than asked, as it would otherwise pad 7.5
  // to 7.50.
  const std::string script =
      "import sys\n"
      "from decimal import Decimal, getcontext, ROUND_HALF_UP\n"
      "getcontext().prec = 28\n"
      "getcontext().rounding = ROUND_HALF_UP\n"
      "def text(x):\n"
      "    return format(x.copy_abs() if x.is_zero() else x, 'f')\n"
      "with open(sys.argv[1]) as src, open(sys.argv[2], 'w') as out:\n"
      "    for line in src:\n"
      "        op, a, b = line.split()\n"
      "        x = Decimal(a)\n"
      "        if op == 'r':\n"
      "            places = int(b)\n"
      "            if -x.as_tuple().exponent > places:\n"
      "                x = x.quantize(Decimal(1).scaleb(-places))\n"
      "            out.write(text(x) + '\\n')\n"
      "            continue\n"
      "        y = Decimal(b)\n"
      "        r = {'+': x + y, '-': x - y, '*': x * y, '/': x / y}[op]\n"
      "        out.write(text(r) + '\\n')\n";
  expect_same_lines(questions.str(), ours, run_python("decimal_oracle", script, questions.str()));
}

// Every quotient, terminating or not, against a model of the quotient rule
// on Python's exact fractions: the first scale is the dividend's less the
// divisor's; the exact quotient at the first scale from there that holds it in
// 96 bits and 28 places; else the most places (at most 28) whose value rounded
// half to even fits.
TEST(DecimalArithmetic, QuotientsAgreeWithExactFractions) {
  if (!have_python()) GTEST_SKIP() << "no python3";
  RandomDecimals random;
  std::ostringstream questions;
  std::vector<std::string> ours;
  // The question is written before the division is tried, so questions and answers stay in step
  // even when it throws. Divisors are non-zero here, so a Failure is taken as overflow.
  const auto ask = [&](const Decimal& a, const Decimal& b) {
    questions << a.to_string() << ' ' << b.to_string() << '\n';
    try {
      ours.push_back((a / b).to_string());
    } catch (const Failure&) {
      ours.push_back("overflow");
    }
  };
  for (int i = 0; i < 400; ++i) {
    ask(random.value(13, 12), random.value(13, 12));
    ask(random.value(28, 28), random.value(6, 6));
    ask(random.value(28, 4), random.value(28, 28));
  }
  // For 2 / 3 the first loop finds no whole value up to 28 places, and the second rounds at 28 to
  // 0.66...667. For 80 / 3 the value at 28 places passes 2^96, so the first loop stops and the
  // second settles on 27. Python's round on a Fraction goes half to even, as the quotient rule
  // does.
  const std::string script =
      "import sys\n"
      "from decimal import Decimal\n"
      "from fractions import Fraction\n"
      "LIMIT = 2 ** 96\n"
      "def text(negative, coefficient, scale):\n"
      "    digits = str(coefficient).rjust(scale + 1, '0')\n"
      "    whole, places = digits[:len(digits) - scale], digits[len(digits) - scale:]\n"
      "    sign = '-' if negative and coefficient else ''\n"
      "    return sign + whole + ('.' + places if scale else '')\n"
      "def quotient(x, y):\n"
      "    first = max(y.as_tuple().exponent - x.as_tuple().exponent, 0)\n"
      "    q = Fraction(x) / Fraction(y)\n"
      "    negative, q = q < 0, abs(q)\n"
      "    if q * 10 ** first >= LIMIT:\n"
      "        return 'overflow'\n"
      "    for s in range(first, 29):\n"
      "        v = q * 10 ** s\n"
      "        if v >= LIMIT:\n"
      "            break\n"
      "        if v.denominator == 1:\n"
      "            return text(negative, int(v), s)\n"
      "    for s in range(28, first - 1, -1):\n"
      "        r = round(q * 10 ** s)\n"
      "        if r < LIMIT:\n"
      "            return text(negative, r, s)\n"
      "    return 'overflow'\n"
      "with open(sys.argv[1]) as src, open(sys.argv[2], 'w') as out:\n"
      "    for line in src:\n"
      "        a, b = line.split()\n"
      "        out.write(quotient(Decimal(a), Decimal(b)) + '\\n')\n";
  expect_same_lines(questions.str(), ours,
                    run_python("decimal_quotients", script, questions.str()));
}

}  // namespace
}  // namespace corvano::base
