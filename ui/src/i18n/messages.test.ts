import { beforeEach, describe, expect, it } from "vitest";
import { MESSAGE_TABLE } from "./messageTable";
import { matchPieces, translateAt, translateMessage } from "./messages";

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
    ["class 10: 5 obstacles would leave out the values of obstacle 7: clear them first", "fr", "Épreuve 10 : avec 5 obstacles, les valeurs de l’obstacle 7 ne compteraient plus. Effacez-les d’abord."],
    ["class 10: 5 obstacles would leave out the values of obstacle 7: clear them first", "de", "Prüfung 10: Mit 5 Hindernissen würden die Werte von Hindernis 7 nicht mehr zählen. Zuerst diese löschen."],
    ["class 10: 1 cones round would leave out the values of round 2: clear them first", "it", "Gara 10: con 1 manche di coni i valori della manche 2 non conterebbero più. Cancellarli prima."],
    // One obstacle, one round: in the singular.
    ["class 10: 1 obstacle would leave out the values of obstacle 7: clear them first", "fr", "Épreuve 10 : avec 1 obstacle, les valeurs de l’obstacle 7 ne compteraient plus. Effacez-les d’abord."],
    ["class 10: 1 obstacle would leave out the values of obstacle 7: clear them first", "de", "Prüfung 10: Mit 1 Hindernis würden die Werte von Hindernis 7 nicht mehr zählen. Zuerst diese löschen."],
    ["class 10: 1 obstacle would leave out the values of obstacle 7: clear them first", "it", "Gara 10: con 1 ostacolo i valori dell’ostacolo 7 non conterebbero più. Cancellarli prima."],
    ["class 10: 1 cones round would leave out the values of round 2: clear them first", "fr", "Épreuve 10 : avec 1 manche de maniabilité, les valeurs de la manche 2 ne compteraient plus. Effacez-les d’abord."],
    ["class 10: 1 cones round would leave out the values of round 2: clear them first", "de", "Prüfung 10: Mit 1 Umgang im Hindernisfahren würden die Werte von Umgang 2 nicht mehr zählen. Zuerst diese löschen."],
    ["class 10: 5 obstacles held at 7", "it", "Gara 10: 5 ostacoli, contati come 7 perché tutti i valori registrati contino."],
    ["class 10 is ranked by time: its punkte count nothing and take no value", "de", "Prüfung 10 wird nach Zeit rangiert: Punkte zählen hier nicht und werden nicht erfasst."],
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
      "Prüfung 1, Gelände: zählt noch nicht im Total, die Gesamtrangliste wird darum weder gedruckt noch gesendet noch abgeschlossen. Idealzeit unter «Einstellungen» eingeben.",
    ],
    [
      "the overall result is not printed, sent or finalised while class 1 cross does not count: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)",
      "it",
      "Prova 1, cross: non conta ancora nel totale, la classifica generale quindi non viene né stampata, né inviata, né chiusa. Inserire il tempo ideale in «Impostazioni».",
    ],
    [
      "the results of class 1c cross are not printed, sent or finalised while it cannot be ranked: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)",
      "fr",
      "Épreuve 1c, cross : ne peut pas être classée, ses résultats ne sont donc ni imprimés, ni envoyés, ni clos. Saisissez le temps idéal sous « Réglages ».",
    ],
    [
      "the results of class 1c cross are not printed, sent or finalised while it cannot be ranked: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)",
      "it",
      "Prova 1c, cross: non può essere classificata, i risultati quindi non vengono né stampati, né inviati, né chiusi. Inserire il tempo ideale in «Impostazioni».",
    ],
    [
      "the results of class 4 are not printed, sent or finalised while it cannot be ranked: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)",
      "de",
      "Prüfung 4: kann nicht rangiert werden, die Resultate werden darum weder gedruckt noch gesendet noch abgeschlossen. Idealzeit unter «Einstellungen» eingeben.",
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
    [
      "the results of class 10 are not final while a competitor has results in some of its phases only: start number 3 Michelle Schärer: neither a result nor out in class 10 marathon; start number 3 Michelle Schärer: neither a result nor out in class 10 cones",
      "fr",
      "Épreuve 10 : les résultats ne peuvent pas être définitifs tant qu’un concurrent n’a de résultat que dans une partie des phases. N° 3 Michelle Schärer : ni résultat ni statut dans l’épreuve 10, terrain · N° 3 Michelle Schärer : ni résultat ni statut dans l’épreuve 10, maniabilité.",
    ],
    [
      "the results of class 10 dressage are not final while a judge's sheet lacks marks: start number 4 Anna Muster: the sheet of judge C Eva Graf lacks the marks of 2, 3, 12; rider Urs Meier: judge E Hans Kurz has no sheet",
      "de",
      "Prüfung 10, Dressur: Die Resultate können nicht definitiv sein, solange auf einem Richterblatt Noten fehlen. Nr. 4 Anna Muster: auf dem Blatt von Richter C Eva Graf fehlen die Noten 2, 3, 12 · Urs Meier: kein Blatt von Richter E Hans Kurz.",
    ],
    [
      "the results of class 3 multitest are not final while a judge's sheet lacks marks: start number 1 Anna Muster: the sheet of judge C lacks the marks of 18",
      "it",
      "Gara 3, multitest: i risultati non possono essere definitivi finché mancano voti su un foglio del giudice. N. 1 Anna Muster: sul foglio del giudice C mancano i voti 18.",
    ],
    [
      "the results of class 8 are not final while a team member has neither a result nor an out status: start number 3 Urs Meier: neither a result nor out, in team Alpha; start number 1 A: neither a result nor out, in team Beta; and 4 more competitors",
      "fr",
      "Épreuve 8 : les résultats ne peuvent pas être définitifs tant qu’un membre d’une équipe n’a ni résultat ni statut. N° 3 Urs Meier : ni résultat ni statut, membre de l’équipe Alpha · N° 1 A : ni résultat ni statut, membre de l’équipe Beta · et 4 autres concurrents.",
    ],
    // A competitor is named once before all she lacks; one mark, one more competitor, in the
    // singular.
    ...(
      [
        ["fr", "Épreuve 3 : les résultats ne peuvent pas être définitifs tant qu’il manque des notes sur une feuille de juge. N° 1 Anna Muster : il manque la note 12 sur la feuille du juge C Eva Graf · pas de feuille du juge E Hans Kurz · Urs Meier : il manque les notes 2, 12 sur la feuille du juge C Eva Graf", "et 1 autre concurrent.", "et 3 autres concurrents."],
        ["de", "Prüfung 3: Die Resultate können nicht definitiv sein, solange auf einem Richterblatt Noten fehlen. Nr. 1 Anna Muster: auf dem Blatt von Richter C Eva Graf fehlt die Note 12 · kein Blatt von Richter E Hans Kurz · Urs Meier: auf dem Blatt von Richter C Eva Graf fehlen die Noten 2, 12", "und 1 weiterer Teilnehmer.", "und 3 weitere Teilnehmer."],
        ["it", "Gara 3: i risultati non possono essere definitivi finché mancano voti su un foglio del giudice. N. 1 Anna Muster: sul foglio del giudice C Eva Graf manca il voto 12 · nessun foglio del giudice E Hans Kurz · Urs Meier: sul foglio del giudice C Eva Graf mancano i voti 2, 12", "e un altro concorrente.", "e altri 3 concorrenti."],
      ] as const
    ).flatMap(([language, lines, one, three]) =>
      (
        [
          ["and 1 more competitor", one],
          ["and 3 more competitors", three],
        ] as const
      ).map(
        ([more, said]) =>
          [
            `the results of class 3 are not final while a judge's sheet lacks marks: start number 1 Anna Muster: the sheet of judge C Eva Graf lacks the mark of 12; judge E Hans Kurz has no sheet; rider Urs Meier: the sheet of judge C Eva Graf lacks the marks of 2, 12; ${more}`,
            language,
            `${lines} · ${said}`,
          ] as const,
      ),
    ),
    ["assignment 5: its dressage phase 61 is not a class of the show, it stays with class 60", "fr", "Attribution 5 : sa phase de dressage 61 n’est pas une épreuve du concours, elle reste à l’épreuve 60."],
    // A late entry or a move into a class whose phases are final names the phases to reopen.
    ["class 1 dressage is final; class 1 cross is final; reopen these phases first", "fr", "L’épreuve 1, dressage, est définitive · L’épreuve 1, cross, est définitive · Rouvrez d’abord ces phases."],
    ["class 1 dressage is final; class 1 cross is final; reopen these phases first", "de", "Prüfung 1, Dressur, ist definitiv · Prüfung 1, Gelände, ist definitiv · Zuerst diese Phasen wieder öffnen."],
    ["class 1 dressage is final; class 1 cross is final; reopen these phases first", "it", "La gara 1, dressage, è definitiva · La gara 1, cross, è definitiva · Riaprire prima queste fasi."],
    ["class 1 marathon is final; reopen this phase first", "de", "Prüfung 1, Gelände, ist definitiv · Zuerst diese Phase wieder öffnen."],
    ["class 1a is final; class 1b is final; reopen these classes first", "it", "La gara 1a è definitiva · La gara 1b è definitiva · Riaprire prima queste gare."],
    // A change of a class taken away: by the number it had, else by no number.
    ["class 20A was taken away", "fr", "L’épreuve 20A a été retirée."],
    ["the class was taken away", "fr", "L’épreuve a été retirée."],
    ["the class was taken away", "de", "Die Prüfung wurde entfernt."],
    ["the class was taken away", "it", "La gara è stata tolta."],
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

  // Every refusal that reading back (`import_results`) or writing (`timekeeper_file`) the timekeeper's
  // file can answer, filled as the office fills it, and the notes of a file read back.
  const TIMEKEEPER_REFUSALS = [
    "missing argument class",
    "missing argument path",
    "missing argument show",
    "no show Concours in the library",
    "/home/anna/Prüfung_7.xlsx: No such file or directory",
    "/home/anna/Prüfung_7.xlsx: Is a directory",
    "/home/anna/Prüfung_7.xlsx: Permission denied",
    "/home/anna/Prüfung_7.xlsx: Not a directory",
    "/home/anna/Prüfung_7.xlsx: not a regular file",
    "/home/anna/Prüfung_7.xlsx: the file is larger than 64 MiB",
    "/home/anna/Prüfung_7.xlsx: No space left on device",
    "/home/anna/Prüfung_7.xlsx: Read-only file system",
    "unknown class 7",
    "class 7 is final; reopen it first",
    "empty file",
    "not the expected file: the first columns must be Start-Nr and Name Pferd",
    "Cannot detect file format",
    "the workbook is too large",
    "the workbook holds too many parts",
    "xlsx: the workbook's reader gave a broken answer",
    "ods: the workbook's reader cannot start",
    "xls: the workbook cannot be read (its reader stopped on this file)",
    "xls: the workbook cannot be read (FreeXL error -12)",
    "xls: no temporary file",
    "xlsb: the workbook is damaged",
    "xlsx: the sheet Prüfung_7 has no part",
    "xlsb: a shared string 12 that the workbook lacks",
    "ods: the file holds more than 64 MiB of cells",
    "xlsx: a row numbered 0",
    "xlsx: a cell at 1A",
    "xlsx: a number 1e",
    "ods: the part content.xml is missing or damaged",
    "xlsx: the part xl/workbook.xml is damaged",
    "xlsx: the part xl/sharedStrings.xml is too large",
    "xlsx: xl/worksheets/sheet1.xml: Error parsing start element tag",
    "ods: content.xml: Start-end tags mismatch",
    "xlsx: xl/workbook.xml: a document type declaration is not accepted",
    "ods: a cell's text is longer than 32 MiB",
    "the class has no scoring table",
    "class 5 cones has no timekeeper's file: its results are fields of its own, which the file has no columns for",
    "scoring table CS_A: EOF while parsing a value at line 1 column 17",
    "no reasons for the discipline",
    "a worksheet name cannot be empty",
    "Worksheet name cannot start or end with an apostrophe.",
    "String exceeds Excel's limit of 32,767 characters.",
    "Memory error, failed to malloc() required memory.",
    "Error creating output xlsx file. Usually a permissions error.",
    "Error encountered when creating a tmpfile during file assembly.",
    "Error reading a tmpfile.",
    "Unknown zip error when closing xlsx file.",
    "line 3: no starter in class 7 with licence 12 and horse 501",
    "line 3: rider 12 with horse 501 starts 2 times in class 7, and the start number does not tell which — row not read",
    "line 3: starter 17 Anna Muster does not start (withdrawn from the entry list), row not read",
    'line 3: Zeit NP: not a number: "1:2"',
    "line 3: Strafpunkte NP 4: not read — in a Wertung C round the time includes the penalty seconds",
    "line 3: Rang x is not a rank, not taken over",
    "line 3: marked as not starting (Nichtstarter) — not changed; withdraw the entry in the office",
    "line 3: unknown code XY in Aufgabe, row not read",
    "line 3: code DSQ in Aufgabe: the show has no reason andere, row not read",
    "line 3: marked hc, but starter 17 Anna Muster is not hors concours — not changed",
  ];

  it.each(["fr", "de", "it"] as const)("says every refusal and note of the timekeeper's file in %s", (language) => {
    for (const message of TIMEKEEPER_REFUSALS) expect(translateAt(message, language, 0), message).not.toBeNull();
  });

  it.each([
    ["the class has no scoring table", "fr", "L’épreuve n’a pas de barème : choisissez-en un avant d’écrire ou de lire le fichier du chronométreur."],
    ["class 5 cones has no timekeeper's file: its results are fields of its own, which the file has no columns for", "fr", "Épreuve 5, maniabilité : pas de fichier du chronométreur, ses résultats ont leurs propres champs, que le fichier ne contient pas."],
    ["class 5 cones has no timekeeper's file: its results are fields of its own, which the file has no columns for", "de", "Prüfung 5, Kegelfahren: keine Zeitmessungsdatei, die Resultate haben eigene Felder, welche die Datei nicht enthält."],
    ["class 5 marathon has no timekeeper's file: its results are fields of its own, which the file has no columns for", "it", "Prova 5, maratona: nessun file del cronometraggio, i risultati hanno campi propri che il file non contiene."],
    ["not the expected file: the first columns must be Start-Nr and Name Pferd", "de", "Das ist keine Zeitmessungsdatei: Die ersten Spalten müssen «Start-Nr» und «Name Pferd» sein."],
    ["xlsx: xl/worksheets/sheet1.xml: Error parsing start element tag", "it", "Cartella di lavoro xlsx: la parte xl/worksheets/sheet1.xml è illeggibile."],
    ["/home/anna/Prüfung_7.xlsx: the file is larger than 64 MiB", "fr", "/home/anna/Prüfung_7.xlsx : le fichier dépasse 64 Mio."],
  ] as const)("%j in %s", (message, language, expected) => {
    expect(translateMessage(message, language)).toBe(expected);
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
