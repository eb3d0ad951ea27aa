import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { useState } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ChangeProvider } from "../../frame/changeContext";
import { ToastProvider } from "../../frame/toasts";
import { LanguageProvider } from "../../i18n/I18n";
import type { Language } from "../../i18n/language";
import { translateMessage } from "../../i18n/messages";
import { renderInShow } from "../showTesting";
import { ScoringNamesProvider } from "../scoringNames";
import type { ShowView } from "../types";
import { ClassesScreen } from "./ClassesScreen";
import type { ClassRow } from "./classRows";
import { ClassSettingsTab } from "./ClassSettingsTab";
import { PrizesDialog } from "./PrizesDialog";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), printAndOpen: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace classesScreenTest {
  export function row(id: string, patch: Partial<ClassRow> = {}): ClassRow {
    return {
      id, published: Number(id), number: id, name: "", title: `Class ${id}`, date: "2026-04-18", time: "08:00", discipline: "CS", category: "R110", scoring: "",
      starters: 0, not_starting: 0, results: 0, status: "planned", start_lists_sent: null, start_lists_changed: false, results_sent: null, results_changed: false,
      numbered: false, unplaced: 0, divide_into: null, over: 90, must_divide: false, phase: null, phase_of: null, phases: [], ...patch,
    };
  }
  export function wrap(children: React.ReactNode) {
    return render(
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ChangeProvider show="s">{children}</ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>,
    );
  }
}
const { row, wrap } = classesScreenTest;

function showView(event: ShowView["event"], days: ShowView["days"]): ShowView {
  return { id: "s", event, days, entries: 3, riders: 1, horses: 2, not_set_up: [], combined: [] };
}

const EVENT = { id: 1, number: "2026-0412", title: ["CSN"], place: "Avenches", from: "2026-04-18", to: "2026-04-19", disciplines: ["CS"], fixed_numbers: false, numbers_assigned: false } as ShowView["event"];

describe("scoring codes", () => {
  const TABLES = [
    { code: "ZEIT", name: "Zeitspringen Tabelle A", name_fr: "Barème A au chrono", name_it: "Tabella A a tempo" },
    { code: "FAHREN_HI", name: "Hindernisfahren Fehler/Zeit", name_fr: "Maniabilité fautes/temps", name_it: "" },
  ];

  it.each([
    ["fr", "N115 · Barème A au chrono", "T · Maniabilité fautes/temps"],
    ["de", "N115 · Zeitspringen Tabelle A", "T · Hindernisfahren Fehler/Zeit"],
    ["it", "N115 · Tabella A a tempo", "T · Maniabilité fautes/temps"],
  ] as const)("in %s show the scoring table's name, in the class list and the list to set up", (language, timed, driven) => {
    const days = [
      {
        date: "2026-04-18",
        classes: [
          row("4", { title: "N115 · ZEIT", category: "N115", scoring: "ZEIT" }),
          row("12", { title: "T · FAHREN_HI", category: "T", scoring: "FAHREN_HI", discipline: "CA" }),
          row("13", { name: "Prix ZEIT", title: "Prix ZEIT", scoring: "ZEIT" }),
        ] as unknown as Record<string, unknown>[],
      },
    ];
    const view = { ...showView(EVENT, days), not_set_up: [{ id: 14, number: "14", date: "2026-04-18", discipline: "CS", category: "N125", scoring: "ZEIT", entries: 3 }] };
    const shown = (tab: string) => {
      sessionStorage.setItem("classes-tab", tab);
      const { unmount } = render(
        <Tooltip.Provider>
          <LanguageProvider language={language}>
            <ToastProvider>
              <ChangeProvider show="s">
                <ScoringNamesProvider tables={TABLES}>
                  <ClassesScreen show="s" view={view} go={vi.fn()} />
                </ScoringNamesProvider>
              </ChangeProvider>
            </ToastProvider>
          </LanguageProvider>
        </Tooltip.Provider>,
      );
      const text = document.body.textContent ?? "";
      unmount();
      return text;
    };
    const programme = shown("programme");
    expect(programme).toContain(timed);
    expect(programme).toContain(driven);
    expect(programme).toContain("Prix ZEIT");
    expect(programme.replace("Prix ZEIT", "")).not.toMatch(/ZEIT|FAHREN_HI/);
    const toSetUp = shown("prepare");
    expect(toSetUp).toContain(timed.replace("N115 · ", ""));
    expect(toSetUp).not.toMatch(/ZEIT/);
  });
});

