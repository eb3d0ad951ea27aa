// The order of the table's rows and its note in the meta table (see
// store_order.hpp).

#include "store_order.hpp"

#include <cstdint>
#include <limits>

#include "corvano/show/store_meta.hpp"

namespace corvano::show::detail {

bool noted_out_of_stamp_order(sqlite::Connection& database) noexcept {
  return store_meta_get_readonly(database, kMetaRowsOutOfStampOrder) == "1";
}

void TableOrderWatch::inserted(const Operation& operation) {
  if (parted_) return;
  // A millis beyond 63 bits is stored negative and sorts first in the index.
  constexpr auto kLargestMillis = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (operation.stamp.millis > kLargestMillis || (greatest_ && operation.stamp < *greatest_)) {
    parted_ = true;
    return;
  }
  greatest_ = &operation.stamp;
}

void TableOrderWatch::note(sqlite::Connection& database) const {
  if (!parted_) return;
  database
      .prepare("INSERT INTO meta (key, value) VALUES (?1, '1') "
               "ON CONFLICT (key) DO UPDATE SET value = '1' WHERE value <> '1'")
      .bind(1, kMetaRowsOutOfStampOrder)
      .run();
}

}  // namespace corvano::show::detail
