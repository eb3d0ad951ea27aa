// Show files as a whole: a free name for a new show, a new show from its
// first operations, the import and export of show archives, deletion into
// "deleted", and the office's one writer of a date and time.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "core/valid_utf8.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/shared_text.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/file_read.hpp"
#include "corvano/office/file_write.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/undo.hpp"
#include "corvano/show/archive.hpp"
#include "corvano/show/store_meta.hpp"

namespace corvano::office {

namespace {

// Room left in a file name for " (NNN)", " <millis> (N)" and ".show".
constexpr std::size_t kNameBytes = NAME_MAX - 40;

// Makes choosing a new show's name and creating its file one step, so two
// new shows never share a file.
struct ShowCreation {
  std::mutex mutex;
};

bool file_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
             std::filesystem::file_type::not_found ||
         (error && error != std::errc::no_such_file_or_directory);
}

// The text cut to at most `limit` bytes at a character boundary.
std::string cut_to(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t pos = 0;
  std::size_t keep = 0;
  while (pos < text.size()) {
    base::decode_utf8(text, pos);
    if (pos > limit) break;
    keep = pos;
  }
  text.resize(keep);
  return text;
}

std::string safe_base(std::string_view base) {
  std::string safe;
  std::size_t pos = 0;
  while (pos < base.size()) {
    std::size_t start = pos;
    char32_t cp = base::decode_utf8(base, pos);
    bool keep = cp == ' ' || cp == '-' || cp == '.' ||
                (cp != base::kReplacementCharacter && edits::is_alphanumeric(cp));
    if (keep) {
      safe.append(base.substr(start, pos - start));
    } else {
      safe.push_back('_');
    }
  }
  // A name the show road would refuse never comes out of here.
  if (safe.empty()) safe = "show";
  if (safe.front() == '.') safe.front() = '_';
  return cut_to(std::move(safe), kNameBytes);
}

std::string read_archive_file(const std::filesystem::path& path) {
  return read_chosen_file(
      path, kImportFileLimit,
      base::fill("{}: the file is larger than {} MB, too large for a show archive", path.string(),
                 kImportFileLimit >> 20));
}

void remove_show_file(const std::filesystem::path& path) {
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    std::filesystem::path file = path;
    file += suffix;
    std::filesystem::remove(file, ignored);
  }
}

}  // namespace

std::string unique_show_name(const Office& office, std::string_view base) {
  std::string safe = safe_base(base);
  std::string candidate = safe;
  for (std::uint64_t n = 2; file_exists(show_file_path(office, candidate)); ++n) {
    candidate = base::fill("{} ({})", safe, n);
  }
  return candidate;
}

// A building file is named "<process id>-<counter>.show" (with SQLite's
// "-journal", "-wal" and "-shm" beside it); none other is touched.
void clear_import_leftovers(const std::filesystem::path& library_dir) {
  std::error_code error;
  std::filesystem::directory_iterator entries(library_dir / kImportingFolder, error);
  if (error) return;
  std::vector<std::filesystem::path> leftovers;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    const std::string_view rest = name;
    const std::size_t dash = rest.find('-');
    const std::size_t dot = rest.find('.');
    if (dash == 0 || dash > 9 || dot == std::string_view::npos || dot <= dash + 1) continue;
    if ((std::string(rest.substr(0, dash)) + std::string(rest.substr(dash + 1, dot - dash - 1)))
            .find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const std::string_view tail = rest.substr(dot);
    if (!tail.starts_with(kShowFileExtension)) continue;
    const std::string_view suffix = tail.substr(kShowFileExtension.size());
    if (suffix != "" && suffix != "-journal" && suffix != "-wal" && suffix != "-shm") continue;
    const pid_t builder = static_cast<pid_t>(std::stol(name.substr(0, dash)));
    // A process that is alive (or someone else's) may still be building.
    if (builder <= 0 || ::kill(builder, 0) == 0 || errno != ESRCH) continue;
    leftovers.push_back(entry.path());
  }
  for (const auto& leftover : leftovers) std::filesystem::remove(leftover, error);
}

