// A starter's status in every entry (results of a marathon or the cones, a dressage sheet, a
// multitest) reads "—" until the class holds something of the line, and "in the class" from then on;
// the reasons follow in the list either way.

import { cleanup, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { textsFor } from "../../i18n/I18n";
import { renderInShow } from "../showTesting";
import { MultitestEntry, type MultitestView } from "./MultitestEntry";
import { ResultsEntry, type ResultLine, type ResultsView } from "./ResultsEntry";
import { SheetsEntry } from "./SheetsEntry";
import type { SheetRider, SheetsView } from "./sheetsModel";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

const REASONS = [{ code: 17, name: "ausgeschieden" }];

function line(entry: number, patch: Partial<ResultLine> = {}): ResultLine {
  return { entry, position: entry, start_number: entry, rider: `Driver ${entry}`, horse: "", not_starting: false, hors_concours: false, values: {}, out: null, over_maximum: false, has_result: false, rank: null, manual_rank: false, placed: false, faults: null, time: null, carried: null, missing: [], ...patch };
}

function results(discipline: string, fields: string[], values: Record<string, string>): ResultsView {
  return {
    class: { status: "running", number: "10", discipline },
    fields,
    two_phase: false,
    points: false,
    reasons: REASONS,
    qualifier: null,
    placed_count: 1,
    ranking_error: null,
    faults_in_seconds: false,
    timekeeper_file: false,
    scales: { counts: "penalties", fixed: true, clock: discipline === "GE" },
    uncounted: [],
    lines: [line(1, { values, has_result: true, rank: 1, placed: true, faults: "3" }), line(2)],
  };
}

function rider(entry: number, patch: Partial<SheetRider> = {}): SheetRider {
  return { entry, position: entry, start_number: entry, rider: `Rider ${entry}`, horse: `Horse ${entry}`, not_starting: false, programme: 1, sheets: {}, penalties: [], percentage: null, part_a: null, part_b: null, out: null, has_result: false, rank: null, ...patch };
}

const sheets: SheetsView = {
  class: { status: "running" },
  programmes: { "1": { id: 1, name: "FB 01", title_fr: "", title_de: "", title_it: "", kind: "", max_points: "20", sections: [{ title_fr: "A", title_de: "", title_it: "", movements: [{ number: "1", fr: "Arrêt", de: "Halt", it: "Alt", coefficient: "1" }] }], penalties: [] } },
  judges: [{ assignment: "a1", letter: "C", name: "Judge C" }],
  reasons: REASONS,
  riders: [rider(1), rider(2, { has_result: true, sheets: { a1: { marks: { "1": "7" }, complete: true, total: "7", percent: "35", entered: null } } })],
  aside: [],
  totals_per_judge: false,
  driving: true,
};

const multitest: MultitestView = {
  class: { status: "running" },
  programme: "B4",
  items: [{ number: "1", coefficient: "1" }],
  judges: [{ assignment: "m1", letter: "C", name: "Judge C" }],
  reasons: REASONS,
  lines: [
    { entry: 1, position: 1, start_number: 1, rider: "Rider 1", horse: "", not_starting: false, out: null, has_result: false, marks: {}, totals: {}, total: null, rank: null, placed: false },
    { entry: 2, position: 2, start_number: 2, rider: "Rider 2", horse: "", not_starting: false, out: null, has_result: true, marks: { m1: { "1": "7" } }, totals: {}, total: null, rank: null, placed: false },
  ],
  scales: { counts: "penalties", fixed: true, clock: false },
};

function answering(views: Record<string, unknown>) {
  bridge.callCommand.mockImplementation(async (command: string) => views[command] ?? { scoring_table: null, scoring_tables: [], has_results: true });
}

const statuses = () => screen.getAllByTestId("status").map((button) => button.textContent);

describe.each(["fr", "de", "it"] as const)("a starter's status before a result in %s", (language) => {
  const inClass = textsFor(language).t("in_class");
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
  });

  it.each([
    ["marathon", "GE", ["a_start", "a_finish"], { a_start: "36000", a_finish: "38100" }],
    ["cones", "HI", ["zeit_1", "hindernis_1"], { zeit_1: "151.2" }],
  ])("in the %s results", async (_kind, discipline, fields, values) => {
    answering({ results: results(discipline, fields, values) });
    renderInShow(<ResultsEntry classId="p" />, language);
    await screen.findByText("Driver 2");
    expect(statuses()).toEqual([inClass, "—"]);
    // The list opens on the dash and offers the reasons.
    fireEvent.pointerDown(screen.getAllByTestId("status")[1], { button: 0, ctrlKey: false });
    const items = (await screen.findAllByRole("menuitemradio")).map((item) => item.textContent);
    expect(items[0]).toBe("—");
    expect(items).toHaveLength(2);
  });

  it("in the judges' sheets", async () => {
    answering({ sheets, programmes: [] });
    renderInShow(<SheetsEntry classId="d" />, language);
    await screen.findAllByText("Rider 2");
    expect(statuses()).toEqual(["—"]);
    fireEvent.click(within(screen.getByTestId("sheet-riders")).getByText("Rider 2"));
    expect(statuses()).toEqual([inClass]);
  });

  it("in the multitest", async () => {
    answering({ multitest });
    renderInShow(<MultitestEntry classId="m" />, language);
    await screen.findByTestId("multitest-entry");
    expect(statuses()).toEqual(["—"]);
    fireEvent.click(screen.getAllByText("Rider 2")[0]);
    expect(statuses()).toEqual([inClass]);
  });
});
