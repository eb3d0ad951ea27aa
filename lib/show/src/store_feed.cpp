/*
 * Hands rows from a reader thread to the caller through a ring of batches. read() fills slot n %
 * kBatches without the lock and then publishes it by raising filled_; next() reads that slot, also
 * without the lock, and returns it by raising given_back_. Both counts, ended_ and failure_ are
 * shared under mutex_, and changed_ wakes whichever side waits on them. The destructor sets stop_
 * and joins the reader, which ends its use of the connection.
 */
#include "store_feed.hpp"

namespace corvano::show::detail {

RowFeed::RowFeed(sqlite::Connection& database, const char* sql) {
  for (Batch& batch : batches_) batch.rows.reserve(kRows);
  reader_ = std::thread([this, &database, sql] { read(database, sql); });
}

RowFeed::~RowFeed() {
  {
    // Under the lock, so that a reader about to wait sees it.
    const std::lock_guard lock(mutex_);
    stop_.store(true, std::memory_order_relaxed);
  }
  changed_.notify_all();
  reader_.join();
}

void RowFeed::read(sqlite::Connection& database, const char* sql) {
  std::exception_ptr failure;
  try {
    sqlite::Statement statement = database.prepare(sql);
    StoredRow row;
    for (std::size_t n = 0;; ++n) {
      {
        std::unique_lock lock(mutex_);
        // With n = 4 and given_back_ = 0 all four slots are out, so the reader waits; once
        // given_back_ is 1, batch 4 may overwrite slot 0.
        changed_.wait(lock, [&] {
          return stop_.load(std::memory_order_relaxed) || n - given_back_ < kBatches;
        });
      }
      // The caller gave this batch back: its buffers keep their room, but
      // for the room of a row far beyond the others (an event's import).
      Batch& batch = batches_[n % kBatches];
      if (batch.bytes.capacity() > kKeptBytes) std::string().swap(batch.bytes);
      batch.bytes.clear();
      batch.rows.clear();
      bool last = false;
      try {
        while (batch.rows.size() < kRows) {
          if (stop_.load(std::memory_order_relaxed)) return;
          if (!statement.step()) {
            last = true;
            break;
          }
          read_stored_row(statement, row);
          // The row's views point into the statement and end with its next step, so the texts are
          // copied now, in the order next() takes them.
          batch.bytes.append(row.id).append(row.device).append(row.author).append(row.change);
          batch.rows.push_back(
              Kept{row.id.size(), row.device.size(), row.author.size(), row.change.size(),
                   row.millis, row.counter});
        }
      } catch (...) {
        failure = std::current_exception();
        last = true;
      }
      {
        const std::lock_guard lock(mutex_);
        // Published even when empty: after exactly 512 rows the third batch holds none and only
        // carries the end.
        filled_ = n + 1;
        if (last) {
          ended_ = true;
          failure_ = failure;
        }
      }
      changed_.notify_all();
      if (last) return;
    }
  } catch (...) {
    // The statement could not be made.
    failure = std::current_exception();
  }
  {
    const std::lock_guard lock(mutex_);
    ended_ = true;
    failure_ = failure;
  }
  changed_.notify_all();
}

const StoredRow* RowFeed::next() {
  for (;;) {
    if (holding_) {
      if (at_ < held_rows_) {
        const Kept& kept = held_[at_++];
        const auto take = [&](std::size_t size) {
          const std::string_view text(held_bytes_, size);
          held_bytes_ += size;
          return text;
        };
        row_.id = take(kept.id);
        row_.device = take(kept.device);
        row_.author = take(kept.author);
        row_.change = take(kept.change);
        row_.millis = kept.millis;
        row_.counter = kept.counter;
        return &row_;
      }
      holding_ = false;
      {
        const std::lock_guard lock(mutex_);
        ++given_back_;
      }
      changed_.notify_all();
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return filled_ > given_back_ || ended_; });
    // Reached once the filled batches are used up, so rows before a failure come first; a later
    // call meets the same end or exception.
    if (filled_ == given_back_) {
      if (failure_) std::rethrow_exception(failure_);
      return nullptr;
    }
    const Batch& batch = batches_[given_back_ % kBatches];
    held_ = batch.rows.data();
    held_bytes_ = batch.bytes.data();
    held_rows_ = batch.rows.size();
    at_ = 0;
    holding_ = true;
  }
}

}  // namespace corvano::show::detail
