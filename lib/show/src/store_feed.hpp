#pragma once
// The rows of an open, read from SQLite on a thread of their own. Of a row's
// cost, SQLite's part (its step and its columns) is about half, and making
// the operation of the row and applying it the other half; the two need
// nothing of each other. So while the opening thread makes and applies the
// operations of one batch of rows, the reader steps through the next. The
// reader only copies bytes into buffers it keeps: it takes nothing from the
// allocator the opening thread builds the state with. The opening thread
// meets the rows in the order of the select, as if it read them itself, and
// a row that can't be read fails where it lies, after the rows before it.
//
// While the feed lives, its thread alone uses the connection; the feed is
// ended (and its thread joined) before the connection is used again.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "corvano/show/sqlite.hpp"
#include "store_rows.hpp"

namespace corvano::show::detail {

class RowFeed {
 public:
  // Starts reading the rows `sql` selects (the six columns of an operation,
  // as read_stored_row reads them).
  RowFeed(sqlite::Connection& database, const char* sql);
  ~RowFeed();
  RowFeed(const RowFeed&) = delete;
  RowFeed& operator=(const RowFeed&) = delete;

  // The next row, valid until the next call; null after the last. Throws
  // what reading the row threw.
  const StoredRow* next();

 private:
  // A row as kept in its batch: its texts one after the other in the
  // batch's bytes.
  struct Kept {
    std::size_t id = 0;
    std::size_t device = 0;
    std::size_t author = 0;
    std::size_t change = 0;
    std::int64_t millis = 0;
    std::int64_t counter = 0;
  };
  // On cache lines of their own, as are the parts below: the reader fills
  // one batch while the caller reads another, and a line both of them write
  // would go back and forth between their cores at every row.
  struct alignas(64) Batch {
    std::string bytes;
    std::vector<Kept> rows;
  };
  static constexpr std::size_t kRows = 256;
  static constexpr std::size_t kBatches = 4;
  static constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

  void read(sqlite::Connection& database, const char* sql);

  std::array<Batch, kBatches> batches_;
  // Batches the reader filled and the caller gave back, counted from the
  // first: batch n lies at n % kBatches.
  alignas(64) std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t filled_ = 0;
  std::size_t given_back_ = 0;
  bool ended_ = false;
  std::exception_ptr failure_;
  // Read by the reader at every row, written once.
  alignas(64) std::atomic<bool> stop_{false};
  // The caller's: the rows of the batch it holds, its place in them, and the
  // row it was given.
  alignas(64) bool holding_ = false;
  const Kept* held_ = nullptr;
  const char* held_bytes_ = nullptr;
  std::size_t held_rows_ = 0;
  std::size_t at_ = 0;
  StoredRow row_;
  std::thread reader_;
};

}  // namespace corvano::show::detail
