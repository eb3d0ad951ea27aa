// The start-list upload: one start-list object per class of a published
// class (its sections, or its phases), with the class's heading data, counts,
// free fields with the dressage judges, and every line of its built start
// list. The words the federation prints come in the language of the send.

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <variant>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/show/startlist.hpp"
#include "uploads/upload_parts.hpp"

namespace corvano::fedapi {

namespace {

using nlohmann::json;

// One key with its word in each language. The numeric value of FedLanguage is the index into
// words, so the order of the enum and of each row here must stay the same.
struct Label {
  std::string_view key;
  std::array<std::string_view, 3> words;  // German, French, Italian
};

// Holds both discipline codes and words used inside lines and notes. The views point at string
// literals, so a label handed out by fed_phase_label stays valid for the whole run.
constexpr std::array kLabels = {
    Label{"CD", {"Dressur", "Dressage", "Dressage"}},
    Label{"CS", {"Springen", "Saut", "Salto"}},
    Label{"CROSS", {"Cross", "Cross", "Cross"}},
    Label{"GE", {"Gelände", "Terrain", "Terreno"}},
    Label{"HI", {"Kegelfahren", "Maniabilité", "Coni"}},
    Label{"DE", {"Derby", "Derby", "Derby"}},
    Label{"OF", {"Spezialprüfung", "Épreuve spéciale", "Prova speciale"}},
    Label{"MT", {"Multitest", "Multi-test", "Multitest"}},
    Label{"STUFE", {"Stufe", "Degré", "Stufe"}},
    Label{"PAUSE", {"Pause", "Pause", "Pause"}},
    Label{"RICHTER", {"Richter", "Juge", "Giudice"}},
    Label{"PROGRAMM", {"Programm", "Programme", "Programm"}},
    Label{"GESPANN_KURZ", {"Sp", "Attel", "Sp"}},
    Label{"KEIN_PROGRAMM", {"Kein Programm", "Pas de programme", "Kein Programm"}},
};

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// Gives views into the text, which must outlive them. There is always at least one part and empty
// parts are kept: "a,,b" gives "a", "" and "b", and empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    // When no separator is left, at is npos and substr takes the whole rest as the last part.
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A class date day first: "2025-05-17" (or its first ten bytes) gives
// "17.05.2025"; any other form is sent as it stands.
std::string date_day_first(const std::string& date) {
  std::string_view head = date;
  if (head.size() > 10) {
    const auto eleventh = static_cast<unsigned char>(head[10]);
    // A UTF-8 continuation byte has 10 as its top bits. If the eleventh byte is one, cutting there
    // would split a character, so the text stays whole. "2025-05-17T08:00" is cut before the "T"
    // and gives "17.05.2025".
    if ((eleventh & 0xC0) != 0x80) head = head.substr(0, 10);
  }
  const std::vector<std::string_view> parts = split(head, '-');
  // Returns the full date, not the shortened head, so an unknown form loses nothing.
  if (parts.size() != 3) return date;
  return std::string(parts[2]) + "." + std::string(parts[1]) + "." + std::string(parts[0]);
}

std::string programme_name(const show::ShowState& state, const show::Class& cls,
                           FedLanguage language) {
  // There are three outcomes: a class without a programme gives empty text, one whose programme
  // cannot be found gives the "no programme" words, and otherwise the title comes in the language
  // of the send.
  if (!cls.programme) return {};
  const show::ProgrammeDef* programme = uploads::programme_def(state, cls.programme);
  if (programme == nullptr) return std::string(fed_phase_label(language, "KEIN_PROGRAMM"));
  return show::programme_title(*programme, fed_language_code(language));
}

std::string time_text(std::optional<show::TimeOfDay> time) {
  return time ? show::fmt_time_of_day(*time) : std::string("--:--");
}

// The driving licences starting with "F" and the turnout: "FA,FB / 2 Sp".
std::optional<std::string> driving_note(const show::ShowState& state, const show::Entry& entry,
                                        FedLanguage language) {
  std::string licences;
  // Licences written on the entry win, even as an empty string; those of the person are read only
  // if the record holds no string.
  if (const json& listed = member(entry.record, "lizenzen"); listed.is_string()) {
    licences = listed.get<std::string>();
  } else if (const auto person = state.persons.find(entry.rider); person != state.persons.end()) {
    licences = person->second.licences;
  }
  std::vector<std::string> kept;
  // Each piece is trimmed before its first letter is tested, so "FA, R2, FB" keeps "FA" and "FB".
  // The pieces are views into licences, hence the copies in kept.
  for (const std::string_view piece : split(licences, ',')) {
    const std::string_view trimmed = base::trim_white_space(piece);
    if (!trimmed.empty() && trimmed.front() == 'F') kept.emplace_back(trimmed);
  }
  std::vector<std::string> parts;
  if (!kept.empty()) parts.push_back(join(kept, ","));
  const json& turnout = member(entry.record, "fahren_gespann");
  // The turnout may be text or a number: "2" and 2 both give "2 Sp" in German. Empty text, a
  // negative number, a fraction or any other type leaves this part out.
  std::optional<std::string> count;
  if (turnout.is_string() && !turnout.get_ref<const std::string&>().empty()) {
    count = turnout.get<std::string>();
  } else if (turnout.is_number_unsigned()) {
    // Unsigned values are tested first because is_number_integer is true for them too, and reading
    // one above the signed 64-bit range as signed would change it.
    count = std::to_string(turnout.get<std::uint64_t>());
  } else if (turnout.is_number_integer() && turnout.get<std::int64_t>() >= 0) {
    count = std::to_string(turnout.get<std::int64_t>());
  }
  if (count) parts.push_back(*count + " " + std::string(fed_phase_label(language, "GESPANN_KURZ")));
  // No value, rather than empty text, keeps starter_notes from adding a blank line.
  if (parts.empty()) return std::nullopt;
  return join(parts, " / ");
}

// Gathers up to three notes in a fixed order, one per line: stage, driving note, programme. In
// German the result can be "Stufe: 2", then "FA / 2 Sp" on the next line; with no notes it is
// empty.
std::string starter_notes(const show::ShowState& state, const show::Class& cls,
                          const show::Entry& entry, bool driving_phase, FedLanguage language) {
  std::vector<std::string> notes;
  // The stage is shown only in classes with teams, and a stage of 0 counts as none.
  if (!cls.teams.empty() && entry.stage && *entry.stage != 0) {
    notes.push_back(std::string(fed_phase_label(language, "STUFE")) + ": " +
                    std::to_string(*entry.stage));
  }
  if (driving_phase) {
    if (auto note = driving_note(state, entry, language)) notes.push_back(std::move(*note));
  }
  const show::ProgrammeDef* class_programme = uploads::programme_def(state, cls.programme);
  const show::ProgrammeDef* own = uploads::programme_def(state, entry.programme);
  // The rider's own programme is worth a note only where the class leaves the choice to the rider.
  // Its plain name is used, while the head of the list uses the translated title.
  if (class_programme != nullptr && show::programme_chosen_by_rider(*class_programme) &&
      own != nullptr) {
    notes.push_back(std::string(fed_phase_label(language, "PROGRAMM")) + ": " + own->name);
  }
  return join(notes, "\n");
}

// What each line needs, fixed once per start list. It holds references and a borrowed pointer, so
// it must not outlive the state and class it was made from.
struct LineContext {
  const show::ShowState& state;
  const show::Class& cls;
  // Null when no start list is stored for the class; the starter lines then carry no start number.
  const std::vector<show::Start>* starts;
  bool driving_phase;
  bool blocks;
  FedLanguage language;
};

json starter_line(const LineContext& context, const show::StartListRow::Starter& row) {
  // at() throws if the built start list names an entry that is not in the state, which ends the
  // whole build.
  const show::Entry& entry = context.state.entries.at(row.entry);
  json line = {{"typ", "starter"},
               {"start_position", row.position},
               {"startzeit", time_text(row.time)},
               {"kein_start", entry.status == show::EntryStatus::NotStarting},
               {"hors_concours", entry.hors_concours},
               {"reiter_id", entry.rider}};
  if (context.starts != nullptr) {
    // The start number lives in the stored start, not in the built row, so it is looked up by
    // entry. The key "startnummer" is left out when there is no number.
    const auto start = std::ranges::find(*context.starts, row.entry, &show::Start::entry);
    if (start != context.starts->end() && start->start_number) {
      line["startnummer"] = *start->start_number;
    }
  }
  const uploads::RiderNames names = uploads::entry_rider_names(context.state, entry);
  line["reiter_vorname"] = names.first_name;
  line["reiter_nachname"] = names.last_name;
  line["reiter_ort"] = names.town;
  line["reiter_verein"] = names.club;
  json horses = json::array();
  if (context.driving_phase) {
    // cls.phase can be read here because fed_build_startlists sets driving_phase only for a class
    // that has a phase.
    for (const json* horse : show::horses_on_entry_for_phase(entry, context.cls.phase->kind)) {
      horses.push_back(fed_horse_description(*horse));
    }
  } else {
    for (const json& horse : entry.horses_on_entry) horses.push_back(fed_horse_description(horse));
  }
  line["pferde"] = std::move(horses);
  line["weiteres"] =
      starter_notes(context.state, context.cls, entry, context.driving_phase, context.language);
  return line;
}

json text_line(std::string text) {
  return {{"typ", "text"}, {"text", std::move(text)}};
}

json row_line(const LineContext& context, const show::StartListRow& row) {
  using Row = show::StartListRow;
  const std::string_view pause = fed_phase_label(context.language, "PAUSE");
  const std::string_view level = fed_phase_label(context.language, "STUFE");
  // Picks the line form by row type at compile time. The last branch takes every remaining type
  // and reads its text member, so a new row type without that member will not compile until it
  // gets its own branch.
  return std::visit(
      [&](const auto& value) -> json {
        using Kind = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Kind, Row::Starter>) {
          return starter_line(context, value);
        } else if constexpr (std::is_same_v<Kind, Row::TeamHeading>) {
          json line = text_line(uploads::team_name(context.state, value.team));
          const auto team = context.state.teams.find(value.team);
          if (team != context.state.teams.end() && team->second.start_number) {
            line["startnummer"] = *team->second.start_number;
          }
          // In a block layout the team heading carries no start time key; in other layouts it is
          // there, as "--:--" when the time is not set.
          if (!context.blocks) line["startzeit"] = time_text(value.time);
          return line;
        } else if constexpr (std::is_same_v<Kind, Row::StageHeading>) {
          return text_line(std::string(level) + " " + std::to_string(value.stage));
        } else if constexpr (std::is_same_v<Kind, Row::Pause>) {
          return text_line(std::string(pause) + " " + show::fmt_time_of_day(value.from) + " - " +
                           show::fmt_time_of_day(value.to));
        } else {
          return text_line(value.text);
        }
      },
      row.value);
}

json free_fields(const show::ShowState& state, const show::Class& cls, FedLanguage language) {
  json fields = fed_extra_fields_value(cls.extra_fields.value_or(std::vector<show::ExtraField>{}));
  // Only dressage gets judge fields; for other disciplines the class's own extra fields are the
  // whole list.
  if (show::class_discipline_code(state, cls) != "CD") return fields;
  const std::string judge = std::string(fed_phase_label(language, "RICHTER")) + " ";
  for (const show::Assignment* assignment : show::class_judge_positions(state, cls.id)) {
    const auto person = state.persons.find(assignment->person);
    // A judge whose person is not in the state is still listed, with "-" as the value, so the
    // place at that letter remains visible.
    const std::string value = person == state.persons.end()
                                  ? std::string("-")
                                  : person->second.first_name + " " + person->second.last_name +
                                        ", " + person->second.town;
    // Judges are added behind the class's own fields, with keys such as "Richter C". push_back
    // needs fed_extra_fields_value to give an array, or null, even when there are no fields.
    fields.push_back({{"key", judge + assignment->letter.value_or("")}, {"value", value}});
  }
  return fields;
}

}  // namespace

