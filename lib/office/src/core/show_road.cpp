// The show road and the open shows. One lock guards every open show; a body
// runs with it held from start to answer. A fault inside a show's body takes
// only that show out of the open shows (its file is the truth and is read
// again on next use); a fault in a section over the whole library breaks the
// lock, and every later show command then answers "the library is busy".

#include "corvano/office/show_road.hpp"

#include <climits>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/office/office.hpp"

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

show::ShowStore* OpenShows::find(std::string_view name) {
  auto found = shows_.find(name);
  return found == shows_.end() ? nullptr : found->second.get();
}

show::ShowStore& OpenShows::open(const Office& office, std::string_view name) {
  if (show::ShowStore* store = find(name)) return *store;
  std::filesystem::path path = show_file_path(office, name);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) base::fail("no show {} in the library", name);
  auto store = std::make_unique<show::ShowStore>(show::store_open(path));
  show::ShowStore& kept = *store;
  shows_.insert_or_assign(std::string(name), std::move(store));
  return kept;
}

show::ShowStore& OpenShows::keep(std::string name, show::ShowStore store) {
  auto kept = std::make_unique<show::ShowStore>(std::move(store));
  show::ShowStore& ref = *kept;
  shows_.insert_or_assign(std::move(name), std::move(kept));
  return ref;
}

void OpenShows::forget(std::string_view name) {
  if (auto found = shows_.find(name); found != shows_.end()) shows_.erase(found);
}

std::vector<std::string> OpenShows::names() const {
  std::vector<std::string> out;
  for (const auto& [name, store] : shows_) out.push_back(name);
  return out;
}

void with_library_lock(Office& office, const std::function<void(OpenShows&)>& body) {
  OpenShows& shows = office.open_shows();
  if (shows.mutex().broken()) library_busy();
  shows.mutex().run([&] {
    if (shows.mutex().broken()) library_busy();
    body(shows);
  });
}

void with_open_show(Office& office, std::string_view name,
                    const std::function<void(show::ShowStore&)>& body) {
  check_show_name(name);
  OpenShows& shows = office.open_shows();
  std::lock_guard<std::mutex> hold(shows.mutex().native());
  if (shows.mutex().broken()) library_busy();
  show::ShowStore& store = shows.open(office, name);
  try {
    body(store);
  } catch (const base::Failure&) {
    throw;
  } catch (...) {
    shows.forget(name);
    throw;
  }
}

}  // namespace corvano::office
