#pragma once
// Change builders of the result commands: the values and out reason of a
// competitor's result in a class, a team's out reason, and ranks set by hand.
//
// Every builder reads the show state and returns the changes for the editing
// road (empty: nothing to change), or throws `base::Failure` with the
// command's English message. None of them writes.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

using JudgingChanges = std::vector<show::Change>;

// The values an edit gives a result's fields; none clears that field.
using ResultInput = std::map<std::string, std::optional<base::Decimal>>;

// The out reason of an edit: none keeps the stored reason, an empty inner
// value clears it, a reason id sets it.
using OutInput = std::optional<std::optional<std::uint32_t>>;

// The class a result, rank or start-order edit is about: "unknown class {}"
// (the id as given), or "class {} is final; reopen it first" when it is final
// by its effective status.
const show::Class& editable_result_class(const show::ShowState& state, const std::string& class_id);

// The result field keys the class shows, in their order, as the result views
// show them (`show::visible_result_fields`): fixed lists for the driving
// phases, the visible jumping fields of the scoring table's definition, none
// for every other class (dressage, multitest, a table that is unknown or does
// not read). A result edit accepts only these keys.
std::vector<std::string> result_fields(const show::ShowState& state, const show::Class& cls);

// One member of an edit's `values`: null clears; a number reads as its JSON
// text; a text holding ":" is a time of day for keys ending in "_start" or
// "_finish" and minutes and seconds otherwise; any other text is a decimal
// ("," as the point, blank clears). Fails with "{key}: {message}".
std::optional<base::Decimal> read_result_value(const std::string& key, const nlohmann::json& value);

// `edit_result` for an entry: one `ResultEdited` with the fields that change
// (in key order, the out reason last), one `ResultRemoved` when the edit
// leaves the stored result empty, or nothing.
JudgingChanges check_result(const show::ShowState& state, const std::string& class_id,
                            std::uint64_t entry, const ResultInput& values, const OutInput& out);

// `edit_result` for a team: its out reason only, the stored values kept. An
// absent `out` keeps the stored reason, as in the entry form.
JudgingChanges prepare_edit_team_result(const show::ShowState& state, const std::string& class_id,
                                        const std::string& team, const OutInput& out);

// `set_rank`: one `RankSet` when the rank set by hand changes (the reason
// alone is no change), else nothing. An absent rank takes it away.
JudgingChanges prepare_set_rank(const show::ShowState& state, const std::string& class_id,
                                const show::Competitor& competitor,
                                std::optional<std::uint32_t> rank, const std::string& reason);

// `reverse_order`: one `StartsSet` putting the class's starters in the
// reverse of the qualifier's ranking, those without a place first. Each
// start keeps its number and team order; an entry listed twice keeps both of
// its starts. Team classes are refused.
JudgingChanges prepare_reverse_order(const show::ShowState& state, const std::string& class_id);

}  // namespace corvano::edits
