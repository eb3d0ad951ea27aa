#pragma once
// The reading roads of records and changes as functions from a JSON text to
// an outcome: the compact text of what was read, or the error's message.
// Case tables list one outcome per road.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_content.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/oplog.hpp"
#include "corvano/show/readers.hpp"

namespace corvano::show::roads {

namespace json = base::json;

// What a decimal field expects.
inline const std::string kDecimal = "a Decimal type representing a fixed-point number";

template <class Read>
std::string outcome(Read&& read) {
  try {
    return read();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
}

// A record read from a parsed JSON value by the value rules (command
// arguments, a conflict's class, a merged class).
template <class T>
std::string value_road(std::string_view text) {
  return outcome([&] { return json::to_text(json::from_value<T>(json::parse_json_value(text))); });
}

// A record inside a stored change: buffered content in the order of the
// text, repeated keys kept.
template <class T>
std::string log_road(std::string_view text) {
  return outcome([&] {
    json::TextReader reader(text);
    return json::to_text(json::from_content<T>(reader.read_content()));
  });
}

// A record inside a change pulled as a parsed value: the change rules over
// the value's objects (keys in byte order, each once).
template <class T>
std::string pull_road(std::string_view text) {
  return outcome([&] {
    return json::to_text(
        json::from_content<T>(json::content_from_value(json::parse_json_value(text))));
  });
}

// "ok" in a table accepts any successful read; "=" repeats the outcome of
// the road before; "-" skips a road the type does not travel.
inline void expect_outcome(const std::string& got, const std::string& expected,
                           const std::string& previous, std::string_view road,
                           std::string_view text) {
  if (expected == "-") return;
  const std::string& want = expected == "=" ? previous : expected;
  if (want == "ok") {
    EXPECT_TRUE(got.starts_with("{") || got.starts_with("[") || got.starts_with("\""))
        << road << " road, " << text << ": " << got;
  } else {
    EXPECT_EQ(got, want) << road << " road, " << text;
  }
}

using RoadFn = std::string (*)(std::string_view);

struct RecordRoads {
  RoadFn value;
  RoadFn log;
  RoadFn pull;
};

template <class T>
constexpr RecordRoads roads_of() {
  return {&value_road<T>, &log_road<T>, &pull_road<T>};
}

// One input with its outcome on the value, log and pull roads.
struct RecordCase {
  RecordRoads roads;
  std::string text;
  std::string value;
  std::string log;
  std::string pull;
};

inline void check(const std::vector<RecordCase>& cases) {
  for (const RecordCase& c : cases) {
    const std::string v = c.roads.value(c.text);
    const std::string l = c.roads.log(c.text);
    const std::string p = c.roads.pull(c.text);
    expect_outcome(v, c.value, v, "value", c.text);
    expect_outcome(l, c.log, c.value == "-" ? l : v, "log", c.text);
    expect_outcome(p, c.pull, l, "pull", c.text);
  }
}

// Changes: the show-file row, the archive line and the pulled value.
inline std::string stored_road(std::string_view text) {
  return outcome([&] { return write_change_json(read_stored_change(text)); });
}

inline constexpr std::string_view kLineHead =
    R"({"id":"o1","stamp":{"millis":1,"counter":0,"device":"d"},"author":"a","change":)";

inline std::string archive_line(std::string_view change) {
  return std::string(kLineHead) + std::string(change) + "}";
}

inline std::string archive_road(std::string_view text) {
  return outcome(
      [&] { return write_change_json(read_operation_json<Change>(archive_line(text)).change); });
}

inline std::string change_value_road(std::string_view text) {
  return outcome([&] {
    return write_change_json(deserialize_change_from_value(json::parse_json_value(text)));
  });
}

// The archive outcome that follows from the stored one: the same change; a
// body error placed at the operation's closing brace; a placed error moved by
// the operation's head.
inline std::string archive_from_stored(const std::string& stored, std::string_view text) {
  const std::string_view marker = " at line 1 column ";
  const std::size_t at = stored.rfind(marker);
  if (stored.starts_with("{") || stored.starts_with("[")) return stored;
  if (at == std::string::npos) {
    return stored + std::string(marker) + std::to_string(archive_line(text).size());
  }
  const std::size_t column = std::stoul(stored.substr(at + marker.size()));
  return stored.substr(0, at) + std::string(marker) + std::to_string(column + kLineHead.size());
}

// One change text with its outcome on the stored road and the pulled-value
// road; the archive road follows from the stored outcome unless given.
struct ChangeCase {
  std::string text;
  std::string stored;
  std::string value;
  std::string archive = "";
};

inline void check(const std::vector<ChangeCase>& cases) {
  for (const ChangeCase& c : cases) {
    const std::string s = stored_road(c.text);
    expect_outcome(s, c.stored, s, "stored", c.text);
    const std::string want_s = c.stored == "ok" ? s : c.stored;
    if (c.archive != "-") {
      const std::string a = archive_road(c.text);
      if (c.archive.empty()) {
        EXPECT_EQ(a, archive_from_stored(want_s, c.text)) << "archive road, " << c.text;
      } else {
        expect_outcome(a, c.archive, want_s, "archive", c.text);
      }
    }
    expect_outcome(change_value_road(c.text), c.value, want_s, "value", c.text);
  }
}

}  // namespace corvano::show::roads
