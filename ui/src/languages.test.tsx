// Every screen reads in the user's language: the root screens of a German and an Italian page
// (welcome with both forms, library, account dialog, settings with each tab) are rendered and their
// whole text searched for English words of a short list, for a raw dictionary key and for Mac keys;
// so are the entry screens of the classes made of phases (an eventing class's overall with its jury
// penalty, a cross, a derby, an open test and a multitest), in French and Italian also for German.

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import type { ReactNode } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import App from "./App";
import { ChangeProvider } from "./frame/changeContext";
import { ToastProvider } from "./frame/toasts";
import { LanguageProvider } from "./i18n/I18n";
import type { Language } from "./i18n/language";
import { OverallPanel } from "./show/classpage/OverallPanel";
import { MultitestEntry } from "./show/entry/MultitestEntry";
import { ResultsEntry } from "./show/entry/ResultsEntry";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), setMessageTranslator: vi.fn(), openFile: vi.fn(), saveFile: vi.fn(), inShell: false }));
vi.mock("./bridge", () => bridge);

const ENGLISH = /\b(the|and|undo|redo|cancel|save|close|loading|settings|search|please|characters|error|show|shows|classes|entries|results|sign in|sign up|updates|advanced|general)\b/i;
const RAW_KEY = /\b[a-z]+(?:_[a-z0-9]+)+\b/;
const MAC_KEYS = /[⌘⇧⌥]/;
const GERMAN = /\b(und|der|die|das|Zeit|Strafpunkte|Fehler|Hindernis|Richter|Gesamt|Rang|Teilprüfung|Prüfung)\b/;
// "Rang" is French as well ("Rang 3" in an overall cell).
const GERMAN_IN_FRENCH = /\b(und|der|die|das|Zeit|Strafpunkte|Fehler|Hindernis|Richter|Gesamt|Teilprüfung|Prüfung)\b/;

const SHOW = {
  id: "E9",
  event: { id: 1, number: "E9", title: ["Concours d’Avenches"], place: "Avenches", from: "2026-06-13", to: "2026-06-14", disciplines: ["CS", "CD"] },
  entries: 1,
  classes: 1,
  results: 1,
  rehearsal: false,
  training: true,
  archived: false,
  online: false,
  role: null,
};

function office(signedIn: boolean) {
  bridge.callCommand.mockImplementation(async (command: string) => {
    switch (command) {
      case "account":
        return signedIn
          ? { server: "https://corvano.app", signed_in: true, account: { id: 1, name: "Anna", email: "a@x.ch", language: "de", server: "https://corvano.app" } }
          : { server: "https://corvano.app", signed_in: false };
      case "library":
        return [SHOW];
      case "online_shows":
        return { ok: true, shows: [], requests: [] };
      case "account_settings":
        return { ok: true, account: { archive_after_weeks: 4 } };
      case "error_log":
        return [];
      default:
        return {};
    }
  });
}

function offending(patterns = [ENGLISH, RAW_KEY, MAC_KEYS]): string[] {
  const text = document.body.textContent ?? "";
  return patterns.flatMap((pattern) => text.match(pattern)?.map((found) => `${found} in …${text.slice(Math.max(0, text.indexOf(found) - 40), text.indexOf(found) + 40)}…`) ?? []).slice(0, 1);
}

describe.each(["de", "it"] as const)("a page in %s", (language) => {
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
    localStorage.clear();
    window.location.hash = "";
  });

  it("shows no English, no raw key and no Mac key on the welcome screen and its forms", async () => {
    localStorage.setItem("language", language);
    office(false);
    render(<App />);
    await screen.findByTestId("welcome-screen");
    expect(offending()).toEqual([]);
    fireEvent.click(screen.getAllByRole("tab")[1]);
    fireEvent.submit(screen.getByTestId("sign-in-form"));
    expect((await screen.findByRole("alert")).textContent).toBe(language === "de" ? "Bitte Ihren Namen angeben." : "Il vostro nome, per favore.");
    expect(offending()).toEqual([]);
  });

  it("shows no English, no raw key and no Mac key in the library, the account dialog and every settings tab", async () => {
    localStorage.setItem("language", language);
    office(true);
    render(<App />);
    await screen.findByTestId("show-card");
    expect(offending()).toEqual([]);

    fireEvent.click(screen.getByTestId("account-button"));
    await screen.findByTestId("auto-archive");
    expect(offending()).toEqual([]);
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    await waitFor(() => expect(screen.queryByTestId("auto-archive")).toBeNull());

    fireEvent.click(screen.getByTestId("settings-button"));
    const tabs = await screen.findAllByRole("tab");
    expect(tabs.length).toBe(4);
    expect(document.body.textContent).toContain("Ctrl++ Ctrl+− Ctrl+0");
    for (const tab of tabs) {
      fireEvent.mouseDown(tab, { button: 0 });
      await waitFor(() => expect(tab.getAttribute("aria-selected")).toBe("true"));
      expect(offending()).toEqual([]);
    }
  });
});

