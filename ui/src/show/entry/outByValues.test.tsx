// A line that its own values put out (a marathon section over its maximum, an obstacle over 300 s, a
// cross over twice the ideal time) reads one word in every language: over the time limit. Its status
// in the entry says so rather than "in the class", and its ranking line, whose reason the office
// names by the name of such a line, reads the same word; never withdrawn or retired.

import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../../i18n/I18n";
import type { Language } from "../../i18n/language";
import type { RankingLine, RankingView } from "../classpage/rankingRules";
import { RankingTable } from "../classpage/RankingTable";
import { renderInShow } from "../showTesting";
import { ResultsEntry, type ResultLine, type ResultsView } from "./ResultsEntry";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

// The name the office gives a line out by its values wherever it gives a reason's name.
const OVER_TIME_LIMIT = "Maximalzeit überschritten";
const WORDS: Record<Language, { over: string; inClass: string; withdrawn: RegExp }> = {
  fr: { over: "Temps maximum dépassé", inClass: "En compétition", withdrawn: /retiré|abandon/ },
  de: { over: "Maximalzeit überschritten", inClass: "Im Wettbewerb", withdrawn: /verzichtet|aufgegeben/ },
  it: { over: "Tempo massimo superato", inClass: "In gara", withdrawn: /rinuncia|ritirato/ },
};

function line(entry: number, patch: Partial<ResultLine> = {}): ResultLine {
  return { entry, position: entry, start_number: entry, rider: `Driver ${entry}`, horse: "", not_starting: false, hors_concours: false, values: {}, out: null, over_maximum: false, has_result: true, rank: null, manual_rank: false, placed: false, faults: null, time: null, carried: null, missing: [], ...patch };
}

const marathon: ResultsView = {
  class: { status: "running", number: "10", discipline: "GE" },
  fields: ["a_start", "a_finish"],
  two_phase: false,
  points: false,
  reasons: [
    { code: 17, name: "ausgeschieden" },
    { code: 19, name: "verzichtet" },
  ],
  qualifier: null,
  placed_count: 1,
  ranking_error: null,
  faults_in_seconds: false,
  timekeeper_file: false,
  scales: { counts: "penalties", fixed: true, clock: true },
  uncounted: [],
  lines: [line(1, { values: { a_start: "36000", a_finish: "38100" }, rank: 1, placed: true, faults: "12" }), line(2, { values: { a_start: "36000", a_finish: "38880" }, over_maximum: true })],
};

function rankingLine(id: string, more: Partial<RankingLine>): RankingLine {
  return { id, team: false, rank: null, manual: false, draw: false, placed: false, rider: `Driver ${id}`, horse: "", club: "", faults: null, time: null, percentage: null, judges: {}, part_a: null, part_b: null, rank_points: null, out: null, ...more };
}

describe.each(["fr", "de", "it"] as const)("a line out by its values in %s", (language) => {
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
  });

  it("has the status over the time limit in the entry, not in the class", async () => {
    bridge.callCommand.mockImplementation(async (command: string) => (command === "results" ? marathon : { scoring_table: null, scoring_tables: [], has_results: true }));
    renderInShow(<ResultsEntry classId="m" />, language);
    await screen.findByText("Driver 2");
    const [first, second] = screen.getAllByTestId("status");
    expect(first.textContent).toBe(WORDS[language].inClass);
    expect(second.textContent).toBe(WORDS[language].over);
    expect(second.className).toContain("text-warn");
  });

  it("reads the same word on the ranking tab", () => {
    const view: RankingView = {
      class: { discipline: "GE", status: "running" },
      placed_count: 1,
      places: 1,
      lines: [rankingLine("1", { rank: 1, placed: true, faults: "12" }), rankingLine("2", { out: OVER_TIME_LIMIT })],
      scales: { counts: "penalties", fixed: true, clock: true },
    };
    render(
      <LanguageProvider language={language}>
        <RankingTable view={view} editable={false} setRank={vi.fn()} />
      </LanguageProvider>,
    );
    const out = screen.getAllByTestId("ranking-line")[1].textContent ?? "";
    expect(out).toContain(WORDS[language].over);
    expect(out).not.toMatch(WORDS[language].withdrawn);
  });
});
