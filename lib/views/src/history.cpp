// The history texts of the 40 change kinds and the walk that turns a log into
// lines. Every fixed word is chosen in the language on its own (Italian
// through the French-to-Italian table) before the values are put in.

#include "corvano/views/history.hpp"

#include <string>
#include <variant>

#include "corvano/base/decimal.hpp"
#include "corvano/base/search_form.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/views/italian.hpp"
#include "corvano/views/phase_names.hpp"

namespace corvano::views {

namespace {

using show::ShowState;

// Joins several lambdas into one object whose call operator is chosen by the argument's type. No
// handler here takes just any type, so a new alternative of a visited variant does not compile
// until it has a text.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the lambdas' types be deduced from the braces, as they cannot be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A fixed word in the language.
std::string_view word(HistoryLanguage language, std::string_view french, std::string_view german) {
  // French is the base language: its case leaves the switch and shares the return at the end.
  switch (language) {
    case HistoryLanguage::German:
      return german;
    case HistoryLanguage::Italian:
      return translate_to_italian(french, german);
    case HistoryLanguage::French:
      break;
  }
  return french;
}

// The parts are only viewed until they are copied into the result, so a part may be a temporary
// string made in the call itself, such as `std::to_string(...)`.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out += part;
  return out;
}

std::string full_name(std::string_view first, std::string_view last) {
  return cat({first, " ", last});
}

// An id without a person gives an empty text; the callers leave the name's place in the line empty
// and do not show the id.
std::string person_name(const ShowState& state, std::uint64_t id) {
  const auto found = state.persons.find(id);
  return found == state.persons.end() ? std::string()
                                      : full_name(found->second.first_name, found->second.last_name);
}

// Here the id stands in for an unknown published class, unlike the names of persons and teams,
// which become empty.
std::string published_label(const ShowState& state, std::uint64_t id) {
  const auto found = state.published_classes.find(id);
  return found == state.published_classes.end() ? std::to_string(id) : found->second.number;
}

// An unknown judge and one without a letter give the same empty text.
std::string judge_letter(const ShowState& state, const std::string& judge) {
  const auto found = state.assignments.find(judge);
  if (found == state.assignments.end() || !found->second.letter) return {};
  return *found->second.letter;
}

std::string team_name(const ShowState& state, const std::string& team) {
  const auto found = state.teams.find(team);
  return found == state.teams.end() ? std::string() : found->second.name;
}

// The dash marks a value that was taken away, so the brackets around it are not left empty.
std::string reduced(const std::optional<base::Decimal>& value) {
  return value ? base::trim_trailing_zeros(*value).to_string() : std::string("–");
}

// The comma depends on text already written, not on the index, so an empty list gives an empty
// text and empty parts at the start leave no comma behind.
std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

// A member of the edit is set only where the edit touches it, so each one set adds a part, in the
// fixed order below and not in that of the office's input. Horse, rider, stage and comment are
// named without their new value.
std::string entry_edit_parts(const show::EntryEdit& edit, const ShowState& state,
                             HistoryLanguage l) {
  std::vector<std::string> parts;
  if (edit.status) {
    // Any status other than `NotStarting` reads as starting.
    parts.emplace_back(edit.status == show::EntryStatus::NotStarting
                           ? word(l, "ne part pas", "startet nicht")
                           : word(l, "part", "startet"));
  }
  if (edit.hors_concours) {
    // The short form "hc" is the same in all three languages, so only its negation goes through
    // `word`.
    parts.emplace_back(*edit.hors_concours ? std::string_view("hc") : word(l, "pas hc", "nicht hc"));
  }
  if (edit.horse) parts.emplace_back(word(l, "cheval", "Pferd"));
  if (edit.rider) parts.emplace_back(word(l, "cavalier", "Reiter"));
  if (edit.published) {
    parts.push_back(
        cat({word(l, "vers l'épreuve", "in Prüfung"), " ", published_label(state, *edit.published)}));
  }
  if (edit.stage) parts.emplace_back(word(l, "niveau", "Stufe"));
  if (edit.comment) parts.emplace_back(word(l, "note", "Notiz"));
  if (edit.horse_phases) {
    parts.emplace_back(word(l, "chevaux par épreuve partielle", "Pferde je Teilprüfung"));
  }
  return joined(parts);
}

// Gives the name, then role and letter in brackets, then the class if the assignment is for one:
// "(role C), épreuve 3". An assignment without a class ends at the bracket.
std::string assignment_text(const show::Assignment& assignment, const ShowState& state,
                            HistoryLanguage l) {
  std::string name;
  // The same id is tried among the show's persons first and then among the officials, so the
  // persons' spelling wins when both hold it. Found in neither, the name stays empty.
  if (const auto person = state.persons.find(assignment.person); person != state.persons.end()) {
    name = full_name(person->second.first_name, person->second.last_name);
  } else if (const auto official = state.officials.find(assignment.person);
             official != state.officials.end()) {
    name = full_name(official->second.first_name, official->second.last_name);
  }
  std::string text = cat({word(l, "Officiel", "Offizielle:r"), " : ", name, " (", assignment.role});
  if (assignment.letter) text += cat({" ", *assignment.letter});
  text += ")";
  // The class text brings its own comma and space, so it is appended directly.
  if (assignment.class_id) text += history_class_list_text(state, *assignment.class_id, l);
  return text;
}

// Names what was sent. The handlers must all return the same type for `std::visit`, which is why
// single words are wrapped in a `std::string`.
std::string upload_text(const show::Upload& upload, const ShowState& state, HistoryLanguage l) {
  return std::visit(
      Overloaded{
          [&](const show::UploadResults& u) {
            return cat({word(l, "résultats", "Resultate"), " ", history_class_text(state, u.class_id, l)});
          },
          [&](const show::UploadStartLists& u) {
            return cat({word(l, "listes de départ", "Startlisten"), " ",
                        published_label(state, u.published)});
          },
          [&](const show::UploadStartListsWithdrawn& u) {
            return cat({word(l, "listes de départ retirées", "Startlisten zurückgezogen"), " ",
                        published_label(state, u.published)});
          },
          [&](const show::UploadEvent&) { return std::string(word(l, "le concours", "das Turnier")); },
          [&](const show::UploadCombined& u) {
            // A ranking deleted since the sending is shown by its id.
            const auto found = state.combined.find(u.ranking);
            return cat({word(l, "classement", "Wertung"), " ",
                        found == state.combined.end() ? u.ranking : found->second.name});
          },
      },
      upload.value);
}

// Takes rider and horse from the entry as the change carries it, so the line keeps the names first
// entered even when the entry is edited later. Only names written on the entry itself are used;
// the number of the published class comes from the current state.
std::string entry_added_text(const show::Entry& entry, const ShowState& state, HistoryLanguage l) {
  std::string rider;
  if (entry.rider_on_entry) rider = full_name(entry.rider_on_entry->first_name, entry.rider_on_entry->last_name);
  std::string horse;
  if (entry.guest_horse) {
    horse = *entry.guest_horse;
  } else if (!entry.horses_on_entry.empty() && entry.horses_on_entry.front().is_object()) {
    // The element was found to be an object just before; a name that is missing or no text leaves
    // the horse empty.
    const auto found = entry.horses_on_entry.front().find("pferdename");
    if (found != entry.horses_on_entry.front().end() && found->is_string()) {
      horse = found->get<std::string>();
    }
  }
  const auto published = state.published_classes.find(entry.published);
  const std::string number =
      published == state.published_classes.end() ? std::string() : published->second.number;
  return cat({word(l, "Inscription tardive", "Nachnennung"), " : ", rider, " / ", horse, " (",
              word(l, "épreuve", "Prüfung"), " ", number, ")"});
}

// Tells a place set aside from one at an entry. The text of a moved sheet uses it on both ends to
// choose between cut, pasted and moved.
bool is_aside(const show::SheetPlace& place) {
  return std::holds_alternative<show::SheetPlaceAside>(place.value);
}

// The collective text of a merged line of a grouped kind.
std::string collective_text(const HistoryLine& line, HistoryLanguage l) {
  // The wording must not name any single rider, official or class, because a merged line can cover
  // several of them.
  if (line.kind == "AssignmentSet") return std::string(word(l, "Officiels attribués", "Offizielle zugeteilt"));
  if (line.kind == "ResultEntered") return std::string(word(l, "Résultats saisis", "Resultate erfasst"));
  if (line.kind == "EntryDelivered") {
    return std::string(word(l, "Inscriptions reçues de Redaz Ozaruzevez",
                            "Nennungen von Redaz Ozaruzevez erhalten"));
  }
  if (line.kind == "AssignmentLookedUp") {
    return std::string(word(l, "Officiels identifiés par Redaz Ozaruzevez",
                            "Offizielle von Redaz Ozaruzevez identifiziert"));
  }
  if (line.kind == "PrivateDataDelivered") return std::string(word(l, "Coordonnées reçues", "Kontaktdaten erhalten"));
  // A grouped kind without a wording of its own, such as "OfficialsDelivered", keeps the text of
  // its newest operation, and the caller adds the count to it.
  return line.text;
}

}  // namespace

