// The finalisation that takes a change made before it as late.

#include "corvano/show/late_rule.hpp"

namespace corvano::show {

const Finalisation* deciding_finalisation(const ShowState& state, const std::string& class_id,
                                          const Stamp& stamp) {
  // A phase is final with its class.
  std::string parent;
  if (const auto cls = state.classes.find(class_id);
      cls != state.classes.end() && cls->second.phase) {
    parent = cls->second.phase->of;
  }
  for (const Finalisation& finalisation : state.finalisations) {
    if (!(stamp < finalisation.stamp)) continue;
    if (finalisation.class_id == class_id || (!parent.empty() && finalisation.class_id == parent))
      return &finalisation;
  }
  return nullptr;
}

}  // namespace corvano::show
