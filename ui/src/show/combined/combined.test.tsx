import { fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { textsFor } from "../../i18n/I18n";
import { renderInShow } from "../showTesting";
import { CombinedEditor } from "./CombinedEditor";
import { CombinedPage, twoPlaces, type CombinedView } from "./CombinedPage";
import { describe as describeRanking, effectiveMethod, methodAllowed, saveArgs, shownTieBreak, type Candidate } from "./combinedRules";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), printAndOpen: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace combinedTest {
  export const cls = (id: string, discipline: string): Candidate => ({ id, number: id.toUpperCase(), discipline, category: "L", scoring: "", date: "2026-06-14" });
  export const s1 = cls("s1", "CS");
  export const s2 = cls("s2", "CS");
  export const d1 = cls("d1", "CD");
  export const d2 = cls("d2", "CD");
}
const { s1, s2, d1, d2 } = combinedTest;

describe("combined methods", () => {
  it.each([
    ["two jumping classes", [s1, s2], ["penalties", "ranks"]],
    ["two dressage classes", [d1, d2], ["percentages", "ranks"]],
    ["jumping and dressage", [s1, d1], ["ranks"]],
  ] as const)("%s allow %j", (_, chosen, allowed) => {
    expect((["penalties", "percentages", "ranks"] as const).filter((m) => methodAllowed(m, [...chosen]))).toEqual(allowed);
  });

  it("a method no longer allowed falls back to percentages for dressage, else ranks", () => {
    expect(effectiveMethod("penalties", [s1, d1])).toBe("ranks");
    expect(effectiveMethod("penalties", [d1, d2])).toBe("percentages");
    expect(effectiveMethod("percentages", [s1, s2])).toBe("ranks");
  });

  it("the tie-break moves to the last chosen class when its class is dropped", () => {
    expect(shownTieBreak("s1", [s1, s2])).toBe("s1");
    expect(shownTieBreak("d1", [s1, s2])).toBe("s2");
    expect(shownTieBreak(null, [])).toBeNull();
  });

  it("penalties with no tie send no tie-break; ranks always send one; classes go in candidate order", () => {
    const candidates = [s1, s2, d1];
    expect(saveArgs({ name: "Final", chosen: ["s2", "s1"], method: "penalties", tie: "none", tieBreak: null }, candidates)).toEqual({ name: "Final", classes: ["s1", "s2"], method: "penalties", tie: "none" });
    expect(saveArgs({ name: "Final", chosen: ["s1", "d1"], method: "penalties", tie: "faults", tieBreak: null }, candidates, "k")).toEqual({ id: "k", name: "Final", classes: ["s1", "d1"], method: "ranks", tie_break: "d1" });
    expect(saveArgs({ name: " ", chosen: ["s1", "s2"], method: "ranks", tie: "none", tieBreak: null }, candidates)).toBeNull();
    expect(saveArgs({ name: "One", chosen: ["s1"], method: "ranks", tie: "none", tieBreak: null }, candidates)).toBeNull();
  });

  it("describes a ranking with its tie rule", () => {
    const texts = textsFor("fr");
    expect(describeRanking(texts, { method: "ranks", tie: "rank", tie_break: "b", classes: [{ id: "a", number: "3", date: "" }, { id: "b", number: "4", date: "" }] })).toBe(
      `${texts.t("method_ranks")} · ${texts.t("tie_label")} ${texts.t("tie_rank_before")} 4 ${texts.t("tie_rank_after")}`,
    );
    expect(twoPlaces("68.456")).toBe("68.45");
    expect(twoPlaces("7")).toBe("7.00");
  });
});

