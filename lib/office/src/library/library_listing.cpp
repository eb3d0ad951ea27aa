// The library listing. A show's summary needs a replay of its whole log, so
// each file keeps its last summary with the operation count it was made
// from; the listing reads that copy on a read-only connection and replays
// (through the show road, keeping the show open) only when the count moved.
// An open show is summarised from memory when no command holds it, and
// listed with the summary last made of it (when it opened, or at the last
// listing) while one does.
// A show that can't be read is listed with its failure instead of failing
// the whole listing.

#include <algorithm>
#include <system_error>

#include "core/valid_utf8.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/settings.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store_meta.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::office {

namespace {

// Summarises the open show from its state and refreshes its file's cache.
nlohmann::json summarise_and_cache(const std::string& name, show::ShowStore& store) {
  nlohmann::json entry = library_summary_of_open_show(name, store);
  std::int64_t count = show::store_count_operations(store);
  std::string text =
      show::library_summary_text(static_cast<std::uint64_t>(count < 0 ? 0 : count), entry);
  if (show::store_meta_get(store, show::kMetaLibrarySummary) != text) {
    show::store_meta_set(store, show::kMetaLibrarySummary, text);
  }
  return entry;
}

// Opens the show (or waits for the command opening it) to summarise it.
nlohmann::json fresh_summary(Office& office, const std::string& name) {
  nlohmann::json entry;
  with_open_show(office, name,
                 [&](show::ShowStore& store) { entry = summarise_and_cache(name, store); });
  return entry;
}

// The summary of a show that is not open, from its file's cache while it
// holds the file's operation count, else made afresh.
nlohmann::json closed_summary(Office& office, const std::string& name,
                              show::sqlite::Connection& database) {
  std::optional<std::string> cached =
      show::store_meta_get_readonly(database, show::kMetaLibrarySummary);
  std::optional<std::int64_t> count;
  try {
    count = show::store_count_operations_readonly(database);
  } catch (const base::Failure&) {
  }
  std::optional<nlohmann::json> summary = show::library_summary_if_current(cached, count);
  if (!summary || !summary->is_object()) return fresh_summary(office, name);
  (*summary)["id"] = name;
  return std::move(*summary);
}

nlohmann::json unreadable_entry(const std::string& name, const std::string& error) {
  return {{"id", name},      {"event", nullptr},   {"entries", 0},      {"classes", 0},
          {"results", 0},    {"rehearsal", false}, {"training", false}, {"online", false},
          {"role", nullptr}, {"archived", false},  {"error", error}};
}

nlohmann::json listing_entry(Office& office, const std::string& name, const std::string& server) {
  // An open show is summarised from memory, or, while a command works on it,
  // listed with its last summary: the listing never waits for a command.
  std::optional<nlohmann::json> open = open_show_summary(
      office, name, [&](show::ShowStore& store) { return summarise_and_cache(name, store); });
  show::sqlite::Connection database = show::store_open_readonly(show_file_path(office, name));
  nlohmann::json entry = open ? std::move(*open) : closed_summary(office, name, database);
  if (!entry.is_object()) entry = nlohmann::json::object();
  auto meta = [&](std::string_view key) { return show::store_meta_get_readonly(database, key); };
  bool online = meta(show::kMetaServer) == server && meta(show::kMetaRemote).has_value();
  std::optional<std::string> role = online ? meta(show::kMetaRole) : std::nullopt;
  entry["online"] = online;
  entry["role"] = role ? nlohmann::json(*role) : nlohmann::json();
  entry["archived"] = show::meta_archived(meta(show::kMetaArchived));
  return entry;
}

}  // namespace

std::optional<std::string> show_file_stem(std::string_view file_name) {
  std::size_t dot = file_name.rfind('.');
  // A name that is only a leading dot and the extension has no extension.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string_view stem = file_name.substr(0, dot);
  if (file_name.substr(dot + 1) != "show" || !is_valid_utf8(stem)) return std::nullopt;
  return std::string(stem);
}

std::vector<std::string> sorted_library_show_names(const Office& office) {
  std::error_code error;
  std::filesystem::directory_iterator walk(office.library_dir(), error);
  if (error) throw base::Failure(error.message());
  std::vector<std::string> names;
  for (auto end = std::filesystem::directory_iterator(); walk != end; walk.increment(error)) {
    if (error) break;
    if (auto name = show_file_stem(walk->path().filename().string())) names.push_back(*name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

nlohmann::json library_summary_of_open_show(std::string_view name, show::ShowStore& store) {
  std::optional<std::string> author = show::store_first_author(store);
  bool rehearsal = author && *author == kRehearsalAuthor;
  bool training = author && author->starts_with(kTrainingAuthorPrefix);
  return base::json::to_value(
      views::build_show_summary(std::string(name), store.state, rehearsal, training));
}

nlohmann::json library_listing(Office& office) {
  std::string server = server_base_url(office);
  nlohmann::json list = nlohmann::json::array();
  for (const std::string& name : sorted_library_show_names(office)) {
    try {
      list.push_back(listing_entry(office, name, server));
    } catch (const LibraryBusy&) {
      throw;
    } catch (const base::Failure& failure) {
      list.push_back(unreadable_entry(name, failure.message()));
    }
  }
  return list;
}

}  // namespace corvano::office