// Keys are matched exactly, including case. An unknown key gives an empty view instead of a
// failure, so a missing label shows up only as missing text.
std::string_view fed_phase_label(FedLanguage language, std::string_view key) {
  const auto label = std::ranges::find(kLabels, key, &Label::key);
  if (label == kLabels.end()) return {};
  return label->words[static_cast<std::size_t>(language)];
}

// Copies a fixed choice of the horse's fields, some under a shorter key: "pferdename" becomes
// "name". A field the horse lacks is left out, but "besitzer" is set even if it is empty.
json fed_horse_description(const json& horse) {
  json description = json::object();
  const auto copy = [&](const char* from, const char* to) {
    if (horse.is_object() && horse.contains(from)) description[to] = horse.at(from);
  };
  copy("pferd_id", "pferd_id");
  copy("pferdename", "name");
  copy("pony_groessenkategorie", "pony_groessenkategorie");
  copy("pferd_signalement", "signalement");
  copy("pferd_zuechter", "zuechter");
  std::vector<std::string> owners;
  // Owner first, then co-owner, giving "A / B"; an empty or non-text value is skipped, so no stray
  // slash appears.
  for (const char* key : {"pferd_besitzer", "pferd_mitbesitzer"}) {
    const json& owner = member(horse, key);
    if (owner.is_string() && !owner.get_ref<const std::string&>().empty()) {
      owners.push_back(owner.get<std::string>());
    }
  }
  description["besitzer"] = join(owners, " / ");
  return description;
}

