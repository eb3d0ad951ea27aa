// The show road and the open shows. The library lock guards the map of open
// shows and is held only to look a show up, add it or take it out; each show
// has a lock of its own, held from the start of a command's body to its
// answer, under which the show is also opened on first use. A fault inside
// a show's body takes only that show out of the open shows (its file is the
// truth and is read again on next use); a fault in a section over the whole
// library breaks the library lock, and every later show command then answers
// "the library is busy".
//
// Lock order: the library lock, then a show's lock (`forget` and `keep` wait
// for the command running on the show they close); a body never takes the
// library lock, so nothing waits the other way round.

#include "corvano/office/show_road.hpp"

#include <atomic>
#include <climits>
#include <memory>
#include <mutex>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/library.hpp"
#include "corvano/office/office.hpp"
#include "corvano/views/show_view_kept.hpp"

namespace corvano::office {

namespace {

// The longest file name the library's file system takes (bytes).
constexpr std::size_t kFileNameLimit = NAME_MAX;

[[noreturn]] void library_busy() {
  throw LibraryBusy();
}

}  // namespace

bool is_show_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  return name.size() + kShowFileExtension.size() <= kFileNameLimit;
}

void check_show_name(std::string_view name) {
  if (!is_show_name(name)) base::fail("not a show: {}", name);
}

std::filesystem::path show_file_path(const Office& office, std::string_view name) {
  return office.library_dir() / (std::string(name) + std::string(kShowFileExtension));
}

// One show of the library: its lock, and its store once opened. A show
// taken out of the map is retired: a command that waited for its lock looks
// the name up again.
struct OpenShows::Show {
  std::mutex mutex;
  std::unique_ptr<show::ShowStore> store;
  // The store while it is open, for looking up without the show's lock.
  std::atomic<show::ShowStore*> open{nullptr};
  bool retired = false;

  // The library listing's last summary of the open show, read while a
  // command holds `mutex`, so it has a lock of its own.
  std::mutex listed_mutex;
  std::optional<nlohmann::json> listed;
  // The show view kept by `kept_show_view_text`, under `mutex`.
  std::optional<views::KeptShowView> show_view;

  void take(std::string_view name, std::unique_ptr<show::ShowStore> opened) {
    store = std::move(opened);
    std::optional<nlohmann::json> summary;
    try {
      summary = library_summary_of_open_show(name, *store);
    } catch (const base::Failure&) {
      // Listed from its file, or summarised by the listing itself.
    }
    keep_listed(std::move(summary));
    open = store.get();
  }
  void drop() {
    open = nullptr;
    store.reset();
    show_view.reset();
    keep_listed(std::nullopt);
  }
  void keep_listed(std::optional<nlohmann::json> summary) {
    std::lock_guard<std::mutex> hold(listed_mutex);
    listed = std::move(summary);
  }
  std::optional<nlohmann::json> last_listed() {
    std::lock_guard<std::mutex> hold(listed_mutex);
    return listed;
  }
  void close() {
    retired = true;
    drop();
  }
};

show::ShowStore* OpenShows::find(std::string_view name) {
  auto found = shows_.find(name);
  return found == shows_.end() ? nullptr : found->second->open.load();
}

show::ShowStore& OpenShows::keep(std::string name, show::ShowStore store) {
  forget(name);
  auto kept = std::make_shared<Show>();
  kept->take(name, std::make_unique<show::ShowStore>(std::move(store)));
  show::ShowStore& ref = *kept->store;
  shows_.insert_or_assign(std::move(name), std::move(kept));
  return ref;
}

void OpenShows::forget(std::string_view name) {
  auto found = shows_.find(name);
  if (found == shows_.end()) return;
  std::shared_ptr<Show> show = std::move(found->second);
  shows_.erase(found);
  std::lock_guard<std::mutex> hold(show->mutex);
  show->close();
}

std::vector<std::string> OpenShows::names() const {
  std::vector<std::string> out;
  for (const auto& [name, show] : shows_) {
    if (show->open.load() != nullptr) out.push_back(name);
  }
  return out;
}

std::shared_ptr<OpenShows::Show> OpenShows::found(std::string_view name) {
  auto found = shows_.find(name);
  return found == shows_.end() ? nullptr : found->second;
}

std::shared_ptr<OpenShows::Show> OpenShows::entry(std::string_view name) {
  auto found = shows_.find(name);
  if (found == shows_.end()) {
    found = shows_.emplace(std::string(name), std::make_shared<Show>()).first;
  }
  return found->second;
}

void OpenShows::drop_unopened(std::string_view name, const std::shared_ptr<Show>& show) {
  auto found = shows_.find(name);
  // The map and this caller hold it: no other command waits for it.
  if (found != shows_.end() && found->second == show && show->open.load() == nullptr &&
      show.use_count() == 2) {
    shows_.erase(found);
  }
}