namespace {

// What a new show does with operations that did not apply. Those of another
// show's log (an archive) stand as they stood there: stored, in the state's
// conflicts, the state unchanged by them, as a merge, a pull or a download
// keeps them; `kept` receives them, with the numbers the merge gave anew.
// Operations this office made itself (a Veltra take-over, a practice or
// demonstration show) must all apply, as an edit's must: one that does not
// refuses the whole show.
struct NotApplied {
  show::ReplayNews* kept = nullptr;  // none: refused
};

// A new show is built in the folder "importing" under a name of its own and
// moved into the library only once all its operations are stored and its
// replay is sound: a crash, a full disk or a refused import never leaves a
// half-made show in the library. The name is chosen and taken in one step
// with the move (which never replaces a file), so two new shows never share
// a file. `create` makes the new show's file at the path it is given.
template <typename Create>
std::string create_show_file(Office& office, std::string_view base, Create&& create,
                             NotApplied not_applied = {}) {
  static std::atomic<std::uint64_t> building_counter{0};
  const std::filesystem::path folder = office.library_dir() / kImportingFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw base::Failure(path_error_text(folder, error));
  const std::filesystem::path building =
      folder / base::fill("{}-{}{}", ::getpid(), ++building_counter, kShowFileExtension);
  remove_show_file(building);  // left by an earlier run cut short
  // The state replayed from the new file's rows, kept for the show once the
  // file is moved: the move changes no row.
  show::ShowState state;
  try {
    show::ShowStore store = create(building);
    if (not_applied.kept != nullptr) {
      *not_applied.kept = show::ReplayMark().news(store.state);
    } else if (!store.state.conflicts.empty()) {
      const show::Conflict first = store.state.conflicts.front();
      base::fail("the import is inconsistent (operation {}: {})", first.operation, first.message);
    }
    state = std::move(store.state);
  } catch (...) {
    remove_show_file(building);
    throw;
  }
  std::string name;
  {
    std::lock_guard<std::mutex> hold(office.extension<ShowCreation>().mutex);
    name = unique_show_name(office, base);
    const std::filesystem::path path = show_file_path(office, name);
    int moved = ::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) {
      // A file system without the no-replace move: the name was free a
      // moment ago, under this lock.
      moved = ::rename(building.c_str(), path.c_str());
    }
    if (moved != 0) {
      const int reason = errno;
      remove_show_file(building);
      throw base::Failure(path_error_text(path, std::error_code(reason, std::generic_category())));
    }
  }
  // A new show that doesn't open again leaves nothing in the library. The
  // connection is made anew under the file's new name (SQLite finds a
  // file's journal by the name it was opened under).
  std::optional<show::ShowStore> store;
  try {
    store.emplace(show::store_open_replayed(show_file_path(office, name), std::move(state)));
  } catch (...) {
    remove_show_file(show_file_path(office, name));
    throw;
  }
  forget_show_history(office, name);
  with_library_lock(office, [&](OpenShows& shows) { shows.keep(name, std::move(*store)); });
  return name;
}

}  // namespace

std::string create_show_with_operations(Office& office, std::string_view base,
                                        const std::vector<show::Operation>& operations) {
  return create_show_file(office, base, [&](const std::filesystem::path& building) {
    return show::store_create_with_operations(building, operations);
  });
}

std::string create_show_with_operations(Office& office, std::string_view base,
                                        std::vector<show::Operation>&& operations,
                                        const std::vector<std::string_view>& read_from,
                                        const std::vector<bool>& canonical,
                                        show::ReplayNews& news) {
  return create_show_file(
      office, base,
      [&](const std::filesystem::path& building) {
        return show::store_create_with_operations(building, std::move(operations), read_from,
                                                  canonical);
      },
      NotApplied{&news});
}

views::ReplayNotices replay_notices_of(const Office& office, show::ShowStore& store,
                                       const show::ReplayNews& news) {
  std::vector<std::string> ids;
  for (const show::Conflict& conflict : news.refused) ids.push_back(conflict.operation);
  const std::vector<show::Operation> refused =
      ids.empty() ? std::vector<show::Operation>{} : show::store_operations_with_ids(store, ids);
  return views::replay_notices(store.state, news, refused, office.device_id());
}

void add_replay_notices(nlohmann::json& answer, const views::ReplayNotices& notices) {
  if (notices.empty()) return;
  const nlohmann::json told = base::json::to_value(notices);
  if (!notices.lost.empty()) answer["lost"] = told["lost"];
  if (!notices.renumbered.empty()) answer["renumbered"] = told["renumbered"];
}

nlohmann::json notices_settled(Office& office, std::string_view show,
                               const nlohmann::json& notices) {
  if (!notices.is_array()) base::fail("notices must be a list");
  // Each notice as the page keeps it; one it cannot read stands as it is.
  std::vector<std::optional<views::LostNotice>> read;
  std::vector<std::string> ids;
  for (const nlohmann::json& notice : notices) {
    try {
      read.push_back(base::json::from_value<views::LostNotice>(notice));
      for (const std::string& id : read.back()->operations) ids.push_back(id);
    } catch (const base::Failure&) {
      read.emplace_back();
    }
  }
  nlohmann::json settled = nlohmann::json::array();
  with_open_show(office, show, [&](show::ShowStore& store) {
    const std::vector<show::Operation> operations =
        ids.empty() ? std::vector<show::Operation>{} : show::store_operations_with_ids(store, ids);
    for (const std::optional<views::LostNotice>& notice : read) {
      settled.push_back(notice && views::notice_settled(store.state, *notice, operations));
    }
  });
  return {{"settled", std::move(settled)}};
}

