/*
 * Joins the parts of an operation id with colons, so equal parts give equal ids: event number 12
 * and counter 3 give veltra:12:3.
 */
#include "corvano/show/operation.hpp"

#include "corvano/base/failure.hpp"

namespace corvano::show {

std::string office_operation_id(std::string_view device, const Stamp& stamp) {
  return base::fill("{}:{}:{}", device, stamp.millis, stamp.counter);
}

std::string veltra_operation_id(std::string_view event_number, std::uint32_t counter) {
  return base::fill("veltra:{}:{}", event_number, counter);
}

}  // namespace corvano::show