describe("classes screen", () => {
  beforeEach(() => {
    sessionStorage.clear();
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue({ undo: "set_fixed_numbers" });
    bridge.printAndOpen.mockReset().mockResolvedValue(undefined);
  });

  it("prints only the days with starters, only their classes with starters; no numbers without an event", async () => {
    const days = [
      { date: "2026-04-18", classes: [row("1", { starters: 12 }), row("2")] as unknown as Record<string, unknown>[] },
      { date: "2026-04-19", classes: [row("3")] as unknown as Record<string, unknown>[] },
    ];
    wrap(<ClassesScreen show="s" view={showView(null, days)} go={vi.fn()} />);
    expect(screen.getByText("3 inscriptions · 1 cavalier · 2 chevaux")).toBeTruthy();
    expect(screen.queryByTestId("show-numbers")).toBeNull();
    const print = screen.getAllByRole("button", { name: "Imprimer les listes de départ du jour" });
    expect(print).toHaveLength(1);
    await act(async () => fireEvent.click(print[0]));
    expect(bridge.printAndOpen).toHaveBeenCalledWith({ show: "s", language: "fr", what: "start_list", classes: ["1"] });
  });

  it("asks before switching fixed numbers off a numbered show, with the sent warning", async () => {
    const days = [{ date: "2026-04-18", classes: [row("1", { numbered: true, start_lists_sent: 1_700_000_000_000 })] as unknown as Record<string, unknown>[] }];
    wrap(<ClassesScreen show="s" view={showView({ ...EVENT, fixed_numbers: true } as ShowView["event"], days)} go={vi.fn()} />);
    fireEvent.click(screen.getByTestId("show-numbers"));
    fireEvent.click(screen.getByRole("switch", { name: "Numéros fixes" }));
    const confirm = await screen.findByRole("dialog", { name: /Effacer les numéros/ });
    expect(within(confirm).getByText(/Des listes de départ ont déjà été envoyées/)).toBeTruthy();
    expect(bridge.callCommand).not.toHaveBeenCalled();
    await act(async () => fireEvent.click(within(confirm).getByTestId("confirm")));
    expect(bridge.callCommand).toHaveBeenCalledWith("set_fixed_numbers", { show: "s", fixed: false });
  });

  // A final class keeps its numbers: the dialog says so at once, from the event the show view
  // answers, and neither control asks nor sends anything.
  it.each([
    ["fr", "Numéros fixes", "Numéroter le concours", "L’épreuve 5 est définitive : ses numéros ne peuvent plus changer. Rouvrez-la d’abord."],
    ["de", "Feste Nummern", "Turnier nummerieren", "Prüfung 5 ist definitiv: Ihre Nummern können sich nicht mehr ändern. Zuerst wieder öffnen."],
    ["it", "Numeri fissi", "Numera il concorso", "La gara 5 è definitiva: i suoi numeri non possono più cambiare. Riaprirla prima."],
  ] as const)("in %s the show numbers say at once that a final class keeps its numbers", (language, fixedName, numberName, refusal) => {
    const office = "class 5 is final: its numbers cannot change; reopen it first";
    const event = { ...EVENT, fixed_numbers: true, fixed_numbers_refusal: office, number_show_refusal: office } as ShowView["event"];
    const days = [{ date: "2026-04-18", classes: [row("5", { numbered: true, status: "final" })] as unknown as Record<string, unknown>[] }];
    renderInShow(<ClassesScreen show="s" view={showView(event, days)} go={vi.fn()} />, language);
    fireEvent.click(screen.getByTestId("show-numbers"));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByTestId("fixed-numbers-refusal").textContent).toBe(refusal);
    expect(within(dialog).getByTestId("number-show-refusal").textContent).toBe(refusal);
    const toggle = within(dialog).getByRole("switch", { name: fixedName }) as HTMLButtonElement;
    const number = within(dialog).getByRole("button", { name: numberName }) as HTMLButtonElement;
    expect([toggle.disabled, number.disabled]).toEqual([true, true]);
    fireEvent.click(toggle);
    fireEvent.click(number);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(screen.getAllByRole("dialog")).toHaveLength(1);
    expect(bridge.callCommand).not.toHaveBeenCalled();
  });

  it("shows at most 30 prize rows and sends blank amounts as 0", async () => {
    bridge.callCommand.mockImplementation(async (command: string) =>
      command === "prizes" ? { set: false, fee: null, scale: false, prizes: { minimum: "", amounts: [], natural: [] } } : { undo: "set_prizes" },
    );
    wrap(<PrizesDialog open onOpenChange={vi.fn()} published={7} number="4" placedCount={2} />);
    await screen.findByDisplayValue("3");
    expect(screen.getAllByTestId("prize-row")).toHaveLength(3);
    fireEvent.change(screen.getByTestId("prize-ranks"), { target: { value: "45" } });
    expect(screen.getAllByTestId("prize-row")).toHaveLength(30);
    fireEvent.change(screen.getByTestId("prize-ranks"), { target: { value: "2" } });
    await act(async () => fireEvent.click(screen.getByTestId("save-prizes")));
    expect(bridge.callCommand).toHaveBeenLastCalledWith("set_prizes", { show: "s", published: 7, prizes: { minimum: "0", amounts: ["0", "0"], natural: ["", ""] } });
  });

  it("keeps the prizes typed when the ranking's placed count changes under the open dialog", async () => {
    bridge.callCommand.mockImplementation(async (command: string) =>
      command === "prizes" ? { set: false, fee: null, scale: false, prizes: { minimum: "", amounts: [], natural: [] } } : { undo: "set_prizes" },
    );
    const dialog = (placed: number) => (
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ChangeProvider show="s">
              <PrizesDialog open onOpenChange={vi.fn()} published={7} number="4" placedCount={placed} />
            </ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    );
    const { rerender } = render(dialog(2));
    await screen.findByDisplayValue("3");
    fireEvent.change(within(screen.getAllByTestId("prize-row")[0]).getAllByRole("textbox")[0], { target: { value: "150" } });
    rerender(dialog(5));
    expect(screen.getByTestId("prize-ranks")).toHaveProperty("value", "3");
    expect(screen.getByDisplayValue("150")).toBeTruthy();
  });

  it("keeps a time typed in the settings when the class row comes back with another field changed", async () => {
    bridge.callCommand.mockImplementation(async (command: string) =>
      command === "class_details"
        ? { scoring_table: null, scoring_tables: [], programme: null, uses_programme: false, programme_locked: false, days: ["2026-04-18"], planned_days: [], has_results: false,
            placed_count: null, max_starters: null, ideal_table: false, ideal_time: null, phase: null, phases: false, eventing: false, ideal_time_penalties: false,
            max_time: null, max_time_penalties: false, rank_points: false, dressage: false, team_dressage: false, team_jumping: false, youth_programme: false,
            totals_per_judge: false, team_3_2: false, team_count_all: false, youth_final: false, driving: null, driving_licences: [], driving_turnouts: [],
            driving_full_event: false, sponsor: "", extra_fields: [], logo: null, published: null }
        : { undo: "edit_class" },
    );
    const tab = (name: string) => (
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ChangeProvider show="s">
              <ClassSettingsTab row={row("4", { name })} />
            </ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    );
    const { rerender } = render(tab(""));
    await screen.findByTestId("class-details");
    fireEvent.change(screen.getByTestId("class-time"), { target: { value: "10h30" } });
    // The name stored a moment before comes back with the class row.
    rerender(tab("Dressage du matin"));
    expect(screen.getByTestId("class-name")).toHaveProperty("value", "Dressage du matin");
    expect(screen.getByTestId("class-time")).toHaveProperty("value", "10h30");
  });

  // The office refuses a count below an obstacle or round that holds a value. A count chosen is
  // stored at once: a refusal shows beside the select that chose it, in the office's words, the
  // select shows the count the class keeps, never the one refused, and a refusal goes as soon as
  // another count is chosen.
  const refusals: Record<string, (count: string) => string> = {
    marathon: (count) => `Épreuve 10 : avec ${count} obstacles, les valeurs de l’obstacle 7 ne compteraient plus. Effacez-les d’abord.`,
    cones: () => "Épreuve 10 : avec 1 manche de maniabilité, les valeurs de la manche 2 ne compteraient plus. Effacez-les d’abord.",
  };
  it.each([
    ["marathon", { obstacles: 7 }, "7", [["5", true, "7"], ["4", true, "7"], ["9", false, "9"]], ""],
    ["cones", { rounds: 2, cones: "a" }, "2", [["1", true, "2"]], ""],
    // A placed count that cannot be stored yet: the count is stored alone, over what is stored.
    ["marathon, a placed count of 2.5 typed", { obstacles: 7 }, "7", [["4", true, "7"], ["9", false, "9"]], "2.5"],
  ] as const)("shows the refusal of a count below the values held where it was chosen and keeps the stored count: %s", async (kind, driving, kept, steps, placed) => {
    const phase = kind.startsWith("marathon") ? "marathon" : "cones";
    const key = phase === "marathon" ? "obstacles" : "rounds";
    bridge.callCommand.mockImplementation(async (command: string, args: { driving?: Record<string, number> }) => {
      if (command === "set_class_details") {
        const count = args.driving?.[key] ?? 0;
        if (count < Number(kept)) throw new Error(refusals[phase](String(count)));
        return { undo: "set_class_details" };
      }
      return command === "class_details"
        ? { scoring_table: null, scoring_tables: [], programme: null, uses_programme: false, programme_locked: false, days: ["2026-04-18"], planned_days: [], has_results: true,
            placed_count: null, max_starters: null, ideal_table: false, ideal_time: null, phase, phases: false, eventing: false, ideal_time_penalties: false,
            max_time: null, max_time_penalties: false, rank_points: false, dressage: false, team_dressage: false, team_jumping: false, youth_programme: false,
            totals_per_judge: false, team_3_2: false, team_count_all: false, youth_final: false, driving, driving_licences: ["FA"], driving_turnouts: [],
            driving_full_event: false, sponsor: "", extra_fields: [], logo: null, published: null }
        : { undo: "edit_class" };
    });
    wrap(<ClassSettingsTab row={row("10", { discipline: "CA", phase, phase_of: "9" })} />);
    const fields = await screen.findByTestId("driving-fields");
    if (placed) fireEvent.change(screen.getByTestId("placed-count"), { target: { value: placed } });
    const count = within(fields).getAllByRole("combobox").find((select) => (select as HTMLSelectElement).value === kept) as HTMLSelectElement;
    let before: string | null = null;
    for (const [chosen, refused, shown] of steps) {
      await act(async () => {
        fireEvent.change(count, { target: { value: chosen } });
        // An older refusal goes as soon as another count is chosen.
        if (before !== null) expect(within(fields).queryByText(before)).toBeNull();
      });
      expect(bridge.callCommand).toHaveBeenCalledWith("set_class_details", expect.objectContaining({ class: "10", placed_count: null, driving: expect.objectContaining({ [key]: Number(chosen) }) }));
      const refusal = refusals[phase](chosen);
      if (refused) expect(within(fields).getByTestId("count-refusal").textContent).toBe(refusal);
      else expect(within(fields).queryByTestId("count-refusal")).toBeNull();
      // Said where the count was chosen, not in a toast that stays after it.
      expect(screen.queryByTestId("toast")?.textContent ?? "").not.toContain("Effacez-les");
      expect(count.value).toBe(shown);
      before = refused ? refusal : null;
    }
    // What could not be stored stays as typed.
    expect(screen.getByTestId("placed-count")).toHaveProperty("value", placed);
  });
});

