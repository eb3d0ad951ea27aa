// The federation connection of a show: its event, its stored access key,
// the call context of a command, and the connection object the sending
// screen shows. Each reader takes the show road on its own, so the library
// lock is never held across the web request or a token-store call.

#include <charconv>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/swiss_date.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/federation.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/store_meta.hpp"

namespace corvano::office {

namespace {

// Empty when the store names no first author. The optional is filled inside the callback and
// returned after it, so the caller works on a copy with the show already released.
std::optional<std::string> first_author(Office& office, std::string_view show) {
  std::optional<std::string> author;
  with_open_show(office, show,
                 [&](show::ShowStore& store) { author = show::store_first_author(store); });
  return author;
}

// A show without an author is no training show; the prefix test runs only when there is one.
bool is_training_author(const std::optional<std::string>& author) {
  return author && author->starts_with(kTrainingAuthorPrefix);
}

// The last three characters (code points) of a key, or all of it.
std::string key_end(std::string_view key) {
  // Byte offsets at which each code point begins. Cutting at one of them never splits a multi-byte
  // character. For "abcde" they are 0 to 4, starts[2] is 2, and the result is "cde".
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < key.size();) {
    starts.push_back(pos);
    // Moves pos past the character; the loop has no other step.
    base::decode_utf8(key, pos);
  }
  const std::size_t from = starts.size() > 3 ? starts[starts.size() - 3] : 0;
  return std::string(key.substr(from));
}

// What the web service in use sends to ("stage", "production"), asked
// without a token; null when it can't say.
nlohmann::json service_environment(Office& office) {
  WebReply reply = web_request(office, "GET", server_base_url(office) + "/api/redaz-ozaruzevez",
                               std::nullopt, std::nullopt);
  // A failed request or an unexpected body becomes JSON null rather than an error, so
  // run_connection can still answer with the rest.
  if (!reply.ok() || !reply.body.is_object()) return nullptr;
  auto found = reply.body.find("sends");
  if (found == reply.body.end() || !found->is_string()) return nullptr;
  return *found;
}

}  // namespace

std::string practice_access_key(const Office& office) {
  const std::optional<std::string> configured = load_settings(office).practice_access_key;
  // A setting of nothing but white space counts as not set and falls back to the built-in key.
  if (configured && !base::trim_white_space(*configured).empty()) return *configured;
  return std::string(kPracticeAccessKey);
}

// send_simulated asks this to choose between the practice key and the stored key of the event.
bool is_training_show(Office& office, std::string_view show) {
  return is_training_author(first_author(office, show));
}

// Turns a missing event into a Failure, so callers can use the id without a check of their own.
std::uint64_t federation_event_id(Office& office, std::string_view show) {
  std::optional<std::uint64_t> id = show_event_id(office, show);
  if (!id) throw base::Failure("the show has no event from Redaz Ozaruzevez");
  return *id;
}

fedapi::FedCallContext federation_call_context(Office& office, std::string access_key) {
  std::string today;
  try {
    // The day is taken from the office's clock and converted to the Swiss date, which can differ
    // from the date elsewhere around midnight.
    today = fedapi::swiss_local_date(civil_date_time_text(office.now_millis()));
  } catch (const base::Failure&) {
    throw base::Failure("today's date");
  }
  // "YYYY-MM-DD": year, month and day.
  std::uint32_t parts[3] = {0, 0, 0};
  std::string_view rest = today;
  for (std::uint32_t& part : parts) {
    const std::size_t dash = rest.find('-');
    std::string_view piece = rest.substr(0, dash);
    // from_chars stops at the first character that is no digit, so a piece not read to its end is
    // refused. "2025-03-09" gives 2025, 3 and 9.
    if (std::from_chars(piece.data(), piece.data() + piece.size(), part).ptr !=
        piece.data() + piece.size()) {
      throw base::Failure("today's date");
    }
    // After the last dash the rest becomes empty, which ends the splitting without reading past
    // the text.
    rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
  }
  // Must come before the move below, which empties access_key. From here on, masked() in the send
  // code can hide the key in error texts and warnings.
  office.remember_secret(access_key);
  return fedapi::FedCallContext{
      std::move(access_key), fedapi::fed_day_key(parts[0], parts[1], parts[2]),
      fedapi::fed_pick_version(std::nullopt, load_settings(office).veltra_version)};
}

// Fails with a message for the user when the show has no event or the event has no stored key.
fedapi::FedCallContext event_access_key(Office& office, std::string_view show) {
  std::optional<std::string> key = event_key_lookup(office, federation_event_id(office, show));
  if (!key) throw base::Failure("enter the event's access key first (given by Redaz Ozaruzevez)");
  return federation_call_context(office, std::move(*key));
}

nlohmann::json run_connection(Office& office, std::string_view show) {
  // Asked first, so a show without an event fails before any web request or key lookup.
  const std::uint64_t event = federation_event_id(office, show);
  const std::optional<std::string> author = first_author(office, show);
  const bool training = is_training_author(author);
  const std::optional<std::string> remote = sending_remote(office, show);
  // Only a show sent online asks the web service. Otherwise the value is "simulation", and null
  // means the service gave no usable answer.
  const nlohmann::json server = remote ? service_environment(office) : nlohmann::json("simulation");
  // A training show answers with the practice key and never touches the key stored for its event.
  const std::optional<std::string> key =
      training ? std::optional<std::string>(practice_access_key(office))
               : event_key_lookup(office, event);
  return nlohmann::json{
      {"has_key", key.has_value()},
      {"key_end", key ? nlohmann::json(key_end(*key)) : nlohmann::json()},
      {"online", remote.has_value()},
      {"rehearsal", author == kRehearsalAuthor},
      {"server", server},
      {"training", training},
  };
}

// Text is trimmed before it is stored; a blank text or any other JSON type hands the token store
// no key.
void set_event_access_key(Office& office, std::string_view show, const nlohmann::json& value) {
  const std::uint64_t event = federation_event_id(office, show);
  std::optional<std::string> key;
  if (value.is_string()) {
    std::string_view trimmed = base::trim_white_space(value.get_ref<const std::string&>());
    if (!trimmed.empty()) key = std::string(trimmed);
  }
  if (key) office.remember_secret(*key);
  // The entry is named by the event, not the show, so shows of the same event share one key.
  office.token_store().set(std::string(kAccessKeyEntryPrefix) + std::to_string(event), key);
}

}  // namespace corvano::office
