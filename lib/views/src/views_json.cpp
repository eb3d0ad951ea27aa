// The JSON forms of the view records: every key always written (an absent
// value as null) unless a field says when it is left out.

#include <array>
#include <charconv>
#include <cstring>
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

// Gives each view type its JSON form: a static object built on the first call and handed out by
// reference afterwards. StartLineDetails and StartLine have form classes of their own, and the
// other types are plain field lists in a Record. A start line's value text is built by hand: the
// append_line overload for its kind adds up an upper bound of bytes, a LineText stretches the
// string by that much and writes through a pointer, and its destructor cuts off what was not used.
// That text has to equal, byte for byte, the dump of the value which the same form's to_value
// gives, so the field lists and the append_line functions must be changed together.
CORVANO_JSON_DEFINE(corvano::views::ClassRow) {
  // A member added to ClassRow stays out of the JSON until it is given a field here. No field has
  // an omit rule, so all 28 keys stand in each row, and a reader tells an absent value by null and
  // not by a missing key.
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
  // The two refusals are the only keys here that can be missing: with no refusal to report the key
  // is left out altogether, where the other fields would show null.
  static const Record<EventView> form(
      "struct EventView",
      {field("id", &EventView::id), field("number", &EventView::number),
       field("title", &EventView::title), field("place", &EventView::place),
       field("from", &EventView::from), field("to", &EventView::to),
       field("organiser", &EventView::organiser), field("disciplines", &EventView::disciplines),
       field("fixed_numbers", &EventView::fixed_numbers),
       field("numbers_assigned", &EventView::numbers_assigned),
       field("fixed_numbers_refusal", &EventView::fixed_numbers_refusal).omit(Omit::WhenNone),
       field("number_show_refusal", &EventView::number_show_refusal).omit(Omit::WhenNone)});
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
  // The members named here are turned into JSON by the forms of their own types, so a change to
  // the form of Day or CombinedRow shows up inside this answer as well.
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
  // The key "class" cannot be the member's name too, since it is a C++ keyword; the member is
  // therefore class_id, and only the text given to field() decides what stands in the JSON.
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
  // final_refusal has no omit rule here, so its key is always written. A starter line of a start
  // list leaves the same key out when there is no refusal, so a reader of both has to handle both
  // shapes.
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
                                      field("final_refusal", &EntryRow::final_refusal),
                                      field("ridden", &EntryRow::ridden)});
  return form;
}

