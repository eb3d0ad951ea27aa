// The jump box of the results and the judges' sheets entry: a number that goes nowhere (a starter who
// does not start, a number on no line) says so in the page's language, keeps the focus and the
// number, and the keys typed after it (a digit, Tab, a value) never reach another line's field; a
// hit empties the box and hands the focus to the starter's first field.

import { act, cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Language } from "../../i18n/language";
import { renderInShow } from "../showTesting";
import { ResultsEntry, type ResultLine, type ResultsView } from "./ResultsEntry";
import { SheetsEntry } from "./SheetsEntry";
import type { SheetRider, SheetsView } from "./sheetsModel";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace jumpTest {
  export function line(entry: number, patch: Partial<ResultLine> = {}): ResultLine {
    return { entry, position: entry, start_number: 30 + entry, rider: `Rider ${entry}`, horse: "", not_starting: false, hors_concours: false, values: {}, out: null, over_maximum: false, has_result: false, rank: null, manual_rank: false, placed: false, faults: null, time: null, carried: null, missing: [], ...patch };
  }
  // Start numbers 31 (does not start), 32 and 33; the first line is the one the keys must not reach.
  export const results: ResultsView = {
    class: { status: "running", number: "1", discipline: "CS" },
    fields: ["strafpunkte_initial_1", "zeit_initial_1"],
    two_phase: false,
    points: false,
    reasons: [],
    qualifier: null,
    placed_count: 3,
    ranking_error: null,
    faults_in_seconds: false,
    timekeeper_file: false,
    scales: { counts: "penalties", fixed: false, clock: false },
    uncounted: [],
    lines: [line(2, { values: { strafpunkte_initial_1: "4", zeit_initial_1: "74.71" }, has_result: true }), line(1, { rider: "Lea Rüegg", not_starting: true }), line(3)],
  };
  export function rider(entry: number, patch: Partial<SheetRider> = {}): SheetRider {
    return { entry, position: entry, start_number: 30 + entry, rider: `Rider ${entry}`, horse: "", not_starting: false, programme: 1, sheets: {}, penalties: [], percentage: null, part_a: null, part_b: null, out: null, has_result: false, rank: null, ...patch };
  }
  export const sheets: SheetsView = {
    class: { status: "running" },
    programmes: { "1": { id: 1, name: "FB 01", title_fr: "", title_de: "", title_it: "", kind: "", max_points: "10", sections: [{ title_fr: "A", title_de: "", title_it: "", movements: [{ number: "1", fr: "Arrêt", de: "Halt", it: "Alt", coefficient: "1" }] }], penalties: [] } },
    judges: [{ assignment: "a1", letter: "C", name: "Judge C" }],
    reasons: [],
    riders: [rider(2), rider(1, { rider: "Lea Rüegg", not_starting: true }), rider(3)],
    aside: [],
    totals_per_judge: false,
    driving: false,
  };
  export function answer(command: string) {
    if (command === "results") return results;
    if (command === "sheets") return sheets;
    if (command === "class_details") return { scoring_table: null, scoring_tables: [], has_results: true };
    if (command === "programmes") return [];
    return { undo: command };
  }
  /** The commands that wrote something. */
  export const edits = () => bridge.callCommand.mock.calls.filter(([command]) => !["results", "sheets", "class_details", "programmes"].includes(command));

  /** Types the number into the box and Enter, then what a secretary types next for the starter. */
  export function typeAfterJump(box: HTMLInputElement, number: string) {
    fireEvent.keyDown(window, { key: "j", ctrlKey: true });
    fireEvent.change(box, { target: { value: number } });
    fireEvent.keyDown(box, { key: "Enter" });
    const selected = box.selectionStart === 0 && box.selectionEnd === box.value.length;
    fireEvent.change(box, { target: { value: "0" } });
    const tab = fireEvent.keyDown(box, { key: "Tab" });
    return { selected, tabLeft: tab };
  }
}

const SAID: Record<Language, { missed: string; out: string }> = {
  fr: { missed: "Aucun N° 999 dans cette liste", out: "N° 31 · Lea Rüegg ne part pas : rien à saisir" },
  de: { missed: "Keine Nr. 999 in dieser Liste", out: "Nr. 31 · Lea Rüegg startet nicht: nichts zu erfassen" },
  it: { missed: "Nessun N. 999 in questo elenco", out: "N. 31 · Lea Rüegg non parte: niente da registrare" },
};

describe("the jump box", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset().mockImplementation(async (command: string) => jumpTest.answer(command));
    Element.prototype.scrollIntoView = vi.fn();
  });
  afterEach(cleanup);

  const screens = [
    ["results", () => <ResultsEntry classId="c1" />, "results-entry"],
    ["judges' sheets", () => <SheetsEntry classId="c1" />, "sheets-entry"],
  ] as const;
  const cases = (["fr", "de", "it"] as const).flatMap((language) =>
    screens.flatMap(([name, render, testid]) => [
      [language, name, "a starter who does not start", "31", SAID[language].out, render, testid] as const,
      [language, name, "a number on no line", "999", SAID[language].missed, render, testid] as const,
    ]),
  );

  it.each(cases)("%s, %s: %s says so, keeps the focus, and the keys after it stay in the box", async (language, _name, _what, number, said, render, testid) => {
    renderInShow(render(), language);
    await screen.findByTestId(testid);
    const box = screen.getByTestId("jump-box") as HTMLInputElement;
    const { selected, tabLeft } = jumpTest.typeAfterJump(box, number);
    expect(screen.getByTestId("jump-note").textContent?.replace(/\u202f/g, " ")).toBe(said);
    expect(box.getAttribute("aria-invalid")).toBe("true");
    expect(selected, "the number selected: the next digit begins a new one").toBe(true);
    expect(tabLeft, "Tab stays in the box").toBe(false);
    expect(document.activeElement).toBe(box);
    fireEvent.blur(box);
    await act(async () => {
      await new Promise((done) => setTimeout(done, 120));
    });
    expect(jumpTest.edits()).toEqual([]);
  });

  it.each(screens)("%s: a hit empties the box and hands the keys to the starter's first field", async (_name, render, testid) => {
    renderInShow(render());
    await screen.findByTestId(testid);
    const box = screen.getByTestId("jump-box") as HTMLInputElement;
    box.focus();
    fireEvent.change(box, { target: { value: "33" } });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(box.value).toBe("");
    expect(screen.queryByTestId("jump-note")).toBeNull();
    const first = testid === "results-entry" ? "33 Pén." : "C 1";
    await waitFor(() => expect(document.activeElement?.getAttribute("aria-label")).toBe(first));
  });

  it("Ctrl+J while the focus is on its way to a starter takes the keys that follow into the box", async () => {
    renderInShow(<ResultsEntry classId="c1" />);
    await screen.findByTestId("results-entry");
    const box = screen.getByTestId("jump-box") as HTMLInputElement;
    box.focus();
    fireEvent.change(box, { target: { value: "33" } });
    fireEvent.keyDown(box, { key: "Enter" });
    fireEvent.keyDown(window, { key: "j", ctrlKey: true });
    expect(fireEvent.keyDown(box, { key: "3" }), "the digit is the box's, not held for the starter").toBe(true);
    await act(async () => {
      await new Promise((done) => setTimeout(done, 120));
    });
    expect(document.activeElement).toBe(box);
  });
});
