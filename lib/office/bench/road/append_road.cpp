// One road that appends a whole show, run as a process of its own so that
// its peak resident memory is its own (office_bench's append benchmark
// starts it once per figure):
//
//   corvano-append-road open LIBRARY SHOW              the `show` command
//   corvano-append-road import LIBRARY ARCHIVE         `import_show`
//   corvano-append-road veltra LIBRARY FILE EVENT      `import_veltra`, ended
//   corvano-append-road download LIBRARY SERVER EMAIL PASSWORD REMOTE
//                                                      sign in, `download_show`
//
// It prints the milliseconds the command took, its peak resident memory in
// kilobytes (VmHWM: this program's own since it started, whoever started
// it) and the name of the show it answered about. A data limit of 8 GiB makes a road that takes more fail
// with the office's out-of-memory answer instead of taking the machine.

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/office/office.hpp"
#include "corvano/office/token_store.hpp"

namespace {

using nlohmann::json;
using corvano::office::CommandAnswer;
using corvano::office::Office;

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

json call(Office& office, std::string_view command, const json& args) {
  CommandAnswer answer = office.call(command, args);
  if (!answer.ok()) throw std::runtime_error(std::string(command) + ": " + answer.error);
  return answer.value.value_or(json());
}

int run(const std::vector<std::string>& words) {
  if (words.size() < 3) {
    std::fprintf(stderr, "usage: corvano-append-road open|import|veltra|download LIBRARY ...\n");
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
  const auto start = std::chrono::steady_clock::now();
  if (road == "open" && words.size() == 4) {
    call(*office, "show", {{"show", words[3]}});
    show = words[3];
  } else if (road == "import" && words.size() == 4) {
    show = call(*office, "import_show", {{"path", words[3]}})["show"].get<std::string>();
  } else if (road == "veltra" && words.size() == 5) {
    show = call(*office, "import_veltra", {{"path", words[3]}, {"mode", "ended"}, {"event", words[4]}})
               ["show"]
                   .get<std::string>();
  } else if (road == "download" && words.size() == 7) {
    call(*office, "set_server", {{"url", words[3]}});
    const json signed_in = call(*office, "sign_in", {{"email", words[4]}, {"password", words[5]}});
    if (signed_in.value("ok", false) != true) throw std::runtime_error("sign_in: " + signed_in.dump());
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
  std::printf("%.1f %lu %s\n", ms, peak_kilobytes(), show.c_str());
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
