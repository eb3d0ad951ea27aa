// The JSON forms of the judging views: every key always written (an absent
// value as null), except a sheet line's "team" and "judge_riders", left out
// when none.

#include "corvano/base/json_record.hpp"
#include "corvano/views/judging_views.hpp"

using namespace corvano::views;
using namespace corvano::base::json;

// Pairs each JSON key with a member pointer. The key text is what readers of the JSON depend on:
// renaming a member leaves the output alone, while changing the string changes it. A member added
// to the struct stays out of the JSON until it gets a field here.
CORVANO_JSON_DEFINE(corvano::views::MovementView) {
  // Built on the first call and once only, even when threads arrive together; later calls reuse
  // the same table.
  static const Record<MovementView> form(
      "struct MovementView",
      {field("number", &MovementView::number), field("de", &MovementView::de),
       field("fr", &MovementView::fr), field("it", &MovementView::it),
       field("coefficient", &MovementView::coefficient)});
  // The static outlives the call, so the form can be handed out by reference.
  return form;
}

// The three titles are separate flat keys, not an object by language. Pointing "title_de" at
// title_fr could still compile when both have the same type, so check each pair by eye.
CORVANO_JSON_DEFINE(corvano::views::SectionView) {
  static const Record<SectionView> form(
      "struct SectionView",
      {field("title_de", &SectionView::title_de), field("title_fr", &SectionView::title_fr),
       field("title_it", &SectionView::title_it), field("movements", &SectionView::movements)});
  return form;
}

// The cost has a key for each language, apart from the "points" and "percent" values; the form
// does not derive one from the other.
CORVANO_JSON_DEFINE(corvano::views::PenaltyView) {
  static const Record<PenaltyView> form(
      "struct PenaltyView",
      {field("de", &PenaltyView::de), field("fr", &PenaltyView::fr), field("it", &PenaltyView::it),
       field("cost_de", &PenaltyView::cost_de), field("cost_fr", &PenaltyView::cost_fr),
       field("cost_it", &PenaltyView::cost_it), field("points", &PenaltyView::points),
       field("percent", &PenaltyView::percent)});
  return form;
}

// "name" is written beside the three titles and does not stand in for a missing one; choosing
// between them is left to the reader of the JSON.
CORVANO_JSON_DEFINE(corvano::views::ProgrammeView) {
  static const Record<ProgrammeView> form(
      "struct ProgrammeView",
      {field("id", &ProgrammeView::id), field("name", &ProgrammeView::name),
       field("title_de", &ProgrammeView::title_de), field("title_fr", &ProgrammeView::title_fr),
       field("title_it", &ProgrammeView::title_it), field("max_points", &ProgrammeView::max_points),
       field("sections", &ProgrammeView::sections), field("penalties", &ProgrammeView::penalties),
       field("kind", &ProgrammeView::kind)});
  return form;
}

// The code is the value class_reason_views compares with the out value of results, so it links a
// result to its reason. The discipline is not written, so the JSON alone doesn't tell whether the
// list was narrowed to one.
CORVANO_JSON_DEFINE(corvano::views::ReasonView) {
  static const Record<ReasonView> form(
      "struct ReasonView", {field("code", &ReasonView::code), field("name", &ReasonView::name)});
  return form;
}

// A sheet with no total still has the "total" key, so readers must test the value for null and not
// whether the key is there.
CORVANO_JSON_DEFINE(corvano::views::SheetView) {
  static const Record<SheetView> form(
      "struct SheetView",
      {field("marks", &SheetView::marks), field("penalties", &SheetView::penalties),
       field("complete", &SheetView::complete), field("total", &SheetView::total),
       field("percent", &SheetView::percent), field("entered", &SheetView::entered)});
  return form;
}

// The omit rule applies just to the field it is chained to. An absent "rank" is therefore written
// as null, while an absent "team" leaves no key at all, and readers have to handle both cases.
CORVANO_JSON_DEFINE(corvano::views::SheetRider) {
  static const Record<SheetRider> form(
      "struct SheetRider",
      {field("entry", &SheetRider::entry), field("position", &SheetRider::position),
       field("start_number", &SheetRider::start_number), field("rider", &SheetRider::rider),
       field("horse", &SheetRider::horse), field("not_starting", &SheetRider::not_starting),
       field("programme", &SheetRider::programme), field("sheets", &SheetRider::sheets),
       field("penalties", &SheetRider::penalties), field("percentage", &SheetRider::percentage),
       field("part_a", &SheetRider::part_a), field("part_b", &SheetRider::part_b),
       field("out", &SheetRider::out), field("has_result", &SheetRider::has_result),
       field("rank", &SheetRider::rank), field("team", &SheetRider::team).omit(Omit::WhenNone),
       field("judge_riders", &SheetRider::judge_riders).omit(Omit::WhenNone)});
  return form;
}

