#pragma once
// The show road: how every show command reaches its show. The name is
// checked before any lock ("not a show: {}"); then the one library lock over
// all open shows is held for the whole body ("the library is busy" when it is
// broken); a show not yet open is opened from "<name>.show" in the library
// folder on first use ("no show {} in the library") and stays open until a
// command deletes or replaces its file.
//
//   nlohmann::json answer = with_show(office, name, [&](const show::ShowStore& store) {
//     return build_view(store.state);
//   });
//
// A fault inside a body (any exception but `Failure`) takes that show out of
// the open shows, so it is opened anew from its file on next use, and leaves
// the lock usable for every other show. The lock is marked broken only when a
// fault escapes a section that works on the library as a whole.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/office/breakable_mutex.hpp"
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

// The open shows by name. Use only while holding `mutex()` (through the road
// functions below).
class OpenShows {
 public:
  BreakableMutex& mutex() { return mutex_; }
  show::ShowStore* find(std::string_view name);
  // The open show, or the show opened from its file: "no show {} in the
  // library" when the file is missing; `store_open`'s failure unchanged. A
  // show that fails to open is not kept.
  show::ShowStore& open(const Office& office, std::string_view name);
  // Keeps a store opened elsewhere under the name, replacing what was open.
  show::ShowStore& keep(std::string name, show::ShowStore store);
  void forget(std::string_view name);
  std::vector<std::string> names() const;

 private:
  BreakableMutex mutex_;
  std::map<std::string, std::unique_ptr<show::ShowStore>, std::less<>> shows_;
};

// Runs `body` holding the library lock. "the library is busy" when the lock
// is broken; a fault inside marks it broken.
void with_library_lock(Office& office, const std::function<void(OpenShows&)>& body);

// The road itself: name check, lock, open on first use, `body` with the
// store (mutable, for the editing road).
void with_open_show(Office& office, std::string_view name,
                    const std::function<void(show::ShowStore&)>& body);

// The read-only road: `body` sees the store as const and its answer is the
// road's answer.
template <class Body>
auto with_show(Office& office, std::string_view name, Body&& body)
    -> std::invoke_result_t<Body&, const show::ShowStore&> {
  using Answer = std::invoke_result_t<Body&, const show::ShowStore&>;
  if constexpr (std::is_void_v<Answer>) {
    with_open_show(office, name, [&](show::ShowStore& store) { body(std::as_const(store)); });
  } else {
    std::optional<Answer> answer;
    with_open_show(office, name,
                   [&](show::ShowStore& store) { answer.emplace(body(std::as_const(store))); });
    return std::move(*answer);
  }
}

}  // namespace corvano::office