// The code must match exactly: "de" gives German, while "DE" or "de-CH" falls back to French like
// any unknown code.
HistoryLanguage history_language(std::string_view code) {
  if (code == "de") return HistoryLanguage::German;
  if (code == "it") return HistoryLanguage::Italian;
  return HistoryLanguage::French;
}

// Neighbouring operations of these kinds by one author merge even when their texts differ; other
// kinds merge only on equal texts. The names must be spelt as `show::change_kind_name` gives them,
// and a kind added here should also get its words in `collective_text`.
bool is_grouped_history_kind(std::string_view kind) {
  return kind == "AssignmentSet" || kind == "ResultEntered" || kind == "EntryDelivered" ||
         kind == "AssignmentLookedUp" || kind == "OfficialsDelivered" ||
         kind == "PrivateDataDelivered";
}

// An empty text stands for a class without a number to show, and callers test for it to leave the
// number out of the sentence.
std::string history_class_label(const ShowState& state, const std::string& class_id) {
  return show::class_number_shown(state, class_id).value_or("");
}

// A phase shares its number with the class it is a phase of, so its name
// follows the number ("épreuve 1 Dressage"), as on its prints.
std::string history_class_text(const ShowState& state, const std::string& class_id,
                               HistoryLanguage language) {
  const std::string number = history_class_label(state, class_id);
  const auto found = state.classes.find(class_id);
  // A class no longer in the state is treated like one without a phase. If it has no number
  // either, the bare word for a class remains, without a trailing space.
  if (found == state.classes.end() || !found->second.phase) {
    if (number.empty()) return std::string(word(language, "épreuve", "Prüfung"));
    return cat({word(language, "épreuve", "Prüfung"), " ", number});
  }
  const PhaseWords phase = phase_kind_words(found->second.phase->kind);
  return cat({word(language, "épreuve", "Prüfung"), " ", number, " ",
              word(language, phase.french, phase.german)});
}

