import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInShow } from "../showTesting";
import type { ShowView } from "../types";
import { LevelDialog } from "./EntryDialogs";
import { LoadedParticipantDialog, ParticipantDialog } from "./ParticipantDialog";
import { filterRows, horseGroups, levelValue, togglePhase, type EntryRow } from "./participantRules";
import { ParticipantsScreen } from "./ParticipantsScreen";
import { startText } from "./pieces";
import { textsFor } from "../../i18n/I18n";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace participantsTest {
  export function row(id: number, patch: Partial<EntryRow> = {}): EntryRow {
    return {
      id, rider_id: 1, rider: "Anna Muster", town: "Bulle", club: "RC Gruyère", horse: "Zora", horse_id: 10, guest_horse: false,
      class_number: String(id), discipline: "CS", category: "R110", published: id, team: null, not_starting: false, hors_concours: false,
      organiser_place: false, rider_changed: false, fed_status: "", waiting_list: false, comment: "", remark: "", levels: 1, stage: null,
      starts: [], driving_phases: [], driving_horses: [], locked: false, final_refusal: null, ridden: false, ...patch,
    };
  }
}
const { row } = participantsTest;
const wrap = renderInShow;

describe("search and filters", () => {
  const rows = [row(1, { rider_changed: true, horse: "Bijou" }), row(2, { rider_changed: true, rider: "Luc Berset", rider_id: 2 }), row(3, { horse: "Bijou", not_starting: true }), row(4, { organiser_place: true, hors_concours: true })];

  it.each([
    ["RW with a search: changed riders matching every word", "bijou anna", "RW", [1]],
    ["RW alone", "", "RW", [1, 2]],
    ["not starting", "", "not_starting", [3]],
    ["hors concours", "", "hc", [4]],
    ["office places", "", "office_place", [4]],
    ["all, with a class number", "3", "all", [3]],
  ] as const)("%s", (_, search, filter, ids) => {
    expect(filterRows(rows, search, filter).map((r) => r.id)).toEqual(ids);
  });

  it("finds an entry by the start number of one of its starts", () => {
    const started = row(5, { starts: [{ class: "c5", number: "5", phase: null, date: "2026-04-18", time: "08:00", position: 1, start_number: 417 }] });
    expect(filterRows([...rows, started], "417", "all").map((r) => r.id)).toEqual([5]);
  });
});

describe("a rider's horses", () => {
  it("one horse in three classes is one box; a guest horse of the same name is another", () => {
    const groups = horseGroups([row(1), row(2), row(3), row(4, { guest_horse: true, horse_id: null })]);
    expect(groups.map((g) => [g.key, g.entries.length])).toEqual([
      ["10", 3],
      ["guest:Zora", 1],
    ]);
  });

  it.each([
    ["", 0],
    ["5", 5],
    ["10", null],
    ["0", null],
    ["a", null],
  ])("the level %j sends %j", (text, value) => {
    expect(levelValue(text)).toBe(value);
  });

  it("a phase tick adds or takes away the code", () => {
    expect(togglePhase(["dressur"], "gelaende")).toEqual(["dressur", "gelaende"]);
    expect(togglePhase(["dressur", "gelaende"], "dressur")).toEqual(["gelaende"]);
  });
});

