// History texts of every change kind in three languages on a small state, the
// walk's merging, filter and limit on a synthetic log, and the Italian table.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "corvano/base/box.hpp"
#include "corvano/base/decimal.hpp"
#include "corvano/views/history.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/italian.hpp"

namespace corvano::views {
namespace {

using show::Change;
using show::ShowState;

// The text must be a plain decimal, because the parse result is dereferenced without a test.
// Trailing zeros do not survive into the history text: the penalty given as "2.50" is expected as
// "(2.5)".
base::Decimal history_dec(std::string_view text) {
  return *base::parse_decimal_plain(text);
}

// The tests rely on what is missing here as much as on what is stored: entries 8 and 70, classes
// "c9" and "gone", published class 6 and judge "zz" must stay unknown. Storing entry 8, for
// instance, would change "Résultat épreuve 12 : ", which ends after the colon because that entry
// has no label.
ShowState small_state() {
  ShowState state;
  show::Class cls;
  cls.id = "c1";
  cls.number = "12";
  state.classes.emplace(cls.id, cls);
  show::Class dressage_phase;
  dressage_phase.id = "p1";
  dressage_phase.number = "1";
  // The parent "c9" is not in the state. The phase's own number and kind are enough for "épreuve 1
  // Dressage" in French and "Prüfung 1 Dressur" in German, while the plain class "c1" is just
  // "épreuve 12".
  dressage_phase.phase = show::Phase{.of = "c9", .kind = show::PhaseKind::Dressage};
  state.classes.emplace(dressage_phase.id, dressage_phase);
  state.persons.emplace(3, show::Person{.id = 3, .first_name = "Anna", .last_name = "Muster"});
  show::Horse horse;
  horse.id = 9;
  horse.name = "Bolero";
  state.horses.emplace(9, horse);
  show::Entry entry;
  entry.id = 7;
  entry.published = 5;
  entry.rider = 3;
  entry.horse = 9;
  state.entries.emplace(7, entry);
  show::PublishedClass published;
  published.id = 5;
  published.number = "101";
  state.published_classes.emplace(5, published);
  show::Assignment judge;
  judge.id = "a1";
  judge.person = 3;
  judge.role = "R";
  // A sheet's text shows this letter and not the judge's name: "Feuille du juge C". Judge "zz" has
  // no assignment, so the letter stays empty and two spaces remain before "épreuve".
  judge.letter = "C";
  state.assignments.emplace(judge.id, judge);
  state.teams.emplace("t1", show::Team{.id = "t1", .published = 5, .name = "Blue"});
  show::CombinedRanking ranking;
  ranking.id = "k1";
  ranking.name = "Cup";
  state.combined.emplace(ranking.id, ranking);
  return state;
}

struct KindCase {
  Change change;
  std::string french;
  std::string german;
  std::string italian;
};

// Each alternative of Change needs at least one row, since the test that runs the rows counts the
// distinct kinds at its end. A kind has more rows where its text depends on its content, as with
// results of a class and of a phase.
std::vector<KindCase> kind_cases() {
  show::Class set_class;
  set_class.id = "c2";
  set_class.number = "14";
  show::Entry added;
  added.published = 5;
  // A late entry carries its rider and horse itself, without ids into the state. The label takes
  // "Lea Brun" from here and "Zorro" from the horse's "pferdename", and published class 5 adds
  // "(épreuve 101)".
  added.rider_on_entry = show::RiderOnEntry{.first_name = "Lea", .last_name = "Brun"};
  added.horses_on_entry = {nlohmann::json{{"pferdename", "Zorro"}}};
  show::EntryEdit edit;
  edit.status = show::EntryStatus::NotStarting;
  // False is a value that was set and is written "pas hc"; it is not the same as a field left
  // empty. The parts come out as status, hors concours, class and note, and the note's own words,
  // here "x", are not shown.
  edit.hors_concours = false;
  edit.published = 5;
  edit.comment = "x";
  show::Assignment assignment;
  assignment.person = 3;
  assignment.role = "R";
  assignment.letter = "H";
  // The class adds ", épreuve 12" to the line. The letter H in "Anna Muster (R H)" comes from the
  // change itself and not from the stored assignment "a1" of the same person, whose letter is C.
  assignment.class_id = "c1";
  show::ProgrammeDef programme;
  programme.name = "GA 04";
  show::ScoringTableDef table;
  table.code = "A2";
  show::CombinedRanking ranking;
  ranking.name = "Cup";
  show::Person person{.id = 4, .first_name = "Max", .last_name = "Keller"};
  show::Horse horse;
  horse.name = "Nova";
  // The two places of a moved sheet pick the verb: rider to aside is cut, aside to rider is
  // pasted, rider to rider is moved. The expected Italian keeps the French words for these and
  // closes up the colon: "Notes de juge coupées: gara 12".
  const show::SheetPlace rider{show::SheetPlaceRider{7, "a1"}};
  const show::SheetPlace aside{show::SheetPlaceAside{1}};
  // Missing values show in different ways: a rank of none becomes "–", a published class edited
  // with neither category nor levels ends after its colon, and an upload for the unknown published
  // class 6 prints 6. Closing up " : " reaches typed words too, so the reason "a : b" reads "a: b"
  // in German and Italian.
  return {
      {show::EventImported{}, "Concours importé", "Turnier importiert", "Concorso importato"},
      {show::PrivateDataDelivered{}, "Coordonnées des participants reçues",
       "Kontaktdaten der Teilnehmer erhalten", "Recapiti dei partecipanti ricevuti"},
      {show::EntryDelivered{show::Entry{.id = 7}}, "Inscription reçue : Anna Muster / Bolero",
       "Nennung erhalten: Anna Muster / Bolero", "Iscrizione ricevuta: Anna Muster / Bolero"},
      {show::EntryEdited{7, edit}, "Inscription Anna Muster / Bolero : ne part pas, pas hc, vers l'épreuve 101, note",
       "Nennung Anna Muster / Bolero: startet nicht, nicht hc, in Prüfung 101, Notiz",
       "Iscrizione Anna Muster / Bolero: non parte, non hc, nella gara 101, nota"},
      {show::ClassSet{base::Box<show::Class>(set_class), std::nullopt}, "Épreuve 14 : préparée ou modifiée",
       "Prüfung 14: vorbereitet oder geändert", "Gara 14: preparata o modificata"},
      {show::ClassRemoved{"gone"}, "Épreuve supprimée", "Prüfung gelöscht", "Gara eliminata"},
      {show::AssignmentLookedUp{"a1", std::nullopt}, "AssignmentLookedUp", "AssignmentLookedUp",
       "AssignmentLookedUp"},
      {show::StartsSet{.class_id = "c1"}, "Liste de départ : épreuve 12", "Startliste: Prüfung 12",
       "Lista di partenza: gara 12"},
      {show::AssignmentSet{assignment}, "Officiel : Anna Muster (R H), épreuve 12",
       "Offizielle:r: Anna Muster (R H), Prüfung 12", "Ufficiale: Anna Muster (R H), gara 12"},
      {show::AssignmentRemoved{"a1"}, "Rôle d'un officiel retiré", "Funktion einer/eines Offiziellen entfernt",
       "Ruolo di un ufficiale rimosso"},
      {show::RolesDelivered{}, "Rôles des officiels reçus de Redaz Ozaruzevez",
       "Funktionen der Offiziellen von Redaz Ozaruzevez erhalten",
       "Ruoli degli ufficiali ricevuti da Redaz Ozaruzevez"},
      {show::OfficialsDelivered{}, "Liste nationale des officiels reçue", "Nationale Liste der Offiziellen erhalten",
       "Lista nazionale degli ufficiali ricevuta"},
      {show::ResultEdited{"c1", 7, {}}, "Résultat épreuve 12 : Anna Muster / Bolero",
       "Resultat Prüfung 12: Anna Muster / Bolero", "Risultato gara 12: Anna Muster / Bolero"},
      {show::ResultEdited{"p1", 7, {}}, "Résultat épreuve 1 Dressage : Anna Muster / Bolero",
       "Resultat Prüfung 1 Dressur: Anna Muster / Bolero",
       "Risultato gara 1 Dressage: Anna Muster / Bolero"},
      {show::ResultEntered{"c1", 8, {}, std::nullopt}, "Résultat épreuve 12 : ", "Resultat Prüfung 12: ",
       "Risultato gara 12: "},
      {show::ResultRemoved{"c1", 7}, "Résultat effacé épreuve 12 : Anna Muster / Bolero",
       "Resultat gelöscht Prüfung 12: Anna Muster / Bolero", "Risultato eliminato gara 12: Anna Muster / Bolero"},
      {show::JudgeSheetEntered{"c1", 7, "a1", {}}, "Feuille du juge C épreuve 12 : Anna Muster / Bolero",
       "Richterblatt C Prüfung 12: Anna Muster / Bolero", "Foglio del giudice C gara 12: Anna Muster / Bolero"},
      {show::SheetEdited{.class_id = "c1", .entry = 7, .judge = "zz"}, "Feuille du juge  épreuve 12 : Anna Muster / Bolero",
       "Richterblatt  Prüfung 12: Anna Muster / Bolero", "Foglio del giudice  gara 12: Anna Muster / Bolero"},
      {show::SheetMoved{"c1", rider, aside}, "Notes de juge coupées : épreuve 12",
       "Richternoten ausgeschnitten: Prüfung 12", "Notes de juge coupées: gara 12"},
      {show::SheetMoved{"c1", aside, rider}, "Notes de juge collées : épreuve 12", "Richternoten eingefügt: Prüfung 12",
       "Notes de juge collées: gara 12"},
      {show::SheetMoved{"c1", rider, rider}, "Notes de juge déplacées : épreuve 12",
       "Richternoten verschoben: Prüfung 12", "Notes de juge déplacées: gara 12"},
      {show::SheetSet{"c1", rider, show::JudgeSheet{}}, "Notes de juge remises : épreuve 12",
       "Richternoten zurückgelegt: Prüfung 12", "Notes de juge remises: gara 12"},
      {show::SheetSet{"c1", rider, std::nullopt}, "Notes de juge supprimées : épreuve 12",
       "Richternoten gelöscht: Prüfung 12", "Notes de juge supprimées: gara 12"},
      {show::TeamSheetEdited{.class_id = "c1", .team = "t1", .judge = "a1"}, "Feuille du juge C épreuve 12 : Blue",
       "Richterblatt C Prüfung 12: Blue", "Foglio del giudice C gara 12: Blue"},
      {show::TeamResultEntered{.class_id = "c1", .team = "t1"}, "Résultat d'équipe épreuve 12",
       "Mannschaftsresultat Prüfung 12", "Risultato di squadra gara 12"},
      {show::RankSet{"c1", show::Competitor{show::CompetitorEntry{7}}, std::nullopt, "a : b"},
       "Rang attribué à la main épreuve 12 : – (a : b)", "Rang von Hand Prüfung 12: – (a: b)",
       "Rango attribuito a mano gara 12: – (a: b)"},
      {show::JuryPenaltySet{"c1", 7, history_dec("2.50")}, "Pénalité du jury épreuve 12 : Anna Muster / Bolero (2.5)",
       "Strafpunkte der Jury Prüfung 12: Anna Muster / Bolero (2.5)",
       "Penalità della giuria gara 12: Anna Muster / Bolero (2.5)"},
      {show::JuryPenaltySet{"p1", 7, history_dec("5")},
       "Pénalité du jury épreuve 1 Dressage : Anna Muster / Bolero (5)",
       "Strafpunkte der Jury Prüfung 1 Dressur: Anna Muster / Bolero (5)",
       "Penalità della giuria gara 1 Dressage: Anna Muster / Bolero (5)"},
      {show::ClassFinalised{"c1", {}}, "épreuve 12 clôturée", "Prüfung 12 abgeschlossen", "gara 12 chiusa"},
      {show::ClassReopened{"c1", "typo"}, "épreuve 12 rouverte (typo)", "Prüfung 12 wieder geöffnet (typo)",
       "gara 12 riaperta (typo)"},
      {show::Uploaded{show::Upload{show::UploadResults{"c1"}}}, "Envoyé à Redaz Ozaruzevez : résultats épreuve 12",
       "An Redaz Ozaruzevez gesendet: Resultate Prüfung 12", "Inviato a Redaz Ozaruzevez: risultati gara 12"},
      {show::Uploaded{show::Upload{show::UploadStartLists{5}}}, "Envoyé à Redaz Ozaruzevez : listes de départ 101",
       "An Redaz Ozaruzevez gesendet: Startlisten 101", "Inviato a Redaz Ozaruzevez: liste di partenza 101"},
      {show::Uploaded{show::Upload{show::UploadStartListsWithdrawn{6}}},
       "Envoyé à Redaz Ozaruzevez : listes de départ retirées 6",
       "An Redaz Ozaruzevez gesendet: Startlisten zurückgezogen 6",
       "Inviato a Redaz Ozaruzevez: liste di partenza ritirate 6"},
      {show::Uploaded{show::Upload{show::UploadEvent{}}}, "Envoyé à Redaz Ozaruzevez : le concours",
       "An Redaz Ozaruzevez gesendet: das Turnier", "Inviato a Redaz Ozaruzevez: il concorso"},
      {show::Uploaded{show::Upload{show::UploadCombined{"k1"}}}, "Envoyé à Redaz Ozaruzevez : classement Cup",
       "An Redaz Ozaruzevez gesendet: Wertung Cup", "Inviato a Redaz Ozaruzevez: classifica Cup"},
      {show::EntryAdded{added}, "Inscription tardive : Lea Brun / Zorro (épreuve 101)",
       "Nachnennung: Lea Brun / Zorro (Prüfung 101)", "Iscrizione tardiva: Lea Brun / Zorro (gara 101)"},
      {show::EntryRemoved{7}, "Inscription retirée Anna Muster / Bolero", "Nennung zurückgenommen Anna Muster / Bolero",
       "Iscrizione rimossa Anna Muster / Bolero"},
      {show::PersonAdded{person}, "Cavalier saisi : Max Keller", "Reiter erfasst: Max Keller",
       "Cavaliere inserito: Max Keller"},
      {show::HorseAdded{horse}, "Cheval saisi : Nova", "Pferd erfasst: Nova", "Cavallo inserito: Nova"},
      {show::AddressSet{.person = 3}, "Adresse : Anna Muster", "Adresse: Anna Muster", "Indirizzo: Anna Muster"},
      {show::TeamSet{show::Team{.id = "t2", .name = "Red"}}, "Équipe : Red", "Mannschaft: Red", "Squadra: Red"},
      {show::TeamRemoved{"t1"}, "Équipe retirée", "Mannschaft entfernt", "Squadra rimossa"},
      {show::EventNumbersSet{}, "EventNumbersSet", "EventNumbersSet", "EventNumbersSet"},
      {show::PrizesSet{5, std::nullopt}, "PrizesSet", "PrizesSet", "PrizesSet"},
      {show::PublishedClassEdited{5, "B/R", 3}, "Épreuve publiée 101 : catégorie « B/R », 3 niveaux",
       "Ausgeschriebene Prüfung 101: Kategorie « B/R », 3 Stufen", "Gara pubblicata 101: categoria « B/R », 3 livelli"},
      {show::PublishedClassEdited{5, std::nullopt, std::nullopt}, "Épreuve publiée 101 : ",
       "Ausgeschriebene Prüfung 101: ", "Gara pubblicata 101: "},
      {show::ProgrammeSet{programme}, "Définition du programme : GA 04", "Definition der Aufgabe: GA 04",
       "Definizione della ripresa: GA 04"},
      {show::ScoringTableSet{table}, "Définition du barème : A2", "Definition der Wertung: A2",
       "Definizione della tabella: A2"},
      {show::CombinedSet{ranking}, "Classement sur plusieurs épreuves : Cup",
       "Klassement über mehrere Prüfungen: Cup", "Classifica su più gare: Cup"},
      {show::CombinedRemoved{"k1"}, "Classement sur plusieurs épreuves supprimé",
       "Klassement über mehrere Prüfungen gelöscht", "Classifica su più gare eliminata"},
  };
}

TEST(HistoryText, EveryKindInFrenchGermanAndItalian) {
  const ShowState state = small_state();
  // Holds variant indexes, so a kind met in several rows, like the three moved sheets, counts
  // once. The comparison after the loop then fails for a kind without a row, which the loop alone
  // could not notice because it sees just the rows it is given.
  std::set<std::size_t> kinds;
  for (const KindCase& c : kind_cases()) {
    const std::string_view kind = show::change_kind_name(c.change);
    kinds.insert(c.change.index());
    EXPECT_EQ(history_line_text(c.change, state, HistoryLanguage::French), c.french) << kind;
    EXPECT_EQ(history_line_text(c.change, state, HistoryLanguage::German), c.german) << kind;
    EXPECT_EQ(history_line_text(c.change, state, HistoryLanguage::Italian), c.italian) << kind;
  }
  EXPECT_EQ(kinds.size(), show::kChangeKindCount);
}

TEST(HistoryText, EntryLabelsFallBack) {
  ShowState state = small_state();
  // Person 99 is not in the state, so the rider's half of the label is empty while the separator
  // stays. The guest horse's name wins over horse 9, which is still set, and the label is " /
  // GUEST".
  state.entries[7].rider = 99;
  state.entries[7].guest_horse = "GUEST";
  EXPECT_EQ(history_entry_label(state, 7), " / GUEST");
  EXPECT_EQ(history_entry_label(state, 70), "");
  // The label begins with a space, hence the two spaces after "Inscription". One field of the edit
  // is set, so a single part follows the colon and the empty fields go unmentioned.
  EXPECT_EQ(history_text(show::EntryEdited{7, show::EntryEdit{.hors_concours = true}}, state,
                         HistoryLanguage::French),
            "Inscription  / GUEST : hc");
}

// A class and an entry the log removed are named as they stood when
// removed; a class whose id is its published class's by that class's
// number; one the show never knew by nothing: never by an id.
TEST(HistoryText, RemovedClassesAndEntriesAreNamedAsTheyStood) {
  ShowState state = small_state();
  show::Class removed;
  removed.id = "c3";
  removed.number = "15";
  // ASSERT_FALSE returns from the function it stands in, so here it ends the lambda's call and not
  // the test. The operation id is built from the index of the kind: two changes of the same kind
  // applied this way would share an id, and the three below differ in kind.
  const auto apply = [&](Change change) {
    ASSERT_FALSE(show::state_apply_operation(
        state, show::Operation{"o" + std::to_string(change.index()), show::Stamp{1, 0, "d1"}, "ann",
                               std::move(change)}));
  };
  // The class has to be set before it is removed, as the later texts take number 15 from the class
  // as it stood at its removal.
  apply(show::ClassSet{base::Box<show::Class>(removed), std::nullopt});
  apply(show::ClassRemoved{"c3"});
  apply(show::EntryRemoved{7});
  struct Case {
    Change change;
    std::string french;
    std::string german;
    std::string italian;
  };
  // Where nothing can be named, the text closes without a spare space: "Épreuve supprimée" for "6"
  // and "épreuve clôturée" for "gone". Id "5" was never a class of this show but matches published
  // class 5, and so gets the number 101.
  const std::vector<Case> cases = {
      {show::ClassRemoved{"c3"}, "Épreuve supprimée 15", "Prüfung gelöscht 15", "Gara eliminata 15"},
      {show::ClassRemoved{"5"}, "Épreuve supprimée 101", "Prüfung gelöscht 101", "Gara eliminata 101"},
      {show::ClassRemoved{"6"}, "Épreuve supprimée", "Prüfung gelöscht", "Gara eliminata"},
      {show::StartsSet{.class_id = "c3"}, "Liste de départ : épreuve 15", "Startliste: Prüfung 15",
       "Lista di partenza: gara 15"},
      {show::ClassFinalised{"gone", {}}, "épreuve clôturée", "Prüfung abgeschlossen", "gara chiusa"},
      {show::ResultRemoved{"c3", 7}, "Résultat effacé épreuve 15 : Anna Muster / Bolero",
       "Resultat gelöscht Prüfung 15: Anna Muster / Bolero",
       "Risultato eliminato gara 15: Anna Muster / Bolero"},
      {show::EntryRemoved{7}, "Inscription retirée Anna Muster / Bolero",
       "Nennung zurückgenommen Anna Muster / Bolero", "Iscrizione rimossa Anna Muster / Bolero"},
      {show::EntryRemoved{70}, "Inscription retirée", "Nennung zurückgenommen", "Iscrizione rimossa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(show::change_kind_name(c.change));
    EXPECT_EQ(history_line_text(c.change, state, HistoryLanguage::French), c.french);
    EXPECT_EQ(history_line_text(c.change, state, HistoryLanguage::German), c.german);
    EXPECT_EQ(history_line_text(c.change, state, HistoryLanguage::Italian), c.italian);
  }
}

// Case and length both count: "DE" and "de-CH" are not "de". A code that is not matched, the empty
// one included, falls back to French and is no error.
TEST(HistoryLanguageCode, ExactCodesOnly) {
  EXPECT_EQ(history_language("de"), HistoryLanguage::German);
  EXPECT_EQ(history_language("it"), HistoryLanguage::Italian);
  EXPECT_EQ(history_language("DE"), HistoryLanguage::French);
  EXPECT_EQ(history_language("de-CH"), HistoryLanguage::French);
  EXPECT_EQ(history_language(""), HistoryLanguage::French);
}

// A synthetic log: each operation one second after the one before.
struct Log {
  std::vector<show::Operation> operations;
  void add(std::string author, Change change, std::string device = "d1") {
    // The size is read before the push, so the first operation gets 1000 and the second 2000. The
    // tests use this to tell from a line's millis which operation it was taken from.
    const std::uint64_t millis = 1000 * (operations.size() + 1);
    operations.push_back(show::Operation{"op" + std::to_string(operations.size()),
                                         show::Stamp{millis, 0, std::move(device)}, std::move(author),
                                         std::move(change)});
  }
};

Change result(std::uint64_t entry) {
  return show::ResultEntered{"c1", entry, {}, std::nullopt};
}

// The log is not applied to the state: each call describes it against a new small_state. A team
// whose removal is in the log is therefore still there when the texts are written. The default
// limit lies far above the size of the logs used here.
std::vector<HistoryLine> lines_of(const Log& log, std::string_view query = "", std::size_t limit = 300,
                                  HistoryLanguage language = HistoryLanguage::French) {
  return history_lines(log.operations, small_state(), language, query, limit);
}

TEST(HistoryLines, GroupedKindMergesWithCollectiveTextUpToTheLimit) {
  Log log;
  log.add("ann", show::TeamRemoved{"t1"});
  log.add("ann", result(7));
  log.add("ann", result(8), "d2");
  log.add("ann", result(7), "d3");
  // The limit counts lines and not operations: the three results, the newest part of the log, all
  // go into the one line, and the older removal of the team is what no longer fits.
  const auto lines = lines_of(log, "", 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].count, 3u);
  EXPECT_EQ(lines[0].text, "Résultats saisis (×3)");
  // A merged line takes its time from its oldest operation and its device from its newest. The
  // results stand at 2000, 3000 and 4000 on "d1", "d2" and "d3", so the line says 2000 and "d3";
  // different devices do not keep operations apart.
  EXPECT_EQ(lines[0].millis, 2000u);
  EXPECT_EQ(lines[0].device, "d3");
  EXPECT_EQ(lines[0].kind, "ResultEntered");
  EXPECT_EQ(lines_of(log, "", 1, HistoryLanguage::German)[0].text, "Resultate erfasst (×3)");
  EXPECT_EQ(lines_of(log, "", 1, HistoryLanguage::Italian)[0].text, "Risultati inseriti (×3)");
  EXPECT_TRUE(lines_of(log, "", 0).empty());
  EXPECT_EQ(lines_of(log).size(), 2u);
}

TEST(HistoryLines, MergingRules) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Change>> ops;  // oldest first
    std::vector<std::pair<std::uint64_t, std::string>> lines;  // newest first: count, text
  };
  // Finalised classes merge when they are the same class and keep that class's text without a
  // "(×2)"; look-ups and officials lists get a collective text once two are merged. Operations of
  // one author are not joined across another author's, so a, b, a stays three lines. Class "c9" is
  // unknown to small_state, hence "épreuve clôturée" without a number.
  const std::vector<Case> cases = {
      {"same class finalised twice",
       {{"a", show::ClassFinalised{"c1", {}}}, {"a", show::ClassFinalised{"c1", {}}}},
       {{2, "épreuve 12 clôturée"}}},
      {"two classes finalised",
       {{"a", show::ClassFinalised{"c1", {}}}, {"a", show::ClassFinalised{"c9", {}}}},
       {{1, "épreuve clôturée"}, {1, "épreuve 12 clôturée"}}},
      {"one look-up keeps its text", {{"a", show::AssignmentLookedUp{"a1", std::nullopt}}},
       {{1, "AssignmentLookedUp"}}},
      {"two look-ups",
       {{"a", show::AssignmentLookedUp{"a1", std::nullopt}}, {"a", show::AssignmentLookedUp{"a2", std::nullopt}}},
       {{2, "Officiels identifiés par Redaz Ozaruzevez (×2)"}}},
      {"two officials lists",
       {{"a", show::OfficialsDelivered{}}, {"a", show::OfficialsDelivered{}}},
       {{2, "Liste nationale des officiels reçue (×2)"}}},
      {"alternating authors",
       {{"a", result(7)}, {"b", result(7)}, {"a", result(7)}},
       {{1, "Résultat épreuve 12 : Anna Muster / Bolero"},
        {1, "Résultat épreuve 12 : Anna Muster / Bolero"},
        {1, "Résultat épreuve 12 : Anna Muster / Bolero"}}},
  };
  for (const Case& c : cases) {
    Log log;
    for (const auto& [author, change] : c.ops) log.add(author, change);
    const auto lines = lines_of(log);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].count, c.lines[i].first) << c.what;
      EXPECT_EQ(lines[i].text, c.lines[i].second) << c.what;
    }
  }
}

