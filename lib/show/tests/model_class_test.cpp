/*
 * Checks how phase codes are turned into kinds, how kinds are named, and how a count of minutes is
 * printed as a time of day.
 */
#include "corvano/show/model_class.hpp"

#include <gtest/gtest.h>

namespace corvano::show {
namespace {

TEST(PhaseKindFromCode, CodesAreLowerCasedInAsciiOnly) {
  struct Case {
    std::string_view code;
    std::optional<PhaseKind> kind;
  };
  // The names written by phase_kind_name, such as "dressage", are not accepted as codes, and
  // nothing is trimmed, so " cd" gives no kind. The umlauts are spelled as UTF-8 bytes, which
  // ASCII lower-casing leaves alone.
  const Case cases[] = {
      {"CD", PhaseKind::Dressage},
      {"Cd", PhaseKind::Dressage},
      {"paradressur", PhaseKind::Dressage},
      {"GE", PhaseKind::Marathon},
      {"OP", PhaseKind::Open},
      {"of", PhaseKind::Open},
      {"hindernis", PhaseKind::Cones},
      {"cross", PhaseKind::Cross},
      {"derby", PhaseKind::Derby},
      {"multitest", PhaseKind::Multitest},
      {"Pr\xC3\xA4sentation", PhaseKind::Presentation},
      {"praesentation", PhaseKind::Presentation},
      {"PR\xC3\x84SENTATION", std::nullopt},  // capital A-umlaut is not lowered
      {"dressage", std::nullopt},
      {"marathon", std::nullopt},
      {"presentation", std::nullopt},
      {" cd", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(phase_kind_from_code(c.code), c.kind) << c.code;
}

TEST(PhaseKindNames, WrittenAndDisplayNames) {
  EXPECT_EQ(phase_kind_name(PhaseKind::Dressage), "dressage");
  EXPECT_EQ(phase_kind_name(PhaseKind::Presentation), "presentation");
  EXPECT_EQ(phase_kind_display_name(PhaseKind::Marathon), "Marathon");
  EXPECT_EQ(phase_kind_display_name(PhaseKind::Multitest), "Multitest");
}

TEST(FmtTimeOfDay, WrapsRoundTheClock) {
  // Minutes past a full day start again: 1500 - 1440 = 60 gives 01:00. The largest 16-bit value,
  // 65535, is 45 days (64800) plus 735 minutes, hence 12:15.
  const std::pair<std::uint16_t, std::string_view> cases[] = {
      {0, "00:00"},    {605, "10:05"},  {1439, "23:59"},  {480, "08:00"},
      {1440, "00:00"}, {1500, "01:00"}, {65535, "12:15"},
  };
  for (auto [minutes, text] : cases) EXPECT_EQ(fmt_time_of_day(TimeOfDay{minutes}), text);
}

}  // namespace
}  // namespace corvano::show
