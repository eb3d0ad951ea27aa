#pragma once
// An operation: one change of a show with its id, stamp and author; the unit
// of storage, synchronisation, export and undo. Generic over the change type
// (the show's `Operation` is `BasicOperation<Change>`); its JSON forms and
// readers are in "corvano/show/oplog.hpp".

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/show/stamp.hpp"

namespace corvano::show {

template <class C>
struct BasicOperation {
  std::string id;
  Stamp stamp;
  std::string author;
  C change;
};

// The id of an operation the office makes: "device:millis:counter".
std::string office_operation_id(std::string_view device, const Stamp& stamp);
// The id of an operation the Veltra import makes: "veltra:nr:counter".
std::string veltra_operation_id(std::string_view event_number, std::uint32_t counter);

// Operations are ordered by their stamps alone.
template <class C>
bool stamp_before(const BasicOperation<C>& a, const BasicOperation<C>& b) {
  return a.stamp < b.stamp;
}

// Sorts by stamp; operations with equal stamps keep their order.
template <class C>
void sort_operations(std::vector<BasicOperation<C>>& operations) {
  std::stable_sort(operations.begin(), operations.end(), stamp_before<C>);
}

// The operations of one batch of changes for a show: the clock observes the
// show's last stamp, reads now once and stamps the changes in order; all
// carry the same author, and ids made from the office's device.
template <class C>
std::vector<BasicOperation<C>> make_operations(OfficeClock& clock, const std::optional<Stamp>& last,
                                               const std::string& author, std::vector<C> changes) {
  std::vector<Stamp> stamps = clock.stamp_batch(last, changes.size());
  std::vector<BasicOperation<C>> operations;
  operations.reserve(changes.size());
  for (std::size_t i = 0; i < changes.size(); ++i) {
    std::string id = office_operation_id(clock.device(), stamps[i]);
    operations.push_back(
        BasicOperation<C>{std::move(id), std::move(stamps[i]), author, std::move(changes[i])});
  }
  return operations;
}

// One operation of the Veltra import, stamped by its own clock.
template <class C>
BasicOperation<C> make_veltra_operation(VeltraImportClock& clock, std::string_view event_number,
                                        std::string author, C change) {
  Stamp stamp = clock.next();
  std::string id = veltra_operation_id(event_number, stamp.counter);
  return BasicOperation<C>{std::move(id), std::move(stamp), std::move(author), std::move(change)};
}

}  // namespace corvano::show