TEST(HistoryLines, QueryWordsOnTextAndAuthor) {
  Log log;
  log.add("muster", result(7));
  log.add("muster", show::TeamRemoved{"t1"});
  log.add("muster", result(8));
  // The query is cut at spaces and tabs and compared without regard to case. Both words must be
  // found, each in the text or the author: the team's removal lacks "résultat", and the result of
  // entry 8 has "muster" as its author alone.
  const auto both = lines_of(log, "  MUSTER\trésultat ");
  ASSERT_EQ(both.size(), 1u);
  // Filtering comes before merging. The removal at 2000 stands between the two results, but once
  // it is filtered out they are neighbours and form one line of 2, dated 1000. A query without
  // words filters nothing and leaves three lines.
  EXPECT_EQ(both[0].count, 2u);
  EXPECT_EQ(both[0].millis, 1000u);
  EXPECT_EQ(lines_of(log, "   ").size(), 3u);
  EXPECT_EQ(lines_of(log, "").size(), 3u);
  EXPECT_TRUE(lines_of(log, "nobody").empty());
}

TEST(HistoryLines, JsonKeysOfALine) {
  Log log;
  log.add("ann", show::EventImported{}, "pc");
  const nlohmann::json answer = history_json(lines_of(log));
  // The answer is compared whole, so an extra key fails as well as a missing one. Without lines
  // the answer is an empty array and not null.
  EXPECT_EQ(answer, nlohmann::json::parse(R"([{"author":"ann","count":1,"device":"pc","kind":"EventImported",
      "millis":1000,"text":"Concours importé"}])"));
  EXPECT_EQ(history_json({}), nlohmann::json::array());
}