json fed_build_startlists(const show::ShowState& state, const show::Class& cls,
                          FedLanguage language) {
  const show::StartListRows built = show::build_start_list(state, cls.id);
  const show::PublishedClass* published = show::class_published(state, cls);
  if (published == nullptr) base::fail("no published class");

  const auto stored = state.start_lists.find(cls.id);
  const std::vector<show::Start>* starts =
      stored == state.start_lists.end() ? nullptr : &stored->second;
  // The counts come from the stored starts, not from the built lines, and skip starts whose entry
  // is gone: three starts with one such entry count as 2. An entry that is hors concours and not
  // starting is in all three counts.
  std::uint64_t counted = 0;
  std::uint64_t hors_concours = 0;
  std::uint64_t not_starting = 0;
  if (starts != nullptr) {
    for (const show::Start& start : *starts) {
      const auto entry = state.entries.find(start.entry);
      if (entry == state.entries.end()) continue;
      ++counted;
      if (entry->second.hors_concours) ++hors_concours;
      if (entry->second.status == show::EntryStatus::NotStarting) ++not_starting;
    }
  }

  // Null unless the layout is one with start times; "uhrzeit" is then the class's own time text
  // instead of the first start.
  const auto* start_times =
      std::get_if<show::StartListLayout::StartTimes>(&cls.start_list.layout.value);
  // A driving class that is not itself a phase counts as no driving phase here, so its lines list
  // all horses and carry no driving note.
  const LineContext context{
      state,
      cls,
      starts,
      cls.phase && show::class_is_driving(state, cls),
      std::holds_alternative<show::StartListLayout::Blocks>(cls.start_list.layout.value),
      language};
  json lines = json::array();
  for (const show::StartListRow& row : built.rows) {
    json line = row_line(context, row);
    // Numbers every line from 1, headings and pauses included, unlike "start_position", which only
    // starters have. The size is read before the line is added, hence the plus one.
    line["reihenfolge"] = lines.size() + 1;
    lines.push_back(std::move(line));
  }

  json list = {
      {"ausschreibung_pruefung_id", cls.published},
      {"veltra_startliste_id", cls.id},
      {"nummer", cls.phase ? cls.number + " " +
                                 std::string(fed_phase_label(
                                     language, show::phase_discipline_code(cls.phase->kind)))
                           : cls.number},
      {"name", cls.name},
      {"datum", date_day_first(cls.date)},
      {"uhrzeit",
       start_times != nullptr ? show::fmt_time_of_day(start_times->first) : cls.time_text},
      {"hat_startnummern", built.numbered},
      {"hat_startzeiten", built.timed},
      {"programm_name", programme_name(state, cls, language)},
      {"kategorie_text", published->category_text},
      {"anzahl_starts", counted},
      {"anzahl_hc", hors_concours},
      {"anzahl_ns", not_starting},
      {"weitere_felder", free_fields(state, cls, language)},
      {"zeilen", std::move(lines)}};
  // The event id and the position are sent as null when missing, while logo, wertung_id and
  // wertung_text are left out altogether.
  list["veranstaltung_id"] = state.event ? json(state.event->id) : json(nullptr);
  list["position"] = cls.position ? json(*cls.position) : json(nullptr);
  if (cls.logo) list["logo"] = *cls.logo;
  if (cls.scoring_table) list["wertung_id"] = *cls.scoring_table;
  if (cls.scoring_text) list["wertung_text"] = *cls.scoring_text;
  return list;
}

json fed_build_startlists_upload(const show::ShowState& state, std::uint64_t published,
                                 const FedCallContext& context, FedLanguage language) {
  std::vector<const show::Class*> classes;
  for (const auto& [id, cls] : state.classes) {
    // A class split into phases is left out; its phases are classes of their own and each gets a
    // list, provided it carries the same published id. If nothing matches, "startlisten" is an
    // empty array.
    if (cls.published == published && cls.phases.empty()) classes.push_back(&cls);
  }
  // Ordered by position, those without one last, then by number compared as text, so "10" comes
  // before "2".
  std::ranges::stable_sort(classes, [](const show::Class* a, const show::Class* b) {
    const std::uint32_t pa = a->position.value_or(std::numeric_limits<std::uint32_t>::max());
    const std::uint32_t pb = b->position.value_or(std::numeric_limits<std::uint32_t>::max());
    if (pa != pb) return pa < pb;
    return a->number < b->number;
  });
  json lists = json::array();
  for (const show::Class* cls : classes)
    lists.push_back(fed_build_startlists(state, *cls, language));
  json body = fed_credentials_object(context);
  body["ausschreibung_pruefung_id"] = published;
  body["startlisten"] = std::move(lists);
  return body;
}

}  // namespace corvano::fedapi
