#pragma once
// The change texts of the commonest kinds of a show's log, read as this
// program writes them: compact, the tag first, the fields in declaration
// order, plain ASCII texts without escapes, maps in key order. A show file
// holds mostly such texts; every other text is left to the JSON form's
// readers, which judge it (and word its errors) as always.

#include <string_view>

#include "corvano/show/change.hpp"

namespace corvano::show::detail {

// Reads a ResultEdited, ResultEntered, SheetEdited (without penalties),
// JuryPenaltySet or ClassFinalised text written in that form into `change`,
// reusing the room of what it held. False when the text is not one of them
// in that form; `change` is then left in some valid state, for the caller
// to read the text again by the JSON form.
bool read_written_change(std::string_view text, Change& change);

}  // namespace corvano::show::detail