describe("a count chosen with the keys", () => {
  // A keyboard pass over the values of a count's select stores nothing; the value shown is stored
  // once, on Enter or on leaving the select, and only its answer is shown. A mouse choice stores at
  // once. The office refuses a count below the values held, in the page's language.
  const details = (phase: string, driving: Record<string, unknown>) => ({
    scoring_table: null, scoring_tables: [], programme: null, uses_programme: false, programme_locked: false, days: ["2026-04-18"], planned_days: [], has_results: true,
    placed_count: null, max_starters: null, ideal_table: false, ideal_time: null, phase, phases: false, eventing: false, ideal_time_penalties: false,
    max_time: null, max_time_penalties: false, rank_points: false, dressage: false, team_dressage: false, team_jumping: false, youth_programme: false,
    totals_per_judge: false, team_3_2: false, team_count_all: false, youth_final: false, driving, driving_licences: ["FA"], driving_turnouts: [],
    driving_full_event: false, sponsor: "", extra_fields: [], logo: null, published: null,
  });
  const english: Record<string, (count: number) => string> = {
    obstacles: (count) => `class 10: ${count} obstacles would leave out the values of obstacle 7: clear them first`,
    rounds: () => "class 10: 1 cones round would leave out the values of round 2: clear them first",
  };
  it.each([
    // language, phase, the count's key, the count held, the pass with the keys, then what a mouse chooses
    ["fr", "marathon", "obstacles", 7, [["ArrowUp", "6"], ["ArrowUp", "5"], ["ArrowUp", "4"]], "9"],
    ["de", "marathon", "obstacles", 7, [["Home", "1"], ["ArrowDown", "2"], ["ArrowDown", "3"]], "8"],
    ["it", "cones", "rounds", 2, [["ArrowUp", "1"]], "2"],
  ] as const)("in %s, the %s's %s are stored once, when chosen", async (language: Language, phase, key, kept, pass, clicked) => {
    const sent: number[] = [];
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string, args: { driving?: Record<string, number> }) => {
      if (command === "class_details") return details(phase, { [key]: kept, ...(phase === "cones" ? { cones: "a" } : {}) });
      if (command !== "set_class_details") return { undo: command };
      const count = args.driving?.[key] ?? 0;
      sent.push(count);
      if (count < kept) throw new Error(translateMessage(english[key](count), language));
      return { undo: "set_class_details" };
    });
    renderInShow(<ClassSettingsTab row={row("10", { discipline: "CA", phase, phase_of: "9" })} />, language);
    const fields = await screen.findByTestId("driving-fields");
    const select = within(fields).getAllByRole("combobox").find((one) => (one as HTMLSelectElement).value === String(kept)) as HTMLSelectElement;
    const last = pass[pass.length - 1][1];
    for (const [pressed, value] of pass) {
      fireEvent.keyDown(select, { key: pressed });
      fireEvent.change(select, { target: { value } });
    }
    // The pass only shows its values: nothing stored, nothing refused.
    expect(sent).toEqual([]);
    expect(select.value).toBe(last);
    expect(within(fields).queryByTestId("count-refusal")).toBeNull();
    await act(async () => {
      fireEvent.keyDown(select, { key: "Enter" });
    });
    expect(sent).toEqual([Number(last)]);
    expect(within(fields).getByTestId("count-refusal").textContent).toBe(translateMessage(english[key](Number(last)), language));
    expect(select.value).toBe(String(kept));
    // A pass ended by leaving the select is stored then, once.
    fireEvent.keyDown(select, { key: "End" });
    fireEvent.change(select, { target: { value: clicked === "2" ? "1" : "12" } });
    fireEvent.keyDown(select, { key: "Escape" });
    expect(select.value).toBe(String(kept));
    fireEvent.keyDown(select, { key: "ArrowDown" });
    fireEvent.change(select, { target: { value: clicked } });
    await act(async () => {
      fireEvent.blur(select);
    });
    // Choosing the count held stores nothing.
    const stored = clicked === String(kept) ? [Number(last)] : [Number(last), Number(clicked)];
    expect(sent).toEqual(stored);
    // A mouse choice stores at once.
    const mouse = key === "rounds" ? "1" : "10";
    await act(async () => {
      fireEvent.pointerDown(select);
      fireEvent.change(select, { target: { value: mouse } });
    });
    expect(sent).toEqual([...stored, Number(mouse)]);
  });
});

