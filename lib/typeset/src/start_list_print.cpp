// The start-list print and its lines.

#include "corvano/typeset/start_list_print.hpp"

#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/shared_text.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/typeset/class_facts.hpp"
#include "corvano/typeset/print_values.hpp"
#include "joined.hpp"
#include "print_words.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// A record value that is a non-empty text (unchanged) or an unsigned whole
// number (in decimal).
std::optional<std::string> text_or_count(const json& record, std::string_view key) {
  // Anything but an object yields none before the lookup. Later checks also turn a missing key, an
  // empty text, a negative number, a fraction and a boolean into none: 3 gives "3", while -1 and
  // 2.0 give none.
  if (!record.is_object()) return std::nullopt;
  const auto found = record.find(key);
  if (found == record.end()) return std::nullopt;
  if (found->is_string() && !found->get_ref<const std::string&>().empty()) {
    return found->get<std::string>();
  }
  if (found->is_number_unsigned()) return std::to_string(found->get<std::uint64_t>());
  // nlohmann keeps a whole number as unsigned when it was parsed without a minus sign, but as
  // signed when it was set from a signed C++ value. This branch catches the second sort, so a
  // count prints the same whichever way the record was made.
  if (found->is_number_integer() && found->get<std::int64_t>() >= 0) {
    return std::to_string(found->get<std::int64_t>());
  }
  return std::nullopt;
}

// An unsigned 32-bit decimal with an optional "+", trimmed; else none.
std::optional<std::uint64_t> clock_part(std::string_view text) {
  text = base::trim_white_space(text);
  // The sign is taken off after trimming and nothing is trimmed again, so " +7 " gives 7 but "+ 7"
  // gives none. A lone "+" is caught by the emptiness test that follows.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after each digit keeps the value within 32 bits before the next multiplication by
    // ten, so the 64-bit accumulator cannot overflow however long the text is. 4294967295 passes
    // and 4294967296 gives none.
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return value;
}

// Adds the offset in minutes to a start time and writes the clock time for phase B. With offset
// 75, "9:05" becomes 75 + 540 + 5 = 620 minutes, so "10:20 (B)". Past midnight the hours wrap:
// "23:30" with offset 45 is 1455 minutes, so "00:15 (B)".
std::optional<std::string> phase_b_time(std::string_view time, std::uint32_t offset) {
  const std::size_t colon = time.find(':');
  // The cut is at the first colon. A time with seconds such as "9:05:30" leaves "05:30" as its
  // minutes, which clock_part refuses, so the whole time gives none.
  if (colon == std::string_view::npos) return std::nullopt;
  const auto hours = clock_part(time.substr(0, colon));
  const auto minutes = clock_part(time.substr(colon + 1));
  if (!hours || !minutes) return std::nullopt;
  // The sum is made in 64 bits, since the parsed parts are 64-bit and each is at most 32 bits
  // wide. Minutes above 59 are not refused but carried over: "9:75" counts as 615 minutes.
  const std::uint64_t total = offset + *hours * 60 + *minutes;
  return base::fill("{:02}:{:02} (B)", (total / 60) % 24, total % 60);
}

using base::json::TextWriter;

