import { describe, expect, it } from "vitest";
import { blockCount, formValid, formOf, lineAfter, offeredKinds, readTime, setupOf } from "./layout";
import { limitParts, emptySections, riderMatches, type SectionRider } from "./SectionsDialog";
import { movedTo } from "./StartListDialogs";
import { nextSort, readColumns, riderStarts, searchStarters, sortStarters, typedPlace, type StarterLine } from "./startLines";

namespace startlistTest {
  export function starter(entry: number, patch: Partial<StarterLine> = {}): StarterLine {
    return {
      kind: "starter",
      entry,
      person: entry,
      position: entry,
      start_number: null,
      time: null,
      rider: `Rider ${entry}`,
      town: "",
      club: "",
      horse: `Horse ${entry}`,
      not_starting: false,
      hors_concours: false,
      carried: null,
      carried_out: false,
      ...patch,
    };
  }
}
const { starter } = startlistTest;

describe("start-list table rules", () => {
  it("sorts start numbers as numbers with the starters without one last in both directions", () => {
    const lines = [starter(1, { start_number: 12 }), starter(2), starter(3, { start_number: 9 }), starter(4, { start_number: 100 })];
    expect(sortStarters(lines, { key: "start_number", descending: false }).map((l) => l.entry)).toEqual([3, 1, 4, 2]);
    expect(sortStarters(lines, { key: "start_number", descending: true }).map((l) => l.entry)).toEqual([4, 1, 3, 2]);
  });

  it("sorts texts ignoring case and accents, ties in start order, the rider by its sort name", () => {
    const lines = [starter(1, { horse: "éclair" }), starter(2, { horse: "Eclair" }), starter(3, { horse: "alto" }), starter(4, { rider: "Zed", more: { rider_sort: "Aaa" } })];
    expect(sortStarters(lines.slice(0, 3), { key: "horse", descending: false }).map((l) => l.entry)).toEqual([3, 1, 2]);
    expect(sortStarters(lines, { key: "rider", descending: false })[0].entry).toBe(4);
    expect(sortStarters([starter(1, { more: { fee: "12,5" } }), starter(2, { more: { fee: "9" } })], { key: "fee", descending: false }).map((l) => l.entry)).toEqual([2, 1]);
  });

  it("cycles the sort: place descending then off; other columns ascending, descending, off", () => {
    expect(nextSort(null, "position")).toEqual({ key: "position", descending: true });
    expect(nextSort({ key: "horse", descending: false }, "position")).toBeNull();
    expect(nextSort(null, "horse")).toEqual({ key: "horse", descending: false });
    expect(nextSort({ key: "horse", descending: false }, "horse")).toEqual({ key: "horse", descending: true });
    expect(nextSort({ key: "horse", descending: true }, "horse")).toBeNull();
  });

  it("finds starters whose texts hold every word", () => {
    const lines = [starter(1, { rider: "Anna Muster", club: "RV Bern", start_number: 17 }), starter(2, { rider: "Bea Muster", more: { owner: "Hof Eich" } })];
    expect(searchStarters(lines, "muster bern").map((l) => l.entry)).toEqual([1]);
    expect(searchStarters(lines, "eich").map((l) => l.entry)).toEqual([2]);
    expect(searchStarters(lines, "17").map((l) => l.entry)).toEqual([1]);
    expect(searchStarters(lines, "  ")).toHaveLength(2);
  });

  it("reads a typed place: digits only, at least 1, at most the starters, not the current place", () => {
    expect(typedPlace("0", 3, 12)).toBeNull();
    expect(typedPlace("99", 3, 12)).toBe(12);
    expect(typedPlace("3", 3, 12)).toBeNull();
    expect(typedPlace("5a", 3, 12)).toBe(5);
    expect(typedPlace("", 3, 12)).toBeNull();
  });

  it("marks a rider whose starts are closer than half the even spread", () => {
    const lines = Array.from({ length: 20 }, (_, i) => starter(i + 1, { person: i === 2 || i === 4 ? 99 : i + 1 }));
    const starts = riderStarts(lines);
    expect(starts.get(3)).toEqual({ rank: 1, count: 2, gap: 2, close: true });
    expect(starts.get(5)?.rank).toBe(2);
    expect(starts.has(1)).toBe(false);
  });

  it("reads the stored columns, any unreadable value being the default", () => {
    expect(readColumns(null)).toEqual(["remarks"]);
    expect(readColumns("{")).toEqual(["remarks"]);
    expect(readColumns('["owner",3]')).toEqual(["remarks"]);
    expect(readColumns('["owner"]')).toEqual(["owner"]);
  });

  it("moves one id to a new index", () => {
    expect(movedTo([1, 2, 3, 4], 1, 2)).toEqual([2, 3, 1, 4]);
    expect(movedTo([1, 2, 3], 3, 0)).toEqual([3, 1, 2]);
  });
});

