#pragma once
// Offering operations at the end of a show's log, as an append brings them,
// and trying them on the state itself so that they can be taken back.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "corvano/show/state.hpp"

namespace corvano::show {

// What offering an operation at the end of the log gave.
struct Appended {
  std::optional<std::string> refusal;
  // The state may not be the replay of its log with this operation: the
  // operation is stamped no later than the state's last stamp, or it is a
  // ClassFinalised that may decide otherwise an operation the state holds
  // (it does not list every accepted result and start-list operation of
  // its class, or the state refused an operation that it does not list).
  // Only a replay of the whole log gives the state then.
  bool needs_replay = false;
};

// Whether the refused operation of an id falls under the finalisation rule
// for the class and is stamped after the class's latest finalisation (the
// state keeps no more of a refused operation than its id).
using RefusedUnder =
    std::function<bool(const std::string& operation, const std::string& class_id)>;

// Offers an operation that comes after every operation of the state, as an
// append brings it: a ClassFinalised joins the state's finalisations first,
// so that the state stays the replay of its log with the operation.
Appended state_append_operation(ShowState& state, Operation&& operation,
                                const RefusedUnder& refused_under = {});

// A trial of operations on the state itself: each is offered as
// `state_append_operation` offers it, after keeping what it may replace, so
// that `roll_back` can put the state back exactly as it was before the
// first. What is kept is in proportion to what the operations touch. Without
// a `roll_back` the state keeps the operations.
class StateTrial {
 public:
  explicit StateTrial(ShowState& state);
  ~StateTrial();
  StateTrial(const StateTrial&) = delete;
  StateTrial& operator=(const StateTrial&) = delete;

  Appended offer(Operation&& operation, const RefusedUnder& refused_under = {});
  void roll_back();

  // For the state's own code: keeps the last writer under the key before it
  // changes, when this thread runs a trial on the state.
  static void keep_writer(ShowState& state, const std::string& key);
  // Whether this thread runs a trial on the state.
  static bool runs_on(const ShowState& state);
  // How many trials this thread has begun.
  static std::uint64_t begun();

  struct Kept;

 private:
  ShowState& state_;
  std::unique_ptr<Kept> kept_;
  StateTrial* outer_ = nullptr;
};

}  // namespace corvano::show