// The answers the phase screens read, small and with invented names.
const REASONS = [{ code: 27, name: "ausgeschieden" }];
const cell = (value: string | null, rank: number | null, text: string, jury: string | null = null) => ({ value, rank, out: false, reason: null, text, jury });
const OVERALL = {
  class: { status: "running", discipline: "CC" },
  phases: [
    { id: "E_cd", kind: "dressage", date: "2026-09-12", results: 2 },
    { id: "E_cs", kind: "jumping", date: "2026-09-12", results: 2 },
    { id: "E_cross", kind: "cross", date: "2026-09-13", results: 2 },
  ],
  lines: [
    { entry: 1, rank: 1, placed: true, start_number: 1, rider: "Léa Rochat", horse: "Luna", cells: [cell("32", 2, "70.00 %", "2"), cell("4", 2, "70"), cell("0", 1, "300")], total: "36", out: false, reason: null },
    {
      entry: 2,
      rank: null,
      placed: false,
      start_number: 2,
      rider: "Noé Favre",
      horse: "Iris",
      cells: [cell("20", 1, "80.00 %"), cell("0", 1, "72"), { value: null, rank: null, out: true, reason: "ausgeschieden", text: "", jury: null }],
      total: null,
      out: true,
      reason: "ausgeschieden",
    },
  ],
  rank_points: false,
  scales: { counts: "penalties", fixed: true, clock: false },
  placed_count: 1,
};
const resultLine = (entry: number, values: Record<string, string>, rest: Record<string, unknown> = {}) => ({
  entry,
  position: entry,
  start_number: entry,
  rider: entry === 1 ? "Léa Rochat" : "Noé Favre",
  horse: "Luna",
  not_starting: false,
  hors_concours: false,
  values,
  out: null,
  over_maximum: false,
  has_result: Object.keys(values).length > 0,
  rank: null,
  manual_rank: false,
  placed: false,
  faults: null,
  time: null,
  carried: null,
  missing: [],
  ...rest,
});
const results = (discipline: string, fields: string[], first: Record<string, string>, second: Record<string, string>) => ({
  class: { status: "running", number: "1", discipline },
  fields,
  two_phase: false,
  points: fields.includes("punkte"),
  reasons: REASONS,
  qualifier: null,
  placed_count: 1,
  ranking_error: null,
  faults_in_seconds: false,
  timekeeper_file: discipline === "CROSS",
  scales: { counts: fields.includes("punkte") ? "points" : "penalties", fixed: discipline !== "CROSS", clock: discipline === "CROSS" },
  uncounted: [],
  lines: [resultLine(1, first, { rank: 1, placed: true, faults: "15.63", time: "62.5" }), resultLine(2, second, { missing: [fields[fields.length - 1]], over_maximum: discipline === "CROSS" })],
});
const RESULTS: Record<string, unknown> = {
  cross: results("CROSS", ["zeit_initial_1", "strafpunkte_initial_1"], { zeit_initial_1: "300", strafpunkte_initial_1: "0" }, { zeit_initial_1: "601" }),
  derby: results("DE", ["zeit", "abwuerfe", "uebrige"], { zeit: "62.5", abwuerfe: "0", uebrige: "0" }, { zeit: "61.3", abwuerfe: "4.1" }),
  open: results("OF", ["punkte", "sekunden"], { punkte: "80", sekunden: "95" }, { punkte: "85" }),
};
const MULTITEST = {
  class: { status: "running" },
  programme: "B4",
  items: Array.from({ length: 18 }, (_, i) => ({ number: String(i + 1), coefficient: [12, 16, 17, 18].includes(i + 1) ? "2" : "1" })),
  judges: [{ assignment: "a1", letter: "C", name: "Anne Golay" }],
  reasons: REASONS,
  lines: [
    { entry: 1, position: 1, start_number: 1, rider: "Léa Rochat", horse: "Luna", not_starting: false, out: null, marks: { a1: { "1": "7" } }, totals: {}, total: null, rank: null, placed: false },
    { entry: 2, position: 2, start_number: 2, rider: "Noé Favre", horse: "Iris", not_starting: false, out: 27, marks: {}, totals: {}, total: null, rank: null, placed: false },
  ],
  scales: { counts: "points", fixed: true, clock: false },
};

describe.each(["fr", "de", "it"] as const)("the phase screens in %s", (language: Language) => {
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
  });
  const patterns = language === "de" ? [ENGLISH, RAW_KEY, MAC_KEYS] : [ENGLISH, RAW_KEY, MAC_KEYS, language === "fr" ? GERMAN_IN_FRENCH : GERMAN];
  const inShow = (children: ReactNode) =>
    render(
      <Tooltip.Provider>
        <LanguageProvider language={language}>
          <ToastProvider>
            <ChangeProvider show="s">{children}</ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>,
    );

  it("shows the overall of an eventing class and its jury penalty in the language", async () => {
    bridge.callCommand.mockImplementation(async () => OVERALL);
    inShow(<OverallPanel classId="E" open={() => undefined} />);
    await screen.findByText("Léa Rochat");
    expect(offending(patterns)).toEqual([]);
    fireEvent.click(document.querySelector('[data-testid="overall-panel"] tbody button') as HTMLElement);
    await screen.findByRole("dialog");
    expect(offending(patterns)).toEqual([]);
  });

  it.each(Object.keys(RESULTS))("shows the results entry of a %s in the language", async (kind) => {
    bridge.callCommand.mockImplementation(async (command: string) => (command === "results" ? RESULTS[kind] : { scoring_table: null, scoring_tables: [], has_results: true }));
    inShow(<ResultsEntry classId="P" />);
    await screen.findByText("Noé Favre");
    expect(offending(patterns)).toEqual([]);
  });

  it("shows the multitest entry in the language", async () => {
    bridge.callCommand.mockImplementation(async () => MULTITEST);
    inShow(<MultitestEntry classId="M" />);
    await screen.findByTestId("multitest-entry");
    expect(offending(patterns)).toEqual([]);
  });
});
