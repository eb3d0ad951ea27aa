#pragma once
// The order of the table's rows. Rows are appended, so the table's own order
// (by row id) is the order they were stored in. On a show worked on one
// computer that is also their stamp order, and the open then reads the rows
// as they lie instead of through the stamp index, which costs a search of
// the table for every row. Rows pulled from another computer are often
// stamped before rows stored earlier, and from then on the two orders part
// for good; the file notes it, so that its opens go by the stamp index at
// once.
//
//   1. The rows lie in stamp order when every row, read in the table's
//      order, is stamped at or after the row before it, and every stored
//      millis and counter is what a stamp holds (millis not negative,
//      counter within 32 bits). The table's order is then the order of the
//      stamp index, ties included (the index breaks them by row id).
//   2. The note is the meta value "rows_out_of_stamp_order" = "1". Without
//      it the rows are taken to lie in stamp order, and the open checks every
//      row as it reads it: at the first row out of place it reads the rows
//      again through the stamp index. So a missing note (a file of an earlier
//      version, or written by a program that does not keep it) costs time,
//      never the state.
//   3. Opening writes nothing. An append notes the disorder in its own
//      transaction: when a row it inserts is stamped before a row stored
//      earlier (`TableOrderWatch`), or when the open found the rows out of
//      order in a file without the note (`ShowStore::unnoted_disorder`).
//   4. Nothing takes the note away: rows never move.

#include <optional>

#include "corvano/show/sqlite.hpp"
#include "corvano/show/state.hpp"

namespace corvano::show::detail {

// What reading the rows told of their order.
enum class TableOrder { Unknown, InStampOrder, OutOfStampOrder };

// Whether the file notes its rows out of stamp order; false when the note
// can't be read.
bool noted_out_of_stamp_order(sqlite::Connection& database) noexcept;

// Watches the rows an append inserts, in the order it inserts them.
class TableOrderWatch {
 public:
  // `greatest`: the latest stamp among the rows stored before (none where
  // the rows are known to come after them); `unnoted`: the rows stored
  // before are out of order and the file does not note it yet.
  TableOrderWatch(const std::optional<Stamp>& greatest, bool unnoted)
      : greatest_(greatest ? &*greatest : nullptr), parted_(unnoted) {}
  // The row of `operation` was inserted; the operation outlives the watch.
  void inserted(const Operation& operation);
  // Within the append's transaction: notes the disorder where there is one
  // (no write when the file notes it already).
  void note(sqlite::Connection& database) const;

 private:
  const Stamp* greatest_;
  bool parted_;
};

}  // namespace corvano::show::detail