describe("layout rules", () => {
  it.each([
    ["12h00", 720],
    ["12.00", 720],
    [" 8:05 ", 485],
    ["24:00", null],
    ["12:60", null],
    ["1200", null],
  ])("reads the time %s", (text, minutes) => expect(readTime(text)).toBe(minutes));

  it("counts blocks over the starters, without those not starting when they move up", () => {
    expect(blockCount(25, 2, 10, true)).toBe(3);
    expect(blockCount(25, 2, 10, false)).toBe(3);
    expect(blockCount(20, 1, 10, true)).toBe(2);
    expect(blockCount(0, 0, 10, true)).toBe(1);
  });

  it("refuses a break that does not end after it begins, and sends a line only after a positive count", () => {
    const form = { ...formOf({ layout: "Plain", line_after: null }, 7), kind: "StartTimes" as const };
    expect(form.minutes).toBe("7");
    expect(formValid({ ...form, breaks: [{ from: "12:00", to: "11:30" }] })).toBe(false);
    expect(formValid({ ...form, breaks: [{ from: "12:00", to: "12:30" }] })).toBe(true);
    expect(setupOf({ ...form, lineCount: "5" }, 1, "x").line_after).toBeNull();
    expect(lineAfter("0", "x", "Care")).toBeNull();
    expect(lineAfter("abc", "x", "Care")).toBeNull();
    expect(lineAfter("8", "  ", "Care")).toEqual([8, "Care"]);
  });

  it("sends one heading per block, the blank ones included", () => {
    const form = { ...formOf({ layout: "Plain", line_after: null }, null), kind: "Blocks" as const, headings: ["A", "B", "C", "D"] };
    expect(setupOf({ ...form, headings: ["A"] }, 3, "x").layout).toEqual({ Blocks: { size: 10, headings: ["A", "", ""], move_up: true } });
    expect(setupOf(form, 2, "x").layout).toEqual({ Blocks: { size: 10, headings: ["A", "B"], move_up: true } });
  });

  it("offers blocks to dressage only and start times to dressage and phases other than multitest", () => {
    expect(offeredKinds("CD", null, "Plain")).toEqual(["Plain", "Blocks", "StartTimes"]);
    expect(offeredKinds("CS", null, "Plain")).toEqual(["Plain"]);
    expect(offeredKinds("CC", "cross", "Plain")).toEqual(["Plain", "StartTimes"]);
    expect(offeredKinds("FA", "multitest", "Plain")).toEqual(["Plain"]);
    expect(offeredKinds("CS", null, "Blocks")).toEqual(["Plain", "Blocks"]);
  });
});

describe("section rules", () => {
  const rider: SectionRider = { person: 1, name: "Anna", town: "Bern", club: "RV", horses: [{ entry: 1, horse: "Zora", pony: "C", level: null, comment: "früh", remarks: "", not_starting: false, section: 0 }] };
  it("limits the indexes to the parts and finds the empty sections", () => {
    expect(limitParts([[0, 2], [1]], 1)).toEqual([[0, 0], [0]]);
    expect(emptySections([[0, 0], [2]], 3)).toEqual([1]);
  });
  it("matches a rider by its texts and its horses'", () => {
    expect(riderMatches(rider, "anna zora")).toBe(true);
    expect(riderMatches(rider, "früh")).toBe(true);
    expect(riderMatches(rider, "basel")).toBe(false);
  });
});
