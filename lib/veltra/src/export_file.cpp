#include "corvano/veltra/export_file.hpp"

#include <unicode/uchar.h>

#include <array>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/veltra/values.hpp"

namespace corvano::veltra {
namespace {

constexpr std::string_view kHeader = "Veltra: ";

constexpr std::array<std::string_view, 10> kEventStores = {"ausschreibung_pruefungen",
                                                           "pruefungen",
                                                           "zwischenpruefungen",
                                                           "nennungen",
                                                           "starter",
                                                           "equipen",
                                                           "resultate",
                                                           "zwischenresultate",
                                                           "finalpruefungen",
                                                           "offizielle_zuweisungen"};
constexpr std::array<std::string_view, 9> kSharedStores = {
    "disziplinen",         "wertungen",           "programme",
    "aufgabegruende",      "pruefungsfunktionen", "veranstaltungsfunktionen",
    "pruefungskategorien", "offizielle",          "veranstalter"};

bool valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    if (base::decode_utf8(text, pos) == base::kReplacementCharacter && pos - start != 3)
      return false;
  }
  return true;
}

// The bytes of the character that the byte begins (1 for a byte that
// begins none, which the check then refuses).
std::size_t character_bytes(unsigned char lead) {
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  return 1;
}

// Checks that text given in pieces is UTF-8, and hands it on in pieces of
// whole characters: a character cut by the end of a piece waits for the
// rest of it.
class Utf8Pieces {
 public:
  template <class Use>
  void feed(std::string_view piece, Use&& use) {
    if (!valid_) return;
    if (!waiting_.empty()) {
      const std::size_t whole = character_bytes(static_cast<unsigned char>(waiting_[0]));
      const std::size_t take = std::min(whole - waiting_.size(), piece.size());
      waiting_.append(piece.substr(0, take));
      piece.remove_prefix(take);
      if (waiting_.size() < whole) return;
      if (!(valid_ = valid_utf8(waiting_))) return;
      use(std::string_view(waiting_));
      waiting_.clear();
    }
    std::size_t end = piece.size();
    for (std::size_t back = 1; back <= 3 && back <= piece.size(); ++back) {
      const auto byte = static_cast<unsigned char>(piece[piece.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      if (character_bytes(byte) > back) end = piece.size() - back;
      break;
    }
    if (!(valid_ = valid_utf8(piece.substr(0, end)))) return;
    use(piece.substr(0, end));
    waiting_ = piece.substr(end);
  }
  // Whether all of it was UTF-8, its last character whole.
  bool finish() const { return valid_ && waiting_.empty(); }
  bool valid() const { return valid_; }

 private:
  std::string waiting_;
  bool valid_ = true;
};

// White space as `trim_white_space` takes it (the Unicode White_Space
// property), quick for ASCII.
bool is_white_space(char32_t cp) {
  if (cp < 0x80) return cp == ' ' || (cp >= '\t' && cp <= '\r');
  return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE) != 0;
}

// The length of whole characters without the white space at their end.
std::size_t without_white_space_at_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    if (!is_white_space(base::decode_utf8(text, pos))) break;
    end = start;
  }
  return end;
}

