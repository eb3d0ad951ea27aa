// xls (the old binary Excel format in a compound file), read by FreeXL.
// FreeXL opens files by path only, so the bytes go to a private temporary
// file that is removed as soon as FreeXL has read it. FreeXL gives dates
// as texts; they are turned back into serial day numbers.
//
// FreeXL is not safe against crafted files (it can write past its buffers),
// so it never runs in the office's own process: the compound file's header
// is checked first, then a short-lived child process (limited in memory and
// CPU time, and ended after kXlsSeconds) reads the whole workbook with
// FreeXL and sends its sheets back through a pipe. A crash of the reader
// becomes the file's error; the office goes on.

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "corvano/base/failure.hpp"
#include "readers.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define CORVANO_XLS_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANO_XLS_UNDER_ASAN 1
#endif
#endif

namespace corvano::timing {

namespace {

// The child's bounds: CPU seconds (and a little more of wall-clock time),
// memory beyond what it inherited, and the size of its answer.
constexpr rlim_t kXlsSeconds = 10;
constexpr rlim_t kXlsMemory = rlim_t{512} << 20;
constexpr std::size_t kMaxXlsAnswer = 2 * kMaxReadBytes;
constexpr std::string_view kReaderStopped =
    "the workbook cannot be read (its reader stopped on this file)";

[[noreturn]] void fail_freexl(int code) {
  base::fail("xls: the workbook cannot be read (FreeXL error {})", code);
}

// Days from 1899-12-30, the serial day 0 of workbooks.
std::int64_t serial_day(int year, unsigned month, unsigned day) {
  // Days from civil (proleptic Gregorian), then shifted to the workbook epoch.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t unix_days = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return unix_days + 25569;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a serial day number.
double serial_from_text(const char* text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double serial = 0;
  if (std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) >= 3) {
    serial = static_cast<double>(
        serial_day(year, static_cast<unsigned>(month), static_cast<unsigned>(day)));
  } else {
    std::sscanf(text, "%d:%d:%d", &hour, &minute, &second);
  }
  return serial + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The workbook as FreeXL reads it; used only in the child process.
class FreeXlWorkbook : public SpreadsheetReader {
 public:
  ~FreeXlWorkbook() override {
    if (handle_ != nullptr) freexl_close(handle_);
  }

  // None when FreeXL does not take the bytes as a workbook.
  bool open(std::string_view bytes) {
    std::string path = (std::filesystem::temp_directory_path() / "corvano-xls-XXXXXX").string();
    const int fd = ::mkstemp(path.data());
    if (fd < 0) base::fail("xls: no temporary file");
    std::size_t written = 0;
    while (written < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
      if (n <= 0) {
        ::close(fd);
        std::remove(path.c_str());
        base::fail("xls: no temporary file");
      }
      written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    const int opened = freexl_open(path.c_str(), &handle_);
    std::remove(path.c_str());
    if (opened != FREEXL_OK) return false;
    unsigned int sheets = 0;
    if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) return false;
    for (unsigned int i = 0; i < sheets; ++i) {
      const char* name = nullptr;
      const int found = freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &name);
      if (found != FREEXL_OK) fail_freexl(found);
      names_.emplace_back(name != nullptr ? name : "");
    }
    return true;
  }

  std::vector<std::string> sheet_names() const override { return names_; }

  SheetCells read_sheet(std::size_t index) const override {
    int status = freexl_select_active_worksheet(handle_, static_cast<unsigned short>(index));
    if (status != FREEXL_OK) fail_freexl(status);
    unsigned int rows = 0;
    unsigned short columns = 0;
    status = freexl_worksheet_dimensions(handle_, &rows, &columns);
    if (status != FREEXL_OK) fail_freexl(status);
    SheetCells cells;
    for (unsigned int row = 0; row < rows; ++row) {
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue value;
        status = freexl_get_cell_value(handle_, row, column, &value);
        if (status != FREEXL_OK) fail_freexl(status);
        SpreadsheetCell cell;
        switch (value.type) {
          case FREEXL_CELL_INT:
            cell.kind = SpreadsheetCell::Kind::Whole;
            cell.whole = value.value.int_value;
            break;
          case FREEXL_CELL_DOUBLE:
            cell.kind = SpreadsheetCell::Kind::Real;
            cell.real = value.value.double_value;
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            cell.kind = SpreadsheetCell::Kind::Text;
            cell.text = value.value.text_value != nullptr ? value.value.text_value : "";
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            cell.kind = SpreadsheetCell::Kind::Date;
            cell.real =
                serial_from_text(value.value.text_value != nullptr ? value.value.text_value : "");
            break;
          default:
            continue;
        }
        budget_.charge(cell.text.size());
        cells[row][column] = std::move(cell);
      }
    }
    return cells;
  }

 private:
  const void* handle_ = nullptr;
  std::vector<std::string> names_;
  mutable CellBudget budget_{"xls"};
};


// What travels through the pipe: plain little records of fixed-size numbers
// and counted texts.
void put_bytes(std::string& out, const void* data, std::size_t size) {
  out.append(static_cast<const char*>(data), size);
}
template <class T>
void put(std::string& out, T value) {
  put_bytes(out, &value, sizeof value);
}
void put_text(std::string& out, const std::string& text) {
  put(out, static_cast<std::uint64_t>(text.size()));
  out += text;
}

class Wire {
 public:
  explicit Wire(std::string_view data) : data_(data) {}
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
  bool done() const { return pos_ == data_.size(); }

