#pragma once
// The show road: how every show command reaches its show. The name is
// checked before any lock ("not a show: {}"). Each show has a lock of its
// own, held for the whole body of a command on it, so that one command at a
// time works on a show while commands on other shows run beside it. The
// library lock guards only the map of open shows: it is held to find or add
// a show's entry ("the library is busy" when it is broken), never for a
// body. A show not yet open is opened from "<name>.show" in the library
// folder on first use, under its own lock, so it is opened once ("no show {}
// in the library"), and stays open until a command deletes or replaces its
// file.
//
//   nlohmann::json answer = with_show(office, name, [&](const show::ShowStore& store) {
//     return build_view(store.state);
//   });
//
// A fault inside a body (any exception but `Failure`) takes that show out of
// the open shows, so it is opened anew from its file on next use, and
// leaves every lock usable. The library lock is marked broken only when a
// fault escapes a section that works on the library as a whole.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/office/breakable_mutex.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office {

class Office;

inline constexpr std::string_view kShowFileExtension = ".show";

// "the library is busy": the library lock is broken.
class LibraryBusy : public base::Failure {
 public:
  LibraryBusy() : Failure("the library is busy") {}
};

// Refuses a name that can't be a show of the library: empty, holding "/",
// "\" or a NUL byte, beginning with ".", or too long for a file name with
// ".show" added. Throws "not a show: <name>".
void check_show_name(std::string_view name);
bool is_show_name(std::string_view name);
// "<library>/<name>.show".
std::filesystem::path show_file_path(const Office& office, std::string_view name);

// The open shows by name, each with its own lock. Use only while holding
// `mutex()` (through the road functions below).
class OpenShows {
 public:
  struct Show;

  BreakableMutex& mutex() { return mutex_; }
  // The show when it is open.
  show::ShowStore* find(std::string_view name);
  // Keeps a store opened elsewhere under the name, replacing what was open
  // (after the command running on it, if any, has ended).
  show::ShowStore& keep(std::string name, show::ShowStore store);
  // Closes the show (after the command running on it, if any, has ended).
  void forget(std::string_view name);
  // The names of the open shows.
  std::vector<std::string> names() const;
  // The entry of the name when there is one.
  std::shared_ptr<Show> found(std::string_view name);
  // The entry of the name, made when missing.
  std::shared_ptr<Show> entry(std::string_view name);
  // Takes the entry out unless its show is open or another command holds it.
  void drop_unopened(std::string_view name, const std::shared_ptr<Show>& show);

 private:
  BreakableMutex mutex_;
  std::map<std::string, std::shared_ptr<Show>, std::less<>> shows_;
};

// Runs `body` holding the library lock. "the library is busy" when the lock
// is broken; a fault inside marks it broken.
void with_library_lock(Office& office, const std::function<void(OpenShows&)>& body);

// The road itself: name check, the show's lock, open on first use, `body`
// with the store (mutable, for the editing road). The show view kept with
// the show (`kept_show_view_text`) is dropped before `body` runs.
void with_open_show(Office& office, std::string_view name,
                    const std::function<void(show::ShowStore&)>& body);

// What a body on `with_open_show_noting` calls with the changes it is about
// to offer to the show's state, before it offers them.
using NoteChanges =
    std::function<void(const show::ShowState& state, const std::vector<show::Change>& changes)>;

// The same road for a body that changes the state only by offering changes
// it notes first (the editing road, undo and redo): the kept show view is
// not dropped but brought along with the changes noted.
void with_open_show_noting(Office& office, std::string_view name,
                           const std::function<void(show::ShowStore&, const NoteChanges&)>& body);
// The same road for a body that only reads the store: what is kept stays.
void with_open_show_read(Office& office, std::string_view name,
                         const std::function<void(const show::ShowStore&)>& body);

// The read-only road for the show view, asked again and again: its text
// (`views::build_show_view` of the state under the name) is kept with the
// show and answered as it stands while the show does not change. Changes
// noted on `with_open_show_noting` have only the parts of the view they
// touch made again; any other road that may change the show (a sync, an
// import, a restored conflict) or its closing drops it.
std::string kept_show_view_text(Office& office, std::string_view name);

// The library listing's summary of an open show, without waiting for a
// command on it: when the show's lock is free, `summarise` runs under it and
// its answer is kept with the show; while a command holds the lock, the
// summary last kept stands for the show (made when it was opened, or by the
// last listing that found it free). None when the show is not open, or is
// busy with no summary kept yet.
std::optional<nlohmann::json> open_show_summary(
    Office& office, std::string_view name,
    const std::function<nlohmann::json(show::ShowStore&)>& summarise);

// The read-only road: `body` sees the store as const and its answer is the
// road's answer.
template <class Body>
auto with_show(Office& office, std::string_view name, Body&& body)
    -> std::invoke_result_t<Body&, const show::ShowStore&> {
  using Answer = std::invoke_result_t<Body&, const show::ShowStore&>;
  if constexpr (std::is_void_v<Answer>) {
    with_open_show_read(office, name, [&](const show::ShowStore& store) { body(store); });
  } else {
    std::optional<Answer> answer;
    with_open_show_read(office, name,
                        [&](const show::ShowStore& store) { answer.emplace(body(store)); });
    return std::move(*answer);
  }
}

}  // namespace corvano::office
