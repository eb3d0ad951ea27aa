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