 private:
  [[noreturn]] static void broken() { base::fail("xls: the workbook's reader gave a broken answer"); }
  std::string_view data_;
  std::size_t pos_ = 0;
};

// The whole workbook as the child sends it: "N" (not an xls file), "F" and
// the failure text, or "K", the sheet count and each sheet's name and cells.
std::string read_in_child(std::string_view bytes) {
  std::string out;
  try {
    FreeXlWorkbook workbook;
    if (!workbook.open(bytes)) return "N";
    const std::vector<std::string> names = workbook.sheet_names();
    out = "K";
    put(out, static_cast<std::uint64_t>(names.size()));
    for (std::size_t index = 0; index < names.size(); ++index) {
      put_text(out, names[index]);
      const SheetCells cells = workbook.read_sheet(index);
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
    return "F" + std::string(kReaderStopped);
  }
  return out;
}

// The child's side: limits, the reading, the answer written whole. Never
// returns.
[[noreturn]] void run_child(std::string_view bytes, int answer_fd) {
  const rlimit cpu{kXlsSeconds, kXlsSeconds};
  ::setrlimit(RLIMIT_CPU, &cpu);
#ifndef CORVANO_XLS_UNDER_ASAN
  // The address space the child inherited, and room to read one workbook.
  // (Under AddressSanitizer the shadow memory makes such a bound useless.)
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    unsigned long pages = 0;
    if (std::fscanf(statm, "%lu", &pages) == 1) {
      const rlim_t bytes_now = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
      const rlimit memory{bytes_now + kXlsMemory, bytes_now + kXlsMemory};
      ::setrlimit(RLIMIT_AS, &memory);
    }
    std::fclose(statm);
  }
#endif
  const std::string answer = read_in_child(bytes);
  std::size_t written = 0;
  while (written < answer.size()) {
    const ssize_t n = ::write(answer_fd, answer.data() + written, answer.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(1);
    written += static_cast<std::size_t>(n);
  }
  ::_exit(0);
}

// The child's answer, read within the time bound; empty when the child
// stopped without a whole answer (a crash, a limit, the time).
std::string answer_of_child(std::string_view bytes) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) base::fail("xls: the workbook's reader cannot start");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    base::fail("xls: the workbook's reader cannot start");
  }
  if (child == 0) {
    ::close(pipe_fds[0]);
    run_child(bytes, pipe_fds[1]);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  bool whole = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kXlsSeconds + 5);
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
    if (answer.size() + static_cast<std::size_t>(n) > kMaxXlsAnswer) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  ::kill(child, SIGKILL);  // ended already, unless it overran
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!whole || !exited) return {};
  return answer;
}

// The workbook read by the child: its sheets held here whole.
class XlsReader : public SpreadsheetReader {
 public:
  // None when FreeXL does not take the bytes as a workbook.
  bool open(std::string_view bytes) {
    const std::string answer = answer_of_child(bytes);
    if (answer.empty()) base::fail("xls: {}", kReaderStopped);
    if (answer[0] == 'N') return false;
    if (answer[0] == 'F') throw base::Failure(answer.substr(1));
    Wire wire(std::string_view(answer).substr(1));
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
        if (kind > static_cast<std::uint8_t>(SpreadsheetCell::Kind::Error)) base::fail("xls: {}", kReaderStopped);
        cell.kind = static_cast<SpreadsheetCell::Kind>(kind);
        cell.whole = wire.take<std::int64_t>();
        cell.real = wire.take<double>();
        cell.boolean = wire.take<std::uint8_t>() != 0;
        cell.text = wire.take_text();
        cells[row][column] = std::move(cell);
      }
    }
    if (!wire.done()) base::fail("xls: the workbook's reader gave a broken answer");
    return true;
  }

  std::vector<std::string> sheet_names() const override { return names_; }
  SheetCells read_sheet(std::size_t index) const override { return sheets_.at(index); }

 private:
  std::vector<std::string> names_;
  std::vector<SheetCells> sheets_;
};

// The compound file's header as its format fixes it: the byte-order mark,
// sector sizes of 512 or 4096 bytes, mini sectors of 64. Anything else is no
// xls file, and FreeXL never sees it.
bool plausible_compound_file(std::string_view bytes) {
  if (bytes.size() < 512) return false;
  const auto u16_at = [&](std::size_t pos) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[pos])) |
           static_cast<unsigned>(static_cast<unsigned char>(bytes[pos + 1])) << 8;
  };
  if (bytes.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return false;
  if (u16_at(28) != 0xFFFE) return false;
  const unsigned sector_shift = u16_at(30);
  if (sector_shift != 9 && sector_shift != 12) return false;
  return u16_at(32) == 6;
}

}  // namespace

std::unique_ptr<SpreadsheetReader> open_xls(std::string_view bytes) {
  if (!plausible_compound_file(bytes)) return nullptr;
  auto reader = std::make_unique<XlsReader>();
  if (!reader->open(bytes)) return nullptr;
  return reader;
}

}  // namespace corvano::timing