std::string history_class_list_text(const ShowState& state, const std::string& class_id,
                                    HistoryLanguage language) {
  // The comma is part of the text, so a caller can append it or leave it out without handling the
  // separator.
  return ", " + history_class_text(state, class_id, language);
}

// The current entries are asked before the removed ones, so an entry held again is named as it
// stands now. The empty text is a signal: `history_text` drops the end of the sentence for a
// removed entry that nobody can name.
std::string history_entry_label(const ShowState& state, std::uint64_t number) {
  const show::Entry* held = nullptr;
  if (const auto found = state.entries.find(number); found != state.entries.end()) {
    held = &found->second;
  } else if (const auto removed = state.removed_entries.find(number);
             removed != state.removed_entries.end()) {
    // An entry removed since is named as it stood when removed.
    held = &removed->second.entry;
  }
  if (!held) return "";
  const show::Entry& entry = *held;
  std::string horse;
  if (entry.guest_horse) {
    // A guest horse is preferred to the registered one. A horse that cannot be found leaves the
    // part after the slash empty.
    horse = *entry.guest_horse;
  } else if (entry.horse) {
    if (const auto h = state.horses.find(*entry.horse); h != state.horses.end()) horse = h->second.name;
  }
  // The slash is written in any case, so the label of an entry that was found is not empty even if
  // both names are unknown; callers can therefore tell it from an entry that was not found.
  return cat({person_name(state, entry.rider), " / ", horse});
}

