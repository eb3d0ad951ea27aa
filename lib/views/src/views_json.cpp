// The JSON forms of the view records: every key always written (an absent
// value as null) unless a field says when it is left out.

#include <charconv>
#include <nlohmann/json.hpp>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/show_view.hpp"
#include "corvano/views/small_views.hpp"
#include "corvano/views/start_list_view.hpp"

using namespace corvano::views;
using namespace corvano::base::json;

CORVANO_JSON_DEFINE(corvano::views::ClassRow) {
  static const Record<ClassRow> form("struct ClassRow",
                                     {field("id", &ClassRow::id),
                                      field("published", &ClassRow::published),
                                      field("number", &ClassRow::number),
                                      field("name", &ClassRow::name),
                                      field("title", &ClassRow::title),
                                      field("date", &ClassRow::date),
                                      field("time", &ClassRow::time),
                                      field("discipline", &ClassRow::discipline),
                                      field("category", &ClassRow::category),
                                      field("scoring", &ClassRow::scoring),
                                      field("starters", &ClassRow::starters),
                                      field("not_starting", &ClassRow::not_starting),
                                      field("results", &ClassRow::results),
                                      field("status", &ClassRow::status),
                                      field("start_lists_sent", &ClassRow::start_lists_sent),
                                      field("results_sent", &ClassRow::results_sent),
                                      field("qualifier", &ClassRow::qualifier),
                                      field("results_changed", &ClassRow::results_changed),
                                      field("start_lists_changed", &ClassRow::start_lists_changed),
                                      field("numbered", &ClassRow::numbered),
                                      field("unplaced", &ClassRow::unplaced),
                                      field("divide_into", &ClassRow::divide_into),
                                      field("over", &ClassRow::over),
                                      field("must_divide", &ClassRow::must_divide),
                                      field("max_starters", &ClassRow::max_starters),
                                      field("phase", &ClassRow::phase),
                                      field("phase_of", &ClassRow::phase_of),
                                      field("phases", &ClassRow::phases)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::EventView) {
  static const Record<EventView> form(
      "struct EventView",
      {field("id", &EventView::id), field("number", &EventView::number),
       field("title", &EventView::title), field("place", &EventView::place),
       field("from", &EventView::from), field("to", &EventView::to),
       field("organiser", &EventView::organiser), field("disciplines", &EventView::disciplines),
       field("fixed_numbers", &EventView::fixed_numbers),
       field("numbers_assigned", &EventView::numbers_assigned)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::Day) {
  static const Record<Day> form("struct Day",
                                {field("date", &Day::date), field("classes", &Day::classes)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::PublishedRow) {
  static const Record<PublishedRow> form(
      "struct PublishedRow",
      {field("id", &PublishedRow::id), field("number", &PublishedRow::number),
       field("date", &PublishedRow::date), field("discipline", &PublishedRow::discipline),
       field("category", &PublishedRow::category), field("scoring", &PublishedRow::scoring),
       field("entries", &PublishedRow::entries)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::CombinedClass) {
  static const Record<CombinedClass> form(
      "struct CombinedClass",
      {field("id", &CombinedClass::id), field("number", &CombinedClass::number),
       field("date", &CombinedClass::date)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::CombinedRow) {
  static const Record<CombinedRow> form(
      "struct CombinedRow",
      {field("id", &CombinedRow::id), field("name", &CombinedRow::name),
       field("method", &CombinedRow::method), field("tie", &CombinedRow::tie),
       field("tie_break", &CombinedRow::tie_break), field("classes", &CombinedRow::classes),
       field("number", &CombinedRow::number)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::ShowView) {
  static const Record<ShowView> form(
      "struct ShowView",
      {field("id", &ShowView::id), field("event", &ShowView::event), field("days", &ShowView::days),
       field("not_set_up", &ShowView::not_set_up), field("entries", &ShowView::entries),
       field("riders", &ShowView::riders), field("horses", &ShowView::horses),
       field("combined", &ShowView::combined)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::ShowSummary) {
  static const Record<ShowSummary> form(
      "struct ShowSummary",
      {field("id", &ShowSummary::id), field("event", &ShowSummary::event),
       field("entries", &ShowSummary::entries), field("classes", &ShowSummary::classes),
       field("results", &ShowSummary::results), field("rehearsal", &ShowSummary::rehearsal),
       field("training", &ShowSummary::training)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::StartRef) {
  static const Record<StartRef> form(
      "struct StartRef",
      {field("class", &StartRef::class_id), field("number", &StartRef::number),
       field("date", &StartRef::date), field("time", &StartRef::time),
       field("start_number", &StartRef::start_number), field("position", &StartRef::position),
       field("order", &StartRef::order), field("phase", &StartRef::phase)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::DrivingHorse) {
  static const Record<DrivingHorse> form(
      "struct DrivingHorse",
      {field("name", &DrivingHorse::name), field("phases", &DrivingHorse::phases)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::EntryRow) {
  static const Record<EntryRow> form("struct EntryRow",
                                     {field("id", &EntryRow::id),
                                      field("rider_id", &EntryRow::rider_id),
                                      field("rider", &EntryRow::rider),
                                      field("town", &EntryRow::town),
                                      field("club", &EntryRow::club),
                                      field("nationality", &EntryRow::nationality),
                                      field("licences", &EntryRow::licences),
                                      field("youth", &EntryRow::youth),
                                      field("horse_id", &EntryRow::horse_id),
                                      field("horse", &EntryRow::horse),
                                      field("guest_horse", &EntryRow::guest_horse),
                                      field("published", &EntryRow::published),
                                      field("class_number", &EntryRow::class_number),
                                      field("category", &EntryRow::category),
                                      field("discipline", &EntryRow::discipline),
                                      field("team", &EntryRow::team),
                                      field("not_starting", &EntryRow::not_starting),
                                      field("hors_concours", &EntryRow::hors_concours),
                                      field("waiting_list", &EntryRow::waiting_list),
                                      field("organiser_place", &EntryRow::organiser_place),
                                      field("fed_status", &EntryRow::fed_status),
                                      field("fee_paid", &EntryRow::fee_paid),
                                      field("rider_changed", &EntryRow::rider_changed),
                                      field("comment", &EntryRow::comment),
                                      field("remark", &EntryRow::remark),
                                      field("stage", &EntryRow::stage),
                                      field("levels", &EntryRow::levels),
                                      field("starts", &EntryRow::starts),
                                      field("driving_phases", &EntryRow::driving_phases),
                                      field("driving_horses", &EntryRow::driving_horses),
                                      field("locked", &EntryRow::locked),
                                      field("ridden", &EntryRow::ridden)});
  return form;
}

namespace {

// A text as the value's dump writes it: its malformed bytes, when it is not
// UTF-8, as U+FFFD.
void append_value_text(std::string& out, std::string_view text) {
  if (corvano::base::is_valid_utf8(text)) {
    append_json_string(out, text);
  } else {
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

void append_text_or_null(std::string& out, const std::optional<std::string>& text) {
  if (text) {
    append_value_text(out, *text);
  } else {
    out += "null";
  }
}

void append_bool(std::string& out, bool value) {
  out += value ? "true" : "false";
}

void append_u64(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

void append_details(std::string& out, const StartLineDetails& details) {
  out.push_back('{');
  bool first = true;
  details.for_each([&](std::string_view key, std::string_view text) {
    if (!first) out.push_back(',');
    first = false;
    append_json_string(out, key);
    out.push_back(':');
    append_value_text(out, text);
  });
  out.push_back('}');
}

class StartLineDetailsForm final : public Form {
 public:
  void write(const void* value, TextWriter& out) const override {
    out.begin_object();
    details(value).for_each([&](std::string_view key, std::string_view text) {
      out.key(key);
      out.string(text);
    });
    out.end_object();
  }
  nlohmann::json to_value(const void* value) const override {
    nlohmann::json::object_t object;
    details(value).for_each([&](std::string_view key, std::string_view text) {
      object.emplace(std::string(key), std::string(text));
    });
    return object;
  }
  void write_value_text(const void* value, TextWriter& out) const override {
    std::string text;
    append_details(text, details(value));
    out.raw(text);
  }
  // An object of texts under the keys of the details.
  void read(Content&& in, const Rules& rules, void* value) const override {
    std::map<std::string, std::string> texts;
    form_of<std::map<std::string, std::string>>().read(std::move(in), rules, &texts);
    StartLineDetails& out = *static_cast<StartLineDetails*>(value);
    out = StartLineDetails();
    for (const auto& [key, text] : texts) {
      const auto known = StartLineDetails::key_of(key);
      if (!known) corvano::base::fail("unknown detail {}", key);
      out.put(*known, text);
    }
  }
  bool equal(const void* a, const void* b) const override { return details(a) == details(b); }
  bool is_empty(const void* value) const override { return details(value).empty(); }

 private:
  static const StartLineDetails& details(const void* value) {
    return *static_cast<const StartLineDetails*>(value);
  }
};

// The lines of a start list are most of its answer: their value's text is
// written here key by key (the keys in byte order) instead of field by field
// through the generic record writer.
class StartLineForm final : public TaggedEnumForm {
 public:
  explicit StartLineForm(std::vector<VariantSpec> variants)
      : TaggedEnumForm("StartLine", "kind", std::move(variants),
                       std::make_unique<corvano::base::json::detail::VariantAccessOf<StartLine>>(), EnumOptions{}) {}

  void write_value_text(const void* value, TextWriter& out) const override {
    thread_local std::string text;
    text.clear();
    std::visit([](const auto& line) { append_line(text, line); },
               static_cast<const StartLine*>(value)->value);
    out.raw(text);
  }

 private:
  static void append_line(std::string& out, const StartLine::Starter& line) {
    out += R"({"carried":)";
    if (line.carried) {
      append_json_string(out, line.carried->to_string());
    } else {
      out += "null";
    }
    out += R"(,"carried_out":)";
    append_bool(out, line.carried_out);
    out += R"(,"club":)";
    append_value_text(out, line.club);
    out += R"(,"entry":)";
    append_u64(out, line.entry);
    out += R"(,"hors_concours":)";
    append_bool(out, line.hors_concours);
    out += R"(,"horse":)";
    append_value_text(out, line.horse);
    out += R"(,"kind":"starter")";
    if (!line.more.empty()) {
      out += R"(,"more":)";
      append_details(out, line.more);
    }
    out += R"(,"not_starting":)";
    append_bool(out, line.not_starting);
    out += R"(,"person":)";
    append_u64(out, line.person);
    out += R"(,"position":)";
    append_u64(out, line.position);
    out += R"(,"rider":)";
    append_value_text(out, line.rider);
    out += R"(,"start_number":)";
    if (line.start_number) {
      append_u64(out, *line.start_number);
    } else {
      out += "null";
    }
    out += R"(,"time":)";
    append_text_or_null(out, line.time);
    out += R"(,"town":)";
    append_value_text(out, line.town);
    out.push_back('}');
  }

  static void append_line(std::string& out, const StartLine::Team& line) {
    out += R"({"kind":"team","name":)";
    append_value_text(out, line.name);
    out += R"(,"not_starting":)";
    append_bool(out, line.not_starting);
    out += R"(,"team":)";
    append_value_text(out, line.team);
    out += R"(,"time":)";
    append_text_or_null(out, line.time);
    out.push_back('}');
  }

  static void append_line(std::string& out, const StartLine::Text& line) {
    out += R"({"kind":"text")";
    if (line.level) {
      out += R"(,"level":)";
      append_value_text(out, *line.level);
    }
    if (line.pause) {
      out += R"(,"pause":[)";
      for (std::size_t i = 0; i < line.pause->size(); ++i) {
        if (i > 0) out.push_back(',');
        append_value_text(out, (*line.pause)[i]);
      }
      out.push_back(']');
    }
    out += R"(,"text":)";
    append_value_text(out, line.text);
    out.push_back('}');
  }
};

}  // namespace

CORVANO_JSON_DEFINE(corvano::views::StartLineDetails) {
  static const StartLineDetailsForm form;
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::StartLine) {
  using L = StartLine;
  static const StartLineForm form(
      {fields("team",
              {field("team", &L::Team::team), field("name", &L::Team::name),
               field("time", &L::Team::time), field("not_starting", &L::Team::not_starting)}),
       fields("text",
              {field("text", &L::Text::text), field("level", &L::Text::level).omit(Omit::WhenNone),
               field("pause", &L::Text::pause).omit(Omit::WhenNone)}),
       fields(
           "starter",
           {field("entry", &L::Starter::entry), field("person", &L::Starter::person),
            field("position", &L::Starter::position),
            field("start_number", &L::Starter::start_number), field("time", &L::Starter::time),
            field("rider", &L::Starter::rider), field("town", &L::Starter::town),
            field("club", &L::Starter::club), field("horse", &L::Starter::horse),
            field("not_starting", &L::Starter::not_starting),
            field("hors_concours", &L::Starter::hors_concours),
            field("carried", &L::Starter::carried), field("carried_out", &L::Starter::carried_out),
            field("more", &L::Starter::more).omit(Omit::WhenEmpty)})});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::Unplaced) {
  static const Record<Unplaced> form(
      "struct Unplaced", {field("entry", &Unplaced::entry), field("rider", &Unplaced::rider),
                          field("horse", &Unplaced::horse)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::StartListView) {
  static const Record<StartListView> form(
      "struct StartListView",
      {field("class", &StartListView::class_row),
       field("published_by_name", &StartListView::published_by_name),
       field("start_numbers", &StartListView::start_numbers),
       field("start_times", &StartListView::start_times), field("lines", &StartListView::lines),
       field("qualifier", &StartListView::qualifier), field("setup", &StartListView::setup),
       field("unplaced", &StartListView::unplaced),
       field("programme_time", &StartListView::programme_time),
       field("programme_minutes", &StartListView::programme_minutes)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::RankingLine) {
  static const Record<RankingLine> form(
      "struct RankingLine",
      {field("id", &RankingLine::id), field("team", &RankingLine::team),
       field("rank", &RankingLine::rank), field("manual", &RankingLine::manual),
       field("draw", &RankingLine::draw), field("placed", &RankingLine::placed),
       field("rider", &RankingLine::rider), field("horse", &RankingLine::horse),
       field("club", &RankingLine::club), field("faults", &RankingLine::faults),
       field("time", &RankingLine::time), field("percentage", &RankingLine::percentage),
       field("judges", &RankingLine::judges),
       field("judge_percentages", &RankingLine::judge_percentages),
       field("part_a", &RankingLine::part_a), field("part_b", &RankingLine::part_b),
       field("rank_points", &RankingLine::rank_points), field("out", &RankingLine::out)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::RankingView) {
  static const Record<RankingView> form(
      "struct RankingView",
      {field("class", &RankingView::class_row), field("placed_count", &RankingView::placed_count),
       field("lines", &RankingView::lines), field("judge_order", &RankingView::judge_order)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::HorseRow) {
  static const Record<HorseRow> form(
      "struct HorseRow",
      {field("id", &HorseRow::id), field("name", &HorseRow::name),
       field("signalement", &HorseRow::signalement), field("owner", &HorseRow::owner)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::SentView) {
  static const Record<SentView> form(
      "struct SentView", {field("millis", &SentView::millis), field("author", &SentView::author)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::SendRow) {
  static const Record<SendRow> form(
      "struct SendRow",
      {field("class", &SendRow::class_row), field("results_sent", &SendRow::results_sent),
       field("results_changed", &SendRow::results_changed),
       field("lists_here", &SendRow::lists_here),
       field("start_lists_sent", &SendRow::start_lists_sent),
       field("start_lists_changed", &SendRow::start_lists_changed)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::SendingView) {
  static const Record<SendingView> form(
      "struct SendingView",
      {field("event_sent", &SendingView::event_sent), field("rows", &SendingView::rows)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::JudgeView) {
  static const Record<JudgeView> form(
      "struct JudgeView", {field("assignment", &JudgeView::assignment),
                           field("letter", &JudgeView::letter), field("name", &JudgeView::name)});
  return form;
}
