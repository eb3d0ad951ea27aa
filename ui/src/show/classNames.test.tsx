// Every screen that names a class by its number and title names its scoring table by the table's
// name in the page's language, as the class page does, never by the stored code.

import { screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { Language } from "../i18n/language";
import type { ClassRow } from "./classes/classRows";
import { followingModels } from "./classes/ClassesDialogs";
import { ClassPeekDialog } from "./participants/ClassPeekDialog";
import { namedClass } from "./scoringNames";
import { SendingScreen } from "./sending/SendingScreen";
import type { MainAreaProps } from "./mainAreaProps";
import { renderInShow } from "./showTesting";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../bridge", () => bridge);

const TABLES = [
  { code: "FAHREN_HI", name: "Hindernisfahren Fehler/Zeit", name_fr: "Maniabilité fautes/temps", name_it: "Maneggevolezza errori/tempo" },
  { code: "A", name: "Fehler/Zeit", name_fr: "Fautes/temps", name_it: "Errori/tempo" },
];

function classRow(id: string, patch: Partial<ClassRow>): ClassRow {
  return {
    id, published: Number(id), number: id, name: "", title: "", date: "2026-04-18", time: "", discipline: "CS", category: "", scoring: "", starters: 3, not_starting: 0, results: 2,
    status: "final", start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false, numbered: false, unplaced: 0, divide_into: null, over: 0,
    must_divide: false, phase: null, phase_of: null, phases: [], ...patch,
  };
}

const driving = classRow("12", { title: "T · FAHREN_HI", category: "T", scoring: "FAHREN_HI", discipline: "CA" });
const jumping = classRow("1", { title: "B100 · A", category: "B100", scoring: "A" });

beforeEach(() => {
  bridge.callCommand.mockReset();
});

describe("a class's table is named, not coded", () => {
  it.each([
    ["fr", "T · Maniabilité fautes/temps", "B100 · Fautes/temps"],
    ["de", "T · Hindernisfahren Fehler/Zeit", "B100 · Fehler/Zeit"],
    ["it", "T · Maneggevolezza errori/tempo", "B100 · Errori/tempo"],
  ] as const)("on the sending screen (%s)", async (language: Language, drivingTitle, jumpingTitle) => {
    const rows = [driving, jumping].map((c) => ({ class: c, lists_here: true, start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false }));
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "connection") return { server: "simulation", training: true, rehearsal: false, online: false, has_key: false, key_end: "" };
      if (command === "registry") return { persons: 0, horses: 0 };
      if (command === "sending") return { event_sent: null, rows };
      if (command === "simulation_log") return [];
      throw new Error(`unexpected ${command}`);
    });
    renderInShow(<SendingScreen {...({} as MainAreaProps)} />, language, TABLES);
    expect(await screen.findByText(drivingTitle)).toBeTruthy();
    expect(screen.getByText(jumpingTitle)).toBeTruthy();
    expect(document.body.textContent).not.toContain("FAHREN_HI");
    expect(document.body.textContent).not.toContain("B100 · A");
  });

  it.each([
    ["fr", "1 · B100 · Fautes/temps"],
    ["de", "1 · B100 · Fehler/Zeit"],
    ["it", "1 · B100 · Errori/tempo"],
  ] as const)("in the start list's peek (%s)", async (language: Language, title) => {
    bridge.callCommand.mockRejectedValue(new Error("not yet"));
    renderInShow(<ClassPeekDialog classId="1" rows={[jumping]} onClose={vi.fn()} onOpenClass={vi.fn()} />, language, TABLES);
    await waitFor(() => expect(screen.getByRole("dialog").textContent).toContain(title));
    expect(screen.getByRole("dialog").textContent).not.toContain("B100 · A");
  });

  it.each([
    ["fr", "12 · T · Maniabilité fautes/temps"],
    ["de", "12 · T · Hindernisfahren Fehler/Zeit"],
    ["it", "12 · T · Maneggevolezza errori/tempo"],
  ] as const)("in the choice of a model class, without the section letter (%s)", (language: Language, label) => {
    const names = { label: (row: ClassRow, number?: string) => namedClass(TABLES, row, language, number) };
    expect(followingModels([{ ...driving, id: "12a", number: "12a" }, jumping], names)).toEqual([
      { value: "12", label },
      { value: "1", label: `1 · B100 · ${TABLES[1][language === "de" ? "name" : language === "it" ? "name_it" : "name_fr"]}` },
    ]);
  });
});
