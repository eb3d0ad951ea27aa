import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DrivenProvider, LanguageProvider, textsFor } from "../../i18n/I18n";
import { isDrivingShow } from "../ShowScreen";
import type { ClassRow } from "../classes/classRows";
import { ClassPage, classIsDriven, entryModeOf, initialTab, resultsSendDue, resultsSendLabel } from "./ClassPage";
import { juryPenaltyValid, OverallPanel, type OverallView } from "./OverallPanel";
import { renderInShow } from "../showTesting";
import { rankEditable, rankingColumns, typedRank, type RankingLine, type RankingView } from "./rankingRules";
import { RankingTable } from "./RankingTable";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace classPageTest {
  export function line(id: string, more: Partial<RankingLine> = {}): RankingLine {
    return { id, team: false, rank: null, manual: false, draw: false, placed: false, rider: `Rider ${id}`, horse: `Horse ${id}`, club: "", faults: null, time: null, percentage: null, judges: {}, part_a: null, part_b: null, rank_points: null, out: null, ...more };
  }
  export function view(lines: RankingLine[], discipline = "CD", judge_order?: string[]): RankingView {
    return { class: { discipline, status: "running" }, placed_count: 1, places: 1, lines, judge_order, scales: { counts: "penalties", fixed: false, clock: false } };
  }
}

