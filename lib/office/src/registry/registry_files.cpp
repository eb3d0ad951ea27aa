// The three registry files: "about.json" read leniently, and a store that
// writes every file it changes to a temporary file first. Only when all are
// written are they renamed over the old ones, under the index lock, so no
// failure leaves new lists beside an old "about.json" and no index is ever
// built from a mixed set.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/registry.hpp"

namespace corvano::office {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPersonsFile = "persons.json";
constexpr const char* kHorsesFile = "horses.json";
constexpr const char* kAboutFile = "about.json";

[[noreturn]] void fail_at(const fs::path& path, const std::string& message) {
  base::fail("{}: {}", path.string(), message);
}

// Writes and flushes the bytes to a new file at the path, replacing one
// there. Throws the system's message alone; a partly written file is removed.
void write_bytes(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw base::Failure(std::strerror(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string message = std::strerror(errno);
      ::close(fd);
      ::unlink(path.c_str());
      throw base::Failure(message);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const std::string message = std::strerror(errno);
    ::unlink(path.c_str());
    throw base::Failure(message);
  }
}

std::string compact_array(const std::vector<nlohmann::json>& records) {
  std::string text = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text += ',';
    text += base::json::json_value_to_text(records[i]);
  }
  text += ']';
  return text;
}

std::string optional_u64(const std::optional<std::uint64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

// Two spaces per level, one entry a line, the six keys in their order, no
// line feed at the end.
std::string about_text(const About& about) {
  std::string text = "{\n";
  text += "  \"persons\": " + std::to_string(about.persons) + ",\n";
  text += "  \"horses\": " + std::to_string(about.horses) + ",\n";
  text += "  \"persons_at\": " + optional_u64(about.persons_at) + ",\n";
  text += "  \"horses_at\": " + optional_u64(about.horses_at) + ",\n";
  text += std::string("  \"simulated\": ") + (about.simulated ? "true" : "false") + ",\n";
  text += "  \"account\": " +
          (about.account ? base::json::json_value_to_text(nlohmann::json(*about.account))
                         : std::string("null")) +
          "\n}";
  return text;
}

std::optional<std::uint64_t> read_u64(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

// A file waiting to be renamed over its final name.
struct Pending {
  fs::path temporary;
  fs::path target;
};

void remove_all_pending(const std::vector<Pending>& pending) {
  std::error_code ignored;
  for (const Pending& file : pending) fs::remove(file.temporary, ignored);
}

}  // namespace

nlohmann::json about_value(const About& about) {
  nlohmann::json value = nlohmann::json::object();
  value["persons"] = about.persons;
  value["horses"] = about.horses;
  value["persons_at"] = about.persons_at ? nlohmann::json(*about.persons_at) : nlohmann::json();
  value["horses_at"] = about.horses_at ? nlohmann::json(*about.horses_at) : nlohmann::json();
  value["simulated"] = about.simulated;
  value["account"] = about.account ? nlohmann::json(*about.account) : nlohmann::json();
  return value;
}

RegistryStore::RegistryStore(fs::path folder)
    : folder_(std::move(folder)), owned_(std::make_unique<RegistryCache>()), cache_(owned_.get()) {}

RegistryStore::RegistryStore(fs::path folder, RegistryCache& cache)
    : folder_(std::move(folder)), cache_(&cache) {}

std::optional<nlohmann::json> RegistryStore::find_person_record(std::uint64_t id) const {
  return find_persons(*this, id);
}

std::optional<nlohmann::json> RegistryStore::find_horse_record(std::uint64_t id) const {
  return find_registry_horses(*this, id);
}

RegistryStore registry_store(Office& office) {
  return RegistryStore(office.library_dir() / "registry", office.extension<RegistryCache>());
}

About read_registry_about(const RegistryStore& store) {
  std::ifstream in(store.folder() / kAboutFile, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) return {};
  try {
    // The reader refuses a key given twice and anything after the object.
    const nlohmann::json value = base::json::parse_json_value(bytes.str());
    if (!value.is_object()) return {};
    About about;
    const auto persons = read_u64(value.value("persons", nlohmann::json()));
    const auto horses = read_u64(value.value("horses", nlohmann::json()));
    if (!persons || !horses) return {};
    about.persons = *persons;
    about.horses = *horses;
    for (auto [key, field] :
         {std::pair{"persons_at", &about.persons_at}, std::pair{"horses_at", &about.horses_at}}) {
      const nlohmann::json stamp = value.value(key, nlohmann::json());
      if (stamp.is_null()) continue;
      *field = read_u64(stamp);
      if (!*field) return {};
    }
    const nlohmann::json simulated = value.value("simulated", nlohmann::json(false));
    if (!simulated.is_boolean()) return {};
    about.simulated = simulated.get<bool>();
    const nlohmann::json account = value.value("account", nlohmann::json());
    if (account.is_string()) {
      about.account = account.get<std::string>();
    } else if (!account.is_null()) {
      return {};
    }
    return about;
  } catch (const base::Failure&) {
    return {};
  }
}

About store_registry(RegistryStore& store,
                     const std::optional<std::vector<nlohmann::json>>& persons,
                     const std::optional<std::vector<nlohmann::json>>& horses, std::uint64_t stamp,
                     bool simulated, const std::optional<std::string>& account) {
  const fs::path& folder = store.folder();
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) fail_at(folder, error.message());

  About about = read_registry_about(store);
  std::vector<Pending> pending;
  const auto stage = [&](const char* name, const char* temporary, std::string_view bytes,
                         bool with_path) {
    Pending file{folder / temporary, folder / name};
    try {
      write_bytes(file.temporary, bytes);
    } catch (const base::Failure& failure) {
      remove_all_pending(pending);
      if (with_path) fail_at(file.temporary, failure.message());
      throw;
    }
    pending.push_back(std::move(file));
  };
  if (persons) {
    stage(kPersonsFile, "persons.tmp", compact_array(*persons), true);
    about.persons = persons->size();
    about.persons_at = stamp;
  }
  if (horses) {
    stage(kHorsesFile, "horses.tmp", compact_array(*horses), true);
    about.horses = horses->size();
    about.horses_at = stamp;
  }
  about.simulated = simulated;
  about.account = account;
  stage(kAboutFile, "about.tmp", about_text(about), false);

  // The renames and the dropping of the index happen together, so an index
  // build sees either the old set or the new one.
  std::lock_guard<std::mutex> hold(store.cache().mutex);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    fs::rename(pending[i].temporary, pending[i].target, error);
    if (error) {
      remove_all_pending({pending.begin() + static_cast<std::ptrdiff_t>(i), pending.end()});
      store.cache().index.reset();
      fail_at(pending[i].target, error.message());
    }
  }
  store.cache().index.reset();
  return about;
}

void reset_registry_store(RegistryStore& store) {
  std::error_code error;
  if (fs::exists(store.folder(), error)) {
    fs::remove_all(store.folder(), error);
    if (error) fail_at(store.folder(), error.message());
  }
  std::lock_guard<std::mutex> hold(store.cache().mutex);
  store.cache().index.reset();
}

}  // namespace corvano::office