// A text as nlohmann's writer writes it: a byte that is not UTF-8 becomes
// U+FFFD (texts from the show are UTF-8; this keeps the print whole if one
// is not).
void put_text(TextWriter& out, std::string_view text) {
  if (base::is_valid_utf8(text)) {
    out.string(text);
  } else {
    // dump already returns the text quoted and escaped, so it goes out raw; passing it to string()
    // would quote it a second time.
    out.raw(json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

// Writes the key even when there is no text, with null as its value. A caller that wants the
// member left out altogether has to test the optional first, as write_starter_line does for
// licence, time_b and width.
void put_optional(TextWriter& out, std::string_view key, const std::optional<std::string>& text) {
  out.key(key);
  if (text) {
    put_text(out, *text);
  } else {
    out.null();
  }
}

// {"kind": "heading"|"note", "text"}
void write_text_line(TextWriter& out, std::string_view kind, std::string_view text) {
  out.begin_object();
  out.key("kind");
  out.string(kind);
  out.key("text");
  put_text(out, text);
  out.end_object();
}

// A starter's line, its members in key order (as the tree of the data
// would be written).
void write_starter_line(TextWriter& out, const StartLineContext& context,
                        const views::StartLine::Starter& line) {
  const show::ShowState& state = context.state;
  const Language language = context.language;
  // The view is built from the same state: its entry is always there.
  const show::Entry& entry = state.entries.at(line.entry);
  // Stays null both when the entry names no horse and when the horse it names is not in the state.
  // Every later use of the pointer's fields has to test it.
  const show::Horse* horse = nullptr;
  if (entry.horse) {
    const auto found = state.horses.find(*entry.horse);
    if (found != state.horses.end()) horse = &found->second;
  }
  std::string horse_name = line.horse;
  std::string horse_sub = print_horse_lines(entry, horse, context.pedigree, language);
  // The programme's name is added to the horse's line only where the class has none of its own,
  // because the riders may then each ride a different one. A programme id not found in the state
  // adds nothing.
  if (context.dressage_without_programme && entry.programme) {
    const auto programme = state.programmes.find(*entry.programme);
    if (programme != state.programmes.end()) {
      horse_sub = joined({horse_sub, programme->second.name}, " · ");
    }
  }
  std::string mark;
  // Only one mark fits, so the order of the tests is a ranking: not starting comes before hors
  // concours, and that before a changed rider. An hors concours starter who does not start shows
  // NS or NP, not hc.
  if (line.not_starting) {
    mark = print_word("NP", "NS", language);
  } else if (line.hors_concours) {
    mark = "hc";
  } else if (entry.rider_changed) {
    mark = "RW";
  }
  // The first horse record on the entry is asked first for owner and signalement, and the horse
  // stored in the state only where the record has no such text. The two values are chosen
  // separately, so they can come from different sources.
  const json* first_record =
      entry.horses_on_entry.empty() ? nullptr : &entry.horses_on_entry.front();
  std::string owner;
  if (const auto text =
          first_record ? record_text(*first_record, "pferd_besitzer") : std::nullopt) {
    owner = *text;
  } else if (horse != nullptr) {
    owner = horse->owner;
  }
  // Keeps what stands before the first comma: "Stall Nord, Bern" prints as "Stall Nord". Without a
  // comma find returns npos and the whole text is kept. The new string is complete before it is
  // assigned, so the view into the old owner is still valid while it is read.
  owner = std::string(base::trim_white_space(std::string_view(owner).substr(0, owner.find(','))));
  std::string signalement;
  if (const auto text =
          first_record ? record_text(*first_record, "pferd_signalement") : std::nullopt) {
    signalement = *text;
  } else if (horse != nullptr) {
    signalement = horse->signalement;
  }
  std::optional<std::string> carried;
  // A starter marked as carried out shows a dash even if a carried value is also there. With
  // neither, the member is written as null.
  if (line.carried_out) {
    carried = "\u2013";
  } else if (line.carried) {
    carried = line.carried->to_string();
  }
  // These three stay empty outside a driving phase, and an empty one leaves its key out of the
  // line. That is different from an empty text, which keeps the key.
  std::optional<std::string> licence;
  std::optional<std::string> width;
  std::optional<std::string> time_b;
  if (context.driving_phase) {
    const std::vector<const json*> turnout =
        show::horses_on_entry_for_phase(entry, *context.driving_phase);
    // A missing value becomes a dash instead of being dropped, so each horse of the turnout keeps
    // the same places in its line and the reader sees what is unknown.
    const auto text_or_dash = [](const json& record, std::string_view key) {
      return record_text(record, key).value_or("\u2013");
    };
    std::vector<std::string> names;
    std::vector<std::string> sub_lines;
    for (const json* record : turnout) {
      names.push_back(text_or_dash(*record, "pferdename"));
      std::string sub = text_or_dash(*record, "pferdename") + " (" +
                        text_or_dash(*record, "pferd_signalement") + ")";
      if (context.pedigree) {
        sub += " " + print_word("par", "v.", language) + " " + text_or_dash(*record, "vater_name") +
               " × " + text_or_dash(*record, "vater_der_mutter_name") + " · " +
               print_word("éleveur", "Züchter", language) + " " +
               text_or_dash(*record, "pferd_zuechter");
      }
      sub_lines.push_back(std::move(sub));
    }
    // From here the names and lines of the turnout replace the single horse's texts set above,
    // including a programme name that may have been added there.
    horse_name = joined(names, " · ");
    horse_sub = joined(sub_lines, "\n");
    std::vector<std::string> licence_parts;
    if (const auto person = state.persons.find(entry.rider); person != state.persons.end()) {
      licence_parts.push_back(joined(edits::driving_licences(person->second), ","));
    }
    // The kind of turnout can be stored as text or as a number; 2 becomes "2-Attel" in French and
    // "2-Sp" in German.
    if (const auto turnout_kind = text_or_count(entry.record, "fahren_gespann")) {
      licence_parts.push_back(*turnout_kind + "-" + print_word("Attel", "Sp", language));
    }
    licence = joined(licence_parts, " / ");
    // An unknown width becomes an empty text, not none, so every line of a driving phase has the
    // key.
    width = text_or_count(entry.record, "wagenbreite").value_or("");
    if (context.b_offset_minutes && line.time) {
      // A start time that phase_b_time cannot read leaves time_b empty, and the line then has no
      // such member.
      time_b = phase_b_time(*line.time, *context.b_offset_minutes);
    }
  }
  // The writer puts members out in the order of these calls, so a new member has to be inserted at
  // its alphabetical place, and an optional one has to be tested right there.
  out.begin_object();
  put_optional(out, "carried", carried);
  out.key("horse");
  put_text(out, horse_name);
  out.key("horse_sub");
  put_text(out, horse_sub);
  out.key("kind");
  out.string("starter");
  if (licence) put_optional(out, "licence", licence);
  out.key("mark");
  put_text(out, mark);
  out.key("not_starting");
  out.boolean(line.not_starting);
  out.key("number");
  if (line.start_number) {
    out.u64(*line.start_number);
  } else {
    out.null();
  }
  out.key("owner");
  put_text(out, owner);
  out.key("points");
  put_text(out, format_score_value(entry.winning_points.pair));
  out.key("position");
  out.u64(line.position);
  out.key("rider");
  put_text(out, name_with_category_mark(state, entry, line.rider));
  out.key("rider_sub");
  put_text(out, joined({line.town, line.club}, " · "));
  out.key("signalement");
  put_text(out, signalement);
  put_optional(out, "time", line.time);
  if (time_b) put_optional(out, "time_b", time_b);
  out.key("town");
  put_text(out, line.town);
  if (width) put_optional(out, "width", width);
  out.end_object();
}

void write_start_line(TextWriter& out, const StartLineContext& context,
                      const views::StartLine& line) {
  const Language language = context.language;
  // Each line is one of three alternatives. Teams and texts become a heading or a note, and
  // std::get in the last branch throws if a further alternative is ever added without a case of
  // its own.
  if (const auto* team = std::get_if<views::StartLine::Team>(&line.value)) {
    write_text_line(out, "heading", team->time ? team->name + " · " + *team->time : team->name);
  } else if (const auto* text = std::get_if<views::StartLine::Text>(&line.value)) {
    // A level is looked at before a pause. A pause counts only with exactly two values, so that
    // both ends can be printed, as in "Pause 10:15 – 10:30"; with any other number the line's own
    // text is used.
    if (text->level) {
      write_text_line(out, "heading", print_word("Niveau", "Stufe", language) + " " + *text->level);
    } else if (text->pause && text->pause->size() == 2) {
      write_text_line(out, "note",
                      print_word("Pause", "Pause", language) + " " + (*text->pause)[0] +
                          " \u2013 " + (*text->pause)[1]);
    } else {
      write_text_line(out, "note", text->text);
    }
  } else {
    write_starter_line(out, context, std::get<views::StartLine::Starter>(line.value));
  }
}

// An object written as nlohmann's writer writes it, with one more member,
// given as its JSON text, in its place in key order.
void write_with_member(std::string& out, const json& object, std::string_view key,
                       std::string_view text) {
  constexpr auto kReplace = json::error_handler_t::replace;
  // The new member goes in front of the first name that sorts after it. With "lines" and the
  // members columns, counts, details, info and note, it lands between info and note. This relies
  // on the object being walked in key order, which nlohmann's default object type gives.
  bool placed = false;
  bool first = true;
  const auto member = [&](std::string_view name) {
    if (!first) out.push_back(',');
    first = false;
    base::json::append_json_string(out, name);
    out.push_back(':');
  };
  out.push_back('{');
  for (const auto& [name, value] : object.items()) {
    // A member already stored under the key is dropped, so the given text replaces it and the key
    // does not appear twice.
    if (name == key) continue;
    if (!placed && std::string_view(name) > key) {
      member(key);
      // The text is copied in without being parsed, so the caller has to pass one complete JSON
      // value; half a value would spoil the whole document.
      out.append(text);
      placed = true;
    }
    member(name);
    out.append(value.dump(-1, ' ', false, kReplace));
  }
  // Reached when every other name sorts before the key or the object has no other members; the new
  // member then comes last.
  if (!placed) {
    member(key);
    out.append(text);
  }
  out.push_back('}');
}

// The kind is the fixed word the data carries as its variant, whatever the language; the other two
// are the printed titles.
struct ListWords {
  std::string_view kind;
  std::string_view french;
  std::string_view german;
};

const ListWords& list_words(StartListKind kind) {
  static constexpr ListWords kWords[] = {
      {"full", "Liste de départ", "Startliste"},
      {"lite", "Liste de départ courte", "Startliste kurz"},
      {"judges", "Liste de départ des juges", "Startliste Richter"},
  };
  // The kind's numeric value is the index, so the rows have to follow the order of StartListKind
  // and a new kind needs a row here.
  return kWords[static_cast<std::size_t>(kind)];
}

}  // namespace

// Gives one line as a tree by writing it as text and parsing that text again. Since it shares
// write_start_line with the full print, the two cannot drift apart.
json print_start_lines(const StartLineContext& context, const views::StartLine& line) {
  std::string text;
  TextWriter out(text);
  write_start_line(out, context, line);
  return json::parse(text);
}

// The minutes between a start in phase A and the start in phase B: the maximum time for A, in
// seconds, plus the transfer, in minutes. 1510 seconds and a transfer of 10 make 1510 + 600 = 2110
// seconds, which is 35.17 minutes and rounds up to 36.
std::uint32_t marathon_b_offset_minutes(const show::Class& cls) {
  const show::DrivingSettings settings = cls.options.driving.value_or(show::DrivingSettings{});
  std::optional<base::Decimal> a_maximum = settings.a_maximum;
  // A stored maximum wins; only without one is it worked out from the allowed time. With neither,
  // phase A counts as zero and the transfer alone makes the offset.
  if (!a_maximum && settings.a_allowed) {
    a_maximum = *settings.a_allowed * base::Decimal::from_parts(false, 12, 1);
  }
  const base::Decimal sum =
      a_maximum.value_or(base::Decimal(0)) + settings.transfer.value_or(base::Decimal(0)) * 60;
  const auto minutes = base::ceil_whole(sum / base::Decimal(60)).to_i64();
  // A result that is negative or does not fit the return type counts as no offset, so the phase B
  // times then equal the start times.
  if (!minutes || *minutes < 0 || *minutes > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(*minutes);
}

PrintDocument build_start_list_print(const show::ShowState& state,
                                     const std::vector<std::string>& class_ids, Language language,
                                     std::string_view printed, StartListVariant variant) {
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  // The classes are collected as JSON text, not as a tree. The single opening bracket is also how
  // the loop later knows whether a comma is due: only a length above 1 means a class has been
  // written.
  std::string classes = "[";
  for (const std::string& id : class_ids) {
    const auto found = state.classes.find(id);
    if (found == state.classes.end()) base::fail("unknown class {}", id);
    const show::Class& cls = found->second;
    const views::StartListView view = views::build_start_list_view(state, id, true);
    StartLineContext context(state, language);
    context.pedigree = variant.pedigree;
    context.dressage_without_programme =
        show::class_discipline_code(state, cls) == "CD" && !cls.programme;
    // The driving phase is set only for a driving class that has a phase. It switches on the
    // turnout lines and the licence column, so a driving class without a phase prints like any
    // other; the offset is added for a marathon only.
    if (cls.phase && show::class_is_driving(state, cls)) {
      context.driving_phase = cls.phase->kind;
      if (cls.phase->kind == show::PhaseKind::Marathon) {
        context.b_offset_minutes = marathon_b_offset_minutes(cls);
      }
    }
    // The lines are written as text at once: a long list's tree of lines
    // would take longer to build, write and free than the text to write.
    std::string lines;
    // Only a guess at the room needed, to avoid repeated growth; longer lines still fit.
    lines.reserve(view.lines.size() * 400);
    TextWriter out(lines);
    out.begin_array();
    // Headings and notes are not counted. A starter who is hors concours and also not starting is
    // counted in both of those numbers, so they cannot simply be subtracted from the entries
    // together.
    std::uint64_t entered = 0, hors_concours = 0, not_starting = 0;
    for (const views::StartLine& line : view.lines) {
      if (const auto* starter = std::get_if<views::StartLine::Starter>(&line.value)) {
        ++entered;
        if (starter->hors_concours) ++hors_concours;
        if (starter->not_starting) ++not_starting;
      }
      write_start_line(out, context, line);
    }
    out.end_array();
    json head = print_class_facts(state, cls, language);
    // Not starting is counted only along with entered, so the difference cannot drop below zero.
    // With 30 entered and 4 not starting it prints "26".
    const json starters =
        json::array({word("Partants", "Starter"), std::to_string(entered - not_starting)});
    head["info"].push_back(starters);
    if (variant.kind != StartListKind::Judges) head["details"].push_back(starters);
    head["counts"] = json::array(
        {json::array({word("Inscrits", "Gemeldet"), entered}), json::array({"HC", hors_concours}),
         json::array({word("Non-partants", "Nichtstarter"), not_starting})});
    const bool driving = context.driving_phase.has_value();
    // These flags say which columns to show, while the lines carry their data regardless: every
    // line of a driving phase has a width, but only the judges' list shows it.
    head["columns"] = json{{"time", view.start_times},
                           {"number", view.start_numbers},
                           {"carried", view.qualifier.has_value()},
                           {"licence", driving},
                           {"width", driving && variant.kind == StartListKind::Judges}};
    if (view.qualifier) {
      head["note"] =
          word("Qualif. : pénalités de l\u2019épreuve", "Qualif.: Strafpunkte der Prüfung") + " " +
          *view.qualifier;
    }
    if (classes.size() > 1) classes.push_back(',');
    write_with_member(classes, head, "lines", lines);
  }
  const ListWords& words = list_words(variant.kind);
  const std::string list_title = word(words.french, words.german);
  // The list with pedigree is a document of its own beside the full list:
  // its title (and so its file) says so.
  const std::string title_word = variant.kind == StartListKind::Full && variant.pedigree
                                     ? list_title + " " + word("avec ascendance", "mit Abstammung")
                                     : list_title;
  // The title takes the longer wording with the pedigree addition, while list_title in the data
  // keeps the plain one.
  std::string title = title_with_class_numbers(state, title_word, class_ids, language);
  json data = print_event_head(state, language, title, printed);
  classes.push_back(']');
  data["list_title"] = list_title;
  data["variant"] = std::string(words.kind);
  data["judges_fields"] = json{
      {"from", word("De", "Von")},
      {"to", word("à", "bis")},
      {"counts", json::array({word("Nombre de partants (sans HC)", "Anz. Gestartete (ohne HC)"),
                              word("Nombre de partants HC", "Anz. Gestartete HC"),
                              word("Nombre ayant terminé", "Anz. beendet"),
                              word("Nombre de classés", "Anz. klassiert"),
                              word("Visa du juge", "Visum Richter")})}};
  json& labels = data["labels"];
  // The drivers' words go in first, so the fixed labels set below win if both use the same key.
  name_drivers(labels, state, class_ids, language);
  labels["result"] = word("Résultat", "Resultat");
  labels["signalement"] = word("Signalement", "Signalement");
  labels["points"] = word("SoP", "GWP");
  labels["owner"] = word("Propriétaire", "Besitzer");
  labels["licence"] = word("Lic.", "Liz.");
  labels["width"] = word("Largeur", "Wagenbreite");
  std::string text;
  text.reserve(classes.size() + 4096);
  // The classes text is put in last, at its sorted place among the head's members. The finished
  // document is handed over as data_text and the tree is left null, so whoever takes this print
  // has to read the text.
  write_with_member(text, data, "classes", classes);
  return PrintDocument{.title = std::move(title),
                       .data = nullptr,
                       .data_text = std::move(text),
                       .template_number = 0};
}

}  // namespace corvano::typeset