describe("ranking table", () => {
  it("lists judge columns in the order E, H, C, M, B when the answer gives none", () => {
    const v = classPageTest.view([classPageTest.line("1", { judges: { C: "70", B: "69", E: "71" }, percentage: "70" })]);
    expect(rankingColumns(v).judges).toEqual(["E", "C", "B"]);
    expect(rankingColumns({ ...v, judge_order: ["B", "C", "E"] }).judges).toEqual(["B", "C", "E"]);
    expect(rankingColumns(classPageTest.view([classPageTest.line("1", { faults: "4" })], "CS")).percentages).toBe(false);
  });

  it.each([
    ["a marathon", "GE", { counts: "penalties", fixed: true, clock: true }, { faults: "10.6", time: "2880.00" }, ["Pénalités", "Temps"], ["10.60", "48:00"]],
    ["a cross", "CROSS", { counts: "penalties", fixed: false, clock: true }, { faults: "3.20", time: "307.5" }, ["Pénalités", "Temps"], ["3.2", "5:07.5"]],
    ["a jumping", "CS", { counts: "penalties", fixed: false, clock: false }, { faults: "4", time: "65.3" }, ["Pénalités", "Temps"], ["4", "65.30"]],
    ["an open test by time", "OF", { counts: "seconds", fixed: true, clock: false }, { faults: "95", time: "95" }, ["Cheval", "Secondes"], ["Horse 1", "95.00"]],
    ["a multitest", "MT", { counts: "points", fixed: true, clock: false }, { faults: "7.5" }, ["Cheval", "Points"], ["Horse 1", "7.50"]],
    ["a driven dressage", "CD", { counts: "penalties", fixed: true, clock: false }, { faults: "48", judges: { C: "48" } }, ["C", "Pénalités"], ["48.00", "48.00"]],
  ] as const)("writes %s with the words and scales of its print", (_, discipline, scales, values, heads, cells) => {
    const v = { ...classPageTest.view([classPageTest.line("1", { rank: 1, placed: true, ...values })], discipline), scales };
    const { container } = render(
      <LanguageProvider language="fr">
        <RankingTable view={v} editable={false} setRank={vi.fn()} />
      </LanguageProvider>,
    );
    expect([...container.querySelectorAll("th")].map((th) => th.textContent).slice(-2)).toEqual(heads);
    expect([...container.querySelectorAll("tbody td")].map((td) => td.textContent).slice(-2)).toEqual(cells);
  });

  it("lets only team lines be ranked by hand in a team ranking", () => {
    const lines = [classPageTest.line("t1", { team: true }), classPageTest.line("5")];
    expect(rankEditable(lines[0], lines)).toBe(true);
    expect(rankEditable(lines[1], lines)).toBe(false);
    expect(rankEditable(lines[1], [lines[1]])).toBe(true);
  });

  it.each([
    ["", null],
    ["3", 3],
    ["0", undefined],
    ["2.5", undefined],
  ])("a hand rank %j sends %j", (text, rank) => {
    expect(typedRank(text)).toBe(rank);
  });

  it("shows the reason of an unranked line and sends a typed rank on Enter, nothing for 0", () => {
    const setRank = vi.fn();
    const v = classPageTest.view([classPageTest.line("1", { rank: 1, placed: true, percentage: "71.5" }), classPageTest.line("2", { out: "ausgeschieden" })]);
    render(
      <LanguageProvider language="fr">
        <RankingTable view={v} editable setRank={setRank} />
      </LanguageProvider>,
    );
    const rows = screen.getAllByTestId("ranking-line");
    expect(within(rows[1]).getByTestId("ranking-percentage").textContent).toBe("éliminé");
    fireEvent.click(within(rows[0]).getByTestId("rank-badge"));
    const field = screen.getByLabelText("Fixer le rang à la main");
    fireEvent.change(field, { target: { value: "0" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(setRank).not.toHaveBeenCalled();
    fireEvent.change(field, { target: { value: "2" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(setRank).toHaveBeenCalledWith(v.lines[0], 2);
  });
});

describe("ranking numbers", () => {
  it("writes marks in short form and percentages and times with two decimals, line by line and down the columns", () => {
    const dressage = classPageTest.view([
      classPageTest.line("1", { rank: 1, placed: true, judges: { C: "154.0", B: "171" }, percentage: "68.4567" }),
      classPageTest.line("2", { rank: 2, judges: { C: "215.50", B: "160.5" }, percentage: "64" }),
    ]);
    render(
      <LanguageProvider language="de">
        <RankingTable view={dressage} editable={false} setRank={vi.fn()} />
      </LanguageProvider>,
    );
    const cells = screen.getAllByTestId("ranking-line").map((row) => [...row.querySelectorAll("td.tabular-nums")].map((cell) => cell.textContent));
    expect(cells).toEqual([
      ["154", "171", "68.45"],
      ["215.5", "160.5", "64.00"],
    ]);
  });

  it("writes faults in short form and times with two decimals in a jumping ranking", () => {
    const jumping = classPageTest.view([classPageTest.line("1", { rank: 1, faults: "4.00", time: "61.5" }), classPageTest.line("2", { rank: 2, faults: "0", time: "59.129" })], "CS");
    render(
      <LanguageProvider language="it">
        <RankingTable view={jumping} editable={false} setRank={vi.fn()} />
      </LanguageProvider>,
    );
    const cells = screen.getAllByTestId("ranking-line").slice(-2).map((row) => [...row.querySelectorAll("td.tabular-nums")].map((cell) => cell.textContent));
    expect(cells).toEqual([
      ["4", "61.50"],
      ["0", "59.12"],
    ]);
  });
});

describe("overall numbers", () => {
  it.each([
    [false, ["1", "31.50", "12.00", "43.50"], ["2", "40.00", "abandon", "abandon"]],
    [true, ["1", "2", "1", "3"], ["2", "1", "abandon", "abandon"]],
  ])("writes one scale down the table, penalties with two decimals or rank points whole (rank points: %j), as the print does", async (rankPoints, first, second) => {
    const cell = (value: string | null, more = {}) => ({ value, rank: null, out: false, reason: null, text: "", jury: null, ...more });
    const values = rankPoints ? [["2", "1", "3.00"], ["1"]] : [["31.50", "12", "43.5"], ["40.0"]];
    const overall: OverallView = {
      class: { status: "final", discipline: "CA" },
      phases: [{ id: "p1", kind: "dressage", date: "2026-06-14", results: 2 } as never, { id: "p2", kind: "marathon", date: "2026-06-14", results: 2 } as never],
      lines: [
        { entry: 1, rank: 1, placed: true, start_number: 1, rider: "A", horse: "H", cells: [cell(values[0][0]), cell(values[0][1])], total: values[0][2], out: false, reason: null },
        { entry: 2, rank: 2, placed: false, start_number: 2, rider: "B", horse: "K", cells: [cell(values[1][0]), cell(null, { out: true, reason: "aufgegeben" })], total: null, out: true, reason: "aufgegeben" },
      ],
      rank_points: rankPoints,
      scales: { counts: "penalties", fixed: !rankPoints, clock: false },
      placed_count: 1,
    };
    bridge.callCommand.mockResolvedValue(overall);
    renderInShow(<OverallPanel classId="c1" open={vi.fn()} />);
    const table = await screen.findByText(first[3]);
    const rows = [...table.closest("tbody")!.querySelectorAll("tr")].map((row) => [...row.querySelectorAll("td.tabular-nums")].map((td) => td.textContent));
    expect(rows).toEqual([first, second]);
  });

  // Each phase's cells in the scales of the phase's own ranking (a cross's 0.4, not 0.40), the total
  // with two decimals.
  it("keeps what a phase counts apart from its own result and rank", async () => {
    const own = { counts: "penalties", fixed: false, clock: false } as const;
    const overall: OverallView = {
      class: { status: "final", discipline: "CC" },
      phases: [
        { id: "p1", kind: "dressage", date: "2026-06-14", results: 1, scales: own },
        { id: "p2", kind: "cross", date: "2026-06-14", results: 1, scales: { ...own, clock: true } },
        { id: "p3", kind: "jumping", date: "2026-06-15", results: 1, scales: own },
      ],
      lines: [
        {
          entry: 1, rank: 4, placed: true, start_number: 1, rider: "A", horse: "H",
          cells: [
            { value: "30.56", rank: 4, out: false, reason: null, text: "69.44 %", jury: null },
            { value: "0.4", rank: 4, out: false, reason: null, text: "5:31", jury: null },
            { value: "4.00", rank: 6, out: false, reason: null, text: "65.3", jury: null },
          ],
          total: "34.96", out: false, reason: null,
        },
      ],
      rank_points: false,
      scales: { counts: "penalties", fixed: true, clock: false },
      placed_count: 1,
    };
    bridge.callCommand.mockResolvedValue(overall);
    renderInShow(<OverallPanel classId="c1" open={vi.fn()} />);
    expect((await screen.findByText("34.96")).tagName).toBe("TD");
    const cells = screen.getAllByTestId("overall-cell").map((cell) => [...cell.children].map((part) => part.textContent));
    expect(cells).toEqual([
      ["30.56", "69.44 % · Rang 4"],
      ["0.4", "5:31 · Rang 4"],
      ["4", "65.3 · Rang 6"],
    ]);
  });

  it("shows the value an eliminated driver still counts, and why a phase adds nothing yet", async () => {
    const cell = (value: string | null, more = {}) => ({ value, rank: null, out: false, reason: null, text: "", jury: null, ...more });
    const overall: OverallView = {
      class: { status: "running", discipline: "CA" },
      phases: [{ id: "p1", kind: "marathon", date: "2026-06-14", results: 2 } as never, { id: "p2", kind: "cones", date: "2026-06-14", results: 2, error: "class 11 cones, start number 4 Émilie Berset: no allowed time for round 1 and licence FB; set it in the cones settings" } as never],
      lines: [{ entry: 2, rank: 2, placed: false, start_number: 2, rider: "B", horse: "K", cells: [cell("25.00"), cell("8.25", { out: true, reason: "ausgeschieden" })], total: "33.25", out: false, reason: null }],
      rank_points: false,
      scales: { counts: "penalties", fixed: true, clock: false },
      placed_count: 1,
    };
    bridge.callCommand.mockResolvedValue(overall);
    renderInShow(<OverallPanel classId="c1" open={vi.fn()} />);
    expect(await screen.findByText("33.25")).toBeTruthy();
    expect(screen.getByText(/· 8\.25$/).textContent).toMatch(/^éliminé · 8\.25$/);
    expect(screen.getByTestId("overall-error").textContent).toContain("Maniabilité · ne compte pas encore dans le total");
    expect(screen.getByTestId("overall-error").textContent).toContain("n° 4 Émilie Berset (manche 1, licence FB)");
    expect(screen.getAllByText("Terrain").length).toBeGreaterThan(0);
  });
});

describe("driven classes", () => {
  it("are the combined driving classes and their phases", () => {
    const rows = [
      { id: "d", discipline: "CA" },
      { id: "e", discipline: "CC" },
    ];
    expect(classIsDriven({ discipline: "CA", phase_of: null }, rows)).toBe(true);
    expect(classIsDriven({ discipline: "HI", phase_of: "d" }, rows)).toBe(true);
    expect(classIsDriven({ discipline: "CD", phase_of: "e" }, rows)).toBe(false);
    expect(classIsDriven({ discipline: "CS", phase_of: null }, rows)).toBe(false);
    expect(isDrivingShow({ event: { disciplines: ["CA"] } as never })).toBe(true);
    expect(isDrivingShow({ event: { disciplines: ["CS", "CA"] } as never })).toBe(false);
    expect(isDrivingShow({ event: null })).toBe(false);
  });

  it.each([
    ["fr", "Meneur", "Cavalier"],
    ["de", "Fahrer", "Reiter"],
    ["it", "Driver", "Cavaliere"],
  ] as const)("in %s head their competitors as drivers", (language, driver, rider) => {
    const v = classPageTest.view([classPageTest.line("1", { rank: 1, placed: true, faults: "4" })], "HI");
    const heads = (driven: boolean) => {
      const { container, unmount } = render(
        <LanguageProvider language={language}>
          <DrivenProvider driven={driven}>
            <RankingTable view={v} editable={false} setRank={vi.fn()} />
          </DrivenProvider>
        </LanguageProvider>,
      );
      const texts = [...container.querySelectorAll("th")].map((th) => th.textContent);
      unmount();
      return texts;
    };
    expect(heads(true)).toContain(driver);
    expect(heads(true)).not.toContain(rider);
    expect(heads(false)).toContain(rider);
    expect(textsFor(language, true).counted(2, "riders")).toBe(textsFor(language, false).counted(2, "drivers"));
  });
});

describe("overall jury penalty", () => {
  it.each([
    ["fr", "+5 pénalité du jury", "Pénalité du jury"],
    ["de", "+5 Strafpunkte der Jury", "Strafpunkte der Jury"],
    ["it", "+5 penalità della giuria", "Penalità della giuria"],
  ] as const)("in %s names the jury penalty by one name, in its own case", async (language, added, title) => {
    const cell = (value: string | null, more = {}) => ({ value, rank: null, out: false, reason: null, text: "", jury: null, ...more });
    const overall: OverallView = {
      class: { status: "running", discipline: "CC" },
      phases: [{ id: "p1", kind: "dressage", date: "2026-06-14", results: 1 } as never],
      lines: [{ entry: 1, rank: 1, placed: true, start_number: 1, rider: "A", horse: "H", cells: [cell("33.00", { jury: "5" })], total: "33.00", out: false, reason: null }],
      rank_points: false,
      scales: { counts: "penalties", fixed: true, clock: false },
      placed_count: 1,
    };
    bridge.callCommand.mockResolvedValue(overall);
    renderInShow(<OverallPanel classId="c1" open={vi.fn()} />, language);
    const word = await screen.findByText(added);
    expect(word.closest("button")!.getAttribute("title")).toBe(title);
  });

  it("writes the points as the print does, without trailing zeros, also in a phase the competitor is out of", async () => {
    const cell = (value: string | null, more = {}) => ({ value, rank: null, out: false, reason: null, text: "", jury: null, ...more });
    const overall: OverallView = {
      class: { status: "running", discipline: "CC" },
      phases: [{ id: "p1", kind: "dressage", date: "2026-06-14", results: 1 } as never, { id: "p2", kind: "jumping", date: "2026-06-14", results: 1 } as never],
      lines: [{ entry: 1, rank: null, placed: false, start_number: 1, rider: "A", horse: "H", cells: [cell("30.50", { jury: "2.50" }), cell(null, { out: true, jury: "5.0" })], total: null, out: true, reason: null }],
      rank_points: false,
      scales: { counts: "penalties", fixed: true, clock: false },
      placed_count: 0,
    };
    bridge.callCommand.mockResolvedValue(overall);
    renderInShow(<OverallPanel classId="c1" open={vi.fn()} />, "de");
    expect(await screen.findByText("+2.5 Strafpunkte der Jury")).toBeTruthy();
    expect(screen.getByText("+5 Strafpunkte der Jury")).toBeTruthy();
  });
});

describe("class page", () => {
  it("has an entry tab only for dressage, result and multitest disciplines", () => {
    expect(entryModeOf("CD")).toBe("sheets");
    expect(entryModeOf("CROSS")).toBe("results");
    expect(entryModeOf("MT")).toBe("multitest");
    expect(entryModeOf("CC")).toBeNull();
    expect(initialTab("entry", null, false)).toBe("list");
    expect(initialTab("ranking", "sheets", true)).toBe("list");
    expect(initialTab("entry", undefined, false)).toBe("entry");
    expect(initialTab("entry", "results", false)).toBe("entry");
  });

  it.each([
    [0, null, false, false, "send_results"],
    [3, null, false, true, "send_results"],
    [3, 1700000000000, false, false, "resend"],
    [3, 1700000000000, true, true, "resend"],
  ] as const)("with %i results sent at %j, changed %j: due %j, labelled %j", (results, sent, changed, due, label) => {
    const row = { results, results_sent: sent, results_changed: changed };
    expect(resultsSendDue(row)).toBe(due);
    expect(resultsSendLabel(row)).toBe(label);
  });

  it("refuses a jury penalty of 0 and accepts 25", () => {
    expect(juryPenaltyValid("0")).toBe(false);
    expect(juryPenaltyValid("25")).toBe(true);
    expect(juryPenaltyValid("2,5")).toBe(true);
  });
});

describe("class page sending", () => {
  const running: ClassRow = {
    id: "c4", published: 4, number: "4", name: "Épreuve 4", title: "Épreuve 4", date: "2026-05-02", time: "", discipline: "OF", category: "", scoring: "",
    starters: 2, not_starting: 0, results: 2, status: "running", start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false,
    numbered: false, unplaced: 0, divide_into: null, over: 0, must_divide: false, phase: null, phase_of: null, phases: [],
  };
  const refusal = "the results of class 4 are not printed, sent or finalised while it cannot be ranked: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)";
  const answers = (check: () => unknown) =>
    bridge.callCommand.mockImplementation(async (command: string) => {
      switch (command) {
        case "start_list":
          return { class: running, lines: [] };
        case "ranking":
          return classPageTest.view([], "OF");
        case "send_check":
          return check();
        case "send":
          return { sent: "results", warnings: [] };
        default:
          return null;
      }
    });
  // The ranking tab: the page opens on it, so the start list's own tools stay out of the way.
  beforeEach(() => localStorage.setItem("class-tab", "ranking"));
  afterEach(() => localStorage.removeItem("class-tab"));
  const sendFromFurtherActions = async (label: string) => {
    fireEvent.pointerDown(await screen.findByRole("button", { name: ACTIONS_MORE[label] }), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByRole("menuitem", { name: label }));
  };
  const ACTIONS_MORE: Record<string, string> = { "Envoyer les résultats": "Autres actions", "Resultate senden": "Weitere Aktionen", "Inviare i risultati": "Altre azioni" };

  // The further actions' send of a class that is not final asks the sending screen's question and
  // refuses first in the send's words, as every road that sends does.
  it.each([
    ["fr", "Envoyer les résultats", "L’épreuve 4 n’est pas définitive : ses résultats peuvent encore changer. Les envoyer quand même ?"],
    ["de", "Resultate senden", "Prüfung 4 ist nicht definitiv: Die Resultate können sich noch ändern. Trotzdem senden?"],
    ["it", "Inviare i risultati", "La gara 4 non è definitiva: i risultati possono ancora cambiare. Inviarli comunque?"],
  ] as const)("in %s asks before the results of a class that is not final go, and sends once confirmed", async (language, label, question) => {
    bridge.callCommand.mockReset();
    answers(() => null);
    renderInShow(<ClassPage show="s" classId="c4" rows={[running]} go={vi.fn()} />, language);
    await sendFromFurtherActions(label);
    expect(await screen.findByText(question)).toBeTruthy();
    expect(bridge.callCommand).toHaveBeenCalledWith("send_check", { show: "s", what: "results", class: "c4" });
    expect(bridge.callCommand).not.toHaveBeenCalledWith("send", expect.anything());
    fireEvent.click(screen.getByTestId("confirm"));
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("send", { show: "s", language, what: "results", class: "c4" }));
  });

  it("refuses the results of a class that cannot be ranked before asking anything", async () => {
    bridge.callCommand.mockReset();
    answers(() => Promise.reject(new Error(refusal)));
    renderInShow(<ClassPage show="s" classId="c4" rows={[running]} go={vi.fn()} />);
    await sendFromFurtherActions("Envoyer les résultats");
    expect(await screen.findByText(refusal)).toBeTruthy();
    expect(screen.queryByText(/n’est pas définitive/)).toBeNull();
    expect(bridge.callCommand).not.toHaveBeenCalledWith("send", expect.anything());
  });
});

describe("class page of a class made of phases", () => {
  const phase = (id: string, kind: string, results: number): ClassRow => ({
    id, published: 1, number: "1", name: "", title: "Épreuve 1", date: "2026-05-02", time: "", discipline: kind === "cross" ? "CROSS" : "CS", category: "", scoring: "",
    starters: 3, not_starting: 0, results, status: "final", start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false,
    numbered: false, unplaced: 0, divide_into: null, over: 0, must_divide: false, phase: kind, phase_of: "e1", phases: [],
  });
  // The parent holds no start list of its own: its results are those of its phases.
  const parent = (status: ClassRow["status"], results_sent: number | null, results_changed: boolean): ClassRow => ({
    ...phase("e1", "", 0), discipline: "CC", phase: null, phase_of: null, phases: ["e1d", "e1x"], status, starters: 0, results_sent, results_changed,
  });
  const overall: OverallView = { class: { status: "final", discipline: "CC" }, phases: [], lines: [], rank_points: false, scales: { counts: "penalties", fixed: true, clock: false }, placed_count: 0 };
  const page = (row: ClassRow, language: "fr" | "de" | "it" = "de") => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string) => {
      switch (command) {
        case "start_list":
          return { class: row, lines: [] };
        case "ranking":
          return classPageTest.view([], "CC");
        case "overall":
          return overall;
        case "send":
          return { sent: "results", warnings: [] };
        default:
          return null;
      }
    });
    renderInShow(<ClassPage show="s" classId="e1" rows={[row, phase("e1d", "dressage", 3), phase("e1x", "cross", 3)]} go={vi.fn()} />, language);
  };

  // Once final, the head offers to send the results its phases hold, as a final jumping class and
  // every phase does; sent and unchanged, it offers only to reopen.
  it.each([
    ["de", "Resultate senden", "Wieder öffnen"],
    ["fr", "Envoyer les résultats", "Rouvrir"],
    ["it", "Inviare i risultati", "Riapri"],
  ] as const)("in %s sends the results of a final class from its head", async (language, send, reopen) => {
    page(parent("final", null, false), language);
    const button = await screen.findByTestId("send-results");
    expect(button.textContent).toBe(send);
    expect(screen.getByTestId("reopen").textContent).toBe(reopen);
    fireEvent.click(button);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("send", { show: "s", language, what: "results", class: "e1" }));
  });

  it("offers the send again once a phase's results changed since, and not while they stand as sent", async () => {
    page(parent("final", 1_700_000_000_000, true));
    expect((await screen.findByTestId("send-results")).textContent).toBe("Erneut senden");
    cleanup();
    page(parent("final", 1_700_000_000_000, false));
    await screen.findByTestId("reopen");
    expect(screen.queryByTestId("send-results")).toBeNull();
  });
});

describe("finalising a class with starters without a result", () => {
  const running: ClassRow = {
    id: "c1", published: 1, number: "1", name: "Épreuve 1", title: "Épreuve 1", date: "2026-05-02", time: "", discipline: "CS", category: "", scoring: "",
    starters: 12, not_starting: 0, results: 2, status: "running", start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false,
    numbered: true, unplaced: 0, divide_into: null, over: 0, must_divide: false, phase: null, phase_of: null, phases: [],
  };
  const late = { entry: 80, start_number: 80, rider: "Olivier Rossier", horse: "Tiffany du Jura" };
  // Ten starters without a result: eight are named, the other two counted.
  const ten = [late, ...Array.from({ length: 9 }, (_, i) => ({ entry: i + 1, start_number: i + 1, rider: `Rider ${i + 1}`, horse: `Horse ${i + 1}` }))];
  const answers = (without: unknown[], refusal: string | null = null) =>
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "start_list") return { class: running, lines: [] };
      if (command === "ranking") return { ...classPageTest.view([], "CS"), without_result: without, finalise_refusal: refusal };
      if (command === "finalise") return refusal ? Promise.reject(new Error(refusal)) : { undo: "finalise" };
      return null;
    });
  beforeEach(() => {
    bridge.callCommand.mockReset();
    localStorage.setItem("class-tab", "ranking");
  });
  afterEach(() => localStorage.removeItem("class-tab"));
  const finalised = () => bridge.callCommand.mock.calls.filter(([command]) => command === "finalise");

  it.each([
    ["fr", "N° 80 · Olivier Rossier · Tiffany du Jura", "et 2 autres", "Clore quand même"],
    ["de", "Nr. 80 · Olivier Rossier · Tiffany du Jura", "und 2 weitere", "Trotzdem abschliessen"],
    ["it", "N. 80 · Olivier Rossier · Tiffany du Jura", "e altri 2", "Chiudi comunque"],
  ] as const)("in %s names them before the class is declared final, and finalises once confirmed", async (language, named, others, confirm) => {
    answers(ten);
    renderInShow(<ClassPage show="s" classId="c1" rows={[running]} go={vi.fn()} />, language);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("ranking", { show: "s", class: "c1" }));
    fireEvent.click(await screen.findByTestId("finalise"));
    const asked = await screen.findByTestId("finalise-unresulted");
    expect(asked.textContent).toContain(textsFor(language).t("finalise_unresulted"));
    const items = within(asked).getAllByRole("listitem").map((item) => item.textContent);
    expect(items).toHaveLength(8);
    expect(items[0]).toBe(named);
    expect(asked.textContent).toContain(others);
    expect(finalised()).toEqual([]);
    const button = screen.getByTestId("confirm");
    expect(button.textContent).toBe(confirm);
    fireEvent.click(button);
    await waitFor(() => expect(finalised()).toEqual([["finalise", { show: "s", class: "c1" }]]));
  });

  it("asks nothing when every starter has a result or does not start, nor before a refusal", async () => {
    answers([]);
    const { unmount } = renderInShow(<ClassPage show="s" classId="c1" rows={[running]} go={vi.fn()} />);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("ranking", { show: "s", class: "c1" }));
    fireEvent.click(await screen.findByTestId("finalise"));
    await waitFor(() => expect(finalised()).toHaveLength(1));
    unmount();
    bridge.callCommand.mockReset();
    // A class the office refuses to finalise: the refusal comes at once, the question never.
    const refusal = "the results of class 1 are not final while a judge's sheet lacks marks: start number 3 Anna Muster: judge C has no sheet";
    answers([late], refusal);
    renderInShow(<ClassPage show="s" classId="c1" rows={[running]} go={vi.fn()} />);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("ranking", { show: "s", class: "c1" }));
    fireEvent.click(await screen.findByTestId("finalise"));
    await waitFor(() => expect(finalised()).toHaveLength(1));
    expect(screen.queryByTestId("finalise-unresulted")).toBeNull();
  });
});
