// The child that reads a workbook: its bounds, the wire its sheets travel
// on, and the parent's wait for its answer.

#include "child_reading.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "corvano/base/failure.hpp"
#include "readers.hpp"

namespace corvano::timing {

namespace {

constexpr std::size_t kMaxChildAnswer = 2 * kMaxReadBytes;
constexpr std::string_view kReaderStopped =
    "the workbook cannot be read (its reader stopped on this file)";

// What travels through the pipe: plain little records of fixed-size numbers
// and counted texts.
template <class T>
void put(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
void put_text(std::string& out, const std::string& text) {
  put(out, static_cast<std::uint64_t>(text.size()));
  out += text;
}

class Wire {
 public:
  Wire(std::string_view data, const std::string& format) : data_(data), format_(format) {}
  template <class T>
  T take() {
    T value{};
    if (data_.size() - pos_ < sizeof value) broken();
    std::memcpy(&value, data_.data() + pos_, sizeof value);
    pos_ += sizeof value;
    return value;
  }
  std::string take_text() {
    const auto size = take<std::uint64_t>();
    if (data_.size() - pos_ < size) broken();
    std::string text(data_.substr(pos_, size));
    pos_ += size;
    return text;
  }
  void end() const {
    if (pos_ != data_.size()) broken();
  }
  [[noreturn]] void broken() const {
    base::fail("{}: the workbook's reader gave a broken answer", format_);
  }

 private:
  std::string_view data_;
  const std::string& format_;
  std::size_t pos_ = 0;
};

// The whole workbook as the child sends it: "N" (not of the format), "F" and
// the failure text, or "K", the sheet count and each sheet's name and cells.
std::string read_in_child(std::string_view bytes, const OpenWorkbook& open,
                          const std::string& format) {
  std::string out;
  try {
    const std::unique_ptr<SpreadsheetReader> workbook = open(bytes);
    if (!workbook) return "N";
    const std::vector<std::string> names = workbook->sheet_names();
    out = "K";
    put(out, static_cast<std::uint64_t>(names.size()));
    for (std::size_t index = 0; index < names.size(); ++index) {
      put_text(out, names[index]);
      const SheetCells cells = workbook->read_sheet(index);
      std::uint64_t count = 0;
      for (const auto& [row, columns] : cells) count += columns.size();
      put(out, count);
      for (const auto& [row, columns] : cells) {
        for (const auto& [column, cell] : columns) {
          put(out, row);
          put(out, column);
          put(out, static_cast<std::uint8_t>(cell.kind));
          put(out, cell.whole);
          put(out, cell.real);
          put(out, static_cast<std::uint8_t>(cell.boolean));
          put_text(out, cell.text);
        }
      }
    }
  } catch (const base::Failure& failure) {
    return "F" + failure.message();
  } catch (...) {
    return "F" + format + ": " + std::string(kReaderStopped);
  }
  return out;
}

// The memory the process maps for its data now, in bytes (what the data
// limit counts); none when it cannot be read.
std::optional<rlim_t> data_in_use() {
  std::optional<rlim_t> bytes;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned long kilobytes = 0;
    while (std::fgets(line, sizeof line, status) != nullptr) {
      if (std::sscanf(line, "VmData: %lu kB", &kilobytes) == 1) {
        bytes = static_cast<rlim_t>(kilobytes) << 10;
        break;
      }
    }
    std::fclose(status);
  }
  return bytes;
}

// The child's side: bounds, the reading, the answer written whole. Never
// returns.
[[noreturn]] void run_child(std::string_view bytes, const std::string& format,
                            const OpenWorkbook& open, const ChildBounds& bounds, int answer_fd) {
  const auto cpu = static_cast<rlim_t>(bounds.cpu.count());
  const rlimit cpu_limit{cpu, cpu + 1};
  ::setrlimit(RLIMIT_CPU, &cpu_limit);
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  // The data the child inherited and room to read one workbook. The data
  // limit (unlike the address space's) also holds under AddressSanitizer,
  // whose allocator maps its memory as it goes.
  if (const std::optional<rlim_t> in_use = data_in_use()) {
    const rlimit memory{*in_use + bounds.memory, *in_use + bounds.memory};
    ::setrlimit(RLIMIT_DATA, &memory);
  }
  const std::string answer = read_in_child(bytes, open, format);
  std::size_t written = 0;
  while (written < answer.size()) {
    const ssize_t n = ::write(answer_fd, answer.data() + written, answer.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(1);
    written += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

// The child's answer, read within the wall-clock bound; none when the child
// stopped without a whole answer (a crash, a bound, the time).
std::optional<std::string> answer_of_child(std::string_view bytes, const std::string& format,
                                           const OpenWorkbook& open, const ChildBounds& bounds) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) base::fail("{}: the workbook's reader cannot start", format);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    base::fail("{}: the workbook's reader cannot start", format);
  }
  if (child == 0) {
    ::close(pipe_fds[0]);
    run_child(bytes, format, open, bounds, pipe_fds[1]);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  bool whole = false;
  const auto deadline = std::chrono::steady_clock::now() + bounds.wall;
  char buffer[65536];
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd wait{pipe_fds[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    if (n == 0) {
      whole = true;
      break;
    }
    if (answer.size() + static_cast<std::size_t>(n) > kMaxChildAnswer) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  ::kill(child, SIGKILL);  // ended already, unless it overran
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!whole || !exited || answer.empty()) return std::nullopt;
  return answer;
}

// The workbook the child read, its sheets held here whole.
class HeldWorkbook : public SpreadsheetReader {
 public:
  HeldWorkbook(std::string_view answer, const std::string& format) {
    Wire wire(answer, format);
    const auto sheets = wire.take<std::uint64_t>();
    for (std::uint64_t index = 0; index < sheets; ++index) {
      names_.push_back(wire.take_text());
      SheetCells& cells = sheets_.emplace_back();
      const auto count = wire.take<std::uint64_t>();
      for (std::uint64_t i = 0; i < count; ++i) {
        const auto row = wire.take<std::uint32_t>();
        const auto column = wire.take<std::uint32_t>();
        SpreadsheetCell cell;
        const auto kind = wire.take<std::uint8_t>();
        if (kind > static_cast<std::uint8_t>(SpreadsheetCell::Kind::Error)) wire.broken();
        cell.kind = static_cast<SpreadsheetCell::Kind>(kind);
        cell.whole = wire.take<std::int64_t>();
        cell.real = wire.take<double>();
        cell.boolean = wire.take<std::uint8_t>() != 0;
        cell.text = wire.take_text();
        cells[row][column] = std::move(cell);
      }
    }
    wire.end();
  }

  std::vector<std::string> sheet_names() const override { return names_; }
  SheetCells read_sheet(std::size_t index) const override { return sheets_.at(index); }

 private:
  std::vector<std::string> names_;
  std::vector<SheetCells> sheets_;
};

}  // namespace

std::unique_ptr<SpreadsheetReader> open_in_child(std::string_view bytes, const std::string& format,
                                                 const OpenWorkbook& open,
                                                 const ChildBounds& bounds) {
  const std::optional<std::string> answer = answer_of_child(bytes, format, open, bounds);
  if (!answer) base::fail("{}: {}", format, kReaderStopped);
  if ((*answer)[0] == 'N') return nullptr;
  if ((*answer)[0] == 'F') throw base::Failure(answer->substr(1));
  if ((*answer)[0] != 'K') base::fail("{}: the workbook's reader gave a broken answer", format);
  return std::make_unique<HeldWorkbook>(std::string_view(*answer).substr(1), format);
}

}  // namespace corvano::timing
