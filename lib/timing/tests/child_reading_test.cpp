// The child that reads workbooks with a reader that is not safe: a reader
// that crashes, overflows its stack, hangs or takes all memory becomes the
// file's clear error while the calling process goes on reading, and what
// FreeXL leaks on a malformed file ends with the child.

#include "child_reading.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "corvano/base/failure.hpp"
#include "corvano/timing/timekeeper_reading.hpp"
#include "corvano_test_paths.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define CHILD_READING_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHILD_READING_TEST_LSAN 1
#endif
#endif
#ifdef CHILD_READING_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace corvano::timing::child_reading_test {
namespace {

constexpr const char* kStopped =
    "xls: the workbook cannot be read (its reader stopped on this file)";

// Bounds small enough for the cases below to end within seconds.
const ChildBounds kBounds{std::chrono::seconds(1), std::chrono::milliseconds(2000),
                          std::size_t{64} << 20};

// A workbook of one sheet that holds the bytes it was opened on.
class EchoWorkbook : public SpreadsheetReader {
 public:
  explicit EchoWorkbook(std::string_view bytes) : bytes_(bytes) {}
  std::vector<std::string> sheet_names() const override { return {"Zeiten", "leer"}; }
  SheetCells read_sheet(std::size_t index) const override {
    SheetCells cells;
    if (index != 0) return cells;
    using Kind = SpreadsheetCell::Kind;
    cells[0][0] = {Kind::Text, 0, 0, false, bytes_};
    cells[0][3] = {Kind::Whole, -42, 0, false, ""};
    cells[7][1] = {Kind::Real, 0, 61.25, false, ""};
    cells[7][2] = {Kind::Boolean, 0, 0, true, ""};
    cells[9][0] = {Kind::Date, 0, 45678.5, false, ""};
    return cells;
  }

 private:
  std::string bytes_;
};

std::unique_ptr<SpreadsheetReader> echo(std::string_view bytes) {
  return std::make_unique<EchoWorkbook>(bytes);
}

[[gnu::noinline]] std::size_t descend(std::size_t depth) {
  volatile char frame[1024];
  frame[depth % sizeof frame] = static_cast<char>(depth);
  if (depth == static_cast<std::size_t>(-1)) return 0;
  return descend(depth + 1) + static_cast<std::size_t>(frame[0]);
}

// Takes memory 16 MiB at a time (each touched) up to 4 GiB, far past the
// bound; a reader that got there would answer a workbook.
std::unique_ptr<SpreadsheetReader> take_all_memory(std::string_view bytes) {
  std::vector<std::unique_ptr<char[]>> taken;
  for (std::size_t total = 0; total < (std::size_t{4} << 30); total += std::size_t{16} << 20) {
    taken.push_back(std::make_unique<char[]>(std::size_t{16} << 20));
    std::memset(taken.back().get(), 1, std::size_t{16} << 20);
  }
  return echo(bytes);
}

std::string failure_of(const OpenWorkbook& open) {
  try {
    open_in_child("bytes", "xls", open, kBounds);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

TEST(ChildReading, AWorkbookComesBackWholeAndAFailureAsItIs) {
  const std::string bytes(100000, 'x');
  const std::unique_ptr<SpreadsheetReader> workbook = open_in_child(bytes, "xls", echo, kBounds);
  ASSERT_NE(workbook, nullptr);
  EXPECT_EQ(workbook->sheet_names(), (std::vector<std::string>{"Zeiten", "leer"}));
  EXPECT_EQ(workbook->read_sheet(0), EchoWorkbook(bytes).read_sheet(0));
  EXPECT_TRUE(workbook->read_sheet(1).empty());

  EXPECT_EQ(open_in_child(bytes, "xls", [](std::string_view) { return nullptr; }, kBounds),
            nullptr);
  EXPECT_EQ(failure_of([](std::string_view) -> std::unique_ptr<SpreadsheetReader> {
              base::fail("xls: the workbook cannot be read (FreeXL error -3)");
            }),
            "xls: the workbook cannot be read (FreeXL error -3)");
}

TEST(ChildReading, AReaderThatStopsBecomesTheFilesErrorAndTheCallerGoesOn) {
  const struct {
    const char* what;
    OpenWorkbook open;
  } cases[] = {
      {"segfault", [](std::string_view) -> std::unique_ptr<SpreadsheetReader> {
         std::raise(SIGSEGV);
         return nullptr;
       }},
      {"abort", [](std::string_view) -> std::unique_ptr<SpreadsheetReader> { std::abort(); }},
      {"stack overflow",
       [](std::string_view bytes) {
         descend(0);
         return echo(bytes);
       }},
      {"busy past the CPU time",
       [](std::string_view bytes) {
         for (volatile std::uint64_t spin = 0; spin != static_cast<std::uint64_t>(-1);) spin = spin + 1;
         return echo(bytes);
       }},
      {"asleep past the wall-clock time",
       [](std::string_view bytes) {
         for (int i = 0; i < 60; ++i) ::sleep(1);
         return echo(bytes);
       }},
      {"all memory", take_all_memory},
      {"an exit without an answer",
       [](std::string_view) -> std::unique_ptr<SpreadsheetReader> { ::_exit(0); }},
      {"a stray exception", [](std::string_view) -> std::unique_ptr<SpreadsheetReader> { throw 7; }},
  };
  for (const auto& [what, open] : cases) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(failure_of(open), kStopped) << what;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << what;
    // The caller reads the next workbook as ever.
    ASSERT_NE(open_in_child("next", "xls", echo, kBounds), nullptr) << what;
  }
}

// FreeXL leaks a few KB on this file when it runs in the office's own
// process; in the child the leak never reaches the office.
TEST(ChildReading, WhatFreeXlLeaksOnAMalformedFileEndsWithTheChild) {
  std::ifstream in(std::filesystem::path(corvano_test_data()) / "malformed.xls", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  ASSERT_GT(bytes.str().size(), 512u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_THROW(read_timekeeper_file(bytes.str()), base::Failure);
  }
#ifdef CHILD_READING_TEST_LSAN
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

}  // namespace
}  // namespace corvano::timing::child_reading_test
