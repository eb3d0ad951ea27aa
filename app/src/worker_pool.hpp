#pragma once
// The shell's one pool of worker threads: a fixed number of std::thread
// workers started once, taking tasks in the order they were queued. Office
// commands, update checks and downloads run here, never on the GTK main loop;
// a task that must touch the window hands its result back with
// `on_main_loop`. No other part of the program starts a thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace corvano::app {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned workers);
  // Lets the queued tasks finish, then joins the workers.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a task. A task that throws ends alone: the pool catches it, so a
  // task that must answer wraps its own body.
  void run(std::function<void()> task);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Runs `task` on the thread of the default GLib main context (the GTK main
// loop), soon and once.
void on_main_loop(std::function<void()> task);

}  // namespace corvano::app
