/*
 * Tests the collation key on fixed examples, the order built on it, and the key again over whole
 * ranges of code points against Python's lower-casing.
 */
#include "corvano/base/collate.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace corvano::base {
namespace {

// Accented Latin-1 letters lose their accent, while æ, ð, ø, þ and letters beyond Latin-1 such as
// č are just lower-cased.
TEST(CollationKey, LowerCasesAndFoldsLatin1) {
  struct Case {
    const char* text;
    const char* key;
  };
  const Case cases[] = {
      {"Müller", "muller"},
      {"ÀÉÎÕÜÇÑÝŸ", "aeioucnyy"},
      {"àáâãäåçèéêëìíîïñòóôõöùúûüýÿ", "aaaaaaceeeeiiiinooooouuuuyy"},
      {"æðø÷þÆØÞ", "æðø÷þæøþ"},
      {"ßœčłőš", "ßœčłőš"},
      {"Œuvre", "œuvre"},
      {"İ", "i\xCC\x87"},        // i followed by a combining dot above
      {"ΣΑΣ", "σασ"},             // no final-sigma context
      {"e\xCC\x81", "e\xCC\x81"},  // a combining accent stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(collation_key(c.text), c.key) << c.text;
}

// Equal keys fall back to the original text, so "eric" comes before "Éric" because e is below the
// first byte of É. Each pair is compared both ways to prove the order symmetric.
TEST(CollateCompare, OrdersNamesAsPeopleRead) {
  // Each pair sorts first < second.
  const std::pair<const char*, const char*> ordered[] = {
      {"Müller", "muller"},  // equal keys; M is below m
      {"Dupont", "Dupré"},   {"de Witt", "Dewitt"}, {"Bzar", "Bœuf"},
      {"Eric", "eric"},      {"eric", "Éric"},      {"Çelik", "Zürich"},
      {"Zorro", "Œuvre"},    {"", "a"},             {" zed", "abel"},
      {"1", "a"},            {"abc", "abcd"},
  };
  for (const auto& [a, b] : ordered) {
    EXPECT_EQ(collate_compare(a, b), std::strong_ordering::less) << a << " < " << b;
    EXPECT_EQ(collate_compare(b, a), std::strong_ordering::greater) << b << " > " << a;
  }
  EXPECT_EQ(collate_compare("", ""), std::strong_ordering::equal);
  EXPECT_EQ(collate_compare("Éric", "Éric"), std::strong_ordering::equal);
  // The composed é folds to e but the combining accent stays, so the keys already differ.
  EXPECT_NE(collate_compare("é", "e\xCC\x81"), std::strong_ordering::equal);
}

// Python's str.lower() is the full default lower-case mapping; over a range of
// code points the keys must agree with it once the Latin-1 fold is applied.
TEST(CollationKey, AgreesWithPythonLowerCase) {
  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  // The process id keeps test processes running at the same time from sharing a file.
  const std::string path = ::testing::TempDir() + "collate_oracle_" + std::to_string(::getpid()) + ".txt";
  const std::string script =
      "import sys\n"
      "fold = {c: b for b, cs in [('a','àáâãäå'),('c','ç'),('e','èéêë'),('i','ìíîï'),"
      "('n','ñ'),('o','òóôõö'),('u','ùúûü'),('y','ýÿ')] for c in cs}\n"
      "out = open(sys.argv[1], 'w', encoding='utf-8', newline='\\n')\n"
      "for cp in list(range(0x41, 0x250)) + list(range(0x370, 0x530)) + list(range(0x1E00, 0x1F00)):\n"
      "    c = chr(cp)\n"
      "    if c in '\\n\\r\\x0b\\x0c\\x1c\\x1d\\x1e\\x85' or cp in (0x2028, 0x2029): continue\n"
      "    k = ''.join(fold.get(x, x) for x in c.lower())\n"
      "    out.write(c + '\\t' + k + '\\n')\n";
  // The shell does not parse an expanded variable again, so the quotes inside the script need no
  // escaping. The variable must be set before the command runs.
  const std::string command = "python3 -c \"$CORVANO_ORACLE\" '" + path + "'";
  setenv("CORVANO_ORACLE", script.c_str(), 1);
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(path);
  std::string line;
  int checked = 0;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(collation_key(line.substr(0, tab)), line.substr(tab + 1)) << line;
    ++checked;
  }
  // Guards against an empty or cut-off file, with which the loop would pass having compared
  // little; the ranges hold 1231 code points.
  EXPECT_GT(checked, 500);
}

}  // namespace
}  // namespace corvano::base
