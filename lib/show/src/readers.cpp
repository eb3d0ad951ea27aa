// The named reading entry points over the declarations, and the label sheet
// format's declaration.

#include "corvano/show/readers.hpp"

#include <nlohmann/json.hpp>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_content.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/oplog.hpp"
#include "written_change.hpp"

namespace corvano::show {

namespace json = base::json;

namespace {

const json::TaggedEnumForm& change_form() {
  return static_cast<const json::TaggedEnumForm&>(json::form_of<Change>());
}

}  // namespace

std::string stored_change_too_long(std::size_t bytes) {
  return base::fill("a stored change of {} bytes, more than the {} bytes a change may hold", bytes,
                    kOperationTextLimit);
}

Change read_stored_change(std::string_view text) {
  if (text.size() > kOperationTextLimit) base::fail("{}", stored_change_too_long(text.size()));
  Change change;
  if (!detail::read_written_change(text, change)) {
    change = Change{};
    json::form_from_text(json::form_of<Change>(), text, &change);
  }
  return change;
}

void check_driving_counts(const DrivingSettings& settings) {
  if ((settings.rounds && !cones_rounds_taken(*settings.rounds)) ||
      (settings.obstacles && !marathon_obstacles_taken(*settings.obstacles))) {
    base::fail("{}", kDrivingCountsRule);
  }
}

void check_class_counts(const Class& cls) {
  const std::optional<std::uint32_t>& placed = cls.options.placed_count;
  if (placed && *placed < kFewestPlaced) {
    base::fail("class {}: {} placed riders: {}", cls.number, *placed, kFewestPlacedRule);
  }
  const std::optional<std::uint32_t>& starters = cls.options.max_starters;
  if (starters && *starters < kFewestStarters) {
    base::fail("class {}: {} starters: {}", cls.number, *starters, kFewestStartersRule);
  }
  if (!cls.options.driving) return;
  const DrivingSettings& driving = *cls.options.driving;
  if (driving.obstacles && !marathon_obstacles_taken(*driving.obstacles)) {
    base::fail("class {}: {} obstacles: {}", cls.number, *driving.obstacles, kDrivingCountsRule);
  }
  if (driving.rounds && !cones_rounds_taken(*driving.rounds)) {
    base::fail("class {}: {} cones rounds: {}", cls.number, *driving.rounds, kDrivingCountsRule);
  }
}

void bound_change_counts(Change& change) {
  auto* set = std::get_if<ClassSet>(&change);
  if (set == nullptr) return;
  bound_class_counts(set->class_->options);
  if (set->seen) bound_class_counts((*set->seen)->options);
}

Change deserialize_change_from_value(const nlohmann::json& value) {
  return json::from_value<Change>(value);
}

std::size_t change_kind_from_name(std::string_view name) {
  return change_form().identify(name);
}

std::size_t change_kind_from_value(const nlohmann::json& value) {
  return change_form().read_tag(json::content_from_value(value));
}

MergedClassRead read_merged_class(const nlohmann::json& merged, const Class& incoming) {
  MergedClassRead read;
  try {
    read.merged = json::from_value<Class>(merged);
  } catch (const base::Failure& failure) {
    read.merged = incoming;
    read.error = failure.message();
  }
  return read;
}

std::string default_sheet_align() {
  return "left";
}

}  // namespace corvano::show

using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)

CORVANO_JSON_DEFINE(corvano::show::Sheet) {
  using S = corvano::show::Sheet;
  static const Record<S> form(
      "struct Sheet",
      {
          field("id", &S::id).defaulted(),
          field("name", &S::name),
          field("cols", &S::cols),
          field("rows", &S::rows),
          field("width_mm", &S::width_mm),
          field("height_mm", &S::height_mm),
          field("top_mm", &S::top_mm),
          field("left_mm", &S::left_mm).defaulted(),
          field("gap_x_mm", &S::gap_x_mm).defaulted(),
          field("gap_y_mm", &S::gap_y_mm).defaulted(),
          field("padding_mm", &S::padding_mm),
          field("font_pt", &S::font_pt),
          field("align", &S::align).defaulted_by(corvano::show::default_sheet_align),
      });
  return form;
}
