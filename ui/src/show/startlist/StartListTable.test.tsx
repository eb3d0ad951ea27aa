import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ChangeProvider } from "../../frame/changeContext";
import { ToastProvider } from "../../frame/toasts";
import { LanguageProvider } from "../../i18n/I18n";
import type { ClassRow } from "../classes/classRows";
import { LayoutDialog } from "./OrderDialogs";
import { StartListTable } from "./StartListTable";
import type { StarterLine, StartListView } from "./startLines";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace startListTableTest {
  export function line(entry: number, rider: string): StarterLine {
    return { kind: "starter", entry, person: entry, position: entry, start_number: null, time: null, rider, town: "", club: "", horse: `Horse ${entry}`, not_starting: false, hors_concours: false, carried: null, carried_out: false };
  }
  export function view(status = "planned"): StartListView {
    return {
      class: { id: "c1", number: "4", status, discipline: "CS", phase: null } as ClassRow,
      published_by_name: false,
      start_numbers: false,
      start_times: false,
      qualifier: null,
      setup: { layout: "Plain", line_after: null },
      programme_time: null,
      programme_minutes: null,
      unplaced: [],
      lines: [line(11, "Anna Muster"), line(12, "Bea Keller"), line(13, "Cleo Muster")],
    };
  }
  export function mount(v: StartListView) {
    return render(
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ChangeProvider show="s">
              <StartListTable view={v} siblings={[]} />
            </ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>,
    );
  }
}
const { view, mount } = startListTableTest;

const rows = () => screen.getAllByTestId("starter-row");
const table = () => screen.getByTestId("start-list-table");
// The calls that edit: the table also asks for the class's ranking (who has a result).
const edits = () => bridge.callCommand.mock.calls.filter(([command]) => command !== "ranking");

describe("start-list table", () => {
  beforeEach(() => {
    localStorage.clear();
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue({ undo: "move_start" });
  });

  it("moves the selected starter with Alt+ArrowDown, and only selects the next match while searching", async () => {
    mount(view());
    fireEvent.click(rows()[0]);
    await act(async () => fireEvent.keyDown(table(), { key: "ArrowDown", altKey: true }));
    expect(bridge.callCommand).toHaveBeenCalledWith("move_start", { show: "s", class: "c1", entry: 11, to: 2 });

    bridge.callCommand.mockClear();
    fireEvent.change(screen.getByTestId("list-search"), { target: { value: "muster" } });
    expect(rows().map((r) => r.dataset.entry)).toEqual(["11", "13"]);
    expect(screen.queryAllByTestId("drag-grip")).toHaveLength(0);
    await act(async () => fireEvent.keyDown(table(), { key: "ArrowDown", altKey: true }));
    expect(bridge.callCommand).not.toHaveBeenCalled();
    expect(rows()[1].getAttribute("aria-selected")).toBe("true");
  });

  it("toggles not starting with n on the table but not from the search box", async () => {
    mount(view());
    fireEvent.click(rows()[1]);
    await act(async () => fireEvent.keyDown(screen.getByTestId("list-search"), { key: "n" }));
    expect(edits()).toEqual([]);
    await act(async () => fireEvent.keyDown(table(), { key: "n" }));
    expect(bridge.callCommand).toHaveBeenCalledWith("edit_entry", { show: "s", entry: 12, not_starting: true });
  });

  it("asks before a starter with a result does not start, naming it", async () => {
    const line = { team: false, rank: 3, faults: "4", time: "70", percentage: null, out: null };
    bridge.callCommand.mockImplementation(async (command: string) => (command === "ranking" ? { lines: [{ ...line, id: "12" }] } : { undo: "edit_entry" }));
    mount(view());
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("ranking", { show: "s", class: "c1" }));
    fireEvent.click(rows()[1]);
    await act(async () => fireEvent.keyDown(table(), { key: "n" }));
    expect(await screen.findByText(/ne figurera plus au classement/)).toBeTruthy();
    expect(edits()).toEqual([]);
    fireEvent.click(screen.getByTestId("confirm"));
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("edit_entry", { show: "s", entry: 12, not_starting: true }));
  });

  // Another final class holds the entry (a phase of a final class): both toggles say the office's
  // refusal at once, in the user's language, ask nothing and send nothing, even for a starter
  // with a result here.
  it.each([
    ["fr", "L’épreuve 9 est définitive : rouvrez-la d’abord."],
    ["de", "Prüfung 9 ist definitiv: zuerst wieder öffnen."],
    ["it", "La gara 9 è definitiva: riaprirla prima."],
  ] as const)("in %s the toggles refuse at once an entry that a final class holds", async (language, refusal) => {
    const result = { team: false, rank: 3, faults: "4", time: "70", percentage: null, out: null, id: "12" };
    bridge.callCommand.mockImplementation(async (command: string) => (command === "ranking" ? { lines: [result] } : { undo: "edit_entry" }));
    const held = view();
    held.lines = held.lines.map((l) => (l.kind === "starter" && l.entry === 12 ? { ...l, final_refusal: "class 9 is final; reopen it first" } : l));
    render(
      <Tooltip.Provider>
        <LanguageProvider language={language}>
          <ToastProvider>
            <ChangeProvider show="s">
              <StartListTable view={held} siblings={[]} />
            </ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>,
    );
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("ranking", { show: "s", class: "c1" }));
    const row = rows().find((r) => r.dataset.entry === "12")!;
    fireEvent.click(row);
    await act(async () => fireEvent.keyDown(table(), { key: "n" }));
    await act(async () => fireEvent.keyDown(table(), { key: "h" }));
    expect(await screen.findByText(refusal)).toBeTruthy();
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(edits()).toEqual([]);
  });

  it("moves a starter to a typed place limited to the list, and not for 0", async () => {
    mount(view());
    fireEvent.click(screen.getAllByTestId("place")[0]);
    const field = screen.getByTestId("place-field") as HTMLInputElement;
    fireEvent.change(field, { target: { value: "0" } });
    await act(async () => fireEvent.keyDown(field, { key: "Enter" }));
    expect(edits()).toEqual([]);
    fireEvent.keyDown(table(), { key: "9" });
    await act(async () => fireEvent.keyDown(screen.getByTestId("place-field"), { key: "Enter" }));
    expect(bridge.callCommand).toHaveBeenCalledWith("move_start", { show: "s", class: "c1", entry: 11, to: 3 });
  });

  it("shows a final class locked, with no grips, places to type or toggles", () => {
    mount(view("final"));
    expect(screen.getByTestId("final-locked")).toBeTruthy();
    expect(screen.queryAllByTestId("drag-grip")).toHaveLength(0);
    expect(screen.queryAllByTestId("place")).toHaveLength(0);
    expect(screen.queryAllByRole("button", { pressed: false })).toHaveLength(0);
  });
});

describe("start-times layout", () => {
  it.each([
    [1, "Chaque minute"],
    [3, "Toutes les 3 min"],
  ])("offers the programme's interval of %i minutes as a button reading %s", (minutes, label) => {
    const timed: StartListView = { ...view(), setup: { layout: { StartTimes: { first: 480, minutes: 6, breaks: [], move_up: false } }, line_after: null }, programme_minutes: minutes };
    render(
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ChangeProvider show="s">
              <LayoutDialog open onOpenChange={() => {}} view={timed} />
            </ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>,
    );
    fireEvent.click(screen.getByRole("button", { name: label }));
    expect((screen.getByTestId("interval") as HTMLInputElement).value).toBe(String(minutes));
  });
});
