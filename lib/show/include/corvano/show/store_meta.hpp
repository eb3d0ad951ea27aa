#pragma once
// Queries on an open show file besides its replay: the operations the web
// service has not accepted yet, counts, the synced flags, the named text
// values of the `meta` table, and the read-only access of the library
// listing. Every failure is SQLite's own message.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/show/store.hpp"

namespace corvano::show {

// The meta keys the program keeps; values are texts (numbers as decimal text,
// structured values as compact JSON).
inline constexpr std::string_view kMetaServer = "server";      // web service base address
inline constexpr std::string_view kMetaRemote = "remote";      // the online show's id
inline constexpr std::string_view kMetaCursor = "cursor";      // position after the last pull
inline constexpr std::string_view kMetaRole = "role";          // the user's role online
inline constexpr std::string_view kMetaArchived = "archived";  // "1" while archived online
inline constexpr std::string_view kMetaLibrarySummary = "library_summary_2";
inline constexpr std::string_view kMetaConflictsSeen = "conflicts_seen";

// The oldest operations not yet accepted by the web service, in stamp order,
// at most `limit` of them.
std::vector<Operation> store_load_unsynced(ShowStore& store, std::uint64_t limit);
std::int64_t store_count_unsynced(ShowStore& store);
// Marks operations as accepted, all in one transaction; an unknown id is no
// failure. On failure no flag changes.
void store_mark_synced(ShowStore& store, const std::vector<std::string>& ids);
// Marks every operation as not yet pushed.
void store_mark_all_unsynced(ShowStore& store);

std::optional<std::string> store_meta_get(ShowStore& store, std::string_view key);
// Sets a value, or deletes the key when there is none.
void store_meta_set(ShowStore& store, std::string_view key,
                    const std::optional<std::string>& value);

// One meta write of a batch: a key and its value, none to delete it.
using MetaWrite = std::pair<std::string_view, std::optional<std::string>>;
// Writes several meta values in one transaction: a failure leaves none of
// them written.
void store_meta_set_all(ShowStore& store, const std::vector<MetaWrite>& writes);

// Links a show to an online show: "server", "remote" and "cursor" = "0", and
// every operation marked as not yet pushed, all in one transaction.
void store_link(ShowStore& store, std::string_view server, std::string_view remote);
// Unlinks a show: deletes "server", "remote", "cursor" and "role" and marks
// every operation as not yet pushed, all in one transaction. "archived" stays.
void store_unlink(ShowStore& store);

// Every stored operation, read again from the file, in stamp order.
std::vector<Operation> store_all_operations(ShowStore& store);
// The stored operations with the given ids, read again from the file, in
// stamp order; an id the file does not hold is left out, and an id given
// twice gives its operation once.
std::vector<Operation> store_operations_with_ids(ShowStore& store,
                                                 const std::vector<std::string>& ids);
std::int64_t store_count_operations(ShowStore& store);
// The author of the operation that sorts first, none for an empty log.
std::optional<std::string> store_first_author(ShowStore& store);
// The id of the operation that sorts first, none for an empty log.
std::optional<std::string> store_first_operation_id(ShowStore& store);

// A read-only connection to a show file: no schema check, no upgrade, no
// replay, so files of any schema version can be read.
sqlite::Connection store_open_readonly(const std::filesystem::path& path);
std::int64_t store_count_operations_readonly(sqlite::Connection& database);
// The value, or none when the key has no row or the read fails for any
// reason (a version-1 file has no meta table). Never fails.
std::optional<std::string> store_meta_get_readonly(sqlite::Connection& database,
                                                   std::string_view key) noexcept;

// The "library_summary_2" envelope: compact JSON {"operations":N,"summary":S}.
std::string library_summary_text(std::uint64_t operations, const nlohmann::json& summary);
// The cached summary when the stored text is a valid envelope whose
// "operations" is a non-negative whole JSON number (no fraction part) equal
// to `count`; else none.
std::optional<nlohmann::json> library_summary_if_current(const std::optional<std::string>& stored,
                                                         std::optional<std::int64_t> count);
// An online show counts as archived only when "archived" is exactly "1".
bool meta_archived(const std::optional<std::string>& value);
// The acknowledged conflict ids of "conflicts_seen": a missing or unreadable
// value is an empty list.
std::vector<std::string> meta_conflicts_seen(const std::optional<std::string>& value);

}  // namespace corvano::show
