/// <reference types="node" />
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { de } from "./de";
import { changeLabel, DICTIONARIES, fillText, frenchTypography, pluralText, reasonName } from "./dictionaries";
import { fr } from "./fr";
import { it as italian } from "./it";
import { textsFor } from "./I18n";
import { dateRange, dayOfMonth, longDate, monthBadge, shortDate } from "./dates";

describe("dictionaries", () => {
  it("have the same keys and no empty text", () => {
    const keys = Object.keys(fr).sort();
    expect(Object.keys(de).sort()).toEqual(keys);
    expect(Object.keys(italian).sort()).toEqual(keys);
    for (const dictionary of [fr, de, italian]) {
      for (const [key, value] of Object.entries(dictionary)) expect(value.trim(), key).not.toBe("");
    }
  });

  it.each([
    ["colon", " : ", ": ", ": "],
    ["undone", "Annulé", "Rückgängig gemacht", "Annullato"],
    ["nothing_to_redo", "Rien à rétablir", "Nichts wiederherzustellen", "Niente da ripristinare"],
    ["status_final", "définitive", "definitiv", "definitiva"],
    ["not_starting", "NP", "NS", "NP"],
    ["shows_here_one", "concours sur cet ordinateur", "Turnier auf diesem Computer", "concorso su questo computer"],
    ["conflicts_many", "{n} changements faits sur deux ordinateurs", "{n} Änderungen auf zwei Computern", "{n} modifiche fatte su due computer"],
    ["conflict_restore_theirs", "Remettre la version de {who}", "Version von {who} wiederherstellen", "Ripristina la versione di {who}"],
    ["registry_counts", "{p} cavaliers, {h} chevaux, du {d}", "{p} Reiter, {h} Pferde, vom {d}", "{p} cavalieri, {h} cavalli, del {d}"],
    ["change_send", "envoyé à Redaz Ozaruzevez", "an Redaz Ozaruzevez gesendet", "inviato a Redaz Ozaruzevez"],
    ["welcome_title", "Bienvenue dans Corvano", "Willkommen bei Corvano", "Benvenuti in Corvano"],
    // One name for one thing: the words of the prints, the history and the office's messages.
    ["jury_penalty", "Pénalité du jury", "Strafpunkte der Jury", "Penalità della giuria"],
    ["change_set_jury_penalty", "pénalité du jury enregistrée", "Strafpunkte der Jury gespeichert", "penalità della giuria salvata"],
    ["phase_open", "Épreuve spéciale", "Spezialprüfung", "Gara speciale"],
    ["field_knockdowns", "Barres (s)", "Abwürfe (s)", "Abbattimenti (s)"],
  ] as const)("store %s as the office's texts say", (key, fr_, de_, it_) => {
    expect([fr[key], de[key], italian[key]]).toEqual([fr_, de_, it_]);
  });

  it("say the cross's ideal-time penalty counts only the started seconds over it", () => {
    for (const text of [fr.ideal_time_penalties_hint, de.ideal_time_penalties_hint, italian.ideal_time_penalties_hint]) {
      expect(text).toContain("0,4");
      expect(text).not.toMatch(/écart|Abweichung|scarto/);
    }
  });

  it("hold the keys of the demonstration rows, the entry dialogs and the sending screen", () => {
    const keys = [
      "demo_title", "demo_hint", "demo_driving_title", "demo_driving_hint", "demo_download", "no_start_numbers",
      "server_production", "server_simulation", "server_stage", "email", "phone_mobile", "phone_private", "late_entry",
      "entry_tab", "online_status_withdrawn", "keys_start_list", "phases_label", "hors_concours_hint",
      "not_starting_hint", "horse_now", "rider_now", "place_at", "team_earlier", "team_later", "address_of",
    ];
    for (const dictionary of [fr, de, italian]) expect(keys.filter((key) => !(key in dictionary))).toEqual([]);
  });

  it("hold every key the page's code asks for", () => {
    const src = join(process.cwd(), "src");
    const files: string[] = [];
    const walk = (dir: string) => {
      for (const name of readdirSync(dir)) {
        const path = join(dir, name);
        if (statSync(path).isDirectory()) walk(path);
        else if (/\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name)) files.push(path);
      }
    };
    walk(src);
    const patterns = [
      /\bt\(\s*"([a-z0-9_]+)"/g, // texts.t("key")
      /\b(?:counted|plural)\([^,()]+,\s*"([a-z0-9_]+)"/g, // texts.counted(n, "key")
      /\b\w*Key:\s*"([a-z0-9_]+)"/g, // { labelKey: "key" } in tables
    ];
    const used = new Set<string>();
    for (const file of files) {
      const source = readFileSync(file, "utf8");
      for (const pattern of patterns) for (const match of source.matchAll(pattern)) used.add(match[1]);
    }
    expect(used.size).toBeGreaterThan(50);
    const missing = [...used].filter((key) => !(key in fr) || !(key in de) || !(key in italian));
    expect(missing).toEqual([]);
  });

  it("put narrow no-break spaces into French only", () => {
    expect(frenchTypography("Prêt ? Oui : « non » ; bien !")).toBe("Prêt\u202f? Oui\u202f: «\u202fnon\u202f»\u202f; bien\u202f!");
    expect(DICTIONARIES.fr.colon).toBe("\u202f: ");
    expect(DICTIONARIES.de.colon).toBe(": ");
    expect(DICTIONARIES.it.online_err_training).toContain("impostazioni, scheda");
  });

  it("fill the first occurrence of each placeholder", () => {
    expect(fillText("Diviser en {n} séries", { n: 3 })).toBe("Diviser en 3 séries");
    expect(fillText("{n} sur {m}, {n}", { n: 1, m: 2 })).toBe("1 sur 2, {n}");
    expect(fillText("{who}", { who: "$& $1" })).toBe("$& $1");
  });

  it("choose plural forms and fall back for unknown reasons and labels", () => {
    // French takes the singular for 0 as for 1 ("0 inscription"); German and Italian for 1 only.
    expect([0, 1, 2].map((n) => pluralText("fr", n, "entries"))).toEqual(["inscription", "inscription", "inscriptions"]);
    expect([0, 1, 2].map((n) => pluralText("de", n, "entries"))).toEqual(["Nennungen", "Nennung", "Nennungen"]);
    expect([0, 1, 2].map((n) => pluralText("it", n, "entries"))).toEqual(["iscrizioni", "iscrizione", "iscrizioni"]);
    expect(pluralText("de", 1, "library")).toBe("Turniere");
    expect(reasonName("it", "aufgegeben")).toBe("ritirato");
    expect(reasonName("fr", "ausgeschieden Hufeisen verloren")).toBe("ausgeschieden Hufeisen verloren");
    expect(changeLabel("fr", "add_entry")).toBe("inscription tardive");
    expect(changeLabel("de", "new_command")).toBe("new_command");
    expect(reasonName("fr", "constructor")).toBe("constructor");
  });
});

describe("reasons for not finishing", () => {
  it.each([
    ["disqualifiziert", "disqualifié", "disqualifiziert", "squalificato"],
    ["zurückgezogen", "retiré du concours", "zurückgezogen", "ritirato dal concorso"],
    ["ausgeschieden Sturz Reiter", "éliminé chute du cavalier", "ausgeschieden Sturz Reiter", "eliminato caduta del cavaliere"],
    ["nicht gestartet", "non parti", "nicht gestartet", "non partito"],
    ["eliminiert Lahmheit", "éliminé boiterie", "eliminiert Lahmheit", "eliminato zoppia"],
    ["ausgeschieden Verfassungsprüfung", "éliminé inspection vétérinaire", "ausgeschieden Verfassungsprüfung", "eliminato ispezione veterinaria"],
    ["verzichtet", "retiré", "verzichtet", "rinuncia"],
    ["Neuer Grund", "Neuer Grund", "Neuer Grund", "Neuer Grund"],
  ])("%s reads %s, %s, %s", (code, fr_, de_, it_) => {
    expect([reasonName("fr", code), reasonName("de", code), reasonName("it", code)]).toEqual([fr_, de_, it_]);
  });
});

describe("counts with their nouns", () => {
  it.each([
    ["fr", 1, "days", "1 jour"],
    ["fr", 0, "placed", "0 classé"],
    ["de", 1, "days", "1 Tag"],
    ["it", 1, "placed", "1 classificato"],
    ["it", 0, "placed", "0 classificati"],
    ["fr", 1, "results", "1 résultat"],
    ["de", 1, "results_read", "1 Resultat eingelesen"],
    ["fr", 1, "sections_found", "1 trouvé"],
    ["fr", 2500, "results", "2\u202f500 résultats"],
  ] as const)("%s: %i %s reads %s", (language, n, key, shown) => {
    expect(textsFor(language).counted(n, key)).toBe(shown);
  });

  it.each([
    ["fr", 1, "conflict_others", "et 1 autre"],
    ["fr", 2, "conflict_others", "et 2 autres"],
    ["it", 1, "conflict_others", "e un altro"],
    ["fr", 1, "cards_all_hint", "1 carte"],
    ["de", 1, "unplaced_max", "Die Prüfung lässt höchstens 1 Starter zu."],
    ["it", 3, "unplaced_max", "La gara ammette al massimo 3 partenti."],
  ] as const)("%s: %s for %i reads %s", (language, n, key, shown) => {
    expect(textsFor(language).countText(n, key)).toBe(shown);
  });
});

describe("Swiss dates", () => {
  it("write long and short dates from the first ten characters", () => {
    expect(longDate("2026-06-14", "fr")).toBe("Dimanche 14 juin");
    expect(longDate("2026-06-14T00:00:00Z", "fr")).toBe("Dimanche 14 juin");
    expect(longDate("2026-06-14", "de")).toBe("Sonntag, 14. Juni");
    expect(longDate("2026-06-14", "it")).toBe("Domenica 14 giugno");
    expect(shortDate("2026-06-14", "fr")).toBe("dim 14.6.");
    expect(shortDate("2026-06-14T23:59:00-11:00", "de")).toBe("So 14.6.");
    expect(longDate("", "fr")).toBe("");
    expect(shortDate(null, "it")).toBe("");
  });

  it("join differing days and give the month badge", () => {
    expect(dateRange("2026-06-13", "2026-06-14", "fr")).toBe("Samedi 13 juin – Dimanche 14 juin");
    expect(dateRange("2026-06-14", "2026-06-14", "fr")).toBe("Dimanche 14 juin");
    expect(monthBadge("2026-09-03", "fr")).toBe("sept");
    expect(monthBadge("2026-06-14", "de")).toBe("Jun");
    expect(monthBadge("2026-06-14", "it")).toBe("giu");
    expect(dayOfMonth("2026-06-04")).toBe("4");
  });
});
