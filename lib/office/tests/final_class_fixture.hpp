#pragma once
// Two offices of one show "s" with final classes: each device has its own
// library, made from the show's first operations on first use, and its own
// clock. Commands go through `Office::call`; another office's finalisation
// or reopening can be learnt as if it had come in from there.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core_fixture.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing {

class OfficesOfOneShow : public ::testing::Test {
 protected:
  // The show's first operations, stored in each device's library.
  virtual std::vector<show::Operation> show_operations() const = 0;

  // The office of the device's own library, holding the show "s", at the
  // clock given.
  std::unique_ptr<Office> office_of(const std::string& device, std::atomic<std::uint64_t>& now) {
    const fs::path library = dir_ / device;
    if (!fs::exists(library / "s.show")) {
      fs::create_directories(library);
      show::ShowStore store = show::store_open(library / "s.show");
      show::store_record(store, show_operations());
    }
    OfficeOptions options;
    options.now = [&now] { return now.load(); };
    options.author = device;
    return Office::open(library, device, std::make_unique<MemoryTokenStore>(), std::move(options));
  }

  static json ok(Office& office, std::string_view command, json args = json::object()) {
    args["show"] = "s";
    const CommandAnswer answer = office.call(command, args);
    EXPECT_TRUE(answer.ok()) << command << ": " << answer.error;
    return answer.value.value_or(json());
  }

  static std::string error(Office& office, std::string_view command, json args = json::object()) {
    args["show"] = "s";
    const CommandAnswer answer = office.call(command, args);
    EXPECT_FALSE(answer.ok()) << command << " answered " << answer.value->dump();
    return answer.error;
  }

  // Another office's finalisation or reopening of a class as this one
  // learns of it.
  void learn(Office& office, show::Change change) {
    with_open_show(office, "s", [&](show::ShowStore& store) {
      if (auto* finalised = std::get_if<show::ClassFinalised>(&change)) {
        change = show::finalisation_change(store.state, finalised->class_id);
      }
      show::store_record(store, {op("desk-2", ++learnt_, 0, std::move(change))});
    });
  }

  TempDir dir_;
  std::atomic<std::uint64_t> here_now_{1'700'000'000'000};
  std::atomic<std::uint64_t> there_now_{1'700'000'100'000};
  std::uint64_t learnt_ = 1'700'000'050'000;
};

}  // namespace corvano::office::testing
