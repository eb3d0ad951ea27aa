// The argument primitives of the command blocks and the error texts they
// share.

#include "corvano/office/arguments.hpp"

#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"

namespace corvano::office {

namespace {

// Has static storage because argument_value returns it by reference whenever there is no value to
// point at.
const nlohmann::json kNull;

// Marked noreturn so that callers such as entries_argument may end on it without a return value.
[[noreturn]] void missing(std::string_view key) {
  base::fail("missing argument {}", key);
}

}  // namespace

// The result is a reference into `args` or to kNull, so it must not outlive `args`. An absent key
// and an explicit null look the same to the caller.
const nlohmann::json& argument_value(const nlohmann::json& args, std::string_view key) {
  if (!args.is_object()) return kNull;
  auto found = args.find(key);
  return found == args.end() ? kNull : *found;
}

std::string string_argument(const nlohmann::json& args, std::string_view key) {
  const nlohmann::json& value = argument_value(args, key);
  // A value of another type counts as missing: {"name": 5} fails with "missing argument name". An
  // empty string passes.
  if (!value.is_string()) missing(key);
  return value.get<std::string>();
}

std::optional<std::string> optional_text_argument(const nlohmann::json& args,
                                                  std::string_view key) {
  const nlohmann::json& value = argument_value(args, key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

// The fallback also replaces a value that is not a string, but a given empty string is kept.
std::string text_argument_or(const nlohmann::json& args, std::string_view key,
                             std::string_view fallback) {
  auto text = optional_text_argument(args, key);
  return text ? *text : std::string(fallback);
}

// Only a JSON true counts; 1 and "true" read as false, without an error.
bool flag_argument(const nlohmann::json& args, std::string_view key) {
  const nlohmann::json& value = argument_value(args, key);
  return value.is_boolean() && value.get<bool>();
}

// Keeps an explicit false apart from an absent or non-boolean value, which flag_argument merges.
std::optional<bool> optional_flag_argument(const nlohmann::json& args, std::string_view key) {
  const nlohmann::json& value = argument_value(args, key);
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<std::uint64_t> unsigned_value(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  // The library's parser stores non-negative integers as unsigned, but a json built from a signed
  // C++ integer holds a signed one. This branch accepts those too, so 5 passes either way, while
  // -1 and 5.0 give nullopt.
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

std::optional<std::uint64_t> unsigned_argument(const nlohmann::json& args, std::string_view key) {
  return unsigned_value(argument_value(args, key));
}

std::optional<std::uint32_t> u32_value(const nlohmann::json& value, std::string_view key) {
  auto number = unsigned_value(value);
  if (!number) return std::nullopt;
  // Checked before the cast, which would otherwise wrap 4294967296 to 0. Too large a number is an
  // error, whereas a negative or non-integer value is merely nullopt; `key` serves only the error
  // text.
  if (*number > std::numeric_limits<std::uint32_t>::max()) {
    base::fail("{}: {} is larger than {}", key, *number, std::numeric_limits<std::uint32_t>::max());
  }
  return static_cast<std::uint32_t>(*number);
}

std::optional<std::uint32_t> u32_argument(const nlohmann::json& args, std::string_view key) {
  return u32_value(argument_value(args, key), key);
}

std::uint64_t required_unsigned(const nlohmann::json& args, std::string_view key) {
  const auto value = unsigned_argument(args, key);
  // Tests the optional and not the number, so 0 is a valid argument.
  if (!value) base::fail("missing argument {}", key);
  return *value;
}

// A number beyond 32 bits fails inside u32_value with its own text, before the missing check is
// reached.
std::uint32_t required_u32(const nlohmann::json& args, std::string_view key) {
  const auto value = u32_argument(args, key);
  if (!value) base::fail("missing argument {}", key);
  return *value;
}

std::optional<std::int64_t> signed_argument(const nlohmann::json& args, std::string_view key) {
  const nlohmann::json& value = argument_value(args, key);
  // Must come before the is_number_integer test, which is also true for unsigned values:
  // 9223372036854775808 would get through there and turn negative. Here it gives nullopt.
  if (value.is_number_unsigned()) {
    std::uint64_t n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

std::vector<std::string> text_list_argument(const nlohmann::json& args, std::string_view key,
                                            std::string_view message) {
  const nlohmann::json& value = argument_value(args, key);
  if (!value.is_array()) throw base::Failure(std::string(message));
  std::vector<std::string> texts;
  for (const auto& element : value) {
    // Elements that are not strings are skipped, so ["a", 3, "b"] yields two texts and positions
    // may differ from those in the list.
    if (element.is_string()) texts.push_back(element.get<std::string>());
  }
  return texts;
}

// All or nothing: one element that is not an unsigned integer fails the whole list. Order and
// duplicates are kept.
std::vector<std::uint64_t> collect_entry_numbers(const nlohmann::json& list) {
  std::vector<std::uint64_t> numbers;
  numbers.reserve(list.size());
  for (const auto& element : list) {
    auto number = unsigned_value(element);
    if (!number) throw base::Failure("entries: numbers");
    numbers.push_back(*number);
  }
  return numbers;
}

std::vector<std::uint64_t> entries_argument(const nlohmann::json& args) {
  const nlohmann::json& entries = argument_value(args, "entries");
  // The list wins over a single "entry", even when it is empty; an "entries" that is no array is
  // passed over.
  if (entries.is_array()) return collect_entry_numbers(entries);
  if (auto entry = unsigned_argument(args, "entry")) return {*entry};
  missing("entry");
}

std::optional<show::SheetPlace> sheet_place_argument(const nlohmann::json& value) {
  // "aside" is tried first, so {"aside": 2, "entry": 5, "judge": "C"} gives the aside place 2.
  // Without it both "entry" and "judge" are needed.
  if (auto slot = u32_value(argument_value(value, "aside"), "aside")) {
    return show::SheetPlace{show::SheetPlaceAside{*slot}};
  }
  auto entry = unsigned_argument(value, "entry");
  auto judge = optional_text_argument(value, "judge");
  if (entry && judge) return show::SheetPlace{show::SheetPlaceRider{*entry, std::move(*judge)}};
  return std::nullopt;
}

// Numbers are turned into text first, so they go through the same parser as typed strings.
// Booleans, null and containers give nullopt.
std::optional<base::Decimal> decimal_from_json(const nlohmann::json& value) {
  if (value.is_string()) return base::parse_decimal_input(value.get_ref<const std::string&>());
  if (value.is_number_unsigned()) {
    return base::parse_decimal_input(std::to_string(value.get<std::uint64_t>()));
  }
  if (value.is_number_integer()) {
    return base::parse_decimal_input(std::to_string(value.get<std::int64_t>()));
  }
  if (value.is_number_float()) {
    return base::parse_decimal_input(base::json::format_json_float(value.get<double>()));
  }
  return std::nullopt;
}

std::string path_error_text(const std::filesystem::path& path, const std::error_code& error) {
  // message() returns a std::string, which converts to string_view but not to error_code, so this
  // picks the other overload and does not call itself.
  return path_error_text(path, error.message());
}

std::string path_error_text(const std::filesystem::path& path, std::string_view message) {
  return base::fill("{}: {}", path.string(), message);
}

std::string keyed_error_text(std::string_view key, std::string_view message) {
  return base::fill("{}: {}", key, message);
}

std::string default_timestamped_name(const std::optional<std::string>& given, Office& office) {
  if (given) return *given;
  return base::fill("{}-{}", office.device_id(), office.now_millis());
}

std::optional<std::string> event_key_lookup(Office& office, std::uint64_t event_id) {
  auto key = office.token_store().get(base::fill("access_key:{}", event_id));
  // Done before the key is returned, so no caller gets a key from here that the office was not
  // told of.
  if (key) office.remember_secret(*key);
  return key;
}

}  // namespace corvano::office
