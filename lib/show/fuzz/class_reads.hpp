#pragma once
// What the views, rankings and prints of a show read of each class: its
// result fields and its ranking. A fuzz target that replays a show reads
// every class this way, so that a class whose counts make these slow or
// large (its obstacles, its cones rounds) is a finding under the target's
// time and memory limits.

#include "corvano/base/failure.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fuzz {

inline void read_every_class(const show::ShowState& state) {
  for (const auto& [id, cls] : state.classes) {
    (void)show::visible_result_fields(state, cls);
    try {
      (void)show::rank_class_results(state, id);
    } catch (const base::Failure&) {
    }
  }
}

}  // namespace corvano::fuzz
