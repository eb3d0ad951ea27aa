#pragma once
// The change texts of the commonest kinds of a show's log, read as this
// program writes them: compact, the tag first, the fields in declaration
// order (those the writer leaves out when empty either given or left out),
// ids and keys in plain ASCII, names and other free texts with the escapes
// the writer makes, maps and free objects in key order. A show file holds
// mostly such texts; every other text is left to the JSON form's readers,
// which judge it (and word its errors) as always.

#include <string_view>

#include "corvano/show/change.hpp"

namespace corvano::show::detail {

// Reads a ResultEdited, ResultEntered, ResultRemoved, JudgeSheetEntered,
// SheetEdited, JuryPenaltySet, ClassFinalised, StartsSet, RankSet,
// EventImported, EntryDelivered, EntryAdded, EntryEdited, PersonAdded,
// HorseAdded, TeamSet, AddressSet or AssignmentSet text written in that form
// into `change`, reusing the room of what it held. False when the text is
// not one of them in that form; `change` is then left in some valid state,
// for the caller to read the text again by the JSON form. A text it takes
// holds bytes beyond ASCII only inside free texts, each of which it found
// valid UTF-8.
// When it takes the text and `canonical` is given, that receives whether the
// text is byte for byte what write_change_json writes for the change read
// (false wherever the scan took a form the writer would write otherwise, or
// did not judge it).
bool read_written_change(std::string_view text, Change& change, bool* canonical = nullptr);

// Reads an archive line written in that form, {"id":...,"stamp":{"millis":...,
// "counter":...,"device":...},"author":...,"change":...} with its change one of the
// kinds above, into `operation`, reusing its room. False, with `operation`
// left in some valid state, for every other line: the JSON form's reader
// then reads it again and words its errors. When it takes the line and
// `change_text` is given, that receives the part of the line the change was
// read from: read_written_change reads the same change from it.
// `canonical`, when given, receives for that part what read_written_change
// gives for it.
bool read_written_operation(std::string_view line, Operation& operation,
                            std::string_view* change_text = nullptr,
                            bool* canonical = nullptr);

}  // namespace corvano::show::detail
