import { describe, expect, it } from "vitest";
import { initialsColour, initialsOf } from "./basics";
import { dialogTitle } from "./Dialog";
import { matchingOptions, searchForm } from "./SearchSelect";

describe("shared pieces", () => {
  it("search without case or diacritics, every word anywhere", () => {
    const options = [
      { value: 1, label: "Zoé Müller", detail: "Genève" },
      { value: 2, label: "Zoe Muller", detail: "Bern" },
      { value: 3, label: "Anna Schär" },
    ];
    expect(searchForm("Ÿvès Ñoël")).toBe("yves noel");
    expect(matchingOptions(options, "zoe GENEVE").map((o) => o.value)).toEqual([1]);
    expect(matchingOptions(options, "  mull ").map((o) => o.value)).toEqual([1, 2]);
    expect(matchingOptions(options, "schar").map((o) => o.value)).toEqual([3]);
    expect(matchingOptions(options, "nobody")).toEqual([]);
    expect(matchingOptions(options, "")).toHaveLength(3);
  });

  it("make initials from the first two words with letters", () => {
    expect(initialsOf("anne-marie de la tour")).toBe("AM");
    expect(initialsOf("  élodie   ")).toBe("É");
    expect(initialsOf("12 - 34")).toBe("?");
    expect(initialsOf("(Paul) Emery")).toBe("PE");
    expect(initialsColour("")).toBe(0);
    expect(initialsColour("a")).toBe(97 % 4);
    const long = "x".repeat(100);
    expect(initialsColour(long)).toBeGreaterThanOrEqual(0);
    expect(initialsColour(long)).toBeLessThan(4);
  });

  it("drop one trailing ellipsis from dialog titles", () => {
    expect(dialogTitle("Supprimer…")).toBe("Supprimer");
    expect(dialogTitle("Exporter...")).toBe("Exporter");
    expect(dialogTitle("Attendre……")).toBe("Attendre…");
  });
});