describe("combined screens", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
  });

  it("choosing a jumping and a dressage class switches the editor to ranks and saves", async () => {
    bridge.callCommand.mockImplementation(async (command: string) => (command === "combined_number" ? "K1" : { id: "new", undo: "set_combined" }));
    const saved = vi.fn();
    renderInShow(<CombinedEditor show="s" candidates={[s1, s2, d1]} onSaved={saved} />);
    fireEvent.change(screen.getByTestId("combined-name"), { target: { value: "Finale" } });
    fireEvent.click(screen.getByTestId("combined-class-s1"));
    fireEvent.click(screen.getByTestId("combined-class-d1"));
    expect(screen.getByTestId("method-ranks").getAttribute("aria-checked")).toBe("true");
    expect(screen.getByTestId("method-penalties").getAttribute("aria-disabled")).toBe("true");
    fireEvent.click(screen.getByTestId("combined-save"));
    await waitFor(() => expect(saved).toHaveBeenCalledWith("new"));
    expect(bridge.callCommand).toHaveBeenCalledWith("set_combined", { show: "s", name: "Finale", classes: ["s1", "d1"], method: "ranks", tie_break: "d1" });
  });

  it("a ranking whose lines all lack a rank shows no send button", async () => {
    const view: CombinedView = {
      ranking: { id: "k", name: "Finale", method: "penalties", tie: "none", tie_break: null, classes: [{ id: "s1", number: "1", date: "" }], number: "K1" },
      lines: [{ rank: null, rider: "Anna", club: null, horse: "Fleur", cells: [{ missing: true, rank: null, faults: null, time: null, percentage: null, out: null }], total: null, tie_break: null, placed: false }],
      sent: null,
      changed: false,
      scales: [{ counts: "penalties", fixed: false, clock: false }],
    };
    bridge.callCommand.mockResolvedValue(view);
    renderInShow(<CombinedPage place={{ show: "s", view: "combined", class: "k" }} view={{ id: "s", event: null, days: [], entries: 0, riders: 0, horses: 0 }} classes={[]} go={() => {}} />);
    await screen.findByTestId("combined-table");
    expect(screen.queryByTestId("combined-send")).toBeNull();
  });

  it("writes each class's faults and time as that class's ranking and the print write them", async () => {
    const view: CombinedView = {
      ranking: { id: "k", name: "Finale", method: "penalties", tie: "none", tie_break: null, classes: [{ id: "s1", number: "1", date: "" }, { id: "x1", number: "2", date: "" }], number: "K1" },
      lines: [
        {
          rank: 1, rider: "Anna", club: null, horse: "Fleur", placed: true, tie_break: null, total: "24.00",
          cells: [
            { missing: false, rank: 2, faults: "4.0", time: "61", percentage: null, out: null },
            { missing: false, rank: 1, faults: "20.00", time: "307.5", percentage: null, out: null },
          ],
        },
      ],
      sent: null,
      changed: false,
      // A cross's times on a clock.
      scales: [{ counts: "penalties", fixed: false, clock: false }, { counts: "penalties", fixed: false, clock: true }],
    };
    bridge.callCommand.mockResolvedValue(view);
    renderInShow(<CombinedPage place={{ show: "s", view: "combined", class: "k" }} view={{ id: "s", event: null, days: [], entries: 0, riders: 0, horses: 0 }} classes={[]} go={() => {}} />);
    const table = await screen.findByTestId("combined-table");
    const cells = [...table.querySelectorAll("tbody td")].slice(2).map((td) => [...td.querySelectorAll("div")].map((part) => part.textContent));
    expect(cells).toEqual([["4", "61.00"], ["20", "5:07.5"], []]);
    expect([...table.querySelectorAll("tbody td")][4].textContent).toBe("24");
  });

  it("standings that fail to load again are not shown under the error; the head and its tools stay", async () => {
    const view: CombinedView = {
      ranking: { id: "k", name: "Finale", method: "penalties", tie: "none", tie_break: null, classes: [{ id: "s1", number: "1", date: "" }], number: "K1" },
      lines: [{ rank: 1, rider: "Anna", club: null, horse: "Fleur", cells: [{ missing: false, rank: 1, faults: "0", time: "61", percentage: null, out: null }], total: "0", tie_break: null, placed: true }],
      sent: null,
      changed: false,
      scales: [{ counts: "penalties", fixed: false, clock: false }],
    };
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "send") return { undo: "send" };
      if (bridge.callCommand.mock.calls.filter(([c]) => c === "combined").length > 1) throw new Error("class 1: enter the ideal time");
      return view;
    });
    renderInShow(<CombinedPage place={{ show: "s", view: "combined", class: "k" }} view={{ id: "s", event: null, days: [], entries: 0, riders: 0, horses: 0 }} classes={[]} go={() => {}} />);
    await screen.findByTestId("combined-table");
    fireEvent.click(screen.getByTestId("combined-send"));
    await waitFor(() => expect(screen.queryByTestId("combined-table")).toBeNull());
    expect(screen.queryByText("Anna")).toBeNull();
    expect(screen.queryByTestId("combined-send")).toBeNull();
    expect(screen.getByTestId("combined-print")).toBeTruthy();
    expect(screen.getAllByText("Finale").length).toBeGreaterThan(0);
  });
});
