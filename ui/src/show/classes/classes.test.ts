import { describe, expect, it } from "vitest";
import { groupRows, type ClassRow } from "./classRows";
import { detailsArgs, initialState, stateValid, type ClassDetails } from "./ClassDetailsForm";
import { followingModels } from "./ClassesDialogs";
import { prizesArgs } from "./PrizesDialog";
import { isCountText, isTimeText, logoSize, minutesText, prizeRows, timeSeconds } from "./settingsRules";
import { groupedDrop, lineFor, listDropIndex } from "./sortable";

namespace classesTest {
  export function row(id: string, patch: Partial<ClassRow> = {}): ClassRow {
    return { id, published: Number(id.replace(/\D/g, "")), number: id, name: "", title: `Class ${id}`, scoring: "", phase: null, phase_of: null, phases: [], ...patch } as ClassRow;
  }
  export function details(patch: Partial<ClassDetails> = {}): ClassDetails {
    return {
      scoring_table: null, scoring_tables: [], programme: null, uses_programme: false, programme_locked: false, days: [], planned_days: [], has_results: false,
      placed_count: null, max_starters: null, ideal_table: false, ideal_time: null, phase: null, phases: false, eventing: false, ideal_time_penalties: false,
      max_time: null, max_time_penalties: false, rank_points: false, dressage: false, team_dressage: false, team_jumping: false, youth_programme: false,
      totals_per_judge: false, team_3_2: false, team_count_all: false, youth_final: false, driving: null, driving_licences: [], driving_turnouts: [],
      driving_full_event: false, sponsor: "", extra_fields: [], logo: null, published: null, ...patch,
    };
  }
}
const { row, details } = classesTest;

describe("class rows", () => {
  it("puts the parts of one published class in a series and a part of another class in a new group", () => {
    const groups = groupRows([row("12a", { published: 12 }), row("12b", { published: 12 }), row("13a", { published: 13 }), row("14")]);
    expect(groups.map((g) => g.kind)).toEqual(["series", "one", "one"]);
    expect(groups[0].kind === "series" && groups[0].parts.map((p) => p.id)).toEqual(["12a", "12b"]);
  });

  it("puts phases under the class they belong to", () => {
    const groups = groupRows([row("5", { phases: ["5-1", "5-2"] }), row("5-1", { phase_of: "5", phase: "cross" }), row("5-2", { phase_of: "5" }), row("6")]);
    expect(groups.map((g) => g.kind)).toEqual(["phases", "one"]);
    expect(groups[0].kind === "phases" && groups[0].phases.map((p) => p.id)).toEqual(["5-1", "5-2"]);
  });

  it("offers one model per published class without its section letter", () => {
    expect(followingModels([row("12a", { published: 12 }), row("12b", { published: 12 }), row("3")])).toEqual([
      { value: "12", label: "12 · Class 12a" },
      { value: "3", label: "3 · Class 3" },
    ]);
  });
});

describe("sortable lists", () => {
  const days = [
    { id: "2026-04-18", items: ["a", "b", "c"] },
    { id: "2026-04-19", items: ["d"] },
  ];
  it("moves nothing for a drop on the item itself or back at its own place", () => {
    expect(listDropIndex(["a", "b"], "a", "a")).toBeNull();
    expect(listDropIndex(["a", "b"], "a", null)).toBeNull();
    expect(lineFor(days, "a", "a", 10, 10)).toBeNull();
    expect(groupedDrop(days, "b", { item: "a", after: true })).toBeNull();
    expect(groupedDrop(days, "b", { item: "c", after: false })).toBeNull();
  });
  it("drops at the end of another day with that day's count, and within a day counted without the dragged item", () => {
    expect(groupedDrop(days, "a", { item: "d", after: true })).toEqual({ group: "2026-04-19", index: 1 });
    expect(groupedDrop(days, "a", { item: "c", after: true })).toEqual({ group: "2026-04-18", index: 2 });
    expect(groupedDrop(days, "d", { item: "a", after: false })).toEqual({ group: "2026-04-18", index: 0 });
  });
  it("puts the line after a target below the dragged centre, and for equal centres by the flat order", () => {
    expect(lineFor(days, "a", "c", 50, 80)).toEqual({ item: "c", after: false });
    expect(lineFor(days, "a", "c", 90, 80)).toEqual({ item: "c", after: true });
    expect(lineFor(days, "a", "d", 80, 80)).toEqual({ item: "d", after: true });
    expect(lineFor(days, "d", "a", 80, 80)).toEqual({ item: "a", after: false });
  });
});

describe("class settings rules", () => {
  it.each([
    ["1:15", true],
    ["75", true],
    ["1:15,5", true],
    ["75.5", true],
    ["1:75", false],
    ["", false],
    ["1:15:00", false],
  ])("takes %s as a time text: %s", (text, ok) => expect(isTimeText(text)).toBe(ok));

  it("reads time fields to seconds and shows seconds as m:ss", () => {
    expect(timeSeconds("1:15,5")).toBe("75.5");
    expect(timeSeconds("90")).toBe("90");
    expect(timeSeconds("x")).toBeNull();
    expect(minutesText(75.6)).toBe("1:16");
    expect(minutesText(2160)).toBe("36:00");
  });

  it("refuses a placed count of 0, 2.5 or -1 and sends a blank one as null", () => {
    for (const text of ["0", "2.5", "-1"]) expect(isCountText(text)).toBe(false);
    const d = details();
    const s = { ...initialState(d), placed: "" };
    expect(stateValid(d, s)).toBe(true);
    expect(stateValid(d, { ...s, placed: "0" })).toBe(false);
    expect(detailsArgs("c", d, s).placed_count).toBeNull();
  });

  it("never sends the locked options of a class with results, and sends every extra line in order", () => {
    const d = details({ dressage: true, has_results: true, extra_fields: [{ key: "A", value: "1" }, { key: "", value: "" }] });
    const s = initialState(d);
    const args = detailsArgs("c", d, { ...s, lines: [s.lines[1], s.lines[0]] });
    expect(args).not.toHaveProperty("totals_per_judge");
    expect(args.extra_fields).toEqual([{ key: "", value: "" }, { key: "A", value: "1" }]);
    expect(detailsArgs("c", d, { ...s, flags: { ...s.flags, totals_per_judge: true } }).totals_per_judge).toBe(true);
    expect(detailsArgs("c", details(), initialState(details()))).not.toHaveProperty("ideal_time");
  });

  it("scales a logo to 400 pixels on its longer side and never enlarges one", () => {
    expect(logoSize(1200, 800)).toEqual({ width: 400, height: 267 });
    expect(logoSize(300, 200)).toEqual({ width: 300, height: 200 });
    expect(logoSize(4000, 1)).toEqual({ width: 400, height: 1 });
  });

  it("shows at most 30 prize rows and sends blank amounts as 0", () => {
    expect(prizeRows("45")).toBe(30);
    expect(prizeRows("x")).toBe(1);
    expect(prizesArgs(7, "", ["100", " 50,5 ", ""], ["Cup"], 3).prizes).toEqual({ minimum: "0", amounts: ["100", "50.5", "0"], natural: ["Cup", "", ""] });
  });
});
