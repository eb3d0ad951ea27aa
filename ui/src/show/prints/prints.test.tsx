import { fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInShow } from "../showTesting";
import type { ShowView } from "../types";
import { fitsA4, MOST_PREVIEW_LABELS, previewLabels, type LabelSheet } from "./LabelsDialog";
import { dayStartLists, PrintsScreen } from "./PrintsScreen";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), printAndOpen: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace printsTest {
  export const sheet: LabelSheet = { id: "own-1", name: "A", cols: 3, rows: 8, width_mm: 70, height_mm: 36, top_mm: 4.5, left_mm: 0, gap_x_mm: 2, gap_y_mm: 1, padding_mm: 2, font_pt: 10, align: "left" };
  export const view = (days: ShowView["days"]): ShowView => ({ id: "s", event: null, days, entries: 0, riders: 0, horses: 0 });
}
const { sheet, view } = printsTest;

describe("label preview", () => {
  it("places the labels at 0.85 px per millimetre, row by row", () => {
    const labels = previewLabels(sheet);
    expect(labels).toHaveLength(24);
    expect(labels[0]).toEqual({ left: 0, top: 4.5 * 0.85, width: 70 * 0.85, height: 36 * 0.85 });
    expect(labels[1].left).toBeCloseTo(72 * 0.85);
    expect(labels[3].top).toBeCloseTo((4.5 + 37) * 0.85);
  });

  it("draws at most 600 labels", () => {
    expect(previewLabels({ ...sheet, cols: 20, rows: 30, width_mm: 1, height_mm: 1, gap_x_mm: 0, gap_y_mm: 0 })).toHaveLength(MOST_PREVIEW_LABELS);
  });

  it("follows the office's page bound", () => {
    expect(fitsA4({ ...sheet, gap_x_mm: 0, gap_y_mm: 0 })).toBe(true);
    expect(fitsA4({ ...sheet, gap_x_mm: 0, gap_y_mm: 0, rows: 9 })).toBe(false);
  });
});

describe("prints screen", () => {
  beforeEach(() => {
    localStorage.clear();
    bridge.callCommand.mockReset();
    bridge.printAndOpen.mockReset().mockResolvedValue(undefined);
  });

  it("has a day card only for days with starters, printing those classes", async () => {
    const days = [
      { date: "2026-06-13", classes: [{ id: "a", starters: 0 }] },
      { date: "2026-06-14", classes: [{ id: "b", starters: 4 }, { id: "c", starters: 0 }, { id: "d", starters: 1 }] },
    ];
    expect(dayStartLists(view(days))).toEqual([{ date: "2026-06-14", classes: ["b", "d"] }]);
    renderInShow(<PrintsScreen place={{ show: "s", view: "prints" }} view={view(days)} classes={[]} go={() => {}} />);
    fireEvent.click(screen.getByTestId("print-day-2026-06-14"));
    await waitFor(() => expect(bridge.printAndOpen).toHaveBeenCalledWith({ show: "s", language: "fr", what: "start_list", classes: ["b", "d"] }));
  });

  it("a show without starters has no day section", () => {
    renderInShow(<PrintsScreen place={{ show: "s", view: "prints" }} view={view([{ date: "2026-06-13", classes: [{ id: "a", starters: 0 }] }])} classes={[]} go={() => {}} />);
    expect(screen.queryByTestId("print-day-2026-06-13")).toBeNull();
  });

  it("the letter's text is kept for the show and printed with the window side", async () => {
    renderInShow(<PrintsScreen place={{ show: "s", view: "prints" }} view={view([])} classes={[]} go={() => {}} />);
    fireEvent.click(screen.getByTestId("print-letters"));
    fireEvent.change(await screen.findByTestId("letters-text"), { target: { value: "Bonjour" } });
    expect(localStorage.getItem("letter-text:s")).toBe("Bonjour");
    fireEvent.click(screen.getByTestId("letters-print"));
    await waitFor(() => expect(bridge.printAndOpen).toHaveBeenCalledWith({ show: "s", language: "fr", what: "letters", text: "Bonjour", window: "right" }));
  });

  it("a cancelled export shows no notice", async () => {
    bridge.saveFile.mockResolvedValue(null);
    renderInShow(<PrintsScreen place={{ show: "s", view: "prints" }} view={view([])} classes={[]} go={() => {}} />);
    fireEvent.click(screen.getByTestId("print-excel-entries"));
    await waitFor(() => expect(bridge.saveFile).toHaveBeenCalledWith("Inscriptions.xlsx", "xlsx", expect.any(Function)));
    expect(screen.queryByRole("status")).toBeNull();
  });
});