void with_library_lock(Office& office, const std::function<void(OpenShows&)>& body) {
  OpenShows& shows = office.open_shows();
  if (shows.mutex().broken()) library_busy();
  shows.mutex().run([&] {
    if (shows.mutex().broken()) library_busy();
    body(shows);
  });
}

namespace {

// The show's entry, looked up under the library lock.
std::shared_ptr<OpenShows::Show> show_entry(OpenShows& shows, std::string_view name) {
  std::lock_guard<std::mutex> hold(shows.mutex().native());
  if (shows.mutex().broken()) library_busy();
  return shows.entry(name);
}

void forget_unopened(OpenShows& shows, std::string_view name,
                     const std::shared_ptr<OpenShows::Show>& show) {
  std::lock_guard<std::mutex> hold(shows.mutex().native());
  shows.drop_unopened(name, show);
}

// Opens the show's file into its entry, under the show's lock. A show that
// fails to open is not kept. The file is opened as it is, never made: a
// show deleted (its file moved away) between the look and the open is
// gone, not made again, empty, under its name.
void open_show(const Office& office, std::string_view name, OpenShows::Show& show) {
  std::filesystem::path path = show_file_path(office, name);
  std::error_code error;
  const auto missing = [&] { return !std::filesystem::is_regular_file(path, error); };
  if (missing()) base::fail("no show {} in the library", name);
  try {
    show.take(name, std::make_unique<show::ShowStore>(show::store_open_existing(path)));
  } catch (const base::Failure&) {
    if (missing()) base::fail("no show {} in the library", name);
    throw;
  }
}

}  // namespace

namespace {

// The road: `body` with the show's entry, its lock held and its store open.
void with_show_entry(Office& office, std::string_view name,
                     const std::function<void(OpenShows::Show&)>& body) {
  check_show_name(name);
  OpenShows& shows = office.open_shows();
  for (;;) {
    std::shared_ptr<OpenShows::Show> show = show_entry(shows, name);
    std::unique_lock<std::mutex> hold(show->mutex);
    // Closed while this command waited: the name may stand for a new file.
    if (show->retired) continue;
    if (!show->store) {
      try {
        open_show(office, name, *show);
      } catch (...) {
        hold.unlock();
        forget_unopened(shows, name, show);
        throw;
      }
    }
    try {
      body(*show);
    } catch (const base::Failure&) {
      throw;
    } catch (...) {
      show->drop();
      throw;
    }
    return;
  }
}

}  // namespace

void with_open_show(Office& office, std::string_view name,
                    const std::function<void(show::ShowStore&)>& body) {
  with_show_entry(office, name, [&](OpenShows::Show& show) {
    show.show_view.reset();
    body(*show.store);
  });
}

void with_open_show_noting(Office& office, std::string_view name,
                           const std::function<void(show::ShowStore&, const NoteChanges&)>& body) {
  with_show_entry(office, name, [&](OpenShows::Show& show) {
    const NoteChanges note = [&show](const show::ShowState& state,
                                     const std::vector<show::Change>& changes) {
      if (show.show_view) show.show_view->note(state, changes);
    };
    // A refusal leaves the state as it was or with the noted changes
    // stored; either way the view follows what was noted.
    body(*show.store, note);
  });
}

void with_open_show_read(Office& office, std::string_view name,
                         const std::function<void(const show::ShowStore&)>& body) {
  with_show_entry(office, name, [&](OpenShows::Show& show) { body(*show.store); });
}

std::string kept_show_view_text(Office& office, std::string_view name) {
  std::string answer;
  with_show_entry(office, name, [&](OpenShows::Show& show) {
    if (!show.show_view) show.show_view.emplace(show.store->state, std::string(name));
    answer = show.show_view->text(show.store->state);
  });
  return answer;
}

std::optional<nlohmann::json> open_show_summary(
    Office& office, std::string_view name,
    const std::function<nlohmann::json(show::ShowStore&)>& summarise) {
  OpenShows& shows = office.open_shows();
  std::shared_ptr<OpenShows::Show> show;
  {
    std::lock_guard<std::mutex> hold(shows.mutex().native());
    if (shows.mutex().broken()) library_busy();
    show = shows.found(name);
  }
  if (!show) return std::nullopt;
  std::unique_lock<std::mutex> hold(show->mutex, std::try_to_lock);
  if (!hold.owns_lock()) return show->last_listed();
  if (show->retired || !show->store) return std::nullopt;
  nlohmann::json summary;
  try {
    // The summary reads the state and writes the file's meta table only.
    summary = summarise(*show->store);
  } catch (const base::Failure&) {
    throw;
  } catch (...) {
    show->drop();
    throw;
  }
  show->keep_listed(summary);
  return summary;
}

}  // namespace corvano::office
