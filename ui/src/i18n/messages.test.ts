import { beforeEach, describe, expect, it } from "vitest";
import { MESSAGE_TABLE } from "./messageTable";
import { matchPieces, translateMessage } from "./messages";

describe("message matching", () => {
  it.each([
    [["class ", ": ", ""], "class 5: a: b", ["5", "a: b"]],
    [["", " sections for ", " starters?"], "12 sections for 9 starters?", ["12", "9"]],
    [["class ", " is final"], "class  is final", null],
    [["class ", " is final"], "class 12 is final!", null],
    [["no event"], "no event", []],
    [["no event"], "no events", null],
    [["", ": ", ""], ": x", null],
    [["a", "", "b"], "axyb", ["x", "y"]],
  ] as const)("%j against %j", (pieces, text, values) => {
    expect(matchPieces(pieces, text)).toEqual(values);
  });

  it("takes holes lazily across line breaks and refuses a long text without its pieces", () => {
    expect(matchPieces(["", ": ", ""], "a\nb: c: d")).toEqual(["a\nb", "c: d"]);
    expect(matchPieces(["", " ", " ", " ", "!"], "x ".repeat(100_000))).toBeNull();
  });
});

describe("message translation", () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ["class 12 is final; reopen it first", "fr", "L’épreuve 12 est définitive : rouvrez-la d’abord."],
    ["class 12 is final; the ranking needs a name", "fr", "L’épreuve 12 est définitive · Le classement doit avoir un nom."],
    ["class 5: a team needs a name", "fr", "Épreuve 5 : Une équipe doit avoir un nom"],
    ["12 sections for 9 starters?", "fr", "Impossible de diviser 9 partants en 12 séries."],
    ["  class 12 is final\n", "de", "Prüfung 12 ist definitiv."],
    ["missing argument class", "fr", "Il manque l’épreuve."],
    ["missing argument groups", "de", "Die Gruppen fehlen."],
    ["missing argument foo", "fr", "Il manque une donnée : foo"],
    ["unknown class 7; unknown entry 12", "fr", "Épreuve 7 inconnue · Inscription 12 inconnue"],
    ["/home/anna/Concours: 2026.corvano: No such file or directory", "de", "/home/anna/Concours: 2026.corvano: Diese Datei oder dieser Ordner existiert nicht."],
    ["operations.jsonl, line 4: EOF while parsing a value at line 1 column 17", "fr", "operations.jsonl, ligne 4 : Le texte s’arrête avant une valeur (ligne 1, colonne 17)."],
    ["Redaz Ozaruzevez could not be reached: Could not resolve host: api.example", "it", "Non è stato possibile raggiungere Redaz Ozaruzevez: Il server api.example non è stato trovato: verificare la connessione a Internet"],
    ["class 5 is a team class and class 1 is not: add ranks", "it", "La gara 5 è una gara a squadre, la gara 1 no: sommare i ranghi."],
    ["class 3: frobnicated", "fr", "Épreuve 3 : frobnicated"],
    ["the library is busy", "it", "Corvano è occupato: riprovare tra un istante."],
    ["busy", "de", "Corvano ist beschäftigt: Bitte gleich nochmals versuchen."],
    ["temps accordé à saisir (manche 2, licence R1) · erlaubte Zeit eingeben (Umgang 2, Lizenz R1)", "it", "Inserire il tempo accordato (manche 2, licenza R1)."],
    ["sign in to service.example first", "fr", "Connectez-vous d’abord à service.example."],
    ["phase 11: starters left out (2), its class 1 is not run in phases", "de", "Phase 11: Starter weggelassen (2), ihre Prüfung 1 wird nicht in Phasen ausgetragen."],
    ["line 2: starter 17 Anna Muster does not start (withdrawn from the entry list), row not read", "de", "Zeile 2: Starter 17 Anna Muster startet nicht (von der Nennliste zurückgezogen): Zeile nicht gelesen"],
    ['line 4: Zeit NP: not a number: "1:2"', "it", 'Riga 4, Zeit NP: Non è un numero: "1:2"'],
    ["The event's officials and entry counts were not updated at Redaz Ozaruzevez. Redaz Ozaruzevez could not be reached: Couldn't connect to server", "de", "Die Offiziellen und Nennungszahlen der Veranstaltung wurden bei Redaz Ozaruzevez nicht aktualisiert: Redaz Ozaruzevez war nicht erreichbar: Der Server ist nicht erreichbar: Bitte die Internetverbindung prüfen"],
    ["start number 12 Anna Muster: NoJudges", "fr", "N° 12 Anna Muster : Aucun juge n’a noté."],
    ["rider Anna Muster: NoJudges", "de", "Anna Muster: Kein Richter hat benotet."],
    [
      "the overall result is not printed, sent or finalised while class 10 cones does not count: class 10 cones, start number 5 Anna Muster: no allowed time for round 1 and licence FB; set it in the cones settings",
      "fr",
      "Épreuve 10, maniabilité : ne compte pas encore dans le total, le classement général n’est donc ni imprimé, ni envoyé, ni clos. Épreuve 10, maniabilité : pas de temps accordé pour le n° 5 Anna Muster (manche 1, licence FB). Saisissez-le dans les réglages de la maniabilité.",
    ],
    [
      "the overall result is not printed, sent or finalised while class 1 cross does not count: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)",
      "de",
      "Prüfung 1, Gelände: zählt noch nicht im Total, die Gesamtrangliste wird darum weder gedruckt noch gesendet noch abgeschlossen. Idealzeit eingeben (Details…).",
    ],
    [
      "the overall result is not printed, sent or finalised while class 1 cross does not count: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)",
      "it",
      "Prova 1, cross: non conta ancora nel totale, la classifica generale quindi non viene né stampata, né inviata, né chiusa. Inserire il tempo ideale (Dettagli…).",
    ],
    ["class 2: 0 obstacles: one or two rounds; 1 to 12 obstacles", "fr", "Épreuve 2 : 0 obstacles. Une ou deux manches, 1 à 12 obstacles."],
    ["class 2: 0 cones rounds: one or two rounds; 1 to 12 obstacles", "de", "Prüfung 2: 0 Umgänge im Hindernisfahren. Ein oder zwei Umgänge, 1 bis 12 Hindernisse."],
    ["class 1: 0 placed riders: at least one placed rider", "de", "Prüfung 1: 0 klassierte Reiter. Mindestens ein klassierter Reiter."],
    ["class 1: 0 starters: at least one starter", "it", "Gara 1: 0 partenti. Almeno un partente."],
    ["class 2: 13 obstacles: one or two rounds; 1 to 12 obstacles", "it", "Gara 2: 13 ostacoli. Una o due manche, da 1 a 12 ostacoli."],
    [
      "the overall result is not printed, sent or finalised while class 10 cones does not count: it holds results but shows no result fields",
      "fr",
      "Épreuve 10, maniabilité : ne compte pas encore dans le total, le classement général n’est donc ni imprimé, ni envoyé, ni clos. Elle a des résultats, mais ne montre aucun champ de résultat.",
    ],
    [
      "the overall result is not printed, sent or finalised while class 10 cones does not count: it holds results but shows no result fields",
      "de",
      "Prüfung 10, Kegelfahren: zählt noch nicht im Total, die Gesamtrangliste wird darum weder gedruckt noch gesendet noch abgeschlossen. Sie hat Resultate, zeigt aber keine Resultatfelder.",
    ],
    [
      "the overall result is not printed, sent or finalised while class 10 cones does not count: it holds results but shows no result fields",
      "it",
      "Prova 10, coni: non conta ancora nel totale, la classifica generale quindi non viene né stampata, né inviata, né chiusa. Ha dei risultati, ma non mostra alcun campo di risultato.",
    ],
    ["assignment 5: its dressage phase 61 is not a class of the show, it stays with class 60", "fr", "Attribution 5 : sa phase de dressage 61 n’est pas une épreuve du concours, elle reste à l’épreuve 60."],
  ] as const)("%j in %s", (message, language, expected) => {
    expect(translateMessage(message, language)).toBe(expected);
  });

  it("translates values down to depth 3 and no further", () => {
    expect(translateMessage("class 1: class 2: class 3: a team needs a name", "fr")).toBe(
      "Épreuve 1 : Épreuve 2 : Épreuve 3 : Une équipe doit avoir un nom",
    );
    expect(translateMessage("class 1: class 2: class 3: class 4: a team needs a name", "fr")).toBe(
      "Épreuve 1 : Épreuve 2 : Épreuve 3 : Épreuve 4 : a team needs a name",
    );
  });

  it("falls back to the general text, with the message in developer mode", () => {
    expect(translateMessage("the moon is made of cheese", "fr")).toBe("L’action n’a pas pu être effectuée.");
    localStorage.setItem("developer", "1");
    expect(translateMessage(" the moon\n", "de")).toBe("Die Aktion konnte nicht ausgeführt werden. ( the moon\n)");
  });

  it.each([
    ["Die Prüfung hat keine Preise (Preise… bei der Rangliste).", "de"],
    ["Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen.", "de"],
    ["L’épreuve n’a pas de juge de dressage : attribuez-les dans Officiels.", "fr"],
    ["La gara non ha premi (Premi… nella classifica).", "it"],
  ] as const)("shows the office's own text %j as it stands on a page in %s", (message, language) => {
    expect(translateMessage(`${message}\n`, language)).toBe(message);
  });

  it.each([
    ["Die Prüfung hat keine Preise (Preise… bei der Rangliste).", "fr", "L’action n’a pas pu être effectuée."],
    ["L’épreuve n’a pas de prix (Prix… au classement).", "it", "Non è stato possibile eseguire l’operazione."],
    ["the class has no prizes for the labels", "de", "Die Aktion konnte nicht ausgeführt werden."],
    ["Permission denied while reading the prize list", "fr", "L’action n’a pas pu être effectuée."],
  ] as const)("keeps the general text for %j on a page in %s: not in its language", (message, language, general) => {
    expect(translateMessage(message, language)).toBe(general);
  });

  it("reads the language from storage at every message", () => {
    localStorage.setItem("language", "it");
    expect(translateMessage("no event")).toBe("Nessuna manifestazione.");
    localStorage.setItem("language", "xx");
    expect(translateMessage("no event")).toBe("Pas de manifestation.");
  });

  it("has one row per template, three texts each, and holes the texts can fill", () => {
    const templates = MESSAGE_TABLE.map(([en]) => en);
    expect(new Set(templates).size).toBe(templates.length);
    for (const [en, ...texts] of MESSAGE_TABLE) {
      const holes = en.split("{}").length - 1;
      for (const text of texts) {
        expect(text, en).not.toBe("");
        for (const [, n] of text.matchAll(/\{(\d)\}/g)) expect(Number(n), en).toBeLessThanOrEqual(holes);
      }
    }
  });
});
