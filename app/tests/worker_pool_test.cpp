#include "worker_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <glib.h>
#include <stdexcept>

namespace corvano::app {
namespace {

TEST(WorkerPool, ALongTaskDoesNotHoldBackTheNext) {
  WorkerPool pool(2);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<int> first, second;
  pool.run([&] {
    released.wait();
    first.set_value(1);
  });
  pool.run([&] { second.set_value(2); });
  EXPECT_EQ(second.get_future().get(), 2);
  release.set_value();
  EXPECT_EQ(first.get_future().get(), 1);
}

TEST(WorkerPool, AnEscapingFailureEndsOnlyItsTask) {
  std::atomic<int> done = 0;
  {
    WorkerPool pool(1);
    pool.run([] { throw std::runtime_error("broken"); });
    for (int i = 0; i < 3; ++i) pool.run([&] { ++done; });
  }
  EXPECT_EQ(done, 3);
}

TEST(WorkerPool, AnswersReachTheMainLoop) {
  WorkerPool pool(2);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::thread::id answered_on;
  pool.run([&] {
    on_main_loop([&] {
      answered_on = std::this_thread::get_id();
      g_main_loop_quit(loop);
    });
  });
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  EXPECT_EQ(answered_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace corvano::app
