import { describe, expect, it } from "vitest";
import { textsFor } from "../../i18n/I18n";
import { startsText } from "./startsText";

describe("where a new entry starts", () => {
  // An eventing class starts its late entry in each of its phases: the toast names every one.
  const phases = ["dressage", "cross", "jumping"].map((phase) => ({ class: "1", phase, start_number: 31, position: 7 }));

  it.each([
    ["fr", "Épreuve 1 Dressage\u202f: N° 31, place 7 · Épreuve 1 Cross\u202f: N° 31, place 7 · Épreuve 1 Saut\u202f: N° 31, place 7"],
    ["de", "Prüfung 1 Dressur: Nr. 31, Platz 7 · Prüfung 1 Gelände: Nr. 31, Platz 7 · Prüfung 1 Springen: Nr. 31, Platz 7"],
    ["it", "Gara 1 Dressage: N. 31, posto 7 · Gara 1 Cross: N. 31, posto 7 · Gara 1 Salto: N. 31, posto 7"],
  ] as const)("names each phase in %s", (language, told) => {
    expect(startsText(phases, textsFor(language))).toBe(told);
  });

  it("names a class that is not a phase alone, and nothing without a start", () => {
    expect(startsText([{ class: "12", phase: null, start_number: null, position: 14 }], textsFor("fr"))).toBe("Épreuve 12\u202f: place 14");
    expect(startsText([], textsFor("fr"))).toBeUndefined();
  });
});
