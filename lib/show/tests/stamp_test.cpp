/*
 * Pins down how stamps are issued, ordered and read from JSON. A clock is itself a Stamp:
 * next_stamp moves it past its old value, and observe_stamp raises it to another device's stamp
 * while keeping its own device. OfficeClock issues whole batches, also to several threads at once.
 * The JSON cases hold the exact error texts of both ways of reading, through a parsed value and
 * straight from text.
 */
#include "corvano/show/stamp.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::show {
namespace {

namespace bjson = base::json;

struct NextCase {
  Stamp clock;
  std::uint64_t now;
  std::uint64_t millis;
  std::uint32_t counter;
};

TEST(Stamp, NextStamp) {
  // A time later than the clock's restarts the counter at 0. An equal or earlier one keeps the
  // clock's millis and counts on, so {50, 7} at time 10 gives {50, 8}.
  const NextCase cases[] = {
      {{0, 0, "d"}, 1'700'000'000'000, 1'700'000'000'000, 0},
      {{1'700'000'000'000, 0, "d"}, 1'700'000'000'000, 1'700'000'000'000, 1},
      {{50, 7, "d"}, 50, 50, 8},
      {{50, 7, "d"}, 10, 50, 8},
      {{50, 7, "d"}, 51, 51, 0},
      // The counter never wraps: it carries into the next millisecond.
      {{50, UINT32_MAX, "d"}, 50, 51, 0},
      {{50, UINT32_MAX, "d"}, 3, 51, 0},
  };
  for (const auto& c : cases) {
    Stamp clock = c.clock;
    const Stamp stamp = next_stamp(clock, c.now);
    EXPECT_EQ(stamp, (Stamp{c.millis, c.counter, "d"}));
    // The clock is left at the stamp just issued, so the next call has to rise above it.
    EXPECT_EQ(clock, stamp);
    EXPECT_GT(stamp, c.clock);
  }
  // With both parts at their maximum there is no millisecond left to carry into, so the call
  // throws instead of wrapping to a stamp that would sort first.
  Stamp last{UINT64_MAX, UINT32_MAX, "d"};
  EXPECT_THROW(next_stamp(last, 0), base::Failure);
}

TEST(Stamp, ObserveStamp) {
  Stamp clock{10, 7, "a"};
  observe_stamp(clock, {20, 3, "b"});
  EXPECT_EQ(clock, (Stamp{20, 3, "a"}));
  EXPECT_EQ(next_stamp(clock, 15), (Stamp{20, 4, "a"}));
  // Neither call moves the clock: {20, 4} equals its millis and counter, and {19, 90} is behind in
  // millis, whatever its counter.
  observe_stamp(clock, {20, 4, "z"});
  observe_stamp(clock, {19, 90, "a"});
  EXPECT_EQ(clock, (Stamp{20, 4, "a"}));
  observe_stamp(clock, {20, 9, "a"});
  EXPECT_EQ(clock, (Stamp{20, 9, "a"}));
}

TEST(Stamp, Order) {
  EXPECT_LT((Stamp{5, 0, "B"}), (Stamp{5, 1, "A"}));
  EXPECT_LT((Stamp{4, 9, "z"}), (Stamp{5, 0, "a"}));
  // Devices decide only when millis and counter are equal. They compare byte by byte: a prefix
  // comes first, upper case precedes lower, and bytes above ASCII come last.
  EXPECT_LT((Stamp{5, 1, "abc"}), (Stamp{5, 1, "abcd"}));
  EXPECT_LT((Stamp{5, 1, "Zed"}), (Stamp{5, 1, "alpha"}));
  EXPECT_LT((Stamp{5, 1, "a"}), (Stamp{5, 1, "\xC3\xA9"}));
  EXPECT_NE((Stamp{5, 1, "a"}), (Stamp{5, 1, "b"}));
}

TEST(Stamp, Batches) {
  OfficeClock clock("d1", [] { return std::uint64_t{1000}; });
  const auto behind = clock.stamp_batch(Stamp{900, 4, "x"}, 3);
  EXPECT_EQ(behind, (std::vector<Stamp>{{1000, 0, "d1"}, {1000, 1, "d1"}, {1000, 2, "d1"}}));
  // The given stamp is ahead of the clock's time of 1000, so the batch goes on from its counter 4,
  // under the clock's own device.
  OfficeClock ahead("d1", [] { return std::uint64_t{1000}; });
  EXPECT_EQ(ahead.stamp_batch(Stamp{1200, 4, "x"}, 3),
            (std::vector<Stamp>{{1200, 5, "d1"}, {1200, 6, "d1"}, {1200, 7, "d1"}}));
  VeltraImportClock import;
  EXPECT_EQ(import.next(), (Stamp{0, 1, "veltra-import"}));
  EXPECT_EQ(import.next(), (Stamp{0, 2, "veltra-import"}));
}

TEST(Stamp, DistinctRisingStampsFromSeveralThreads) {
  std::atomic<std::uint64_t> ticks{0};
  // A clock that sometimes stands still and sometimes goes back.
  OfficeClock clock("d1", [&] { return 1000 + (ticks++ % 7) * 3 % 5; });
  constexpr int kThreads = 4;
  constexpr int kBatches = 300;
  // Sized before the threads start, so each thread appends only to its own list and the outer
  // vector never changes under them.
  std::vector<std::vector<Stamp>> issued(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kBatches; ++i) {
        for (Stamp& s : clock.stamp_batch(std::nullopt, 3)) issued[t].push_back(std::move(s));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::pair<std::uint64_t, std::uint32_t>> all;
  for (const auto& stamps : issued) {
    // Stamps must rise within a thread, also from one batch to the next, though other threads'
    // batches may fall in between.
    for (std::size_t i = 1; i < stamps.size(); ++i) EXPECT_LT(stamps[i - 1], stamps[i]);
    for (const Stamp& s : stamps) all.emplace(s.millis, s.counter);
  }
  // Every stamp has the device d1, so millis and counter alone must differ: 4 * 300 * 3 gives 3600
  // distinct pairs.
  EXPECT_EQ(all.size(), std::size_t{kThreads * kBatches * 3});
}

TEST(StampJson, Writers) {
  const Stamp stamp{1000, 0, "d1"};
  EXPECT_EQ(bjson::to_text(stamp), R"({"millis":1000,"counter":0,"device":"d1"})");
  EXPECT_EQ(bjson::json_value_to_text(bjson::to_value(stamp)),
            R"({"counter":0,"device":"d1","millis":1000})");
}

std::string value_error(std::string_view text) {
  try {
    bjson::from_value<Stamp>(bjson::parse_json_value(text));
  } catch (const base::Failure& f) {
    return f.message();
  }
  return "no error";
}

std::string text_error(std::string_view text) {
  try {
    bjson::from_text<Stamp>(text);
  } catch (const base::Failure& f) {
    return f.message();
  }
  return "no error";
}

TEST(StampJson, Readers) {
  const Stamp stamp{1000, 0, "d1"};
  // Keys may come in any order, an unknown key is skipped, and an array is read by position.
  for (const char* text :
       {R"({"millis":1000,"counter":0,"device":"d1"})",
        R"({"device":"d1","x":[{}],"counter":0,"millis":1000})", R"([1000,0,"d1"])"}) {
    EXPECT_EQ(bjson::from_value<Stamp>(bjson::parse_json_value(text)), stamp) << text;
    EXPECT_EQ(bjson::from_text<Stamp>(text), stamp) << text;
  }
  struct Case {
    const char* text;
    const char* value;
    const char* from_text;
  };
  // The two ways differ in two cases. For four elements, the value reader knows the array's
  // length, while the text reader stops at the fourth. For a repeated key, only the text reader
  // still sees both. Columns count from 1, so `[1000,0]` fails at its closing bracket, column 8.
  const Case cases[] = {
      {R"([1000,0])", "invalid length 2, expected struct Stamp with 3 elements",
       "invalid length 2, expected struct Stamp with 3 elements at line 1 column 8"},
      {R"([1000,0,"d1",4])", "invalid length 4, expected fewer elements in array",
       "trailing characters at line 1 column 14"},
      {R"("d1")", "invalid type: string \"d1\", expected struct Stamp",
       "invalid type: string \"d1\", expected struct Stamp at line 1 column 4"},
      {R"({"millis":1,"counter":4294967296,"device":"d"})",
       "invalid value: integer `4294967296`, expected u32",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 32"},
      {R"({"millis":-1,"counter":0,"device":"d"})", "invalid value: integer `-1`, expected u64",
       "invalid value: integer `-1`, expected u64 at line 1 column 12"},
      {R"({"millis":1,"device":"d"})", "missing field `counter`",
       "missing field `counter` at line 1 column 25"},
      {R"({"millis":1,"millis":2})", "missing field `counter`",
       "duplicate field `millis` at line 1 column 20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_error(c.text), c.value) << c.text;
    EXPECT_EQ(text_error(c.text), c.from_text) << c.text;
  }
}

}  // namespace
}  // namespace corvano::show
