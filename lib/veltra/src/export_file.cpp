#include "corvano/veltra/export_file.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <set>
#include <span>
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

// Whether the bytes are UTF-8; runs of ASCII are passed eight bytes at a
// time.
bool valid_utf8(std::string_view text) {
  const char* const data = text.data();
  for (std::size_t pos = 0; pos < text.size();) {
    while (pos + 8 <= text.size()) {
      std::uint64_t word = 0;
      std::memcpy(&word, data + pos, sizeof word);
      if ((word & 0x8080808080808080u) != 0) break;
      pos += 8;
    }
    if (pos == text.size()) break;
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

// The value of each byte as a hexadecimal digit, -1 for a byte that is none.
constexpr std::array<signed char, 256> kHexDigits = [] {
  std::array<signed char, 256> digits{};
  for (int byte = 0; byte < 256; ++byte) {
    digits[static_cast<std::size_t>(byte)] = static_cast<signed char>(
        byte >= '0' && byte <= '9'   ? byte - '0'
        : byte >= 'a' && byte <= 'f' ? byte - 'a' + 10
        : byte >= 'A' && byte <= 'F' ? byte - 'A' + 10
                                     : -1);
  }
  return digits;
}();

int hex_digit(char c) {
  return kHexDigits[static_cast<unsigned char>(c)];
}

// An error of the file that ends its reading as it is found: it is the
// file's error whatever the rest of the file holds.
class FileFailure : public base::Failure {
 public:
  using base::Failure::Failure;
};

// The high bit of each byte of the word that is a "%" (and, above the
// first such byte, possibly of others: only the lowest is read).
constexpr std::uint64_t percent_bytes(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const std::uint64_t x = word ^ (kOnes * '%');
  return (x - kOnes) & ~x & (kOnes * 0x80);
}

// Undoes the percent escapes of the body given in pieces; an escape may
// stand across two pieces. The first bad escape stops it, at the index of
// its "%" in the body. Hex digits are ASCII, so two of them are valid UTF-8
// on their own.
class Unescape {
 public:
  // Appends the decoded bytes of the piece to `out`; false once an escape
  // was bad.
  bool feed(std::string_view piece, std::string& out) {
    if (bad_) return false;
    const std::size_t start = out.size();
    out.resize(start + piece.size());  // an escape decodes to fewer bytes
    char* write = out.data() + start;
    const std::size_t size = piece.size();
    const char* const read = piece.data();
    std::size_t i = 0;
    // An escape that the end of the last piece cut.
    while (digits_ != 0 && i < size && !bad_) take_digit(read[i++], write);
    if (!bad_) i = decode_whole_escapes(read, size, i, write, escaped_);
    if (!bad_ && i < size) {
      // At a "%": a bad escape, or one that the end of the piece cuts.
      percent_at_ = offset_ + i;
      if (i + 2 < size) {
        bad_ = true;
      } else {
        digits_ = 1;
        ++i;
        while (i < size && !bad_) take_digit(read[i++], write);
      }
    }
    offset_ += size;
    out.resize(static_cast<std::size_t>(write - out.data()));
    return !bad_;
  }
  // Decodes the piece from `i` to its end, or up to the first escape that
  // is bad or that the end of the piece cuts; gives where it stopped, and
  // ors each byte an escape gave into `escaped`. Up to its last eight
  // bytes, the piece is read a window of eight bytes at a time: the bytes
  // before the window's first "%" are copied at once (the decoded bytes
  // never run ahead of the bytes read, so the eight written stay within the
  // room the caller made), then the escape there.
  static std::size_t decode_whole_escapes(const char* read, std::size_t size, std::size_t i,
                                          char*& out, unsigned& escaped) {
    char* write = out;
    unsigned any = 0;
    bool stopped = false;
    if constexpr (std::endian::native == std::endian::little) {
      while (i + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, read + i, sizeof word);
        std::memcpy(write, &word, sizeof word);
        const std::uint64_t percent = percent_bytes(word);
        if (percent == 0) {
          write += 8;
          i += 8;
          continue;
        }
        const auto before = static_cast<std::size_t>(std::countr_zero(percent) / 8);
        write += before;
        i += before;
        if (!decode_escape(read, size, i, write, any)) {
          stopped = true;
          break;
        }
      }
    }
    while (!stopped && i < size) {
      if (read[i] != '%') {
        *write++ = read[i++];
      } else if (!decode_escape(read, size, i, write, any)) {
        break;
      }
    }
    out = write;
    escaped |= any;
    return i;
  }

  // The escape at `i`, when it is whole in the piece and good.
  static bool decode_escape(const char* read, std::size_t size, std::size_t& i, char*& write,
                            unsigned& any) {
    if (i + 2 >= size) return false;
    const int high = hex_digit(read[i + 1]);
    const int low = hex_digit(read[i + 2]);
    if ((high | low) < 0) return false;
    const auto byte = static_cast<unsigned>(high * 16 + low);
    any |= byte;
    *write++ = static_cast<char>(byte);
    i += 3;
    return true;
  }

  // At the end of the body: an escape cut short by it is bad.
  bool finish() {
    if (digits_ != 0) bad_ = true;
    return !bad_;
  }
  bool bad() const { return bad_; }
  // Whether an escape so far gave a byte beyond ASCII. Until one does, the
  // decoded text is the text read, UTF-8 already, with escapes of ASCII
  // bytes between its characters made single ASCII bytes: UTF-8 still.
  bool gave_non_ascii() const { return (escaped_ & 0x80) != 0; }
  [[noreturn]] void fail() const {
    base::fail("not a Veltra export: bad escape at {}", percent_at_);
  }

 private:
  // One hex digit of an escape begun in an earlier piece or at a piece's
  // end.
  void take_digit(char c, char*& write) {
    const int digit = hex_digit(c);
    if (digit < 0) {
      bad_ = true;
    } else if (digits_ == 1) {
      high_ = digit;
      digits_ = 2;
    } else {
      const auto byte = static_cast<unsigned>(high_ * 16 + digit);
      escaped_ |= byte;
      *write++ = static_cast<char>(byte);
      digits_ = 0;
    }
  }

  std::size_t offset_ = 0;  // body bytes of the pieces before this one
  std::size_t percent_at_ = 0;
  int digits_ = 0;  // hex digits still due after a "%": 0, or seen so far + 1
  int high_ = 0;
  unsigned escaped_ = 0;  // the bytes that escapes gave, ored
  bool bad_ = false;
};

// Thrown out of the JSON reading when the checks of the file failed: what
// the reading found no longer matters, the rest of the file is checked for
// the error it gives.
struct ReadingStopped {};

// The one reading of a file, piece by piece: its checks (text, size, header
// line, version, escapes, decoded text) and its body, escapes undone and
// without its white space at the end, handed on to the JSON reader as it
// comes. The checks that fail as they are found (not text, too large) throw
// at once; the others stop the body and are given by `finish` in the order
// of their errors once the whole file was read.
class FileReading : public base::json::TextPieces {
 public:
  explicit FileReading(ExportBytes& bytes) : bytes_(bytes) { bytes_.restart(); }

  std::string_view next() override {
    decoded_.erase(0, handed_);
    handed_ = 0;
    for (;;) {
      if (stopped()) throw ReadingStopped{};
      if (ready_ > 0) {
        handed_ = ready_;
        ready_ = 0;
        const std::string_view text = std::string_view(decoded_).substr(0, handed_);
        watch_long_texts(text);
        return text;
      }
      if (at_end_) return {};
      read_piece();
    }
  }

  // Reads the rest of the file through the checks.
  void drain() {
    decoded_.clear();
    handed_ = ready_ = 0;
    while (!at_end_) {
      read_piece();
      decoded_.clear();
      ready_ = 0;
    }
  }

  // Throws the first error of the whole file that was not thrown as it was
  // found; the file must have been read to its end.
  void finish() const {
    if (in_header_) base::fail("not a Veltra export (no header line)");
    const std::string_view line = base::trim_white_space(header_);
    if (!line.starts_with(kHeader))
      base::fail("not a Veltra export (no \"Veltra: <version>\" line)");
    const std::string_view version = line.substr(kHeader.size());
    if (version_before_3_3_0(version))
      base::fail("exports of Veltra {} cannot be read (from 3.3.0 on)", version);
    if (unescape_.bad()) unescape_.fail();
    if (!decoded_valid_) base::fail("not a Veltra export: bad UTF-8 in an escape");
  }

  std::string version() const {
    return std::string(base::trim_white_space(header_).substr(kHeader.size()));
  }

  // Whether the body handed on may hold a text (or key) longer than
  // kMaxVeltraTextBytes. A text stands between two quotation marks of the
  // JSON, neither escaped, and decodes to at most the bytes between them;
  // a mark after a backslash is passed over, which can only make a stretch
  // longer. So a body whose stretches between marks are all within the
  // limit holds no longer text.
  bool may_hold_long_text() const { return long_stretch_ || stretch_ > kMaxVeltraTextBytes; }

 private:
  // The stretch grows by the bytes between two marks; found once, a long
  // stretch needs no more watching.
  void watch_long_texts(std::string_view text) {
    if (long_stretch_ || text.empty()) return;
    std::size_t stretch = stretch_;
    char before = before_;
    std::size_t at = 0;
    for (;;) {
      const void* found = std::memchr(text.data() + at, '"', text.size() - at);
      if (found == nullptr) {
        stretch += text.size() - at;
        break;
      }
      const auto mark = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
      stretch += mark - at;
      if ((mark == 0 ? before : text[mark - 1]) == '\\') {
        ++stretch;  // a mark after a backslash is passed over
      } else {
        if (stretch > kMaxVeltraTextBytes) long_stretch_ = true;
        stretch = 0;
      }
      at = mark + 1;
      if (at == text.size()) break;
    }
    stretch_ = stretch;
    before_ = text.back();
  }

  // Whether the body can no longer be read as the file's: its header line
  // is not that of an export this reader reads, or an escape or the decoded
  // text went wrong.
  bool stopped() const { return !header_good_ || unescape_.bad() || !decoded_valid_; }

  void read_piece() {
    const std::string_view piece = bytes_.next();
    if (piece.empty()) {
      at_end_ = true;
      if (!raw_.finish()) throw FileFailure("not a Veltra export (not text)");
      if (in_header_) header_good_ = false;
      if (!unescape_.finish()) return;
      if (!decoded_check_.finish()) decoded_valid_ = false;
      return;
    }
    size_ += piece.size();
    if (size_ > kMaxExportBytes) {
      throw FileFailure(
          base::fill("not a Veltra export (larger than {} MiB)", kMaxExportBytes >> 20));
    }
    raw_.feed(piece, [this](std::string_view text) { take_text(text); });
    if (!raw_.valid()) throw FileFailure("not a Veltra export (not text)");
  }

  // Whole characters of the file.
  void take_text(std::string_view text) {
    if (in_header_) {
      const std::size_t feed = text.find('\n');
      header_.append(text.substr(0, feed));
      if (feed == std::string_view::npos) return;
      in_header_ = false;
      const std::string_view line = base::trim_white_space(header_);
      header_good_ = line.starts_with(kHeader) &&
                     !version_before_3_3_0(line.substr(kHeader.size()));
      text.remove_prefix(feed + 1);
    }
    // White space at the end of a piece waits: it is handed on only when
    // more than white space follows it.
    const std::size_t end = without_white_space_at_end(text);
    const std::size_t before = decoded_.size();
    if (!unescape_.feed(text.substr(0, end), decoded_)) return;
    if (end > 0) ready_ = decoded_.size();
    if (!unescape_.feed(text.substr(end), decoded_)) return;
    // The decoded text needs checking only from the first escape of a byte
    // beyond ASCII on; before it, its pieces are whole characters.
    if (decoded_valid_ && unescape_.gave_non_ascii()) {
      decoded_check_.feed(std::string_view(decoded_).substr(before), [](std::string_view) {});
      decoded_valid_ = decoded_check_.valid();
    }
  }

  ExportBytes& bytes_;
  Utf8Pieces raw_;
  Utf8Pieces decoded_check_;
  Unescape unescape_;
  std::string header_;
  bool in_header_ = true;
  bool header_good_ = true;
  bool decoded_valid_ = true;
  bool at_end_ = false;
  std::size_t size_ = 0;
  // The decoded body not yet handed on: its first `handed_` bytes were
  // given by the last `next`, the `ready_` after them may go next, the rest
  // is white space that waits.
  std::string decoded_;
  std::size_t handed_ = 0;
  std::size_t ready_ = 0;
  // The bytes handed on since the last quotation mark, the last byte of
  // them, and whether a stretch longer than the limit was seen.
  std::size_t stretch_ = 0;
  char before_ = 0;
  bool long_stretch_ = false;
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

// The members of the records of `resultate` and of `starter` that the
// import of an ended show reads (and `veranstaltung_id`, by which the
// records go to their event); it passes over the others, the entry that a
// result repeats among them. The records of every other store it keeps
// whole.
constexpr std::array<std::string_view, 11> kResultMembers = {
    "customRang", "details",          "equipe_id",          "gestrichen",
    "id",         "pruefung_id",      "starter_id",         "strafpunkte",
    "typ",        "veranstaltung_id", "zwischenpruefung_id"};
constexpr std::array<std::string_view, 7> kStarterMembers = {
    "equipe_reihenfolge", "id", "nennung_id", "pruefung_id", "reihenfolge", "veranstaltung_id",
    "zwischenpruefung_id"};

// The members kept of each record of the store; empty for all of them.
std::span<const std::string_view> members_for_ended_import(std::string_view store) {
  if (store == "resultate") return kResultMembers;
  if (store == "starter") return kStarterMembers;
  return {};
}

bool kept_member(std::span<const std::string_view> kept, std::string_view key) {
  return kept.empty() || std::find(kept.begin(), kept.end(), key) != kept.end();
}

// A store as `read_value` reads it, with the same calls and so the same
// errors, but record by record: a member that `kept` does not name is
// passed over instead of kept, and the members, which a file lists in the
// order of their keys, go to the end of their record without a search (a
// key out of that order, or given twice, is placed as `read_value` places
// it: the later value replaces the earlier).
nlohmann::json read_store_records(base::json::TextReader& reader,
                                  std::span<const std::string_view> kept) {
  if (reader.peek_ws() != '[') return reader.read_value();
  nlohmann::json::array_t rows;
  reader.enter();
  bool first = true;
  std::string key;
  while (reader.next_element(first)) {
    if (reader.peek_ws() != '{') {
      rows.push_back(reader.read_value());
      continue;
    }
    nlohmann::json::object_t row;
    reader.enter();
    bool first_key = true;
    while (reader.next_key(first_key, key)) {
      reader.colon();
      if (!kept_member(kept, key)) {
        reader.skip_value();
        continue;
      }
      nlohmann::json value = reader.read_value();
      if (row.empty() || row.rbegin()->first < key)
        row.emplace_hint(row.end(), std::move(key), std::move(value));
      else
        row.insert_or_assign(std::move(key), std::move(value));
    }
    reader.leave();
    reader.end_object();
    rows.push_back(nlohmann::json(std::move(row)));
  }
  reader.leave();
  reader.end_array();
  return nlohmann::json(std::move(rows));
}

// The stores as JSON text given in pieces: all of them kept (`all` given),
// or what the event list needs of them (`listing` given). The texts of
// every store but `localstore` are read under the limit, so an overlong one
// is kept cut (and refused afterwards) instead of whole. A body that is no
// object is read for its syntax only, and then refused. For the import of
// an ended show, the records of `resultate` and `starter` keep only what
// that import reads of them.
bool read_stores(base::json::TextPieces& text, nlohmann::json::object_t* all,
                 ListingStores* listing, bool for_ended_import = false) {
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
      nlohmann::json value =
          read_store_records(reader, for_ended_import ? members_for_ended_import(key)
                                                      : std::span<const std::string_view>());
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
// file's: an error of the file's checks comes before an error of its JSON,
// wherever the two stand.
template <class Read>
void read_body(FileReading& reading, Read&& read) {
  bool object = false;
  try {
    object = read(static_cast<base::json::TextPieces&>(reading));
  } catch (const FileFailure&) {
    throw;
  } catch (const ReadingStopped&) {
    reading.drain();
    reading.finish();
  } catch (const base::Failure& failure) {
    reading.drain();
    reading.finish();
    base::fail("not a Veltra export: {}", failure.message());
  }
  reading.drain();
  reading.finish();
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
  FileReading reading(bytes);
  nlohmann::json::object_t stores;
  read_body(reading,
            [&](base::json::TextPieces& body) { return read_stores(body, &stores, nullptr); });
  VeltraExport file;
  file.version = reading.version();
  file.stores = nlohmann::json(std::move(stores));
  // Only a file with a long stretch between two quotation marks can hold
  // an overlong text; the others need not be looked through.
  if (reading.may_hold_long_text()) check_text_lengths(file.stores);
  return file;
}

VeltraExport read_veltra_export_for_ended_import(ExportBytes& bytes) {
  VeltraExport file;
  bool look_through = false;
  {
    FileReading reading(bytes);
    nlohmann::json::object_t stores;
    read_body(reading, [&](base::json::TextPieces& body) {
      return read_stores(body, &stores, nullptr, true);
    });
    file.version = reading.version();
    file.stores = nlohmann::json(std::move(stores));
    look_through = reading.may_hold_long_text();
  }
  // The members passed over are texts of the file too: a file that may
  // hold an overlong text is read again whole, for the check of them all.
  if (look_through) return read_veltra_export(bytes);
  return file;
}

VeltraEventsOfFile read_veltra_events(ExportBytes& bytes) {
  FileReading reading(bytes);
  ListingStores stores;
  read_body(reading,
            [&](base::json::TextPieces& body) { return read_stores(body, nullptr, &stores); });
  VeltraEventsOfFile events;
  events.file.version = reading.version();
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
