#pragma once
// A mutex that remembers whether a holder ended abnormally. A `Failure` is an
// ordinary answer and leaves the lock sound; any other exception that leaves
// a section run through `run` marks the mutex broken before it passes on.
// What a broken mutex means is up to its owner: the library lock refuses
// show commands, the error ring is skipped, the clock and the histories are
// used all the same.

#include <atomic>
#include <mutex>
#include <utility>

#include "corvano/base/failure.hpp"

namespace corvano::office {

class BreakableMutex {
 public:
  bool broken() const { return broken_.load(std::memory_order_acquire); }
  void mark_broken() { broken_.store(true, std::memory_order_release); }
  std::mutex& native() { return mutex_; }

  // Runs `body` holding the lock and answers what it answers.
  template <class Body>
  decltype(auto) run(Body&& body) {
    std::lock_guard<std::mutex> hold(mutex_);
    try {
      return std::forward<Body>(body)();
    } catch (const base::Failure&) {
      throw;
    } catch (...) {
      mark_broken();
      throw;
    }
  }

 private:
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
};

}  // namespace corvano::office