// "marks" and "total" are also keys of SheetView, but each form has its own table, so changing a
// key here leaves the sheets as they are.
CORVANO_JSON_DEFINE(corvano::views::AsideView) {
  static const Record<AsideView> form(
      "struct AsideView", {field("slot", &AsideView::slot), field("marks", &AsideView::marks),
                           field("first", &AsideView::first), field("total", &AsideView::total)});
  return form;
}

// The key is "class" but the member is class_row, because class is a reserved word in C++. "teams"
// and "driving" have no omit rule, so unlike a rider's "team" their keys are present for every
// class.
CORVANO_JSON_DEFINE(corvano::views::SheetsView) {
  static const Record<SheetsView> form(
      "struct SheetsView",
      {field("class", &SheetsView::class_row), field("programmes", &SheetsView::programmes),
       field("judges", &SheetsView::judges), field("reasons", &SheetsView::reasons),
       field("riders", &SheetsView::riders), field("aside", &SheetsView::aside),
       field("totals_per_judge", &SheetsView::totals_per_judge), field("teams", &SheetsView::teams),
       field("driving", &SheetsView::driving)});
  return form;
}

// Shares "number" and "coefficient" with MovementView but has no text in any language.
CORVANO_JSON_DEFINE(corvano::views::MultitestItem) {
  static const Record<MultitestItem> form(
      "struct MultitestItem",
      {field("number", &MultitestItem::number), field("coefficient", &MultitestItem::coefficient)});
  return form;
}

// Nothing is computed while writing: totals, rank and placed must be filled in before the line is
// turned into JSON. "has_result" is a value of its own, so readers need not infer it from a null
// total.
CORVANO_JSON_DEFINE(corvano::views::MultitestLine) {
  static const Record<MultitestLine> form(
      "struct MultitestLine",
      {field("entry", &MultitestLine::entry), field("position", &MultitestLine::position),
       field("start_number", &MultitestLine::start_number), field("rider", &MultitestLine::rider),
       field("horse", &MultitestLine::horse), field("not_starting", &MultitestLine::not_starting),
       field("out", &MultitestLine::out), field("has_result", &MultitestLine::has_result),
       field("marks", &MultitestLine::marks), field("totals", &MultitestLine::totals),
       field("total", &MultitestLine::total), field("rank", &MultitestLine::rank),
       field("placed", &MultitestLine::placed)});
  return form;
}

// This view has a single "programme" where SheetsView has "programmes", and "lines" where that one
// has "riders", so code reading one can't be pointed at the other unchanged.
CORVANO_JSON_DEFINE(corvano::views::MultitestView) {
  static const Record<MultitestView> form(
      "struct MultitestView",
      {field("class", &MultitestView::class_row), field("programme", &MultitestView::programme),
       field("items", &MultitestView::items), field("judges", &MultitestView::judges),
       field("reasons", &MultitestView::reasons), field("lines", &MultitestView::lines),
       field("scales", &MultitestView::scales)});
  return form;
}

// "rank" and "manual_rank" are both written as they stand; the form neither merges them nor lets
// one replace the other. The same goes for "out" and "over_maximum", which stay separate keys.
CORVANO_JSON_DEFINE(corvano::views::ResultLine) {
  static const Record<ResultLine> form(
      "struct ResultLine",
      {field("entry", &ResultLine::entry), field("position", &ResultLine::position),
       field("start_number", &ResultLine::start_number), field("rider", &ResultLine::rider),
       field("horse", &ResultLine::horse), field("not_starting", &ResultLine::not_starting),
       field("hors_concours", &ResultLine::hors_concours), field("values", &ResultLine::values),
       field("out", &ResultLine::out), field("over_maximum", &ResultLine::over_maximum),
       field("has_result", &ResultLine::has_result), field("rank", &ResultLine::rank),
       field("manual_rank", &ResultLine::manual_rank), field("placed", &ResultLine::placed),
       field("faults", &ResultLine::faults), field("time", &ResultLine::time),
       field("carried", &ResultLine::carried), field("missing", &ResultLine::missing)});
  return form;
}

// "ranking_error" travels as an ordinary value beside "lines", so a view with an error text can
// still carry its lines. Readers should look at it before relying on the ranks, since the form
// itself does not hold anything back when it is set.
CORVANO_JSON_DEFINE(corvano::views::ResultsView) {
  static const Record<ResultsView> form(
      "struct ResultsView",
      {field("class", &ResultsView::class_row), field("fields", &ResultsView::fields),
       field("two_phase", &ResultsView::two_phase), field("points", &ResultsView::points),
       field("reasons", &ResultsView::reasons), field("qualifier", &ResultsView::qualifier),
       field("placed_count", &ResultsView::placed_count),
       field("ranking_error", &ResultsView::ranking_error),
       field("faults_in_seconds", &ResultsView::faults_in_seconds),
       field("timekeeper_file", &ResultsView::timekeeper_file),
       field("lines", &ResultsView::lines), field("scales", &ResultsView::scales),
       field("uncounted", &ResultsView::uncounted)});
  return form;
}
