import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInShow } from "../showTesting";
import { textsFor } from "../../i18n/I18n";
import { lineSummary, ResultsEntry, type ResultLine, type ResultsView } from "./ResultsEntry";
import { SheetsEntry } from "./SheetsEntry";
import type { SheetRider, SheetsView } from "./sheetsModel";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace narrowTest {
  /** The page at phone width: every max-width query up to 767 px matches. */
  export function phone() {
    vi.stubGlobal("matchMedia", (query: string) => ({
      matches: /max-width: 767px/.test(query),
      addEventListener() {},
      removeEventListener() {},
    }));
  }
  export function rider(entry: number, patch: Partial<SheetRider> = {}): SheetRider {
    return { entry, position: entry, start_number: 10 + entry, rider: `Rider ${entry}`, horse: `Horse ${entry}`, not_starting: false, programme: 1, sheets: {}, penalties: [], percentage: null, part_a: null, part_b: null, out: null, has_result: false, rank: null, ...patch };
  }
  const movement = (number: string) => ({ number, fr: `Mouvement ${number}`, de: "", it: "", coefficient: "1" });
  export const sheets: SheetsView = {
    class: { status: "running" },
    programmes: { "1": { id: 1, name: "FB 01", title_fr: "", title_de: "", title_it: "", kind: "", max_points: "20", sections: [{ title_fr: "A", title_de: "", title_it: "", movements: [movement("1"), movement("2")] }], penalties: [] } },
    judges: [
      { assignment: "a1", letter: "C", name: "Judge C" },
      { assignment: "a2", letter: "M", name: "Judge M" },
    ],
    reasons: [],
    riders: [rider(1), rider(2, { not_starting: true }), rider(3)],
    aside: [],
    totals_per_judge: false,
    driving: false,
  };
  export function line(entry: number, patch: Partial<ResultLine> = {}): ResultLine {
    return { entry, position: entry, start_number: 20 + entry, rider: `Rider ${entry}`, horse: "", not_starting: false, hors_concours: false, values: {}, out: null, over_maximum: false, has_result: false, rank: null, manual_rank: false, placed: false, faults: null, time: null, carried: null, missing: [], ...patch };
  }
  export const results: ResultsView = {
    class: { status: "running", number: "4", discipline: "CS" },
    fields: ["strafpunkte_initial_1", "zeit_initial_1"],
    two_phase: false,
    points: false,
    reasons: [{ code: 2, name: "ausgeschieden" }],
    qualifier: null,
    placed_count: 0,
    ranking_error: null,
    faults_in_seconds: false,
    timekeeper_file: true,
    scales: { counts: "penalties", fixed: false, clock: false },
    uncounted: [],
    lines: [line(1, { has_result: true, faults: "4", time: "61.3" }), line(2, { not_starting: true }), line(3, { out: 2, has_result: true })],
  };
  export function answer(command: string) {
    if (command === "sheets") return sheets;
    if (command === "results") return results;
    if (command === "class_details") return { scoring_table: null, scoring_tables: [], has_results: true };
    if (command === "programmes") return [];
    return { undo: command };
  }
}

describe("narrow entry screens", () => {
  beforeEach(() => {
    narrowTest.phone();
    bridge.callCommand.mockReset().mockImplementation(async (command: string) => narrowTest.answer(command));
  });

  it("judges' sheets: the rider list opens one judge's sheet; past the judge's last mark the next judge shows", async () => {
    renderInShow(<SheetsEntry classId="c1" />);
    fireEvent.click(await within(await screen.findByTestId("sheet-riders")).findByText("Rider 1"));
    expect(screen.getByTestId("sheet-riders").className).toContain("hidden");
    expect(screen.getByLabelText("C 1")).toBeTruthy();
    expect(screen.queryByLabelText("M 1")).toBeNull();
    const last = screen.getByLabelText("C 2");
    fireEvent.focus(last);
    fireEvent.change(last, { target: { value: "7" } });
    fireEvent.keyDown(last, { key: "Enter" });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("M 1")));
    expect(screen.queryByLabelText("C 1")).toBeNull();
    expect(bridge.callCommand).toHaveBeenCalledWith("edit_sheet", { show: "s", class: "c1", entry: 1, judge: "a1", marks: { "2": "7" } });
    const mLast = screen.getByLabelText("M 2");
    fireEvent.focus(mLast);
    fireEvent.keyDown(mLast, { key: "Enter" });
    // Past the last judge: the next rider who starts, at the first judge's first mark.
    await waitFor(() => expect(screen.getByTestId("sheet").textContent).toContain("Rider 3"));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("C 1")));
    fireEvent.click(screen.getByText("cavaliers"));
    expect(screen.getByTestId("sheet-riders").className).not.toContain("hidden");
  });

  it("results: starters listed with their summary; past a starter's last field the next one that starts opens", async () => {
    renderInShow(<ResultsEntry classId="c4" />);
    const list = await screen.findByTestId("result-list");
    expect(within(screen.getByTestId("result-line-21")).getByText("4 · 61.30")).toBeTruthy();
    expect(within(screen.getByTestId("result-line-23")).getByText("éliminé")).toBeTruthy();
    expect(list.querySelectorAll("input")).toHaveLength(0);
    fireEvent.click(within(screen.getByTestId("result-line-21")).getByText("Rider 1"));
    const time = screen.getByLabelText("21 Temps");
    fireEvent.focus(time);
    fireEvent.keyDown(time, { key: "Enter" });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("23 Pén.")));
  });

  it("results: a field the class does not count is passed over; the focus never stays in the field left", async () => {
    bridge.callCommand.mockImplementation(async (command: string) => (command === "results" ? { ...narrowTest.results, uncounted: ["zeit_initial_1"] } : narrowTest.answer(command)));
    renderInShow(<ResultsEntry classId="c4" />);
    await screen.findByTestId("result-list");
    fireEvent.click(within(screen.getByTestId("result-line-21")).getByText("Rider 1"));
    const faults = screen.getByLabelText("21 Pén.");
    faults.focus();
    fireEvent.keyDown(faults, { key: "Enter" });
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText("23 Pén.")));
  });
});

describe("a starter's summary", () => {
  // One missing field is said in the singular, several in the plural.
  it.each([
    ["fr", ["Temps"], "Non classé\u202f: manque Temps"],
    ["fr", ["Temps", "Pén."], "Non classé\u202f: manquent Temps, Pén."],
    ["de", ["Zeit"], "Nicht klassiert: Zeit fehlt"],
    ["de", ["Zeit", "Fehler"], "Nicht klassiert: Zeit, Fehler fehlen"],
    ["it", ["Tempo"], "Non classificato: manca Tempo"],
    ["it", ["Tempo", "Penalità"], "Non classificato: mancano Tempo, Penalità"],
  ] as const)("%s: %j missing reads %s", (language, missing, shown) => {
    const line = narrowTest.line(1, { has_result: true, missing: [...missing] });
    expect(lineSummary(line, narrowTest.results.scales, [], textsFor(language))).toBe(shown);
  });
});