ImportedShow run_import_show(Office& office, const std::filesystem::path& path) {
  std::string bytes = read_archive_file(path);
  show::ImportedArchive archive = show::import_show_archive(bytes);
  std::string base = archive.manifest.event ? archive.manifest.event->number : "show";
  nlohmann::json listing = library_listing(office);
  const std::string* archive_first =
      archive.operations.empty() ? nullptr : &archive.operations.front().id;
  for (const auto& entry : listing) {
    const nlohmann::json& event = entry.contains("event") ? entry["event"] : nlohmann::json();
    if (!event.is_object() || !event.contains("number") || event["number"] != base) continue;
    std::string name = entry["id"].is_string() ? entry["id"].get<std::string>() : "";
    // Only the first operation tells: reading them all would hold the whole
    // show beside the archive's operations.
    std::optional<std::string> held_first;
    with_open_show(office, name, [&](show::ShowStore& store) {
      held_first = show::store_first_operation_id(store);
    });
    const bool same = held_first ? archive_first != nullptr && *held_first == *archive_first
                                 : archive_first == nullptr;
    if (!same) continue;
    // The merge reads the archive again, operation by operation against the
    // show: the operations read here are let go first, so that the show is
    // never held beside two copies of them.
    const std::vector<show::HeldCount> held = std::move(archive.held);
    archive = show::ImportedArchive{};
    ImportedShow imported{name, true, 0, {}, 0, {}};
    with_open_show(office, name, [&](show::ShowStore& store) {
      const show::ReplayMark before(store.state);
      show::import_archive_into_show(store, bytes, &imported.added);
      imported.held = show::held_count_notices(store.state, held);
      // What the file's operations left unapplied (theirs, or the show's own
      // that no longer apply after them), and the numbers given anew.
      const show::ReplayNews news = before.news(store.state);
      imported.not_applied = news.not_applied();
      imported.notices = replay_notices_of(office, store, news);
    });
    return imported;
  }
  // The operations go into the new show's state; the lines' text they were
  // read from lives as long as `archive`.
  const std::size_t count = archive.operations.size();
  show::ReplayNews news;
  ImportedShow imported{create_show_with_operations(office, base, std::move(archive.operations),
                                                    archive.change_texts, archive.canonical, news),
                        false,
                        count,
                        {},
                        0,
                        {}};
  imported.not_applied = news.not_applied();
  with_open_show(office, imported.show, [&](show::ShowStore& store) {
    imported.held = show::held_count_notices(store.state, archive.held);
    imported.notices = replay_notices_of(office, store, news);
  });
  return imported;
}

void run_export_show(Office& office, std::string_view show, const std::filesystem::path& path,
                     bool leave_out_private) {
  std::string bytes;
  with_open_show(office, show, [&](show::ShowStore& store) {
    std::vector<show::Operation> operations = show::store_all_operations(store);
    bytes = show::write_show_archive(operations, leave_out_private, kAppVersion,
                                     civil_date_time_text(office.now_millis()));
  });
  // Through a temporary file renamed over the old one: a full disk or a
  // crash leaves the old archive as it was.
  write_file_atomically(path, bytes);
}

void delete_show_file(Office& office, std::string_view show) {
  check_show_name(show);
  with_library_lock(office, [&](OpenShows& shows) { shows.forget(show); });
  std::filesystem::path folder = office.library_dir() / kDeletedFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw base::Failure(error.message());
  std::string kept =
      base::fill("{} {}", cut_to(std::string(show), kNameBytes), office.now_millis());
  const std::filesystem::path source = show_file_path(office, show);
  std::filesystem::path target = folder / (kept + std::string(kShowFileExtension));
  // Two deletions of one name in the same millisecond keep both files: the
  // move never replaces a file, and a taken name moves on to the next.
  for (int n = 2;
       ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0;
       ++n) {
    if (errno == EINVAL) {
      // A file system without the no-replace move: check, then move.
      for (; file_exists(target); ++n) {
        target = folder / base::fill("{} ({}){}", kept, n, kShowFileExtension);
      }
      std::filesystem::rename(source, target, error);
      if (error) throw base::Failure(error.message());
      break;
    }
    if (errno != EEXIST) {
      throw base::Failure(std::error_code(errno, std::generic_category()).message());
    }
    target = folder / base::fill("{} ({}){}", kept, n, kShowFileExtension);
  }
  forget_show_history(office, show);
}

std::string civil_date_time_text(std::uint64_t millis) {
  std::uint64_t days = millis / 86'400'000;
  std::uint64_t second = (millis / 1000) % 86'400;
  // Civil date of a day count (proleptic Gregorian), era by era of 400 years.
  std::uint64_t z = days + 719'468;
  std::uint64_t era = z / 146'097;
  std::uint64_t day_of_era = z - era * 146'097;
  std::uint64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  std::uint64_t year = year_of_era + era * 400;
  std::uint64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  std::uint64_t mp = (5 * day_of_year + 2) / 153;
  std::uint64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
  std::uint64_t month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
  return base::fill("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", year, month, day, second / 3600,
                    second / 60 % 60, second % 60);
}

}  // namespace corvano::office