namespace {

// A text as the value's dump writes it: its malformed bytes, when it is not
// UTF-8, as U+FFFD.
void append_value_text(std::string& out, std::string_view text) {
  // The check comes first because the direct writer is meant for valid UTF-8 only. Malformed text
  // takes the slower way through a JSON value, whose dump would throw on a bad byte under its
  // default handler; with `replace` it writes U+FFFD. The other arguments (no indent, no
  // ASCII-only escaping) keep the result in line with the dump of the whole value.
  if (corvano::base::is_valid_utf8(text)) {
    append_json_string(out, text);
  } else {
    out += nlohmann::json(std::string(text))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// Appends the value text of a line through a pointer into room made
// beforehand: `room` bytes at most, for the fixed texts of the line and,
// for each text, six bytes a byte (the longest escape) and its quotation
// marks.
class LineText {
 public:
  // Keeps what `out` already holds and writes behind it. Nothing else may change the string while
  // this object lives: at_ points into its buffer, and a reallocation would leave it dangling. No
  // method checks the room left, so the caller's sum has to be an upper bound.
  LineText(std::string& out, std::size_t room) : out_(out), begin_(out.size()) {
    out_.resize(begin_ + room);
    at_ = out_.data() + begin_;
  }
  // The string has its true length only after this has run; until then it ends in unused zero
  // bytes. With 10 bytes held before, a room of 100 and 30 written, the string goes from 110 back
  // to 40. Shrinking does not reallocate, so this cannot fail for want of memory.
  ~LineText() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }
  // A copy would hold its own at_ into the same string, and whichever was destroyed last would set
  // the length, so copying is ruled out.
  LineText(const LineText&) = delete;
  LineText& operator=(const LineText&) = delete;

  // Room for a text in the line.
  static constexpr std::size_t room(std::string_view text) { return 6 * text.size() + 2; }

  // N counts the closing NUL of the literal, so N - 1 bytes are copied and the pointer moves by as
  // many. The length is known at compile time, which makes this the cheap way for keys and
  // separators.
  template <std::size_t N>
  void fixed(const char (&text)[N]) {
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
  }
  void boolean(bool value) {
    if (value) {
      fixed("true");
    } else {
      fixed("false");
    }
  }
  // Twenty digits are enough for the largest 64-bit value, 18446744073709551615, so to_chars
  // cannot run out of space. The 20 is not a check against the room left: each number's digits
  // must be counted in the caller's fixed part.
  void count(std::uint64_t value) { at_ = std::to_chars(at_, at_ + 20, value).ptr; }
  // A text known to be plain ASCII without escapes, copied whole.
  void plain_text(std::string_view text) {
    *at_++ = '"';
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
    *at_++ = '"';
  }
  // Plain ASCII without escapes (nearly every text) is copied whole.
  void text(std::string_view text) {
    // plain_text escapes nothing, so this test is what keeps quotation marks, backslashes and
    // control characters from reaching the line raw.
    if (is_plain_ascii(text)) {
      plain_text(text);
      return;
    }
    std::string escaped;
    append_value_text(escaped, text);
    std::memcpy(at_, escaped.data(), escaped.size());
    at_ += escaped.size();
  }
  // A text given as it stands in the line (a key with its separators).
  void fixed_text(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  // An empty string is still a text and comes out as two quotation marks; only an absent one gives
  // null.
  void text_or_null(const std::optional<std::string>& value) {
    if (value) {
      text(*value);
    } else {
      fixed("null");
    }
  }

  // An entry: its key as it stands in the text with the separators before
  // and after it, then its value.
  template <std::size_t N>
  void flag(const char (&key)[N], bool value) {
    fixed(key);
    boolean(value);
  }
  template <std::size_t N>
  void number(const char (&key)[N], std::uint64_t value) {
    fixed(key);
    count(value);
  }
  // Zero is a value of its own and is written as 0; null stands for an absent number only.
  template <std::size_t N>
  void number_or_null(const char (&key)[N], const std::optional<std::uint32_t>& value) {
    fixed(key);
    if (value) {
      count(*value);
    } else {
      fixed("null");
    }
  }
  template <std::size_t N>
  void text(const char (&key)[N], std::string_view value) {
    fixed(key);
    text(value);
  }
  template <std::size_t N>
  void text_or_null(const char (&key)[N], const std::optional<std::string>& value) {
    fixed(key);
    text_or_null(value);
  }

 private:
  // Borrowed, not owned: the string must outlive this object, because the destructor still resizes
  // it.
  std::string& out_;
  std::size_t begin_;
  // Where the next byte goes. Each method leaves it just behind what it wrote, and the destructor
  // takes the final length from it.
  char* at_;
};

// Each key of the details as it stands in the text, with its separators.
const std::array<std::string, StartLineDetails::kKeys>& quoted_detail_keys() {
  // Built once, on first use, and only read after that; C++ guards the initialisation when several
  // threads arrive together. The place in the array is the number of the key, so the keys must be
  // numbered from 0 to kKeys - 1 without gaps.
  static const std::array<std::string, StartLineDetails::kKeys> keys = [] {
    std::array<std::string, StartLineDetails::kKeys> quoted;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
      append_json_string(quoted[i], StartLineDetails::name(static_cast<StartLineDetails::Key>(i)));
      quoted[i] += ':';
    }
    return quoted;
  }();
  return keys;
}

std::size_t details_room(const StartLineDetails& details) {
  // Two bytes for the braces. The 16 for each detail has to hold the comma, the two quotation
  // marks and the colon as well as the name, which leaves 12 bytes for a name without escapes. A
  // longer name needs a larger number here, since LineText does not check.
  std::size_t room = 2;
  details.for_each(
      [&](StartLineDetails::Key, std::string_view text) { room += 16 + LineText::room(text); });
  return room;
}

void append_details(LineText& out, const StartLineDetails& details) {
  const auto& keys = quoted_detail_keys();
  // Nearly always every text is plain ASCII: one look at all of them.
  const std::string_view texts = details.texts();
  // When the joined texts are plain, so is each single one, and the loop can copy them without
  // looking again. One text with an umlaut makes this false for all, and then text() decides for
  // each by itself; the bytes written are the same either way.
  const bool plain = is_plain_ascii(texts);
  bool first = true;
  out.fixed("{");
  details.for_each([&](StartLineDetails::Key key, std::string_view text) {
    if (!first) out.fixed(",");
    first = false;
    // The details are written in the order for_each visits them. The dump of the value sorts its
    // keys, so the two texts agree only as long as that visiting order is the byte order of the
    // names.
    const std::string& quoted = keys[static_cast<std::size_t>(key)];
    out.fixed_text(quoted);
    if (plain) {
      out.plain_text(text);
    } else {
      out.text(text);
    }
  });
  out.fixed("}");
}

// The interface passes values as untyped pointers, and details() casts them without a check, so
// this form may only be given the address of a StartLineDetails. Only the details that for_each
// visits are written; there is no null for the others.
class StartLineDetailsForm final : public Form {
 public:
  void write(const void* value, TextWriter& out) const override {
    out.begin_object();
    details(value).for_each([&](StartLineDetails::Key key, std::string_view text) {
      out.key(StartLineDetails::name(key));
      out.string(text);
    });
    out.end_object();
  }
  nlohmann::json to_value(const void* value) const override {
    // object_t is a sorted map, so the order in which the details are added here has no effect on
    // the dump.
    nlohmann::json::object_t object;
    details(value).for_each([&](StartLineDetails::Key key, std::string_view text) {
      object.emplace(std::string(StartLineDetails::name(key)), std::string(text));
    });
    return object;
  }
  void write_value_text(const void* value, TextWriter& out) const override {
    std::string text;
    {
      // The inner block ends the LineText before `text` is used: its destructor cuts the string to
      // length, and without the block raw() would be given the unused bytes too.
      LineText line(text, details_room(details(value)));
      append_details(line, details(value));
    }
    out.raw(text);
  }
  // An object of texts under the keys of the details.
  void read(Content&& in, const Rules& rules, void* value) const override {
    // The texts are read into a map of their own first, so input that is not an object of texts
    // fails before the details are touched.
    std::map<std::string, std::string> texts;
    form_of<std::map<std::string, std::string>>().read(std::move(in), rules, &texts);
    StartLineDetails& out = *static_cast<StartLineDetails*>(value);
    // Emptied first, so that details from an earlier value do not survive when the input lacks
    // their keys.
    out = StartLineDetails();
    for (const auto& [key, text] : texts) {
      const auto known = StartLineDetails::key_of(key);
      // An unknown key is refused, not skipped. By then the old details are gone and the known
      // keys sorted before it are already in, so the target is not to be used after a failure.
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

std::size_t room(const std::optional<std::string>& text) {
  // The 4 is the length of null, which text_or_null writes for an absent text.
  return text ? LineText::room(*text) : 4;
}

// The lines of a start list are most of its answer: their value's text is
// written key by key (the keys in byte order) instead of field by field
// through the generic record writer.
void append_line(std::string& text, const StartLine::Starter& line) {
  // Made into a string ahead of the LineText because its length goes into the room, and kept in a
  // local so that the text is still there when it is written.
  std::optional<std::string> carried;
  if (line.carried) carried = line.carried->to_string();
  // The 320 covers the keys, separators, flags and numbers: at their longest, with 20 digits for
  // entry, person and position and 10 for start_number, they take 259 bytes. The 20 for
  // final_refusal covers its key of 17. A new key must fit into what is left or raise the number.
  LineText out(text, 320 + room(carried) + room(line.time) + LineText::room(line.rider) +
                         LineText::room(line.town) + LineText::room(line.club) +
                         LineText::room(line.horse) + details_room(line.more) +
                         (line.final_refusal ? 20 + LineText::room(*line.final_refusal) : 0));
  // From here the order of the calls is the order of the keys in the text and must stay the byte
  // order. It is not always the order one would expect: hors_concours comes before horse, because
  // the underscore sorts before the letter e.
  out.text_or_null(R"({"carried":)", carried);
  out.flag(R"(,"carried_out":)", line.carried_out);
  out.text(R"(,"club":)", line.club);
  out.number(R"(,"entry":)", line.entry);
  // Has to follow the omit rule of this field in the StartLine form, or the text would differ from
  // the value's dump.
  if (line.final_refusal) out.text(R"(,"final_refusal":)", *line.final_refusal);
  out.flag(R"(,"hors_concours":)", line.hors_concours);
  out.text(R"(,"horse":)", line.horse);
  out.fixed(R"(,"kind":"starter")");
  // Empty details leave out the key itself and do not give an empty object, matching
  // Omit::WhenEmpty in the form.
  if (!line.more.empty()) {
    out.fixed(R"(,"more":)");
    append_details(out, line.more);
  }
  out.flag(R"(,"not_starting":)", line.not_starting);
  out.number(R"(,"person":)", line.person);
  out.number(R"(,"position":)", line.position);
  out.text(R"(,"rider":)", line.rider);
  out.number_or_null(R"(,"start_number":)", line.start_number);
  out.text_or_null(R"(,"time":)", line.time);
  out.text(R"(,"town":)", line.town);
  out.fixed("}");
}

void append_line(std::string& text, const StartLine::Team& line) {
  // The fixed parts take at most 60 of the 80 bytes. An absent time is counted with 4 for its
  // null, since a team line always has the key.
  LineText out(text, 80 + LineText::room(line.name) + LineText::room(line.team) + room(line.time));
  out.text(R"({"kind":"team","name":)", line.name);
  out.flag(R"(,"not_starting":)", line.not_starting);
  out.text(R"(,"team":)", line.team);
  out.text_or_null(R"(,"time":)", line.time);
  out.fixed("}");
}

void append_line(std::string& text, const StartLine::Text& line) {
  // Each time is counted with one byte more for a comma. The brackets and the key belong to the 48
  // below, of which the fixed parts use at most 43.
  std::size_t pause = 0;
  if (line.pause) {
    for (const std::string& time : *line.pause) pause += 1 + LineText::room(time);
  }
  LineText out(text, 48 + room(line.level) + pause + LineText::room(line.text));
  out.fixed(R"({"kind":"text")");
  if (line.level) out.text(R"(,"level":)", *line.level);
  // A pause that is there but holds no times is written as an empty array; only an absent one
  // loses its key.
  if (line.pause) {
    out.fixed(R"(,"pause":[)");
    for (std::size_t i = 0; i < line.pause->size(); ++i) {
      if (i > 0) out.fixed(",");
      out.text((*line.pause)[i]);
    }
    out.fixed("]");
  }
  out.text(R"(,"text":)", line.text);
  out.fixed("}");
}

// Reading and to_value are inherited from the generic form and work from the field lists; only the
// value text is written by hand.
class StartLineForm final : public TaggedEnumForm {
 public:
  explicit StartLineForm(std::vector<VariantSpec> variants)
      : TaggedEnumForm("StartLine", "kind", std::move(variants),
                       std::make_unique<corvano::base::json::detail::VariantAccessOf<StartLine>>(),
                       EnumOptions{}) {}

  void write_value_text(const void* value, TextWriter& out) const override {
    // Emptied for each line but not given up, so that the lines of a long list can reuse the same
    // memory. Each thread has its own buffer, so lists written at the same time do not mix.
    thread_local std::string text;
    text.clear();
    append_start_line_text(text, *static_cast<const StartLine*>(value));
    out.raw(text);
  }
};

}  // namespace

void corvano::views::append_start_line_text(std::string& out, const StartLine& line) {
  // The overload is chosen at compile time for each alternative of the variant, so a new kind of
  // line does not compile until it has an append_line.
  std::visit([&](const auto& kind) { append_line(out, kind); }, line.value);
}

void corvano::views::append_start_line_text(std::string& out, const StartLine::Starter& line) {
  // Spares a caller that holds just a starter from wrapping it in a StartLine. As with the other
  // overload, the line is added behind what `out` holds, and commas between lines are left to the
  // caller.
  append_line(out, line);
}

CORVANO_JSON_DEFINE(corvano::views::StartLineDetails) {
  static const StartLineDetailsForm form;
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::StartLine) {
  using L = StartLine;
  // The fields stand in an order of their own, while append_line writes sorted keys. A field
  // added, renamed or given another omit rule here needs the same change in the append_line of its
  // kind, otherwise to_value and the value text drift apart.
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
            field("final_refusal", &L::Starter::final_refusal).omit(Omit::WhenNone),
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
  // `out` has no omit rule, so a line with no reason to show has the key with null.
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

CORVANO_JSON_DEFINE(corvano::views::StarterWithoutResult) {
  static const Record<StarterWithoutResult> form(
      "struct StarterWithoutResult",
      {field("entry", &StarterWithoutResult::entry),
       field("start_number", &StarterWithoutResult::start_number),
       field("rider", &StarterWithoutResult::rider), field("horse", &StarterWithoutResult::horse)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::RankingView) {
  // finalise_refusal is always written, unlike the refusals of EventView, so its mere presence
  // does not mean that something was refused.
  static const Record<RankingView> form(
      "struct RankingView",
      {field("class", &RankingView::class_row), field("placed_count", &RankingView::placed_count),
       field("places", &RankingView::places), field("lines", &RankingView::lines),
       field("judge_order", &RankingView::judge_order), field("scales", &RankingView::scales),
       field("without_result", &RankingView::without_result),
       field("finalise_refusal", &RankingView::finalise_refusal)});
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
  // The sent and changed keys have the same names as those in the form of ClassRow but are
  // separate fields; renaming one here leaves the other as it was.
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
