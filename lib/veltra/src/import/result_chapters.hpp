#pragma once
// The last chapters of the import of an ended show: results, judges' sheets
// and ranks; combined rankings; the finalisation of the classes. They run
// after the classes and assignments, whose records they read in the context.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "corvano/base/decimal.hpp"
#include "corvano/show/model_class.hpp"
#include "corvano/show/model_judging.hpp"
#include "corvano/veltra/import_context.hpp"

namespace corvano::veltra {

// The kind of each phase class by the text of its `id`, from the `code` of
// the records of `zwischenpruefungen`; a code of no kind is not entered.
using PhaseKinds = std::unordered_map<std::string, show::PhaseKind>;
PhaseKinds veltra_phase_kinds(const nlohmann::json& phases);

// False for the driving phases whose results have their own value names
// (marathon, cones, derby, open driving).
bool is_plain_result_class(const PhaseKinds& kinds, const std::string& class_id);

// The decimal of a value as `value_as_decimal` gives it, none for one that
// is not a number. Judges' marks repeat the few values of their scale, so
// the decimal of a double, which is found through its shortest text, is
// found once per double and then looked up.
class MarkDecimals {
 public:
  std::optional<base::Decimal> operator()(const nlohmann::json& value);

 private:
  std::unordered_map<std::uint64_t, std::optional<base::Decimal>> doubles_;
};

// A judge's sheet of a result record: a total (a number or a text of one) or
// marks (an object); none for anything else. The penalties come from the
// record's `strafpunkte` for the judge.
std::optional<show::JudgeSheet> veltra_judge_sheet(const nlohmann::json& record,
                                                   const std::string& judge,
                                                   const nlohmann::json& value,
                                                   MarkDecimals& decimals);

// The Swiss local time of day of a UTC date-time text in seconds since local
// midnight, seconds and their fraction included; none when it does not read.
std::optional<base::Decimal> swiss_local_seconds(std::string_view text);

// Pushes the ranks set by hand, results and judges' sheets of `resultate`. A
// record that cannot be taken over (its class is not in the show, its
// starter unknown, a value that is not a number) is left out and noted, and
// so are the parts of team results the show does not hold. Given `taken`,
// the store `resultate` of `tables` itself, each record is let go once it
// is read, so that its memory serves the changes still to come.
void import_veltra_results(const nlohmann::json& tables, ImportContext& context,
                           nlohmann::json* taken = nullptr);

// Pushes one combined ranking per record of `finalpruefungen` that names a
// class of the show; a second record of a ranking id is left out and noted.
void import_veltra_combined(const nlohmann::json& tables, ImportContext& context);

// Pushes the finalisation of every class made from a `pruefungen` record
// whose `definitiv` is true, based on the class's start lists, results,
// sheets and ranks pushed before.
void finalise_veltra_classes(const nlohmann::json& tables, ImportContext& context);

}  // namespace corvano::veltra
