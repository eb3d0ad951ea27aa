/*
 * Reads single values out of loosely typed JSON records and sorts rows of such records. Lookups go
 * through member, which answers a missing key with a shared null, so the readers that follow need
 * no separate test for absence. The readers turn a value into text, a decimal or an unsigned
 * number, and the sort functions build their keys from them. The sorts are stable, so rows with
 * equal keys keep the order they came in; they differ mainly in where a row with an unreadable key
 * ends up.
 */
#include "corvano/veltra/values.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::veltra {
namespace {

// Lives as long as the program because member hands out references to it.
const nlohmann::json kNull;
constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();

std::string number_text(const nlohmann::json& value) {
  // Must come before the signed test, because is_number_integer is also true for unsigned values:
  // 18446744073709551615 read as signed would come out as -1.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  return base::json::format_json_float(value.get<double>());
}

// Computes each key once, sorts pairs of key and old index, then moves the rows into place, so
// whole records aren't moved about during the sort. An empty vector is fine, as rows.front()
// appears only inside decltype and is never evaluated.
template <class Key>
void sort_by(std::vector<nlohmann::json>& rows, Key key) {
  using K = decltype(key(rows.front()));
  std::vector<std::pair<K, std::size_t>> keys;
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(key(rows[i]), i);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<nlohmann::json> sorted;
  sorted.reserve(rows.size());
  for (const auto& entry : keys) sorted.push_back(std::move(rows[entry.second]));
  rows = std::move(sorted);
}

// Doubles in IEEE total order (JSON holds no NaN): -0.0 before 0.0.
struct TotalDouble {
  double x;
  bool operator<(const TotalDouble& other) const {
    // -0.0 and 0.0 compare equal, so they fall through to the sign bit below.
    if (x != other.x) return x < other.x;
    return std::signbit(x) && !std::signbit(other.x);
  }
};

// A key looked up among the members of a record, compared byte by byte
// (as unsigned bytes, shorter first where one begins the other: the order
// of the record's keys) without a call per comparison: the keys of Veltra
// records are short and most differ within their first bytes.
struct RecordKey {
  std::string_view text;
};

int compare_keys(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight bytes at a time, compared as the big-endian number they make.
    for (; i + 8 <= common; i += 8) {
      std::uint64_t x = 0;
      std::uint64_t y = 0;
      std::memcpy(&x, a.data() + i, sizeof x);
      std::memcpy(&y, b.data() + i, sizeof y);
      // A little-endian load puts the first byte lowest. The swap makes it the highest, so
      // comparing the two integers gives the same answer as comparing byte by byte.
      if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
  }
  // Handles the bytes left after the last full block, or all of them on a big-endian machine.
  // "geaendert_am" and "geaendert_at" agree in their first eight bytes and are told apart here.
  for (; i < common; ++i) {
    // Plain char may be signed, which would put bytes from 0x80 up before ASCII and break the
    // match with the map's own order.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// The map's find compares in both directions, so both overloads are needed, and they must agree
// with the order the keys are stored in.
bool operator<(const std::string& a, RecordKey b) {
  return compare_keys(a, b.text) < 0;
}
bool operator<(RecordKey a, const std::string& b) {
  return compare_keys(a.text, b) < 0;
}

}  // namespace

// The reference is valid only as long as the record is. A record that is no object, a missing key
// and a stored null all look the same to the caller.
const nlohmann::json& member(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return kNull;
  const auto& members = record.get_ref<const nlohmann::json::object_t&>();
  const auto found = members.find(RecordKey{key});
  return found == members.end() ? kNull : found->second;
}

// Booleans, arrays and objects give empty text here, whereas value_as_json_text writes them out as
// JSON.
std::string value_as_text(const nlohmann::json& value) {
  if (value.is_number()) return number_text(value);
  if (value.is_string()) return value.get<std::string>();
  return {};
}

std::string value_as_json_text(const nlohmann::json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return number_text(value);
  return base::json::json_value_to_text(value);
}

std::optional<base::Decimal> value_as_decimal(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number() || value.is_string())
    return base::parse_decimal_input(value_as_text(value));
  base::fail("not a number: {}", base::json::json_value_to_text(value));
}

// Text is accepted as well as numbers: "+17" gives 17, while "", "+", "-5" and "1a" give no value.
std::optional<std::uint64_t> value_as_unsigned(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  const std::string text = value_as_json_text(value);
  std::size_t pos = !text.empty() && text[0] == '+' ? 1 : 0;
  if (pos == text.size()) return std::nullopt;
  std::uint64_t n = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests for overflow before multiplying. With n at 1844674407370955161 a digit 5 still fits
    // and gives the 64-bit maximum, while a digit 6 is refused.
    if (n > (kLast - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

// Rows without a readable `sorter` go last.
void sort_rows_by_sorter_a(std::vector<nlohmann::json>& rows) {
  sort_by(rows, [](const nlohmann::json& r) {
    return value_as_unsigned(member(r, "sorter")).value_or(kLast);
  });
}

// Rows without a readable `sorter` count as 0 and go first.
void sort_rows_by_sorter_b(std::vector<nlohmann::json>& rows) {
  sort_by(rows, [](const nlohmann::json& r) {
    return value_as_unsigned(member(r, "sorter")).value_or(0);
  });
}

// Only a JSON unsigned number counts here: the text "3" sorts as 0, where the variant above sorts
// it as 3.
void sort_rows_by_sorter_c(std::vector<nlohmann::json>& rows) {
  sort_by(rows, [](const nlohmann::json& r) {
    const nlohmann::json& v = member(r, "sorter");
    return v.is_number_unsigned() ? v.get<std::uint64_t>() : std::uint64_t{0};
  });
}

void sort_rows_by_reihenfolge(std::vector<nlohmann::json>& rows) {
  sort_by(rows, [](const nlohmann::json& r) {
    return value_as_unsigned(member(r, "reihenfolge")).value_or(kLast);
  });
}

// An id that is not a JSON number, even the text "12", sorts as 0.
void sort_rows_by_id(std::vector<nlohmann::json>& rows) {
  sort_by(rows, [](const nlohmann::json& r) {
    const nlohmann::json& v = member(r, "id");
    return TotalDouble{v.is_number() ? v.get<double>() : 0.0};
  });
}

// The arguments are swapped to get descending order. Values are compared as text, so "2025-03-02"
// comes before "2025-03-01", and a record without a change date comes last.
bool newer_change_first(const nlohmann::json& a, const nlohmann::json& b) {
  return value_as_json_text(member(b, "geaendert_am")) <
         value_as_json_text(member(a, "geaendert_am"));
}

void sort_rows_by_geaendert_am(std::vector<nlohmann::json>& rows) {
  std::stable_sort(rows.begin(), rows.end(), newer_change_first);
}

}  // namespace corvano::veltra
