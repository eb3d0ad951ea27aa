#pragma once
// A change that came too late for a finalisation. A finalisation fixes what
// its class ranks as the finalising computer had it; work done on another
// computer before the finalisation, and not yet seen there, arrives later
// (a pull, an archive, a delivery) and is held back when it would change
// what the class ranks. The question is asked once, here, by every kind:
//
//   deciding_finalisation(state, class_id, stamp)   // who decides
//   late_finalisation(state, class_id, operation)   // and whether it holds
//                                                   // the operation back
//
// Only the first finalisation stamped after the operation decides: of the
// class itself, or, for a phase, of the class it belongs to (a class made of
// phases holds back its phases' operations as its own), whichever comes
// first. It saw the operation when it knew it (`based_on`) or when the
// operation is stamped no later than the last operation of its computer that
// the finalising computer held (`ClassFinalised::last_seen`): each road
// brings a computer's operations in the order it made them (a push sends
// them in stamp order and a pull takes them in the order they were pushed;
// an archive holds every log's operations up to some point), so the log
// holds all of a computer's operations up to its latest one, and one already
// in the log counts as seen.
//
// A finalisation stored before `last_seen` was recorded keeps its meaning:
// it holds back the results and start lists of its own class that it did
// not know, and the edits of the entries it listed that it did not know
// (`listed_entries`, `entry_edits`), nothing else.
//
// What is held back is kept out as a final class keeps a change out
// (`final_class_changed_by`, which answers for a late change too while one
// is being offered) and recorded as a conflict naming the operation and the
// class (`ConflictKind::FinalKept`, or `BeforeFinalised` for results and
// start lists).

#include <string>

#include "corvano/show/change.hpp"

namespace corvano::show {

struct Finalisation;
struct ShowState;

// The finalisation that decides whether an operation of the class stamped
// so came too late: the first finalisation of the class stamped after
// `stamp` or, when the class is a phase, the first of the class it belongs
// to stamped after it that records what it saw, whichever is stamped first.
// None when none is.
const Finalisation* deciding_finalisation(const ShowState& state, const std::string& class_id,
                                          const Stamp& stamp);

// The finalisation that holds back the operation as late for the class:
// the deciding one, when it records what it saw and did not see the
// operation. None otherwise (a stored finalisation without that record
// holds back only what `based_on` and `entry_edits` say).
const Finalisation* late_finalisation(const ShowState& state, const std::string& class_id,
                                      const Operation& operation);

}  // namespace corvano::show
