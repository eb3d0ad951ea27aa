// Under fixed numbers a class is not numbered on its own: its start list offers no "numbers" that
// would ask to replace the class's numbers and then be refused; where the button was, a disabled
// button says that the numbers are given for the whole show. Class by class, the button numbers.
// Likewise a rider's horses rearranged: under fixed numbers no switch offers numbers that follow
// the places (the office keeps each pair's number), the dialog says why.

import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { textsFor } from "../../i18n/I18n";
import { ClassesArea } from "../classpage/ClassPage";
import type { ClassRow } from "../classes/classRows";
import { renderInShow } from "../showTesting";
import type { ShowView } from "../types";
import type { StarterLine } from "./startLines";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

const row: ClassRow = {
  id: "c4", published: 4, number: "4", name: "Épreuve 4", title: "Épreuve 4", date: "2026-05-02", time: "", discipline: "CS", category: "", scoring: "",
  starters: 2, not_starting: 0, results: 0, status: "running", start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false,
  numbered: true, unplaced: 0, divide_into: null, over: 0, must_divide: false, phase: null, phase_of: null, phases: [],
};

const starter = (entry: number, rider: string): StarterLine => ({ kind: "starter", entry, person: entry, position: entry, start_number: entry, time: null, rider, town: "", club: "", horse: `Horse ${entry}`, not_starting: false, hors_concours: false, carried: null, carried_out: false });

function showView(fixed: boolean): ShowView {
  return { id: "s", event: { id: 9, number: "E9", title: ["Concours"], place: "", from: "2026-05-02", to: "2026-05-02", disciplines: [], fixed_numbers: fixed, numbers_assigned: fixed }, days: [{ date: "2026-05-02", classes: [row as unknown as Record<string, unknown>] }], entries: 2, riders: 2, horses: 2 };
}

function mount(fixed: boolean, language: "fr" | "de" | "it", lines = [starter(1, "Anna Muster"), starter(2, "Bea Keller")]) {
  bridge.callCommand.mockImplementation(async (command: string) => {
    if (command === "start_list") return { class: row, published_by_name: false, start_numbers: true, start_times: false, qualifier: null, setup: { layout: "Plain", line_after: null }, programme_time: null, programme_minutes: null, unplaced: [], lines };
    if (command === "number") return { undo: "number" };
    return null;
  });
  renderInShow(<ClassesArea place={{ show: "s", view: "classes", class: "c4" }} view={showView(fixed)} classes={[row as unknown as Record<string, unknown>]} go={vi.fn()} />, language);
}

describe.each(["fr", "de", "it"] as const)("the start list's numbers in %s", (language) => {
  // As the screen reads them, French's narrow spaces as spaces.
  const t = (key: Parameters<ReturnType<typeof textsFor>["t"]>[0]) => textsFor(language).t(key).replace(/\s+/g, " ");
  beforeEach(() => localStorage.setItem("class-tab", "list"));
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
    localStorage.removeItem("class-tab");
  });

  it("under fixed numbers: a disabled button says the numbers are the show's, and nothing is asked or sent", async () => {
    mount(true, language);
    await screen.findByText("Anna Muster", undefined, { timeout: 5000 });
    const button = screen.getByTestId("numbers") as HTMLButtonElement;
    expect(button.textContent).toBe(t("numbers"));
    expect(button.disabled).toBe(true);
    fireEvent.click(button);
    fireEvent.focus(screen.getByTestId("numbers-fixed"));
    expect((await screen.findAllByText(t("numbers_fixed_hint"))).length).toBeGreaterThan(0);
    expect(screen.queryByText(t("renumber_title"))).toBeNull();
    expect(bridge.callCommand).not.toHaveBeenCalledWith("number", expect.anything());
  });

  it("class by class: the button asks before it replaces the class's numbers, then numbers", async () => {
    mount(false, language);
    await screen.findByText("Anna Muster", undefined, { timeout: 5000 });
    expect(screen.queryByTestId("numbers-fixed")).toBeNull();
    fireEvent.click(screen.getByTestId("numbers"));
    expect(await screen.findByText(t("renumber_title"), undefined, { timeout: 5000 })).toBeTruthy();
    fireEvent.click(screen.getByTestId("confirm"));
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("number", { class: "c4", first: 1, show: "s" }));
  });

  it.each([true, false])("a rider's horses rearranged under fixed numbers %s: the numbers' switch only where numbers can follow", async (fixed) => {
    mount(fixed, language, [starter(1, "Anna Muster"), starter(2, "Bea Keller"), { ...starter(3, "Anna Muster"), person: 1 }]);
    await screen.findByText("Bea Keller", undefined, { timeout: 5000 });
    fireEvent.click(screen.getAllByTestId("rider-starts")[0]);
    expect(await screen.findByText(t("horses_rearrange_hint"), undefined, { timeout: 5000 })).toBeTruthy();
    expect(screen.queryByRole("switch", { name: t("numbers_follow") }) === null).toBe(fixed);
    expect(screen.queryByTestId("rearrange-numbers-fixed") !== null).toBe(fixed);
  });
});
