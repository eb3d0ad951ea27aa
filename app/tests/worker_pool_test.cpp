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

// A worker's answer sent while no loop runs waits for the loop, on the
// loop's thread; it used to run at once on the worker, and the loop it quit
// then never ended.
TEST(WorkerPool, AnAnswerSentBeforeTheLoopRunsWaitsForTheLoop) {
  WorkerPool pool(1);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::thread::id answered_on;
  std::promise<void> sent;
  pool.run([&] {
    on_main_loop([&] {
      answered_on = std::this_thread::get_id();
      g_main_loop_quit(loop);
    });
    sent.set_value();
  });
  sent.get_future().wait();
  // A lost answer fails the test instead of hanging it.
  bool timed_out = false;
  struct Guard {
    GMainLoop* loop;
    bool* timed_out;
  } guard{loop, &timed_out};
  const guint timer = g_timeout_add_seconds(
      30,
      [](gpointer data) -> gboolean {
        auto* g = static_cast<Guard*>(data);
        *g->timed_out = true;
        g_main_loop_quit(g->loop);
        return G_SOURCE_REMOVE;
      },
      &guard);
  if (answered_on == std::thread::id()) g_main_loop_run(loop);
  if (!timed_out) g_source_remove(timer);
  g_main_loop_unref(loop);
  EXPECT_FALSE(timed_out);
  EXPECT_EQ(answered_on, std::this_thread::get_id());
}

}  // namespace
}  // namespace corvano::app
