#pragma once
// Computers for the online tests: each an office on its own data folder,
// pointed at the stand-in of the web service, with a clock that stands still
// (tests move it) and job polls that advance that clock instead of sleeping.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "core_fixture.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/office/web_service.hpp"
#include "corvano/show/store.hpp"
#include "corvano/show/store_meta.hpp"
#include "road_fixture.hpp"
#include "web_service_fake.hpp"

namespace corvano::office::testing::online_fixture {

// A credential store that is locked.
class LockedTokenStore final : public TokenStore {
 public:
  std::optional<std::string> get(std::string_view) override {
    throw base::Failure("keychain: the collection is locked");
  }
  void set(std::string_view, const std::optional<std::string>&) override {
    throw base::Failure("keychain: the collection is locked");
  }
  std::map<std::string, std::string> entries_starting_with(std::string_view) override {
    throw base::Failure("keychain: the collection is locked");
  }
};

class Computer {
 public:
  explicit Computer(std::string device, std::unique_ptr<TokenStore> store = nullptr) {
    OfficeOptions options;
    options.now = [this] { return now.load(); };
    options.draw_state = 1;
    options.author = device;
    office = Office::open(dir.path() / "library", device,
                          store ? std::move(store) : std::make_unique<MemoryTokenStore>(),
                          std::move(options));
    set_job_sleep(*office, [this](std::chrono::milliseconds pause) {
      slept.push_back(pause.count());
      now += static_cast<std::uint64_t>(pause.count());
    });
  }

  json ok(std::string_view command, const json& args = json::object()) {
    CommandAnswer answer = office->call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  }
  std::string error(std::string_view command, const json& args = json::object()) {
    CommandAnswer answer = office->call(command, args);
    EXPECT_FALSE(answer.ok()) << command << " answered " << answer.value->dump();
    return answer.error;
  }

  fs::path library() const { return dir.path() / "library"; }

  // Writes a show file of the small road event into the library.
  void make_show(const std::string& name, const std::vector<show::Operation>& operations) {
    fs::create_directories(library());
    show::ShowStore store = show::store_open(library() / (name + ".show"));
    show::store_record(store, operations);
  }

  std::string comment(const std::string& show, std::uint64_t entry) {
    std::string text;
    with_open_show(*office, show,
                   [&](show::ShowStore& store) { text = store.state.entries.at(entry).comment; });
    return text;
  }
  std::vector<std::string> operation_ids(const std::string& show) {
    std::vector<std::string> ids;
    with_open_show(*office, show, [&](show::ShowStore& store) {
      for (const show::Operation& operation : show::store_all_operations(store)) {
        ids.push_back(operation.id);
      }
    });
    return ids;
  }
  std::optional<std::string> meta(const std::string& show, std::string_view key) {
    std::optional<std::string> value;
    with_open_show(*office, show,
                   [&](show::ShowStore& store) { value = show::store_meta_get(store, key); });
    return value;
  }

  TempDir dir;
  std::atomic<std::uint64_t> now{1'700'000'000'000};
  std::vector<long> slept;
  std::unique_ptr<Office> office;
};

// A service with one user, and a computer signed in to it.
class OnlineTest : public ::testing::Test {
 protected:
  OnlineTest() {
    user = service.add_user("Anna Muster", "anna@example.ch", "secret");
    service.add_event("event-key", 9, "Concours E9");
    connect(desk);
  }

  void connect(Computer& computer, const std::string& email = "anna@example.ch") {
    computer.ok("set_server", {{"url", service.base()}});
    json answer = computer.ok("sign_in", {{"email", email}, {"password", "secret"}});
    ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
  }

  FakeService service;
  std::int64_t user = 0;
  Computer desk{"desk-1"};
};

// The desk puts a show online; the laptop, signed in as the same user,
// opens it by its key; each syncs.
class TwoComputersTest : public OnlineTest {
 protected:
  // The show on the desk, put online with its key; answers the remote id.
  std::string put_desk_online(const std::vector<show::Operation>& operations = base_operations()) {
    desk.make_show("E9", operations);
    json made = desk.ok("put_online", {{"show", "E9"}, {"access_key", " event-key "}});
    EXPECT_EQ(made.value("outcome", ""), "made") << made.dump();
    return made.value("remote", "");
  }

  // The laptop, signed in as the same user, opens the show by its key.
  std::string open_on_laptop() {
    connect(laptop);
    json opened = laptop.ok("open_with_key", {{"access_key", "event-key"}});
    EXPECT_EQ(opened.value("outcome", ""), "member") << opened.dump();
    return opened.value("show", "");
  }

  // The note of a sync of the computer's show.
  json sync(Computer& computer, const std::string& show) {
    return computer.ok("sync", {{"show", show}})["note"];
  }

  Computer laptop{"lap-1"};
};

}  // namespace corvano::office::testing::online_fixture
