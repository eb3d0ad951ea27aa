#include "corvano/veltra/export_file.hpp"

#include <array>
#include <map>
#include <set>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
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
    const std::size_t start = pos;
    if (base::decode_utf8(text, pos) == base::kReplacementCharacter && pos - start != 3)
      return false;
  }
  return true;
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

// The body with its escapes undone, in one pass into one buffer.
std::string unescape(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '%') {
      out.push_back(body[i]);
      continue;
    }
    // Hex digits are ASCII, so two of them are valid UTF-8 on their own.
    const int high = i + 2 < body.size() ? hex_digit(body[i + 1]) : -1;
    const int low = i + 2 < body.size() ? hex_digit(body[i + 2]) : -1;
    if (high < 0 || low < 0) base::fail("not a Veltra export: bad escape at {}", i);
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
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
std::map<std::string, std::uint64_t> counts_by_event(const VeltraExport& file,
                                                     std::string_view name) {
  std::map<std::string, std::uint64_t> counts;
  for (const nlohmann::json& record : export_table(file, name))
    ++counts[value_as_text(member(record, "veranstaltung_id"))];
  return counts;
}

std::uint64_t count_of(const std::map<std::string, std::uint64_t>& counts, const std::string& id) {
  const auto found = counts.find(id);
  return found == counts.end() ? 0 : found->second;
}

// Refuses a text longer than any record of the federation holds, wherever
// it stands in the stores the import reads (the `localstore` is never
// read). The walk keeps its own stack.
void check_text_lengths(const nlohmann::json& stores) {
  std::vector<std::pair<const nlohmann::json*, std::string_view>> stack;
  for (auto store = stores.cbegin(); store != stores.cend(); ++store) {
    if (store.key() != "localstore") stack.emplace_back(&*store, store.key());
  }
  while (!stack.empty()) {
    const auto [node, store] = stack.back();
    stack.pop_back();
    if (node->is_string() && node->get_ref<const std::string&>().size() > kMaxVeltraTextBytes) {
      base::fail("not a Veltra export: a text in {} is longer than {} KiB", store,
                 kMaxVeltraTextBytes >> 10);
    }
    if (node->is_object()) {
      for (auto member = node->cbegin(); member != node->cend(); ++member) {
        if (member.key().size() > kMaxVeltraTextBytes) {
          base::fail("not a Veltra export: a text in {} is longer than {} KiB", store,
                     kMaxVeltraTextBytes >> 10);
        }
        stack.emplace_back(&*member, store);
      }
    } else if (node->is_array()) {
      for (const nlohmann::json& element : *node) stack.emplace_back(&element, store);
    }
  }
}

const nlohmann::json* find_event(const VeltraExport& file, std::string_view event_id) {
  for (const nlohmann::json& event : export_table(file, "veranstaltungen")) {
    if (value_as_text(member(event, "id")) == event_id) return &event;
  }
  return nullptr;
}

}  // namespace

VeltraExport read_veltra_export(std::string_view bytes) {
  if (bytes.size() > kMaxExportBytes)
    base::fail("not a Veltra export (larger than {} MiB)", kMaxExportBytes >> 20);
  if (!valid_utf8(bytes)) base::fail("not a Veltra export (not text)");
  const std::size_t feed = bytes.find('\n');
  if (feed == std::string_view::npos) base::fail("not a Veltra export (no header line)");
  const std::string_view header = base::trim_white_space(bytes.substr(0, feed));
  if (!header.starts_with(kHeader))
    base::fail("not a Veltra export (no \"Veltra: <version>\" line)");
  VeltraExport file;
  file.version = std::string(header.substr(kHeader.size()));
  if (version_before_3_3_0(file.version))
    base::fail("exports of Veltra {} cannot be read (from 3.3.0 on)", file.version);
  // Trimming the whole tail keeps the start: its first byte still counts 0.
  std::string_view body = bytes.substr(feed + 1);
  const std::string_view trimmed = base::trim_white_space(body);
  body = body.substr(0, trimmed.empty() ? 0 : trimmed.data() + trimmed.size() - body.data());
  const std::string text = unescape(body);
  if (!valid_utf8(text)) base::fail("not a Veltra export: bad UTF-8 in an escape");
  try {
    file.stores = base::json::parse_json_value(text);
  } catch (const base::Failure& failure) {
    base::fail("not a Veltra export: {}", failure.message());
  }
  if (!file.stores.is_object()) base::fail("not a Veltra export (no stores)");
  check_text_lengths(file.stores);
  return file;
}

std::vector<VeltraEventSummary> list_veltra_events(const VeltraExport& file) {
  std::vector<VeltraEventSummary> list;
  const auto entries = counts_by_event(file, "nennungen");
  const auto results = counts_by_event(file, "resultate");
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

nlohmann::json summary_to_json(const VeltraEventSummary& summary) {
  return nlohmann::json{{"id", summary.id},          {"number", summary.number},
                        {"title", summary.title},    {"from", summary.from},
                        {"to", summary.to},          {"entries", summary.entries},
                        {"results", summary.results}};
}

nlohmann::json veltra_event_tables(const VeltraExport& file, std::string_view event_id) {
  const nlohmann::json* event = find_event(file, event_id);
  if (event == nullptr) base::fail("event {} is not in the file", event_id);
  nlohmann::json tables = nlohmann::json::object();
  tables["veranstaltungen"] = nlohmann::json::array({*event});
  for (const std::string_view name : kEventStores) {
    nlohmann::json rows = nlohmann::json::array();
    for (const nlohmann::json& record : export_table(file, name))
      if (belongs(record, event_id)) rows.push_back(record);
    tables[std::string(name)] = std::move(rows);
  }
  for (const std::string_view name : kSharedStores) tables[std::string(name)] = export_table(file, name);
  nlohmann::json local = nlohmann::json::object();
  const nlohmann::json& localstore = member(file.stores, "localstore");
  if (localstore.is_object()) {
    const auto found = localstore.find(event_id);
    if (found != localstore.end()) local[std::string(event_id)] = *found;
  }
  tables["localstore"] = std::move(local);
  return tables;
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