// Names are read from `state` as passed in, not as it was when the change was made: a class
// renumbered later appears under its new number in old lines too. Only what the change carries
// itself, such as the number of a class set or the name of a person added, stays as it was then.
std::string history_text(const show::Change& change, const ShowState& state, HistoryLanguage l) {
  const auto cls = [&](const std::string& id) { return history_class_text(state, id, l); };
  const auto entry = [&](std::uint64_t number) { return history_entry_label(state, number); };
  const auto w = [&](std::string_view fr, std::string_view de) { return word(l, fr, de); };
  // Each handler returns a finished sentence in the French form, with a space on both sides of the
  // colon. `history_line_text` relies on exactly " : " to adapt it, so new texts need the same
  // spacing.
  return std::visit(
      Overloaded{
          [&](const show::EventImported&) { return std::string(w("Concours importé", "Turnier importiert")); },
          [&](const show::PrivateDataDelivered&) {
            return std::string(w("Coordonnées des participants reçues", "Kontaktdaten der Teilnehmer erhalten"));
          },
          [&](const show::EntryDelivered& c) {
            // The entry is looked up by its id, not read from the delivery, so a later change of
            // horse shows here as well.
            return cat({w("Inscription reçue", "Nennung erhalten"), " : ", entry(c.entry.id)});
          },
          [&](const show::EntryEdited& c) {
            return cat({w("Inscription", "Nennung"), " ", entry(c.entry), " : ",
                        entry_edit_parts(c.edit, state, l)});
          },
          [&](const show::ClassSet& c) {
            // The number comes from the class inside the change, so the line stays readable after
            // the class has been removed.
            return cat({w("Épreuve", "Prüfung"), " ", c.class_->number, " : ",
                        w("préparée ou modifiée", "vorbereitet oder geändert")});
          },
          [&](const show::ClassRemoved& c) {
            // The class may be gone from the state by now. Without a number the sentence ends
            // after the verb and has no empty place at its end.
            const std::string number = history_class_label(state, c.class_id);
            if (number.empty()) return std::string(w("Épreuve supprimée", "Prüfung gelöscht"));
            return cat({w("Épreuve supprimée", "Prüfung gelöscht"), " ", number});
          },
          [&](const show::AssignmentLookedUp&) { return std::string("AssignmentLookedUp"); },
          [&](const show::StartsSet& c) { return cat({w("Liste de départ", "Startliste"), " : ", cls(c.class_id)}); },
          [&](const show::AssignmentSet& c) { return assignment_text(c.assignment, state, l); },
          [&](const show::AssignmentRemoved&) {
            return std::string(w("Rôle d'un officiel retiré", "Funktion einer/eines Offiziellen entfernt"));
          },
          [&](const show::RolesDelivered&) {
            return std::string(w("Rôles des officiels reçus de Redaz Ozaruzevez",
                                 "Funktionen der Offiziellen von Redaz Ozaruzevez erhalten"));
          },
          [&](const show::OfficialsDelivered&) {
            return std::string(w("Liste nationale des officiels reçue", "Nationale Liste der Offiziellen erhalten"));
          },
          [&](const show::ResultEdited& c) {
            return cat({w("Résultat", "Resultat"), " ", cls(c.class_id), " : ", entry(c.entry)});
          },
          [&](const show::ResultEntered& c) {
            return cat({w("Résultat", "Resultat"), " ", cls(c.class_id), " : ", entry(c.entry)});
          },
          [&](const show::ResultRemoved& c) {
            return cat({w("Résultat effacé", "Resultat gelöscht"), " ", cls(c.class_id), " : ", entry(c.entry)});
          },
          [&](const show::JudgeSheetEntered& c) {
            return cat({w("Feuille du juge", "Richterblatt"), " ", judge_letter(state, c.judge), " ",
                        cls(c.class_id), " : ", entry(c.entry)});
          },
          [&](const show::SheetEdited& c) {
            return cat({w("Feuille du juge", "Richterblatt"), " ", judge_letter(state, c.judge), " ",
                        cls(c.class_id), " : ", entry(c.entry)});
          },
          [&](const show::SheetMoved& c) {
            // The target is tested first: to aside means cut, from aside to an entry means pasted,
            // and a move between two entries is the last case. A move from aside to aside would
            // read as cut.
            const std::string_view what =
                is_aside(c.to)     ? w("Notes de juge coupées", "Richternoten ausgeschnitten")
                : is_aside(c.from) ? w("Notes de juge collées", "Richternoten eingefügt")
                                   : w("Notes de juge déplacées", "Richternoten verschoben");
            return cat({what, " : ", cls(c.class_id)});
          },
          [&](const show::SheetSet& c) {
            // A change with a sheet puts that sheet in place; one without a sheet deletes what was
            // there.
            const std::string_view what = c.sheet ? w("Notes de juge remises", "Richternoten zurückgelegt")
                                                  : w("Notes de juge supprimées", "Richternoten gelöscht");
            return cat({what, " : ", cls(c.class_id)});
          },
          [&](const show::TeamSheetEdited& c) {
            return cat({w("Feuille du juge", "Richterblatt"), " ", judge_letter(state, c.judge), " ",
                        cls(c.class_id), " : ", team_name(state, c.team)});
          },
          [&](const show::TeamResultEntered& c) {
            return cat({w("Résultat d'équipe", "Mannschaftsresultat"), " ", cls(c.class_id)});
          },
          [&](const show::RankSet& c) {
            // The dash stands for a rank set by hand that was taken back. The reason is put in as
            // it was written, in whatever language.
            return cat({w("Rang attribué à la main", "Rang von Hand"), " ", cls(c.class_id), " : ",
                        c.rank ? std::to_string(*c.rank) : std::string("–"), " (", c.reason, ")"});
          },
          [&](const show::JuryPenaltySet& c) {
            // Points are shown without trailing zeros, and a penalty taken away shows as a dash in
            // the brackets.
            return cat({w("Pénalité du jury", "Strafpunkte der Jury"), " ", cls(c.class_id), " : ",
                        entry(c.entry), " (", reduced(c.points), ")"});
          },
          [&](const show::ClassFinalised& c) { return cat({cls(c.class_id), " ", w("clôturée", "abgeschlossen")}); },
          [&](const show::ClassReopened& c) {
            return cat({cls(c.class_id), " ", w("rouverte", "wieder geöffnet"), " (", c.reason, ")"});
          },
          [&](const show::Uploaded& c) {
            return cat({w("Envoyé à Redaz Ozaruzevez", "An Redaz Ozaruzevez gesendet"), " : ",
                        upload_text(c.upload, state, l)});
          },
          [&](const show::EntryAdded& c) { return entry_added_text(c.entry, state, l); },
          [&](const show::EntryRemoved& c) {
            // The label is kept in a variable because it decides the form of the sentence: if
            // neither the current nor the removed entries hold the entry, the line says only that
            // one was withdrawn.
            const std::string removed = entry(c.entry);
            if (removed.empty()) return std::string(w("Inscription retirée", "Nennung zurückgenommen"));
            return cat({w("Inscription retirée", "Nennung zurückgenommen"), " ", removed});
          },
          [&](const show::PersonAdded& c) {
            return cat({w("Cavalier saisi", "Reiter erfasst"), " : ", c.person.first_name, " ", c.person.last_name});
          },
          [&](const show::HorseAdded& c) { return cat({w("Cheval saisi", "Pferd erfasst"), " : ", c.horse.name}); },
          [&](const show::AddressSet& c) {
            return cat({w("Adresse", "Adresse"), " : ", person_name(state, c.person)});
          },
          [&](const show::TeamSet& c) { return cat({w("Équipe", "Mannschaft"), " : ", c.team.name}); },
          [&](const show::TeamRemoved&) { return std::string(w("Équipe retirée", "Mannschaft entfernt")); },
          [&](const show::EventNumbersSet&) { return std::string("EventNumbersSet"); },
          [&](const show::PrizesSet&) { return std::string("PrizesSet"); },
          [&](const show::PublishedClassEdited& c) {
            // Only the category and the number of levels are spelt out. An edit that sets neither
            // leaves the part after the colon empty.
            std::vector<std::string> parts;
            if (c.category_text) {
              parts.push_back(cat({w("catégorie", "Kategorie"), " « ", *c.category_text, " »"}));
            }
            if (c.levels) parts.push_back(cat({std::to_string(*c.levels), " ", w("niveaux", "Stufen")}));
            return cat({w("Épreuve publiée", "Ausgeschriebene Prüfung"), " ", published_label(state, c.published),
                        " : ", joined(parts)});
          },
          [&](const show::ProgrammeSet& c) {
            // The name is taken from the definition inside the change, so each line shows the name
            // given at that time, even if the programme was renamed later.
            return cat({w("Définition du programme", "Definition der Aufgabe"), " : ", c.programme.name});
          },
          [&](const show::ScoringTableSet& c) {
            return cat({w("Définition du barème", "Definition der Wertung"), " : ", c.table.code});
          },
          [&](const show::CombinedSet& c) {
            return cat({w("Classement sur plusieurs épreuves", "Klassement über mehrere Prüfungen"), " : ",
                        c.ranking.name});
          },
          [&](const show::CombinedRemoved&) {
            return std::string(w("Classement sur plusieurs épreuves supprimé",
                                 "Klassement über mehrere Prüfungen gelöscht"));
          },
      },
      change);
}