describe("participant dialog", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string) => (command === "address" ? { street: "Rue 1", postcode: "1630", town: "Bulle", email: "a@b.ch", phone_mobile: "079 123 45 67", phone_private: "" } : { undo: command }));
  });

  it("removing the only entry of a rider closes the dialog", async () => {
    const choose = vi.fn();
    wrap(<ParticipantDialog rows={[row(7, { organiser_place: true })]} entry={7} onChoose={choose} onStart={() => {}} />);
    fireEvent.pointerDown(screen.getByTestId("entry-menu-7"), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByText("Supprimer l’inscription"));
    fireEvent.click(await screen.findByTestId("confirm"));
    await waitFor(() => expect(choose).toHaveBeenCalledWith(null));
    expect(bridge.callCommand).toHaveBeenCalledWith("remove_entry", { show: "s", entry: 7 });
  });

  it("offers no move for a team entry and no removal for a federation entry", async () => {
    wrap(<ParticipantDialog rows={[row(7, { team: "Gruyère" }), row(8)]} entry={7} onChoose={() => {}} onStart={() => {}} />);
    fireEvent.pointerDown(screen.getByTestId("entry-menu-7"), { button: 0, ctrlKey: false });
    const menu = await screen.findByRole("menu");
    expect(within(menu).queryByText("Déplacer dans une autre épreuve…")).toBeNull();
    expect(within(menu).queryByText("Supprimer l’inscription")).toBeNull();
    fireEvent.keyDown(menu, { key: "Escape" });
    fireEvent.pointerDown(screen.getByTestId("entry-menu-8"), { button: 0, ctrlKey: false });
    expect(await screen.findByText("Déplacer dans une autre épreuve…")).toBeTruthy();
  });

  it("shows the rider's address with the phone link without spaces", async () => {
    wrap(<ParticipantDialog rows={[row(7)]} entry={7} onChoose={() => {}} onStart={() => {}} />);
    fireEvent.mouseDown(screen.getByText("Coordonnées"));
    const link = await screen.findByText("079 123 45 67");
    expect(link.closest("a")?.getAttribute("href")).toBe("tel:0791234567");
    expect(screen.getByText("Rue 1, 1630 Bulle")).toBeTruthy();
  });

  it("a level of 10 cannot be saved; a blank level saves 0", async () => {
    const closed = vi.fn();
    wrap(<LevelDialog row={row(7, { levels: 3, stage: 2 })} onClose={closed} />);
    const field = screen.getByRole("textbox");
    const save = screen.getByTestId("level-save") as HTMLButtonElement;
    fireEvent.change(field, { target: { value: "10" } });
    expect(save.disabled).toBe(true);
    fireEvent.change(field, { target: { value: "" } });
    fireEvent.click(save);
    await waitFor(() => expect(closed).toHaveBeenCalled());
    expect(bridge.callCommand).toHaveBeenCalledWith("edit_entry_details", { show: "s", entry: 7, stage: 0 });
  });
});

describe("participants screen", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue([row(1), row(2, { rider_id: 2, rider: "Luc Berset" })]);
  });

  it("counts entries and riders; a slash typed elsewhere focuses the search, typed in it stays a slash", async () => {
    const view = { id: "s", event: null, days: [], entries: 2, riders: 2, horses: 1, not_set_up: [], combined: [] } as unknown as ShowView;
    wrap(<ParticipantsScreen place={{ show: "s", view: "participants" }} view={view} classes={[]} go={() => {}} />);
    expect(await screen.findByText("2 inscriptions · 2 cavaliers")).toBeTruthy();
    const search = screen.getByTestId("participants-search") as HTMLInputElement;
    fireEvent.keyDown(document.body, { key: "/" });
    expect(document.activeElement).toBe(search);
    const typed = fireEvent.keyDown(search, { key: "/" });
    expect(typed).toBe(true);
    fireEvent.change(search, { target: { value: "berset" } });
    expect(screen.queryByTestId("participant-1")).toBeNull();
    expect(screen.getByTestId("participant-2")).toBeTruthy();
  });
});

describe("start chips", () => {
  it("tell the place in the start list only when the start has one", () => {
    const texts = textsFor("fr");
    const start = { class: "c9", number: "9", phase: null, date: "2026-04-18", time: "10:00", position: 3, start_number: 41 };
    expect(startText(start, texts)).toBe(`9 ${texts.shortDate("2026-04-18")} 10:00 · 3.`);
    expect(startText({ ...start, position: null }, texts, true)).toBe(`9 ${texts.shortDate("2026-04-18")} 10:00 #41`);
  });
});

