// Moving the practice sample in time and titling it: dates read from their
// first ten bytes, moved over month ends and leap days, times of day kept.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "corvano/office/practice.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace {

using nlohmann::json;
using testing::failure_of;

TEST(PracticeDates, ShiftDateField) {
  json value = "2026-01-02T08:30:00";
  shift_date_field(value, 30);
  EXPECT_EQ(value, "2026-02-01T08:30:00");
  json leap = "2026-01-02";
  shift_date_field(leap, date_day_number("2028-02-28") - date_day_number("2026-01-02") + 2);
  EXPECT_EQ(leap, "2028-03-01");
  for (json unchanged : {json(), json(12), json("2026-01"), json::array()}) {
    const json before = unchanged;
    shift_date_field(unchanged, 3);
    EXPECT_EQ(unchanged, before);
  }
  json year = "-0001-12-31";
  EXPECT_EQ(failure_of([&] { shift_date_field(year, 1); }),
            "-0001-12-3 is not a date (YYYY-MM-DD)");
  json letters = "2026-xx-01 later";
  EXPECT_EQ(failure_of([&] { shift_date_field(letters, 1); }),
            "2026-xx-01 is not a date (YYYY-MM-DD)");
  EXPECT_EQ(failure_of([] { date_day_number(""); }), " is not a date (YYYY-MM-DD)");
  // Only the first ten bytes are read.
  EXPECT_EQ(date_day_number("2026-01-02-1"), date_day_number("2026-01-02"));
}

TEST(PracticeDates, BuildTrainingShowMovesTheEvent) {
  const FederationAnswers answers = build_training_show("2028-02-28", "de");
  const json& event = answers.event["data"]["veranstaltung"];
  EXPECT_EQ(event["von"], "2028-02-28");
  EXPECT_EQ(event["bis"], "2028-03-01");
  EXPECT_TRUE(event["nennschluss"].is_null());
  EXPECT_EQ(event["nr"], "ÜBUNG");
  EXPECT_EQ(event["ausschreibung_pruefungen"][0]["datum"], "2028-02-28T00:00:00");
  EXPECT_EQ(event["ausschreibung_pruefungen"][13]["datum"], "2028-03-01T00:00:00");
  EXPECT_TRUE(answers.master_data["data"]["stammdaten"].is_object());
  EXPECT_EQ(answers.officials["data"]["offizielle"].size(), 35u);
  // Entries keep their own dates.
  EXPECT_EQ(event["nennungen"][0]["geaendert_am"], "2026-04-20T09:15:00+02:00");
  EXPECT_EQ(failure_of([] { build_training_show("today", "fr"); }),
            "today is not a date (YYYY-MM-DD)");
}

}  // namespace
}  // namespace corvano::office