describe("a placed count changed after results exist", () => {
  // The class has results; its placed count is typed and applied, or stored as the tab closes: the
  // toast names what was done and the class, as the office answers it.
  const details = {
    scoring_table: null, scoring_tables: [], programme: null, uses_programme: false, programme_locked: false, days: ["2026-04-18"], planned_days: [], has_results: true,
    placed_count: 3, max_starters: null, ideal_table: false, ideal_time: null, phase: "jumping", phases: false, eventing: false, ideal_time_penalties: false,
    max_time: null, max_time_penalties: false, rank_points: false, dressage: false, team_dressage: false, team_jumping: false, youth_programme: false,
    totals_per_judge: false, team_3_2: false, team_count_all: false, youth_final: false, driving: null, driving_licences: [], driving_turnouts: [],
    driving_full_event: false, sponsor: "", extra_fields: [], logo: null, published: null,
  };
  it.each([
    ["fr", "apply", "Fait\u202f: détails de l’épreuve modifiés · Épreuve 10"],
    ["de", "apply", "Erledigt: Angaben der Prüfung geändert · Prüfung 10"],
    ["it", "close", "Fatto: dettagli della gara modificati · Gara 10"],
  ] as const)("is told in a toast that names the class (%s, %s)", async (language: Language, how, text) => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "class_details") return details;
      if (command === "set_class_details") return { undo: "set_class_details", touched: { classes: ["10"], horses: [], riders: [] } };
      throw new Error(`unexpected ${command}`);
    });
    // The tab closes as another tab of the class page opens.
    function Tab() {
      const [open, setOpen] = useState(true);
      return (
        <>
          <button type="button" data-testid="other-tab" onClick={() => setOpen(false)} />
          {open && <ClassSettingsTab row={row("10", { results: 4, status: "running" })} />}
        </>
      );
    }
    renderInShow(<Tab />, language);
    fireEvent.change(await screen.findByTestId("placed-count"), { target: { value: "5" } });
    await act(async () => {
      fireEvent.click(screen.getByTestId(how === "apply" ? "apply-details" : "other-tab"));
    });
    expect(bridge.callCommand).toHaveBeenCalledWith("set_class_details", expect.objectContaining({ class: "10", placed_count: 5 }));
    expect(screen.getByTestId("toast").textContent).toContain(text);
  });
});
