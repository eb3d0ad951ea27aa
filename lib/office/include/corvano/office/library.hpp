#pragma once
// The library: the show files "<name>.show" in the library folder, listed
// with a summary of each (cached in the file's meta "library_summary_2"
// while its operation count holds), made from a first batch of operations,
// imported from and exported to show archives, and deleted into the folder
// "deleted". Every function throws `Failure` with the command's text.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/views/replay_notices.hpp"

namespace corvano::show {
struct ShowStore;
}

namespace corvano::office {

class Office;

inline constexpr std::string_view kDeletedFolder = "deleted";
// Where a new show is built before it is moved into the library whole.
inline constexpr std::string_view kImportingFolder = "importing";
inline constexpr std::string_view kAppVersion = "0.1.0";
inline constexpr std::string_view kRehearsalAuthor = "import (as delivered, to rehearse)";
inline constexpr std::string_view kTrainingAuthorPrefix = "training: ";
// The largest show archive `import_show` reads.
inline constexpr std::uintmax_t kImportFileLimit = 512u << 20;

// The show name of a directory entry: the part before the last "." when
// what follows is exactly "show" and both parts are valid UTF-8; else none.
std::optional<std::string> show_file_stem(std::string_view file_name);
// The shows of the library folder in byte order. Throws the system's text
// when the folder can't be read.
std::vector<std::string> sorted_library_show_names(const Office& office);

// The answer of `library`: one entry per show. A show that can't be read
// (a folder named "x.show", a damaged file, a name the show road refuses)
// is listed with its `id`, no event, zero counts and its failure under
// "error", so the other shows stay reachable.
nlohmann::json library_listing(Office& office);
// The listing's summary of an open show, from its state and the author of
// its first operation (a rehearsal or training show). Run under the show's
// lock.
nlohmann::json library_summary_of_open_show(std::string_view name, show::ShowStore& store);

// A show name no library file uses, made from a base text: characters other
// than letters, digits, " ", "-" and "." become "_"; a leading "." becomes
// "_"; an empty base is "show"; long bases are cut so the file name fits;
// then " (2)", " (3)", ... until the name is free.
std::string unique_show_name(const Office& office, std::string_view base);

// Removes what builds cut short by a crash left in the folder "importing":
// the files of shows whose building process has ended. What a running office
// (this one, or another on the same library) is building stays, and the
// library's own shows are never there. Called when the office starts;
// failures are left for the next start.
void clear_import_leftovers(const std::filesystem::path& library_dir);

// Makes a new show from its first operations, made by this office (a Veltra
// take-over, a practice or demonstration show, the empty show a download
// fills), and keeps it open. A failed append removes the new file; a replay
// that lists a conflict too ("the import is inconsistent (operation {}:
// {})"): like an edit's, operations this office made must all apply. The
// name's undo and redo lists are dropped: they belonged to an older file.
std::string create_show_with_operations(Office& office, std::string_view base,
                                        const std::vector<show::Operation>& operations);

// The same for another show's log read from an archive in this program's
// own form, with the change text each operation was read from
// (`show::store_create_with_operations`): the operations are moved into the
// new show's state. `canonical` tells the texts that are byte for byte the
// writer's own for their change, which are stored as they stand. An
// operation that did not apply stands as it stood in the show the log came
// from (stored, in the state's conflicts, the state unchanged by it), as a
// merge or a pull keeps it: `news` receives what did not apply and what the
// merge numbered anew.
std::string create_show_with_operations(Office& office, std::string_view base,
                                        std::vector<show::Operation>&& operations,
                                        const std::vector<std::string_view>& read_from,
                                        const std::vector<bool>& canonical, show::ReplayNews& news);

// The news of operations added to a show named as the page shows them, its
// refused operations read again from the show's file. Run under the show's
// lock.
views::ReplayNotices replay_notices_of(const Office& office, show::ShowStore& store,
                                       const show::ReplayNews& news);
// Adds the notices to a command's answer as "lost" and "renumbered", each
// only when it names something.
void add_replay_notices(nlohmann::json& answer, const views::ReplayNotices& notices);
// {"settled": [...]}: for each lost notice the page keeps of the show (as
// "lost" named it), whether a later change has made it untrue
// (`views::notice_settled`); a notice it cannot read is not settled.
nlohmann::json notices_settled(Office& office, std::string_view show,
                               const nlohmann::json& notices);

// What an import did: the show it went to, whether that show was already in
// the library (the file's operations were added to it) and how many
// operations of the file were new to it.
struct ImportedShow {
  std::string show;
  bool merged = false;
  std::size_t added = 0;
  // Each count of a class that the file set outside what a class may have,
  // or below the values the class holds, with what the show now counts
  // (`show::held_count_notices`).
  std::vector<std::string> held;
  // What did not apply: of a new show, all that stand in its conflicts (and
  // the results it keeps for entries removed); of a show already here, what
  // the file's operations left unapplied. Stored, it changes nothing. With
  // the numbers the merge gave anew (`show::ReplayNews`).
  std::size_t not_applied = 0;
  views::ReplayNotices notices;
};

// The commands' bodies.
ImportedShow run_import_show(Office& office, const std::filesystem::path& path);
void run_export_show(Office& office, std::string_view show, const std::filesystem::path& path,
                     bool leave_out_private);
void delete_show_file(Office& office, std::string_view show);

// "YYYY-MM-DDThh:mm:ssZ" (UTC) of Unix milliseconds; milliseconds cut off.
std::string civil_date_time_text(std::uint64_t millis);

// Adds the ids to the show's acknowledged conflicts (meta "conflicts_seen"),
// keeping only ids of its current conflicts, in byte order.
void mark_conflicts_seen(Office& office, std::string_view show,
                         const std::vector<std::string>& ids);
// The stored list read strictly: one JSON array of texts between blanks.
// Throws `Failure` otherwise.
std::vector<std::string> parse_conflicts_seen(std::string_view text);

}  // namespace corvano::office
