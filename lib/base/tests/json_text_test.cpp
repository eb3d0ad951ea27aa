/*
 * Checks a JSON reader and its writers against tables of exact results, down to the line and
 * column of an error. Reader tests turn failures into message strings, so good and bad texts are
 * compared the same way, whether the text arrives whole, in pieces or under a length limit. Writer
 * tests compare exact bytes for compact text, indented text, string escapes and three ways of
 * writing floats. The last tests hand the same values to Python through temporary files and expect
 * its output to match. A fast ASCII scan is held against a plain loop that gives the same answer
 * one byte at a time.
 */
#include "corvano/base/json_text.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "corvano/base/json_content.hpp"
#include "corvano/base/json_value.hpp"
#include "text_in_pieces.hpp"

namespace corvano::base::json {
namespace {

// Gives the message of the Failure, or "no error" when the text parses, so a missing failure shows
// up as an unequal string. An exception of another type is not caught here and fails the test by
// itself.
std::string parse_error(std::string_view text) {
  try {
    parse_json_value(text);
  } catch (const Failure& failure) {
    return failure.message();
  }
  return "no error";
}

// The end of a plain ASCII run, found a byte at a time.
std::size_t plain_end_byte_by_byte(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    const auto c = static_cast<unsigned char>(text[from]);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
    ++from;
  }
  return from;
}

// Every kind of byte that ends a run, and the plain bytes next to them, at
// every place of texts longer and shorter than the sixteen, eight and four
// bytes read at a time, from every start; and whether the rest of the text
// from there is one run.
TEST(PlainAsciiEnd, EndsWhereAByteAtATimeEnds) {
  // The stops sit beside their plain neighbours: 0x1f before the space, 0x7f before 0x80, and '!'
  // and '#' on either side of the quote. 0x7f counts as plain, as the reference loop stops only
  // from 0x80 up.
  const std::vector<char> bytes = {'"',    '\\',   '\0',   '\x1f', ' ', '~',
                                   '\x7f', '\x80', '\xc3', '\xff', '!', '#'};
  for (std::size_t size : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
    // The maximum lets size 0 run once too, and the check on the next use of the position then
    // leaves the empty text untouched.
    for (std::size_t at = 0; at < std::max<std::size_t>(size, 1); ++at) {
      for (char byte : bytes) {
        std::string text(size, 'a');
        if (at < size) text[at] = byte;
        // The start may equal the size: the run is then empty and its end is the size itself.
        for (std::size_t from = 0; from <= size; ++from) {
          ASSERT_EQ(plain_ascii_end(text, from), plain_end_byte_by_byte(text, from))
              << "size " << size << ", byte " << int(static_cast<unsigned char>(byte)) << " at "
              << at << ", from " << from;
        }
        for (std::size_t from = 0; from <= size; ++from) {
          const std::string_view rest = std::string_view(text).substr(from);
          ASSERT_EQ(is_plain_ascii(rest), plain_end_byte_by_byte(rest, 0) == rest.size())
              << "size " << rest.size() << ", byte " << int(static_cast<unsigned char>(byte))
              << " at " << at << ", from " << from;
        }
      }
    }
  }
}

struct SyntaxCase {
  std::string text;
  std::string error;
};

// What reading the text gives: its compact form, or the error.
std::string reading(TextReader& reader) {
  // finish() has to follow read_value() inside the same try, so that a complaint about what comes
  // after the value, as in "1 2", is part of the result.
  try {
    nlohmann::json value = reader.read_value();
    reader.finish();
    return json_value_to_text(value);
  } catch (const Failure& failure) {
    return failure.message();
  }
}

const SyntaxCase kSyntaxCases[] = {
    {"", "EOF while parsing a value at line 1 column 0"},
    {"  ", "EOF while parsing a value at line 1 column 2"},
    {"{", "EOF while parsing an object at line 1 column 1"},
    {"[", "EOF while parsing a list at line 1 column 1"},
    {"\"ab", "EOF while parsing a string at line 1 column 3"},
    {"{\"a\" 1}", "expected `:` at line 1 column 6"},
    {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
    {"[1 2]", "expected `,` or `]` at line 1 column 4"},
    {"x", "expected value at line 1 column 1"},
    {"nul", "EOF while parsing a value at line 1 column 3"},
    {"nulx", "expected ident at line 1 column 4"},
    {"[tru]", "expected ident at line 1 column 5"},
    {"{1:2}", "key must be a string at line 1 column 2"},
    {"[1,]", "trailing comma at line 1 column 4"},
    {"{\"a\":1,}", "trailing comma at line 1 column 8"},
    {"1 2", "trailing characters at line 1 column 3"},
    {"01", "invalid number at line 1 column 2"},
    {"-x", "invalid number at line 1 column 2"},
    {"1.x", "invalid number at line 1 column 3"},
    {"1ex", "invalid number at line 1 column 3"},
    {"1e999", "number out of range at line 1 column 5"},
    {"\"\\x\"", "invalid escape at line 1 column 3"},
    {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
    {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
    {std::string("\"a\x01\""),
     "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
    {"\"\\ud800x\"", "unexpected end of hex escape at line 1 column 7"},
    {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
    {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
    {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
    // Long strings are scanned eight bytes at a time: a stop in the middle
    // of a word, or after whole words, is met all the same.
    {std::string("\"abcdefghijk\x1fmnop\""),
     "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 13"},
    {"\"abcdefghijklmnop\xff\"", "invalid unicode code point at line 1 column 19"},
    {"{\"abcdefghijklmno\xc3\":1}", "invalid unicode code point at line 1 column 19"},
    {"\"abcdefgh\\q\"", "invalid escape at line 1 column 11"},
    {"\"abcdefghijklmnop", "EOF while parsing a string at line 1 column 17"},
    {"{\n  \"a\": x\n}", "expected value at line 2 column 8"},
    {"[1,\n2\n", "EOF while parsing a list at line 3 column 0"},
};

TEST(JsonTextReader, SyntaxErrorsWithPositions) {
  for (const auto& c : kSyntaxCases) EXPECT_EQ(parse_error(c.text), c.error) << c.text;
}

// Text given in pieces reads as the whole text: the same values, the same
// errors at the same places, whatever the size of the pieces.
TEST(JsonTextReader, PiecesReadAsTheWholeText) {
  std::vector<std::string> texts;
  for (const auto& c : kSyntaxCases) texts.push_back(c.text);
  // Escapes, a surrogate pair, raw UTF-8 and an integer one above the 64-bit range all get cut
  // somewhere by the small pieces.
  texts.push_back(
      R"( {"b":[1,-2,3.25e2,18446744073709551616,true,null],"a":"x\u00e9\ud83d\ude00\n",)"
      "\n \"c\":{\"d\":\"\xC3\xA9t\xC3\xA9\"}}\r\n");
  texts.push_back("[1,\n2,\n\"abc\", 12345678901234567890123, 1e-400 ,x]");
  // 200 levels are beyond the nesting limit, so here the two readers have to agree on an error and
  // its column.
  texts.push_back(std::string(200, '[') + std::string(200, ']'));
  for (const std::string& text : texts) {
    TextReader whole(text);
    const std::string expected = reading(whole);
    // Size 1 cuts every escape, number and UTF-8 sequence between each of its bytes. Size 7 moves
    // the cuts along against words of eight bytes.
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}}) {
      TextInPieces pieces(text, size);
      TextReader reader(pieces);
      EXPECT_EQ(reading(reader), expected) << text << " in pieces of " << size;
    }
  }
}

// With a text limit, a longer string keeps one byte more than the limit,
// keys too, while the syntax after it is still read to the end.
TEST(JsonTextReader, ATextLimitKeepsOneByteMoreThanTheLimit) {
  const std::string text = R"({"abcdef":"0123456789","ab":"\u00e9\u00e9","x":"012\n\n\n"})";
  for (const std::size_t size : {std::size_t{1}, std::size_t{5}, text.size()}) {
    TextInPieces pieces(text, size);
    TextReader reader(pieces);
    reader.set_text_limit(4);
    EXPECT_EQ(reading(reader),
              "{\"ab\":\"\xC3\xA9\xC3\xA9\",\"abcde\":\"01234\",\"x\":\"012\\n\\n\"}")
        << "pieces of " << size;
  }
  // Each error lies beyond the kept bytes or right after the string. The message and column must
  // be the same as without a limit, so dropped bytes still count towards the position.
  for (const char* text :
       {R"(["0123456789\x"])", R"(["0123456789)", R"(["0123456789"x])", R"({"0123456789" 1})"}) {
    // The braces matter: with parentheses this line would declare a function taking a string_view
    // named text.
    TextReader reader{std::string_view(text)};
    reader.set_text_limit(4);
    EXPECT_EQ(reading(reader), parse_error(text)) << text;
  }
}

TEST(JsonTextReader, NumbersKeepTheirForms) {
  const nlohmann::json v = parse_json_value(
      "[0, 18446744073709551615, -9223372036854775808, 18446744073709551616, -0, 1.0, 1e2, "
      "1e-400]");
  EXPECT_TRUE(v[0].is_number_unsigned());
  EXPECT_EQ(v[1].get<std::uint64_t>(), UINT64_MAX);
  EXPECT_EQ(v[2].get<std::int64_t>(), INT64_MIN);
  // One more than UINT64_MAX fits no 64-bit integer, so it becomes a double instead of an error.
  EXPECT_TRUE(v[3].is_number_float());
  EXPECT_TRUE(v[4].is_number_float());
  // An integer cannot hold the sign of -0, hence the float form. Comparing with 0.0 would not show
  // a lost sign, because the two zeros are equal.
  EXPECT_TRUE(std::signbit(v[4].get<double>()));
  EXPECT_TRUE(v[5].is_number_float());
  EXPECT_EQ(v[6].get<double>(), 100.0);
  // A number too small for a double reads as zero, while one too large, such as 1e999, is an
  // error.
  EXPECT_EQ(v[7].get<double>(), 0.0);
}

TEST(JsonTextReader, StringsResolveEscapes) {
  // The pair d83d de00 is joined into one code point: 0x10000 + (0x3d << 10) + 0x200 = 0x1f600,
  // which is the four UTF-8 bytes f0 9f 98 80.
  EXPECT_EQ(parse_json_value(R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")").get<std::string>(),
            "a\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
  // Long strings and keys, with escapes and UTF-8 after whole words of ASCII.
  EXPECT_EQ(
      parse_json_value(R"({"abcdefghijklmnopq\u00e9":"0123456789abcdef\"01234567\n"})").dump(),
      "{\"abcdefghijklmnopq\xC3\xA9\":\"0123456789abcdef\\\"01234567\\n\"}");
  // The letter u followed by the combining mark cc 88 comes back as the same three bytes. The
  // reader does not compose them into a single character.
  EXPECT_EQ(parse_json_value("\"Zu\xCC\x88rich, Ro\xCC\x88ssli-Strasse 12\"").get<std::string>(),
            "Zu\xCC\x88rich, Ro\xCC\x88ssli-Strasse 12");
}

TEST(JsonTextReader, LaterKeyWinsInAParsedValue) {
  EXPECT_EQ(parse_json_value(R"({"b":1,"a":2,"b":3})").dump(), R"({"a":2,"b":3})");
}

TEST(JsonTextReader, ContentKeepsOrderAndRepeatedKeys) {
  TextReader reader(R"({"b":1,"a":-2,"b":[null,true]})");
  Content c = reader.read_content();
  ASSERT_EQ(c.kind(), Content::Kind::Object);
  const auto& entries = c.as_object();
  // An assertion that ends the test, since the lines below index the entries and would run past a
  // shorter list.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "b");
  EXPECT_EQ(entries[1].key, "a");
  EXPECT_EQ(entries[1].value.as_i64(), -2);
  EXPECT_EQ(entries[2].value.as_list()[1].as_bool(), true);
}

std::string nested(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonTextReader, NestingLimit) {
  EXPECT_NO_THROW(parse_json_value(nested(127)));
  EXPECT_EQ(parse_error(nested(128)), "recursion limit exceeded at line 1 column 128");
  // The brackets are never closed, yet the error is the same as for 128 levels: reading stops at
  // the 128th bracket, however many follow.
  EXPECT_EQ(parse_error(std::string(100000, '[')), "recursion limit exceeded at line 1 column 128");
  // Objects count the same.
  std::string objects;
  // Each level adds the five bytes {"a": to the text, so the 128th brace is at column 127 * 5 + 1
  // = 636.
  for (int i = 0; i < 128; ++i) objects += "{\"a\":";
  EXPECT_EQ(parse_error(objects), "recursion limit exceeded at line 1 column 636");
}

TEST(JsonContent, ParsedValuesKeepTheLimit) {
  nlohmann::json deep = nullptr;
  // Wraps the value in one more list per turn: 127 lists around a null pass, and the one added
  // afterwards goes over the limit.
  for (int i = 0; i < 127; ++i) deep = nlohmann::json::array({deep});
  EXPECT_NO_THROW(content_from_value(deep));
  deep = nlohmann::json::array({deep});
  try {
    content_from_value(deep);
    ADD_FAILURE();
  } catch (const Failure& f) {
    // The value was built in code and has no text behind it, so the message carries no line or
    // column.
    EXPECT_STREQ(f.what(), "recursion limit exceeded");
  }
}

TEST(JsonTextWriter, Escapes) {
  std::string out;
  append_json_string(out, std::string("a\"b\\c\b\f\n\r\t\x01\x1f\x7f/\xC3\xA9"));
  EXPECT_EQ(out, std::string("\"a\\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f\x7f/\xC3\xA9\""));
}

TEST(JsonTextWriter, FloatForms) {
  // One number in three forms. The written form keeps ".0" on whole numbers, the described form
  // differs from it by a plus sign in large exponents, and the plain form has neither an exponent
  // nor a trailing ".0".
  struct Case {
    double x;
    const char* written;
    const char* described;
    const char* plain;
  };
  // The neighbouring rows fix where exponents begin: 1e15 is still written in digits and 1e16 is
  // not, and 0.00001 is in digits while 1e-6 is not.
  const Case cases[] = {
      {10.0, "10.0", "10.0", "10"},
      {297.0, "297.0", "297.0", "297"},
      {0.5, "0.5", "0.5", "0.5"},
      {0.1, "0.1", "0.1", "0.1"},
      {-2.5, "-2.5", "-2.5", "-2.5"},
      {123.25, "123.25", "123.25", "123.25"},
      {0.00001, "0.00001", "0.00001", "0.00001"},
      {1e-6, "1e-6", "1e-6", "0.000001"},
      {1.5e-7, "1.5e-7", "1.5e-7", "0.00000015"},
      {1e15, "1000000000000000.0", "1000000000000000.0", "1000000000000000"},
      {1e16, "1e16", "1e+16", "10000000000000000"},
      {2.5e20, "2.5e20", "2.5e+20", "250000000000000000000"},
      {1e21, "1e21", "1e+21", "1000000000000000000000"},
      {0.0, "0.0", "0.0", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_json_float(c.x), c.written);
    EXPECT_EQ(format_float_description(c.x), c.described);
    EXPECT_EQ(format_float_plain(c.x), c.plain);
  }
  // JSON has no way to write infinity or NaN, so both become null.
  EXPECT_EQ(json_value_to_text(nlohmann::json::array(
                {std::numeric_limits<double>::infinity(), std::nan(""), 70.0})),
            "[null,null,70.0]");
}

TEST(JsonTextWriter, IndentedLayout) {
  // Keys come out sorted although the text has "c" first. Empty objects and lists stay on one
  // line, and no newline follows the last brace.
  const nlohmann::json v = parse_json_value(R"({"c":{},"a":[1,{"b":[]}],"d":"x"})");
  EXPECT_EQ(json_value_to_indented_text(v),
            "{\n  \"a\": [\n    1,\n    {\n      \"b\": []\n    }\n  ],\n  \"c\": {},\n"
            "  \"d\": \"x\"\n}");
  EXPECT_EQ(json_value_to_text(v), R"({"a":[1,{"b":[]}],"c":{},"d":"x"})");
}

TEST(JsonValue, RawEqualityKeepsNumberForms) {
  const auto eq = [](std::string_view a, std::string_view b) {
    // Equality depends on how a number was read. 1e2 is a float, so it equals 100.0 but not 100,
    // and this holds inside lists and objects too. Key order does not count, list order does.
    return raw_json_equal(parse_json_value(a), parse_json_value(b));
  };
  EXPECT_FALSE(eq("1", "1.0"));
  EXPECT_FALSE(eq("100", "1e2"));
  EXPECT_TRUE(eq("100.0", "1e2"));
  EXPECT_TRUE(eq("0.0", "-0.0"));
  EXPECT_TRUE(eq(R"({"b":1,"a":[null,"x"]})", R"({"a":[null,"x"],"b":1})"));
  EXPECT_FALSE(eq(R"({"a":[1]})", R"({"a":[1.0]})"));
  EXPECT_FALSE(eq("[1,2]", "[2,1]"));
  EXPECT_FALSE(eq("null", "false"));
  // An integer made in code compares by its form, not its C++ type.
  EXPECT_TRUE(raw_json_equal(nlohmann::json(5), parse_json_value("5")));
  EXPECT_FALSE(raw_json_equal(nlohmann::json(-5), parse_json_value("-5.0")));
}

// Python's json module is an outside judge of the value writer's compact text
// (sorted keys) and of the indented writer.
class PythonOracle : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so a machine without python3 reports a skip
  // and not a failure.
  void SetUp() override {
    if (std::system("python3 -c 'import json' > /dev/null 2>&1") != 0) {
      GTEST_SKIP() << "python3 is not available";
    }
  }
  // Runs the script with the input file as sys.argv[1] and the output file as sys.argv[2], and
  // returns the bytes it wrote. The script stands in single quotes on a shell command line, so it
  // must not contain a single quote itself. The input goes through a file and may hold any byte.
  static std::string run(const std::string& script, const std::string& input) {
    // ctest runs tests side by side: each process gets its own files.
    const std::string stem = ::testing::TempDir() + "/oracle_" + std::to_string(::getpid());
    // Calls within one process reuse these two names and overwrite the files, which works because
    // the calls come one after another.
    const std::string in = stem + "_in.json";
    const std::string out = stem + "_out.json";
    // The stream is a temporary that is closed at the end of this statement, so the whole input is
    // on disk before Python opens it.
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "python3 -c '" + script + "' '" + in + "' '" + out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(out, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

// The numbers here are integers only. Floats would not match, because the two sides write them
// differently: 0.00001 is 1e-05 in Python.
const char* const kOracleValues[] = {
    R"({"zeta":1,"alpha":"x","Beta":[1,-2,18446744073709551615,-9223372036854775808]})",
    R"({"é":"ü\"\\\n\t\u0001\u001f/","a b":{"y":{},"x":[]},"":[[],[{}]]})",
    R"([{"k":"\u00e9\ud83d\ude00"},"",0,true,false,null,{"b":{"d":1,"c":2}}])",
    R"({"text":"line\r\nbreak\bform\ffeed","n":[1,[2,[3,[4]]]]})",
};

TEST_F(PythonOracle, CompactSortedText) {
  // Python's defaults would put spaces after commas and colons and escape all non-ASCII
  // characters, so separators and ensure_ascii are set to fit the compact writer. The explicit
  // encoding keeps the result independent of the locale.
  const std::string script =
      "import json,sys; v=json.load(open(sys.argv[1],encoding=\"utf-8\")); "
      "open(sys.argv[2],\"w\",encoding=\"utf-8\").write(json.dumps(v, separators=(\",\",\":\"), "
      "ensure_ascii=False, sort_keys=True))";
  for (const char* text : kOracleValues) {
    const std::string ours = json_value_to_text(parse_json_value(text));
    EXPECT_EQ(run(script, text), ours) << text;
  }
}

TEST_F(PythonOracle, IndentedText) {
  const std::string script =
      "import json,sys; v=json.load(open(sys.argv[1],encoding=\"utf-8\")); "
      "open(sys.argv[2],\"w\",encoding=\"utf-8\").write(json.dumps(v, indent=2, "
      "ensure_ascii=False))";
  for (const char* text : kOracleValues) {
    const nlohmann::json value = parse_json_value(text);
    // Python keeps the order it read, so it is given the keys in byte order.
    EXPECT_EQ(run(script, json_value_to_text(value)), json_value_to_indented_text(value)) << text;
  }
}

}  // namespace
}  // namespace corvano::base::json