// French sets a space before the colon, German and Italian do not. The sentences are therefore
// written once in the French form and adapted here, and French texts pass through untouched.
std::string history_line_text(const show::Change& change, const ShowState& state,
                              HistoryLanguage language) {
  std::string text = history_text(change, state, language);
  if (language == HistoryLanguage::French) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Every " : " is replaced, also one inside a name or a reason. "Startliste : Prüfung 3"
    // becomes "Startliste: Prüfung 3". The two added to `i` and the loop's own step pass over the
    // three characters. Copying byte by byte keeps UTF-8 letters whole, since the pattern is plain
    // ASCII.
    if (text.compare(i, 3, " : ") == 0) {
      out += ": ";
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Walks the log from its end, so the newest line comes first. Each operation is turned into text,
// tested against the query, then merged into the line before it or added as a new one. The texts
// for merged lines are made in a second pass.
std::vector<HistoryLine> history_lines(const std::vector<show::Operation>& operations,
                                       const ShowState& state, HistoryLanguage language,
                                       std::string_view query, std::size_t limit) {
  // A query without words gives an empty list, and nothing is filtered then.
  const std::vector<std::string> words = fedapi::search_query_words(query);
  std::vector<HistoryLine> lines;
  for (auto op = operations.rbegin(); op != operations.rend(); ++op) {
    const std::string_view kind = show::change_kind_name(op->change);
    std::string text = history_line_text(op->change, state, language);
    if (!words.empty()) {
      // All words must occur, in any order and also inside longer words, in the text or the
      // author's name. The test uses each operation's own text, not the collective one, so a
      // search for a rider also finds results that are later merged.
      const std::string haystack = base::search_form(text + " " + op->author);
      bool passes = true;
      for (const std::string& w : words) {
        if (haystack.find(w) == std::string::npos) {
          passes = false;
          break;
        }
      }
      // Filtering comes before merging, so an operation that does not pass cannot separate two
      // others that belong together.
      if (!passes) continue;
    }
    if (!lines.empty()) {
      HistoryLine& last = lines.back();
      // Only the line just before can take the operation in, so the same kind by another author in
      // between starts a new line. Kinds that are not grouped need the same text as well.
      if (last.kind == kind && last.author == op->author &&
          (last.text == text || is_grouped_history_kind(kind))) {
        ++last.count;
        // The walk goes back in time, so the merged line ends with the time of its oldest
        // operation, while device and text stay those of the newest. Three results entered at 300,
        // 200 and 100 give one line with count 3 and millis 100.
        last.millis = op->stamp.millis;
        continue;
      }
    }
    // The limit counts lines, not operations, and is tested after merging, so a full list still
    // takes in older operations that belong to its last line. A limit of 0 gives no lines.
    if (lines.size() >= limit) break;
    lines.push_back(HistoryLine{op->stamp.millis, op->author, op->stamp.device, std::string(kind),
                                std::move(text), 1});
  }
  // The collective text waits until the walk is over, because the counts are final only then. A
  // grouped kind that stands alone keeps its own detailed text, and a repeated line of another
  // kind keeps its text and shows the repetition only in `count`. Three results entered in a row
  // read "Résultats saisis (×3)".
  for (HistoryLine& line : lines) {
    if (line.count >= 2 && is_grouped_history_kind(line.kind)) {
      line.text = collective_text(line, language) + " (×" + std::to_string(line.count) + ")";
    }
  }
  return lines;
}

nlohmann::json history_json(const std::vector<HistoryLine>& lines) {
  // Starting from an explicit array makes an empty history come out as [] and not as null.
  nlohmann::json out = nlohmann::json::array();
  for (const HistoryLine& line : lines) {
    // The inner braces hold pairs that begin with a text, which the JSON library turns into an
    // object. The keys are what readers of the history rely on.
    out.push_back({{"author", line.author},
                   {"count", line.count},
                   {"device", line.device},
                   {"kind", line.kind},
                   {"millis", line.millis},
                   {"text", line.text}});
  }
  return out;
}

}  // namespace corvano::views