describe("participant dialog from a start list", () => {
  it("loads the participants itself; following a start closes it and goes to that class", async () => {
    const start = { class: "c9", number: "9", phase: null, date: "2026-04-18", time: "10:00", position: 3, start_number: 41 };
    bridge.callCommand.mockReset().mockResolvedValue([row(7, { starts: [start] })]);
    const closed = vi.fn();
    const started = vi.fn();
    renderInShow(<LoadedParticipantDialog entry={7} onClose={closed} onStart={started} />);
    const chip = await screen.findByTestId("start-c9");
    // The chip tells the place in the start list and, in the dialog, the start number.
    expect(chip.textContent).toMatch(/^9 .* 10:00 · 3\. #41$/);
    fireEvent.click(chip);
    expect(bridge.callCommand).toHaveBeenCalledWith("participants", { show: "s" });
    expect(closed).toHaveBeenCalled();
    expect(started).toHaveBeenCalledWith(start, 7);
  });
});

describe("an entry of a final class", () => {
  // The office's own refusal, as the participants view answers it, and its words on the page.
  const refusal = "class 1 is final; reopen it first";
  const said = {
    fr: "L’épreuve 1 est définitive : rouvrez-la d’abord.",
    de: "Prüfung 1 ist definitiv: zuerst wieder öffnen.",
    it: "La gara 1 è definitiva: riaprirla prima.",
  } as const;
  const final = () => row(7, { ridden: true, organiser_place: true, final_refusal: refusal });

  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string) => (command === "address" ? {} : { undo: command }));
  });

  it.each(["fr", "de", "it"] as const)("in %s, not starting and hors concours say the refusal at once, and ask nothing", async (language) => {
    wrap(<ParticipantDialog rows={[final()]} entry={7} onChoose={() => {}} onStart={() => {}} />, language);
    const line = screen.getByTestId("participant-entry-7");
    const toggles = within(line).getAllByRole("button", { name: said[language] });
    expect(toggles).toHaveLength(2);
    for (const toggle of toggles) {
      expect(toggle.getAttribute("aria-disabled")).toBe("true");
      fireEvent.click(toggle);
      const toast = await screen.findByTestId("toast");
      expect([toast.dataset.tone, toast.textContent]).toEqual(["error", expect.stringContaining(said[language])]);
      fireEvent.click(within(toast).getByRole("button", { hidden: true, name: textsFor(language).t("close") }));
      expect(screen.queryByText(textsFor(language).t("entry_result_unranked"))).toBeNull();
    }
    expect(bridge.callCommand.mock.calls.filter(([command]) => command === "edit_entry")).toEqual([]);
  });

  it.each(["fr", "de", "it"] as const)("in %s, the move and the removal are disabled with the refusal", async (language) => {
    wrap(<ParticipantDialog rows={[final()]} entry={7} onChoose={() => {}} onStart={() => {}} />, language);
    fireEvent.pointerDown(screen.getByTestId("entry-menu-7"), { button: 0, ctrlKey: false });
    const menu = await screen.findByRole("menu");
    for (const key of ["move_to_class", "remove_entry"] as const) {
      const item = within(menu).getByText(new RegExp(`^${textsFor(language).t(key)}`)).closest("[role=menuitem]");
      expect(item?.getAttribute("aria-disabled")).toBe("true");
      expect(item?.textContent).toContain(said[language]);
    }
  });

  it.each((["fr", "de", "it"] as const).flatMap((language) => [[language, "change-horse-of"], [language, "change-rider-all"]] as const))(
    "in %s, %s of an entry a final class holds says the refusal at once, before any search or question",
    async (language, button) => {
      wrap(<ParticipantDialog rows={[final()]} entry={7} onChoose={() => {}} onStart={() => {}} />, language);
      fireEvent.click(screen.getByTestId(button));
      const dialog = await screen.findByTestId("change-pair");
      expect(within(dialog).getByTestId("pair-refusal").textContent?.replace(/\u202f/g, " ")).toBe(said[language]);
      expect(within(dialog).queryByRole("textbox"), "nothing to search").toBeNull();
      expect(screen.queryByText(textsFor(language).t("entry_result_new_horse"))).toBeNull();
      expect(bridge.callCommand.mock.calls.filter(([command]) => ["find_horses", "find_riders", "change_horse", "change_rider"].includes(command))).toEqual([]);
    },
  );

  it("a pair with an entry a final class does not hold still searches for the new horse", async () => {
    wrap(<ParticipantDialog rows={[final(), row(8)]} entry={7} onChoose={() => {}} onStart={() => {}} />, "de");
    fireEvent.click(screen.getByTestId("change-horse-of"));
    const dialog = await screen.findByTestId("change-pair");
    expect(within(dialog).queryByTestId("pair-refusal")).toBeNull();
    expect(within(dialog).getByRole("textbox")).toBeTruthy();
  });

  it("an entry with a result in a class that is not final is still asked about", async () => {
    wrap(<ParticipantDialog rows={[row(7, { ridden: true })]} entry={7} onChoose={() => {}} onStart={() => {}} />, "de");
    fireEvent.click(within(screen.getByTestId("participant-entry-7")).getByRole("button", { name: "Startet nicht" }));
    expect(await screen.findByText(textsFor("de").t("entry_result_unranked"))).toBeTruthy();
    expect(bridge.callCommand.mock.calls.filter(([command]) => command === "edit_entry")).toEqual([]);
  });
});
