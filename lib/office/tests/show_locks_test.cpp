// Each show has a lock of its own: a command on one show never waits for a
// command on another, two commands on one show run one after the other, a
// show is opened once however many commands ask for it at first, and a
// fault on one show leaves every other show's road open.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"

namespace corvano::office::testing {
namespace {

using namespace std::chrono_literals;

// A body that holds its show until released.
class Held {
 public:
  void hold(Office& office, std::string_view show) {
    with_open_show(office, show, [&](show::ShowStore&) {
      entered_.set_value();
      released_.wait();
    });
  }
  void wait_entered() { entered_.get_future().wait(); }
  void release() { release_.set_value(); }

 private:
  std::promise<void> entered_;
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
};

TEST_F(OfficeTest, ACommandOnOneShowNeverWaitsForOneOnAnother) {
  show::store_open(library() / "a.show");
  show::store_open(library() / "b.show");
  show::store_open(library() / "c.show");
  Held held;
  std::thread a([&] { held.hold(office(), "a"); });
  held.wait_entered();
  // Opened, used and listed while "a" is held.
  EXPECT_EQ(ok("show", {{"show", "b"}})["id"], "b");
  with_show(office(), "c", [](const show::ShowStore&) {});
  std::future<nlohmann::json> listed =
      std::async(std::launch::async, [&] { return ok("library"); });
  EXPECT_EQ(listed.wait_for(5s), std::future_status::ready) << "the listing waits for show a";
  held.release();
  a.join();
  nlohmann::json list = listed.get();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["id"], "a");
  EXPECT_FALSE(list[0].contains("error")) << list[0];
}

TEST_F(OfficeTest, CommandsOnOneShowRunOneAfterTheOtherAndOpenItOnce) {
  show::store_open(library() / "a.show");
  Held held;
  std::thread first([&] { held.hold(office(), "a"); });
  held.wait_entered();
  std::atomic<bool> ran{false};
  const show::ShowStore* seen = nullptr;
  std::thread second([&] {
    with_show(office(), "a", [&](const show::ShowStore& store) {
      seen = &store;
      ran = true;
    });
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(ran) << "the second command waits for the first";
  held.release();
  first.join();
  second.join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(seen, with_show(office(), "a", [](const show::ShowStore& store) { return &store; }));
  EXPECT_EQ(office().open_shows().names(), std::vector<std::string>{"a"});
}

TEST_F(OfficeTest, AFaultOnOneShowWhileAnotherWaitsLeavesBothUsable) {
  show::store_open(library() / "a.show");
  show::store_open(library() / "b.show");
  Held held;
  std::thread b([&] { held.hold(office(), "b"); });
  held.wait_entered();
  EXPECT_THROW(with_open_show(office(), "a", [](show::ShowStore&) { throw std::logic_error("x"); }),
               std::logic_error);
  EXPECT_EQ(ok("show", {{"show", "a"}})["id"], "a");  // opened anew from its file
  held.release();
  b.join();
  EXPECT_EQ(ok("show", {{"show", "b"}})["id"], "b");
}

}  // namespace
}  // namespace corvano::office::testing