// Splits at every "."; each part an unsigned 32-bit number, anything else 0.
bool version_before_3_3_0(std::string_view version) {
  std::vector<std::uint64_t> parts;
  for (;;) {
    const std::size_t dot = version.find('.');
    const std::string_view part = version.substr(0, dot);
    std::uint64_t n = 0;
    bool number = !part.empty();
    for (const char c : part) {
      if (c < '0' || c > '9' || (n = n * 10 + static_cast<std::uint64_t>(c - '0')) > 0xFFFFFFFFu) {
        number = false;
        break;
      }
    }
    parts.push_back(number ? n : 0);
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  const std::vector<std::uint64_t> least = {3, 3, 0};
  return parts < least;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class BadEscape : public base::Failure {
 public:
  using base::Failure::Failure;
};

// Undoes the percent escapes of the body given in pieces; an escape may
// stand across two pieces. The first bad escape stops it, at the index of
// its "%" in the body. Hex digits are ASCII, so two of them are valid UTF-8
// on their own.
class Unescape {
 public:
  // Appends the decoded bytes of the piece to `out`; false once an escape
  // was bad.
  bool feed(std::string_view piece, std::string& out) {
    for (std::size_t i = 0; i < piece.size() && !bad_;) {
      if (digits_ == 0) {
        const std::size_t percent = std::min(piece.find('%', i), piece.size());
        out.append(piece.substr(i, percent - i));
        offset_ += percent - i;
        i = percent;
        if (i == piece.size()) break;
        percent_at_ = offset_++;
        ++i;
        digits_ = 1;
        continue;
      }
      const int digit = hex_digit(piece[i++]);
      ++offset_;
      if (digit < 0) {
        bad_ = true;
      } else if (digits_ == 1) {
        high_ = digit;
        digits_ = 2;
      } else {
        out.push_back(static_cast<char>(high_ * 16 + digit));
        digits_ = 0;
      }
    }
    return !bad_;
  }
  // At the end of the body: an escape cut short by it is bad.
  bool finish() {
    if (digits_ != 0) bad_ = true;
    return !bad_;
  }
  [[noreturn]] void fail() const {
    throw BadEscape(base::fill("not a Veltra export: bad escape at {}", percent_at_));
  }

 private:
  std::size_t offset_ = 0;  // body bytes seen
  std::size_t percent_at_ = 0;
  int digits_ = 0;  // hex digits still due after a "%": 0, or seen so far + 1
  int high_ = 0;
  bool bad_ = false;
};

// What the first reading of a file found: its header line and where its
// body ends without its white space.
struct Outline {
  std::string header;
  std::size_t body_end = 0;
};

// The first reading: the checks of the whole file, the header line, the
// escapes and the decoded body, in the order of their errors.
Outline outline_of(ExportBytes& bytes) {
  bytes.restart();
  Outline outline;
  Utf8Pieces raw;
  Utf8Pieces decoded;
  Unescape unescape;
  bool in_header = true;
  std::size_t size = 0;
  std::size_t body_size = 0;
  std::string out;
  const auto body_text = [&](std::string_view text) {
    if (in_header) {
      const std::size_t feed = text.find('\n');
      outline.header.append(text.substr(0, feed));
      if (feed == std::string_view::npos) return;
      in_header = false;
      text.remove_prefix(feed + 1);
    }
    const std::size_t end = without_white_space_at_end(text);
    if (end > 0) outline.body_end = body_size + end;
    body_size += text.size();
    out.clear();
    if (unescape.feed(text, out)) decoded.feed(out, [](std::string_view) {});
  };
  for (std::string_view piece = bytes.next(); !piece.empty(); piece = bytes.next()) {
    size += piece.size();
    if (size > kMaxExportBytes)
      base::fail("not a Veltra export (larger than {} MiB)", kMaxExportBytes >> 20);
    raw.feed(piece, body_text);
    if (!raw.valid()) base::fail("not a Veltra export (not text)");
  }
  if (!raw.finish()) base::fail("not a Veltra export (not text)");
  if (in_header) base::fail("not a Veltra export (no header line)");
  const bool escapes_good = unescape.finish();
  if (!base::trim_white_space(outline.header).starts_with(kHeader))
    base::fail("not a Veltra export (no \"Veltra: <version>\" line)");
  const std::string_view version = base::trim_white_space(outline.header).substr(kHeader.size());
  if (version_before_3_3_0(version))
    base::fail("exports of Veltra {} cannot be read (from 3.3.0 on)", version);
  if (!escapes_good) unescape.fail();
  if (!decoded.finish()) base::fail("not a Veltra export: bad UTF-8 in an escape");
  return outline;
}

// The second reading: the body without its white space at the end, its
// escapes undone, piece by piece.
class DecodedBody : public base::json::TextPieces {
 public:
  DecodedBody(ExportBytes& bytes, const Outline& outline)
      : bytes_(bytes), skip_(outline.header.size() + 1), left_(outline.body_end) {
    bytes_.restart();
  }

  std::string_view next() override {
    out_.clear();
    while (out_.empty() && left_ > 0) {
      std::string_view piece = bytes_.next();
      if (piece.empty()) break;  // the file has become shorter
      const std::size_t skipped = std::min(skip_, piece.size());
      piece.remove_prefix(skipped);
      skip_ -= skipped;
      piece = piece.substr(0, std::min(piece.size(), left_));
      left_ -= piece.size();
      // The file was checked, but it may have changed since.
      if (!unescape_.feed(piece, out_) || (left_ == 0 && !unescape_.finish())) unescape_.fail();
    }
    return out_;
  }

 private:
  ExportBytes& bytes_;
  std::size_t skip_;  // the header line and its line feed
  std::size_t left_;  // body bytes still to read
  Unescape unescape_;
  std::string out_;
};

// Whether a text longer than any record of the federation holds stands
// anywhere in the value, as a text or as a key. The walk keeps its own stack.
bool holds_overlong_text(const nlohmann::json& value) {
  std::vector<const nlohmann::json*> stack = {&value};
  while (!stack.empty()) {
    const nlohmann::json* node = stack.back();
    stack.pop_back();
    if (node->is_string() && node->get_ref<const std::string&>().size() > kMaxVeltraTextBytes)
      return true;
    if (node->is_object()) {
      for (auto member = node->cbegin(); member != node->cend(); ++member) {
        if (member.key().size() > kMaxVeltraTextBytes) return true;
        stack.push_back(&*member);
      }
    } else if (node->is_array()) {
      for (const nlohmann::json& element : *node) stack.push_back(&element);
    }
  }
  return false;
}

[[noreturn]] void fail_overlong_text(std::string_view store) {
  base::fail("not a Veltra export: a text in {} is longer than {} KiB", store,
             kMaxVeltraTextBytes >> 10);
}

// What the event list needs of the stores: the events' store whole, and of
// the stores it counts only the count of records by event. Every other
// store is read record by record for its syntax and its texts, then let go.
struct ListingStores {
  nlohmann::json::object_t kept;  // `veranstaltungen`
  std::map<std::string, EventCounts, std::less<>> counts;
  // Whether a store (the later of two with one name) holds an overlong text.
  std::map<std::string, bool, std::less<>> overlong;
};

bool counted_store(std::string_view name) {
  return name == "nennungen" || name == "resultate";
}

// Reads the store that stands next for the event list. An array is read one
// record at a time, with the same calls the reading of a whole value makes,
// so its errors and their places are the same.
void read_listing_store(base::json::TextReader& reader, std::string key, ListingStores& out) {
  if (key == "localstore") {  // never listed nor checked: its syntax only
    reader.skip_value();
    return;
  }
  if (key == "veranstaltungen" || reader.peek_ws() != '[') {
    nlohmann::json value = reader.read_value();
    out.overlong.insert_or_assign(key, holds_overlong_text(value));
    if (counted_store(key)) out.counts.insert_or_assign(key, EventCounts{});
    if (key == "veranstaltungen") out.kept.insert_or_assign(std::move(key), std::move(value));
    return;
  }
  const bool counted = counted_store(key);
  EventCounts counts;
  bool overlong = false;
  reader.enter();
  bool first = true;
  while (reader.next_element(first)) {
    const nlohmann::json record = reader.read_value();
    if (!overlong) overlong = holds_overlong_text(record);
    if (counted) ++counts[value_as_text(member(record, "veranstaltung_id"))];
  }
  reader.leave();
  reader.end_array();
  out.overlong.insert_or_assign(key, overlong);
  if (counted) out.counts.insert_or_assign(std::move(key), std::move(counts));
}

// The stores as JSON text given in pieces: all of them kept (`all` given),
// or what the event list needs of them (`listing` given). The texts of
// every store but `localstore` are read under the limit, so an overlong one
// is kept cut (and refused afterwards) instead of whole. A body that is no
// object is read for its syntax only, and then refused.
bool read_stores(base::json::TextPieces& text, nlohmann::json::object_t* all,
                 ListingStores* listing) {
  using base::json::TextReader;
  TextReader reader(text);
  if (reader.peek_ws() != '{') {
    reader.set_text_limit(kMaxVeltraTextBytes);
    reader.skip_value();
    reader.finish();
    return false;
  }
  reader.enter();
  bool first = true;
  std::string key;
  while (reader.next_key(first, key)) {
    reader.colon();
    reader.set_text_limit(key == "localstore" && all != nullptr ? TextReader::kNoTextLimit
                                                                : kMaxVeltraTextBytes);
    if (all != nullptr) {
      nlohmann::json value = reader.read_value();
      all->insert_or_assign(std::move(key), std::move(value));
    } else {
      read_listing_store(reader, std::move(key), *listing);
    }
    reader.set_text_limit(TextReader::kNoTextLimit);
  }
  reader.leave();
  reader.end_object();
  reader.finish();
  return true;
}

// Reads the body's stores as `read_stores` does, its errors given as the
// file's.
template <class Read>
void read_body(ExportBytes& bytes, const Outline& outline, Read&& read) {
  DecodedBody body(bytes, outline);
  bool object = false;
  try {
    object = read(body);
  } catch (const BadEscape&) {
    throw;
  } catch (const base::Failure& failure) {
    base::fail("not a Veltra export: {}", failure.message());
  }
  if (!object) base::fail("not a Veltra export (no stores)");
}

const nlohmann::json& export_table(const VeltraExport& file, std::string_view name) {
  static const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json& found = member(file.stores, name);
  return found.is_array() ? found : empty;
}

bool belongs(const nlohmann::json& record, std::string_view event_id) {
  return value_as_text(member(record, "veranstaltung_id")) == event_id;
}

// The number of records of the store by the id text of their event, counted
// in one pass (the event list then looks each event up, never the store).
EventCounts counts_by_event(const VeltraExport& file, std::string_view name) {
  EventCounts counts;
  for (const nlohmann::json& record : export_table(file, name))
    ++counts[value_as_text(member(record, "veranstaltung_id"))];
  return counts;
}

std::uint64_t count_of(const EventCounts& counts, const std::string& id) {
  const auto found = counts.find(id);
  return found == counts.end() ? 0 : found->second;
}

// Refuses a text longer than any record of the federation holds, wherever
// it stands in the stores the import reads (the `localstore` is never
// read). The stores are looked at from the last name to the first, so the
// error names the last of them that holds one.
void check_text_lengths(const nlohmann::json& stores) {
  for (auto store = stores.crbegin(); store != stores.crend(); ++store) {
    if (store.key() != "localstore" && holds_overlong_text(*store)) fail_overlong_text(store.key());
  }
}

// One summary per event record, its counts looked up by its id.
std::vector<VeltraEventSummary> summaries(const VeltraExport& file, const EventCounts& entries,
                                          const EventCounts& results) {
  std::vector<VeltraEventSummary> list;
  for (const nlohmann::json& event : export_table(file, "veranstaltungen")) {
    VeltraEventSummary summary;
    summary.id = value_as_text(member(event, "id"));
    summary.number = value_as_json_text(member(event, "nr"));
    summary.title = value_as_json_text(member(event, "erste_titelzeile"));
    summary.from = value_as_json_text(member(event, "von"));
    summary.to = value_as_json_text(member(event, "bis"));
    summary.entries = count_of(entries, summary.id);
    summary.results = count_of(results, summary.id);
    list.push_back(std::move(summary));
  }
  return list;
}

const nlohmann::json* find_event(const VeltraExport& file, std::string_view event_id) {
  for (const nlohmann::json& event : export_table(file, "veranstaltungen")) {
    if (value_as_text(member(event, "id")) == event_id) return &event;
  }
  return nullptr;
}

}  // namespace

std::string_view ExportBytesInMemory::next() {
  const std::string_view piece = bytes_.substr(std::min(at_, bytes_.size()), piece_);
  at_ += piece.size();
  return piece;
}

VeltraExport read_veltra_export(ExportBytes& bytes) {
  const Outline outline = outline_of(bytes);
  VeltraExport file;
  file.version = std::string(base::trim_white_space(outline.header).substr(kHeader.size()));
  nlohmann::json::object_t stores;
  read_body(bytes, outline,
            [&](base::json::TextPieces& body) { return read_stores(body, &stores, nullptr); });
  file.stores = nlohmann::json(std::move(stores));
  check_text_lengths(file.stores);
  return file;
}

VeltraEventsOfFile read_veltra_events(ExportBytes& bytes) {
  const Outline outline = outline_of(bytes);
  VeltraEventsOfFile events;
  events.file.version = std::string(base::trim_white_space(outline.header).substr(kHeader.size()));
  ListingStores stores;
  read_body(bytes, outline,
            [&](base::json::TextPieces& body) { return read_stores(body, nullptr, &stores); });
  for (auto store = stores.overlong.crbegin(); store != stores.overlong.crend(); ++store) {
    if (store->second) fail_overlong_text(store->first);
  }
  events.file.stores = nlohmann::json(std::move(stores.kept));
  if (const auto found = stores.counts.find("nennungen"); found != stores.counts.end())
    events.entries = std::move(found->second);
  if (const auto found = stores.counts.find("resultate"); found != stores.counts.end())
    events.results = std::move(found->second);
  return events;
}

VeltraExport read_veltra_export(std::string_view bytes) {
  if (bytes.size() > kMaxExportBytes)
    base::fail("not a Veltra export (larger than {} MiB)", kMaxExportBytes >> 20);
  ExportBytesInMemory pieces(bytes);
  return read_veltra_export(pieces);
}

std::vector<VeltraEventSummary> list_veltra_events(const VeltraExport& file) {
  return summaries(file, counts_by_event(file, "nennungen"), counts_by_event(file, "resultate"));
}

std::vector<VeltraEventSummary> list_veltra_events(const VeltraEventsOfFile& events) {
  return summaries(events.file, events.entries, events.results);
}

nlohmann::json summary_to_json(const VeltraEventSummary& summary) {
  return nlohmann::json{{"id", summary.id},          {"number", summary.number},
                        {"title", summary.title},    {"from", summary.from},
                        {"to", summary.to},          {"entries", summary.entries},
                        {"results", summary.results}};
}

namespace {

// A value handed on into the tables: copied out of a file that is kept as
// it is, moved out of one that gives it up.
template <class Json>
decltype(auto) handed_on(Json& value) {
  if constexpr (std::is_const_v<Json>) {
    return value;
  } else {
    return std::move(value);
  }
}

// The store of that name when it is an array, else none.
template <class Json>
Json* store_array(Json& stores, std::string_view name) {
  if (!stores.is_object()) return nullptr;
  const auto found = stores.find(name);
  return found != stores.end() && found->is_array() ? &*found : nullptr;
}

// The event's tables, their records copied (a const file) or moved out of
// the file (a mutable one). The events' store is copied either way.
template <class File>
nlohmann::json event_tables(File& file, std::string_view event_id) {
  const nlohmann::json* event = find_event(file, event_id);
  if (event == nullptr) base::fail("event {} is not in the file", event_id);
  nlohmann::json tables = nlohmann::json::object();
  tables["veranstaltungen"] = nlohmann::json::array({*event});
  for (const std::string_view name : kEventStores) {
    nlohmann::json rows = nlohmann::json::array();
    if (auto* store = store_array(file.stores, name)) {
      for (auto& record : *store)
        if (belongs(record, event_id)) rows.push_back(handed_on(record));
    }
    tables[std::string(name)] = std::move(rows);
  }
  for (const std::string_view name : kSharedStores) {
    auto* store = store_array(file.stores, name);
    tables[std::string(name)] = store != nullptr ? nlohmann::json(handed_on(*store))
                                                 : nlohmann::json::array();
  }
  nlohmann::json local = nlohmann::json::object();
  if (file.stores.is_object()) {
    const auto localstore = file.stores.find("localstore");
    if (localstore != file.stores.end() && localstore->is_object()) {
      const auto found = localstore->find(event_id);
      if (found != localstore->end()) local[std::string(event_id)] = handed_on(*found);
    }
  }
  tables["localstore"] = std::move(local);
  return tables;
}

}  // namespace

nlohmann::json veltra_event_tables(const VeltraExport& file, std::string_view event_id) {
  return event_tables(file, event_id);
}

nlohmann::json take_veltra_event_tables(VeltraExport& file, std::string_view event_id) {
  return event_tables(file, event_id);
}

namespace {

std::optional<std::string> access_key_of(const nlohmann::json& event) {
  const nlohmann::json& key = member(event, "access_key");
  if (!key.is_string()) return std::nullopt;
  const std::string_view text = base::trim_white_space(key.get_ref<const std::string&>());
  if (text.empty() || text == "REDACTED") return std::nullopt;
  return std::string(text);
}

}  // namespace

std::optional<std::string> find_veltra_event(const VeltraExport& file, std::string_view event_id) {
  const nlohmann::json* event = find_event(file, event_id);
  if (event == nullptr) return std::nullopt;
  return access_key_of(*event);
}

std::map<std::string, std::string> veltra_event_keys(const VeltraExport& file) {
  std::map<std::string, std::string> keys;
  std::set<std::string> seen;
  for (const nlohmann::json& event : export_table(file, "veranstaltungen")) {
    std::string id = value_as_text(member(event, "id"));
    if (!seen.insert(id).second) continue;  // the first record of an id holds its key
    if (auto key = access_key_of(event)) keys.emplace(std::move(id), std::move(*key));
  }
  return keys;
}

}  // namespace corvano::veltra
