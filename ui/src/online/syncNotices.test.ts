import { describe, expect, it } from "vitest";
import { textsFor } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import { lostText, type LostNotice } from "./syncNotices";

describe("notices of a change a final class kept out", () => {
  const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, " ");
  const withdrawn: LostNotice = { what: "entry_edit", class: "1", start_number: 32, rider: "Corinne Kälin", horse: "Indigo du Jura", why: "class_final", changes: [{ what: "not_starting", to: "" }] };
  const horse: LostNotice = { what: "entry_edit", class: "1", start_number: 37, rider: "Justine Maillard", horse: "TANGO III", why: "class_final", changes: [{ what: "horse", to: "IRIS DE LA ROCHE" }] };
  const cases: [Language, string, string][] = [
    ["fr", "« Ne part pas » · N° 32 Corinne Kälin / Indigo du Jura · épreuve 1 : non repris, l’épreuve est définitive", "Le changement de cheval pour IRIS DE LA ROCHE · N° 37 Justine Maillard / TANGO III · épreuve 1 : non repris, l’épreuve est définitive"],
    ["de", "«Startet nicht» · Nr. 32 Corinne Kälin / Indigo du Jura · Prüfung 1: nicht übernommen, die Prüfung ist definitiv", "Der Pferdewechsel auf IRIS DE LA ROCHE · Nr. 37 Justine Maillard / TANGO III · Prüfung 1: nicht übernommen, die Prüfung ist definitiv"],
    ["it", "«Non parte» · N. 32 Corinne Kälin / Indigo du Jura · gara 1: non ripreso, la gara è definitiva", "Il cambio di cavallo con IRIS DE LA ROCHE · N. 37 Justine Maillard / TANGO III · gara 1: non ripreso, la gara è definitiva"],
  ];
  it.each(cases)("in %s, names the change, the entry and the class", (language, first, second) => {
    const texts = textsFor(language);
    expect(plain(lostText(texts, withdrawn))).toBe(plain(first));
    expect(plain(lostText(texts, horse))).toBe(plain(second));
  });
});

describe("notices of a judge, a late entry or settings a final class kept out", () => {
  const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, " ");
  const judge: LostNotice = { what: "judge", class: "7", why: "class_final", changes: [{ what: "judge", to: "Adrian Häfliger", field: "E" }] };
  const late: LostNotice = { what: "start_list", class: "4", rider: "Lorenzo Maggi", horse: "Quintus van de Berg", why: "class_final", changes: [{ what: "late_entry", to: "" }] };
  const settings: LostNotice = { what: "class", class: "1", why: "class_final", changes: [{ what: "setting", to: "2", field: "options.placed_count" }, { what: "setting", to: "63", field: "options.max_time" }] };
  const cases: [Language, string, string, string][] = [
    ["fr", "Juge E : Adrian Häfliger · épreuve 7 : non repris, l’épreuve est définitive", "L’inscription tardive · Lorenzo Maggi / Quintus van de Berg · épreuve 4 : non repris, l’épreuve est définitive", "Classés : 2, Temps maximal : 63 · épreuve 1 : non repris, l’épreuve est définitive"],
    ["de", "Richter E: Adrian Häfliger · Prüfung 7: nicht übernommen, die Prüfung ist definitiv", "Die Nachnennung · Lorenzo Maggi / Quintus van de Berg · Prüfung 4: nicht übernommen, die Prüfung ist definitiv", "Klassierte: 2, Höchstzeit: 63 · Prüfung 1: nicht übernommen, die Prüfung ist definitiv"],
    ["it", "Giudice E: Adrian Häfliger · gara 7: non ripreso, la gara è definitiva", "L’iscrizione tardiva · Lorenzo Maggi / Quintus van de Berg · gara 4: non ripreso, la gara è definitiva", "Classificati: 2, Tempo massimo: 63 · gara 1: non ripreso, la gara è definitiva"],
  ];
  it.each(cases)("in %s, names whom or what and the values", (language, judged, entered, set) => {
    const texts = textsFor(language);
    expect(plain(lostText(texts, judge))).toBe(plain(judged));
    expect(plain(lostText(texts, late))).toBe(plain(entered));
    expect(plain(lostText(texts, settings))).toBe(plain(set));
  });
});
