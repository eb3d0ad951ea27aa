// One road that appends a whole show, run as a process of its own so that
// its peak resident memory is its own (office_bench's append benchmark
// starts it once per figure):
//
//   corvano-append-road open LIBRARY SHOW              the `show` command
//   corvano-append-road import LIBRARY ARCHIVE         `import_show`
//   corvano-append-road veltra LIBRARY FILE EVENT      `import_veltra`, ended
//   corvano-append-road download LIBRARY SERVER EMAIL PASSWORD REMOTE
//                                                      sign in, `download_show`
//   corvano-append-road rows LIBRARY SHOW              the show's rows written
//                                                      into a new show file
//
// It prints the milliseconds the command took on the clock and of this
// process's processor time (a download waits for the web service, whose
// work is not the office's), its peak resident memory in kilobytes (VmHWM:
// this program's own since it started, whoever started it) and the name of
// the show it answered about. The rows are what every road that makes a
// show writes: each operation's change as its JSON text and its row
// inserted, in one transaction (the operations are read first, untimed). A data limit of 8 GiB
// makes a road that takes more fail with the office's out-of-memory answer instead of taking the
// machine.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/office.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/token_store.hpp"
#include "corvano/show/sqlite.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"

namespace {

using corvano::office::CommandAnswer;
using corvano::office::Office;
using nlohmann::json;

constexpr rlim_t kDataLimit = rlim_t{8} << 30;

// The peak resident memory of this process in kilobytes.
unsigned long peak_kilobytes() {
  unsigned long kilobytes = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::sscanf(line, "VmHWM: %lu kB", &kilobytes) == 1) break;
    }
    std::fclose(status);
  }
  return kilobytes;
}

double cpu_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Writes the operations' rows into a new show file as an append stores
// them. Never inlined, so that an instruction count can be taken of it
// alone (callgrind's --toggle-collect=*write_rows*).
[[gnu::noinline]] void write_rows(const std::filesystem::path& file,
                const std::vector<corvano::show::Operation>& operations) {
  namespace show = corvano::show;
  show::ShowStore store = show::store_open(file);
  show::sqlite::with_transaction(store.database, [&] {
    show::sqlite::Statement insert = store.database.prepare(
        "INSERT OR IGNORE INTO operations (id, millis, counter, device, author, change, synced) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (const show::Operation& operation : operations) {
      insert.reset();
      insert.bind(1, operation.id)
          .bind(2, static_cast<std::int64_t>(operation.stamp.millis))
          .bind(3, static_cast<std::int64_t>(operation.stamp.counter))
          .bind(4, operation.stamp.device)
          .bind(5, operation.author)
          .bind(6, show::write_change_json(operation.change))
          .bind(7, std::int64_t{0})
          .run();
    }
  });
}

json call(Office& office, std::string_view command, const json& args) {
  CommandAnswer answer = office.call(command, args);
  if (!answer.ok()) throw std::runtime_error(std::string(command) + ": " + answer.error);
  return answer.value.value_or(json());
}

int run(const std::vector<std::string>& words) {
  if (words.size() < 3) {
    std::fprintf(stderr,
                 "usage: corvano-append-road open|import|veltra|download|rows LIBRARY ...\n");
    return 2;
  }
  const std::string& road = words[1];
  corvano::office::OfficeOptions options;
  options.draw_state = 1;
  options.author = "bench";
  std::unique_ptr<Office> office =
      Office::open(words[2], "bench-road", std::make_unique<corvano::office::MemoryTokenStore>(),
                   std::move(options));
  std::string show;
  std::vector<corvano::show::Operation> rows;
  if (road == "rows" && words.size() == 4) {
    corvano::office::with_open_show(*office, words[3], [&](corvano::show::ShowStore& store) {
      rows = corvano::show::store_all_operations(store);
    });
  }
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = cpu_ms();
  if (road == "rows" && words.size() == 4) {
    write_rows(std::filesystem::path(words[2]) / "rows.written", rows);
    show = words[3];
  } else if (road == "open" && words.size() == 4) {
    call(*office, "show", {{"show", words[3]}});
    show = words[3];
  } else if (road == "import" && words.size() == 4) {
    show = call(*office, "import_show", {{"path", words[3]}})["show"].get<std::string>();
  } else if (road == "veltra" && words.size() == 5) {
    show = call(*office, "import_veltra",
                {{"path", words[3]}, {"mode", "ended"}, {"event", words[4]}})["show"]
               .get<std::string>();
  } else if (road == "download" && words.size() == 7) {
    call(*office, "set_server", {{"url", words[3]}});
    const json signed_in = call(*office, "sign_in", {{"email", words[4]}, {"password", words[5]}});
    if (signed_in.value("ok", false) != true)
      throw std::runtime_error("sign_in: " + signed_in.dump());
    const json downloaded = call(*office, "download_show", {{"remote", words[6]}});
    if (downloaded.value("ok", false) != true) {
      throw std::runtime_error("download_show: " + downloaded.dump());
    }
    show = downloaded["show"].get<std::string>();
  } else {
    std::fprintf(stderr, "corvano-append-road: unknown road or arguments\n");
    return 2;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpu = cpu_ms() - cpu_start;
  std::printf("%.1f %.1f %lu %s\n", ms, cpu, peak_kilobytes(), show.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const rlimit data{kDataLimit, kDataLimit};
  ::setrlimit(RLIMIT_DATA, &data);
  try {
    return run(std::vector<std::string>(argv, argv + argc));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "corvano-append-road: %s\n", failure.what());
    return 1;
  }
}