TEST(ItalianTable, UniqueKeysEachWithItsText) {
  ASSERT_EQ(italian_table_size(), 386u);
  // A key listed twice enters the set once, which would leave the set below 386 although the
  // table's size is right. A text added to the table needs both counts changed.
  std::set<std::string_view> keys;
  for (std::size_t i = 0; i < italian_table_size(); ++i) {
    const std::string_view key = italian_table_key(i);
    keys.insert(key);
    const auto italian = lookup_italian_text(key);
    ASSERT_TRUE(italian.has_value()) << key;
    EXPECT_FALSE(italian->empty()) << key;
  }
  EXPECT_EQ(keys.size(), 386u);
}

TEST(ItalianTable, Lookups) {
  // A text the table lacks comes back unchanged, so the result gives no sign of a miss;
  // lookup_italian_text does, with an empty optional. Keys match exactly, case and end spaces
  // included: "Équipe : " is translated and "Équipe :" is not. The second argument, "x", appears
  // in none of the expected answers.
  const std::vector<std::pair<std::string_view, std::string_view>> cases = {
      {"Feuille du juge", "Foglio del giudice"},
      {"feuille du juge", "feuille du juge"},
      {"Adresse", "Indirizzo"},
      {"Équipe : ", "Squadra: "},
      {"Équipe :", "Équipe :"},
      {"fr", "it"},
      {"Notes de juge remises", "Notes de juge remises"},
      {"2e barr.", "2° spar."},
      {"1234", "1234"},
      {"", ""},
      {" – ", " – "},
  };
  for (const auto& [french, italian] : cases) {
    EXPECT_EQ(translate_to_italian(french, "x"), italian) << french;
  }
  EXPECT_FALSE(lookup_italian_text("1234").has_value());
}

}  // namespace
}  // namespace corvano::views
