// The library listing. A show's summary needs a replay of its whole log, so
// each file keeps its last summary with the operation count it was made
// from; the listing reads that copy on a read-only connection and replays
// (through the show road, keeping the show open) only when the count moved.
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

bool is_open(Office& office, const std::string& name) {
  bool open = false;
  with_library_lock(office, [&](OpenShows& shows) { open = shows.find(name) != nullptr; });
  return open;
}

// Summarises the show from its replayed state and refreshes its cache.
nlohmann::json fresh_summary(Office& office, const std::string& name) {
  nlohmann::json entry;
  with_open_show(office, name, [&](show::ShowStore& store) {
    std::optional<std::string> author = show::store_first_author(store);
    bool rehearsal = author && *author == kRehearsalAuthor;
    bool training = author && author->starts_with(kTrainingAuthorPrefix);
    entry = base::json::to_value(views::build_show_summary(name, store.state, rehearsal, training));
    std::int64_t count = show::store_count_operations(store);
    std::string text =
        show::library_summary_text(static_cast<std::uint64_t>(count < 0 ? 0 : count), entry);
    if (show::store_meta_get(store, show::kMetaLibrarySummary) != text) {
      show::store_meta_set(store, show::kMetaLibrarySummary, text);
    }
  });
  return entry;
}

nlohmann::json unreadable_entry(const std::string& name, const std::string& error) {
  return {{"id", name},      {"event", nullptr},   {"entries", 0},      {"classes", 0},
          {"results", 0},    {"rehearsal", false}, {"training", false}, {"online", false},
          {"role", nullptr}, {"archived", false},  {"error", error}};
}

nlohmann::json listing_entry(Office& office, const std::string& name, const std::string& server) {
  bool open = is_open(office, name);
  show::sqlite::Connection database = show::store_open_readonly(show_file_path(office, name));
  std::optional<std::string> cached;
  if (!open) cached = show::store_meta_get_readonly(database, show::kMetaLibrarySummary);
  std::optional<std::int64_t> count;
  try {
    count = show::store_count_operations_readonly(database);
  } catch (const base::Failure&) {
  }
  std::optional<nlohmann::json> summary = show::library_summary_if_current(cached, count);
  nlohmann::json entry;
  if (summary && summary->is_object()) {
    entry = std::move(*summary);
    entry["id"] = name;
  } else {
    entry = fresh_summary(office, name);
  }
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
