#pragma once
// Small shows for the view tests, replayed from the operations an office
// records (the row tests' show builder), and golden answers compared key by
// key.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/state.hpp"

namespace corvano::views::testing {

using show::testing_support::dec;
using show::testing_support::failure_of;
using show::testing_support::RowsShow;

// The state of a show whose import delivers this event.
inline show::ShowState state_with_event(const RowsShow& show, const show::Event& event) {
  std::vector<show::Operation> ops = show.operations();
  std::get<show::EventImported>(ops.front().change).event = event;
  show::ShowState state = show::rebuild_show_state(std::move(ops));
  for (const show::Conflict& conflict : state.conflicts) {
    ADD_FAILURE() << conflict.operation << ": " << conflict.message;
  }
  return state;
}

// Every key of `expected` has the same value in `actual`.
inline void expect_keys(const nlohmann::json& actual, std::string_view expected_text,
                        std::string_view what = "") {
  const nlohmann::json expected = nlohmann::json::parse(expected_text);
  ASSERT_TRUE(actual.is_object()) << what << ": " << actual.dump();
  for (const auto& [key, value] : expected.items()) {
    ASSERT_TRUE(actual.contains(key)) << what << ": no key " << key;
    EXPECT_EQ(actual.at(key), value) << what << ": key " << key;
  }
}

template <typename T>
nlohmann::json value_of(const T& record) {
  return base::json::to_value(record);
}

// A member of each element of a JSON array.
inline std::vector<nlohmann::json> column(const nlohmann::json& rows, const char* key) {
  std::vector<nlohmann::json> out;
  for (const nlohmann::json& row : rows) out.push_back(row.at(key));
  return out;
}

}  // namespace corvano::views::testing
