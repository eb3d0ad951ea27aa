import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInShow } from "../showTesting";
import { ChangeEntriesDialog } from "./ChangePairDialog";
import { LateEntryDialog } from "./LateEntryDialog";
import { addClass, initiallyChecked, searchClasses, sortPair, type PairEntry, type PublishedClass } from "./lateRules";
import { HorseSearch, RiderSearch } from "./searches";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace lateTest {
  export function published(id: number, number: string, patch: Partial<PublishedClass> = {}): PublishedClass {
    return { id, number, date: "2026-04-18", discipline: "CS", category: "R110", teams: false, ...patch };
  }
  export function entry(id: number, patch: Partial<PairEntry> = {}): PairEntry {
    return { id, rider: "Anna Muster", horse: "Zora", class_number: String(id), discipline: "CS", category: "R110", published: id, starts: [], locked: false, ridden: false, not_starting: false, fed_status: "", ...patch };
  }
  export const registry = { persons: 0, horses: 0, persons_at: null, horses_at: null, simulated: false };
}
const { published, entry } = lateTest;
const wrap = renderInShow;

describe("class search and choice", () => {
  const classes = [published(1, "112"), published(2, "120"), published(3, "12"), published(4, "7", { teams: true }), published(5, "8")];

  it("lists an exact number first, then numbers beginning with the text", () => {
    expect(searchClasses(classes, [], "12", () => "").map((c) => c.number)).toEqual(["12", "120", "112"]);
    expect(searchClasses(classes, [3], "12", () => "").map((c) => c.number)).toEqual(["120", "112"]);
    expect(searchClasses(classes, [], "  ", () => "")).toEqual([]);
  });

  it.each([
    ["a team class after two others stands alone", [1, 2], 4, [4]],
    ["another class after a team class drops it", [4], 5, [5]],
    ["another class joins the others", [1], 2, [1, 2]],
  ])("%s", (_, chosen, added, expected) => {
    expect(addClass(chosen, classes.find((c) => c.id === added) as PublishedClass, classes)).toEqual(expected);
  });
});

describe("a pair's entries", () => {
  it.each([
    ["every entry without a result", [entry(1, { ridden: true }), entry(2), entry(3, { locked: true })], 1, [2]],
    ["results everywhere: only the starting entry", [entry(1, { ridden: true }), entry(2, { ridden: true })], 2, [2]],
    ["results everywhere and the starting entry final: none", [entry(1, { ridden: true }), entry(2, { ridden: true, locked: true })], 2, []],
  ])("checks %s", (_, entries, from, expected) => {
    expect(initiallyChecked(entries, from)).toEqual(expected);
  });

  it("orders by date, then start time, then class number; entries without a date last", () => {
    const start = (date: string, time: string) => ({ class: "c", number: "1", phase: null, date, time, position: 1, start_number: null });
    const entries = [entry(1, { class_number: "10" }), entry(2, { class_number: "9", starts: [start("2026-04-19", "08:00")] }), entry(3, { class_number: "11", starts: [start("2026-04-18", "13:00")] }), entry(4, { class_number: "2", starts: [start("2026-04-18", "08:30")] }), entry(5, { class_number: "3", published: 50 })];
    expect(sortPair(entries, (id) => (id === 50 ? "2026-04-19" : undefined)).map((e) => e.id)).toEqual([4, 3, 5, 2, 1]);
  });
});

describe("searches", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
  });

  it("a horse with an unpaid fee cannot be picked; a guest name is picked in capitals", async () => {
    bridge.callCommand.mockResolvedValue({ found: [{ horse: 8, name: "Zora", detail: "", paid: false, in_show: true }], guest: true, year: 2026, registry: lateTest.registry });
    const pick = vi.fn();
    wrap(<HorseSearch onPick={pick} />);
    fireEvent.change(screen.getByTestId("horse-search"), { target: { value: " zorro " } });
    await screen.findByTestId("horse-8");
    expect((screen.getByTestId("horse-8") as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByText("taxe 2026 non payée")).toBeTruthy();
    fireEvent.click(screen.getByTestId("guest-horse"));
    expect(pick).toHaveBeenCalledWith({ guest: "ZORRO" });
  });

  it("drops a rider answer that arrives after the query changed", async () => {
    const answers: ((value: unknown) => void)[] = [];
    bridge.callCommand.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    wrap(<RiderSearch onPick={() => {}} />);
    const field = screen.getByTestId("rider-search");
    fireEvent.change(field, { target: { value: "mu" } });
    fireEvent.change(field, { target: { value: "mus" } });
    const row = (person: number, name: string) => ({ found: [{ person, name, town: "", club: "", guest: false, in_show: true }], registry: lateTest.registry });
    await act(async () => answers[1](row(2, "Muster")));
    await act(async () => answers[0](row(1, "Mueller")));
    expect(screen.queryByText("Mueller")).toBeNull();
    expect(screen.getByText("Muster")).toBeTruthy();
  });

  it("Enter typed before the answer to the whole text takes that answer's hit, never one of an older text", async () => {
    const answers: ((value: unknown) => void)[] = [];
    bridge.callCommand.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    const pick = vi.fn();
    wrap(<RiderSearch onPick={pick} />);
    const field = screen.getByTestId("rider-search");
    const rows = (...names: [number, string][]) => ({ found: names.map(([person, name]) => ({ person, name, town: "", club: "", guest: false, in_show: true })), registry: lateTest.registry });
    fireEvent.change(field, { target: { value: "mu" } });
    await act(async () => answers[0](rows([1, "Mueller"], [2, "Muster"])));
    fireEvent.change(field, { target: { value: "must" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(pick).not.toHaveBeenCalled();
    await act(async () => answers[1](rows([2, "Muster"])));
    expect(pick).toHaveBeenCalledWith({ person: 2, label: "Muster", guest: false });
  });

  it("the arrows choose among the horses that can be picked, the guest horse last, and Enter takes the chosen one", async () => {
    bridge.callCommand.mockResolvedValue({
      found: [
        { horse: 8, name: "Zora", detail: "", paid: true, in_show: true },
        { horse: 9, name: "Zorba", detail: "", paid: false, in_show: true },
        { horse: 10, name: "Zorro", detail: "", paid: true, in_show: false },
      ],
      guest: true,
      year: 2026,
      registry: lateTest.registry,
    });
    const pick = vi.fn();
    wrap(<HorseSearch onPick={pick} />);
    const field = screen.getByTestId("horse-search");
    fireEvent.change(field, { target: { value: "zor" } });
    await screen.findByTestId("horse-8");
    for (const [keys, picked] of [
      [["ArrowDown", "ArrowDown"], { horse: 10, label: "Zorro" }],
      [["ArrowUp"], { guest: "ZOR" }],
      [[], { horse: 8, label: "Zora" }],
    ] as const) {
      fireEvent.change(field, { target: { value: "zor" } });
      await screen.findByTestId("horse-8");
      for (const key of keys) fireEvent.keyDown(field, { key });
      fireEvent.keyDown(field, { key: "Enter" });
      expect(pick).toHaveBeenLastCalledWith(picked);
    }
  });
  // Enter takes the hit named as typed (letter case and accents aside) before the first one; the
  // arrows' choice stays the user's; a name typed whose only hit cannot be picked takes nothing.
  const horseRow = (horse: number, name: string, paid = true) => ({ horse, name, detail: "", paid, in_show: true });
  it.each([
    ["the horse named as typed, not the first listed", "Sultan CH", [horseRow(1, "SULTAN VOM MOOS"), horseRow(2, "Sultan CH")], [], { horse: 2, label: "Sultan CH" }],
    ["letter case, accents and blanks aside", "  zoe   du lac ", [horseRow(1, "ZOE"), horseRow(2, "Zoé du Lac")], [], { horse: 2, label: "Zoé du Lac" }],
    ["the first hit when none is named as typed", "Zafira", [horseRow(1, "ZAFIRA HS"), horseRow(2, "Zafira del Sole")], [], { horse: 1, label: "ZAFIRA HS" }],
    ["the hit chosen with the arrows", "Sultan CH", [horseRow(1, "SULTAN VOM MOOS"), horseRow(2, "Sultan CH")], ["ArrowDown"], { horse: 1, label: "SULTAN VOM MOOS" }],
    ["a horse of that name that can be picked", "Zora", [horseRow(1, "Zorba"), horseRow(2, "Zora", false), horseRow(3, "ZORA")], [], { horse: 3, label: "ZORA" }],
    ["nothing when the horse named as typed cannot be picked", "Zora", [horseRow(1, "Zorba"), horseRow(2, "Zora", false)], [], null],
  ] as const)("Enter in the horse search takes %s", async (_, typed, found, keys, picked) => {
    bridge.callCommand.mockResolvedValue({ found, guest: true, year: 2026, registry: lateTest.registry });
    const pick = vi.fn();
    wrap(<HorseSearch onPick={pick} />);
    const field = screen.getByTestId("horse-search");
    fireEvent.change(field, { target: { value: typed } });
    await screen.findByTestId("horse-1");
    for (const key of keys) fireEvent.keyDown(field, { key });
    fireEvent.keyDown(field, { key: "Enter" });
    if (picked === null) expect(pick).not.toHaveBeenCalled();
    else expect(pick).toHaveBeenCalledWith(picked);
  });

  it("Enter in the rider search takes the rider named as typed, also when typed before the answer", async () => {
    const answers: ((value: unknown) => void)[] = [];
    bridge.callCommand.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    const pick = vi.fn();
    wrap(<RiderSearch onPick={pick} />);
    const field = screen.getByTestId("rider-search");
    fireEvent.change(field, { target: { value: "anne muller" } });
    fireEvent.keyDown(field, { key: "Enter" });
    const rider = (person: number, name: string) => ({ person, name, town: "", club: "", guest: false, in_show: true });
    await act(async () => answers[0]({ found: [rider(1, "Anne Muller-Brand"), rider(2, "Anne Müller")], registry: lateTest.registry }));
    expect(pick).toHaveBeenCalledWith({ person: 2, label: "Anne Müller", guest: false });
  });
});

describe("late entry", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
  });

  it("enters a registry rider with a guest horse in a class and reports the new entry", async () => {
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "published") return [published(3, "12"), published(4, "14", { teams: true })];
      if (command === "find_riders") return { found: [{ person: 77, name: "Léa Rossi", town: "Bulle", club: "", guest: true, in_show: false }], registry: lateTest.registry };
      if (command === "find_horses") return { found: [], guest: false, year: 2026, registry: lateTest.registry };
      if (command === "add_entry") return { undo: "add_entry", entry: 901, entries: [901] };
      throw new Error(command);
    });
    const added = vi.fn();
    wrap(<LateEntryDialog open onOpenChange={() => {}} onAdded={added} />);
    fireEvent.change(screen.getByTestId("rider-search"), { target: { value: "rossi" } });
    fireEvent.click(await screen.findByTestId("rider-77"));
    fireEvent.change(screen.getByTestId("horse-search"), { target: { value: "bijou" } });
    fireEvent.click(await screen.findByTestId("guest-horse"));
    const enter = screen.getByTestId("late-enter") as HTMLButtonElement;
    expect(enter.disabled).toBe(true);
    fireEvent.change(screen.getByTestId("class-search"), { target: { value: "12" } });
    fireEvent.keyDown(screen.getByTestId("class-search"), { key: "Enter" });
    expect(enter.disabled).toBe(false);
    fireEvent.click(enter);
    await waitFor(() => expect(added).toHaveBeenCalledWith(901));
    expect(bridge.callCommand).toHaveBeenCalledWith("add_entry", { show: "s", published: [3], rider: { person: 77 }, horse: { guest: "BIJOU" } });
  });

  // The toast names the pair entered and the number it was given: a horse taken by mistake shows.
  it.each([
    ["fr", "Fait\u202f: inscription tardive · Samuel Moser avec Sultan CH — Épreuve 12\u202f: N° 31, place 14"],
    ["de", "Erledigt: Nachnennung · Samuel Moser mit Sultan CH — Prüfung 12: Nr. 31, Platz 14"],
    ["it", "Fatto: iscrizione tardiva · Samuel Moser con Sultan CH — Gara 12: N. 31, posto 14"],
  ] as const)("the late entry's toast names the rider, the horse and the number given in %s", async (language, toast) => {
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "published") return [published(3, "12")];
      if (command === "find_riders") return { found: [{ person: 77, name: "Samuel Moser", town: "", club: "", guest: false, in_show: true }], registry: lateTest.registry };
      if (command === "find_horses") return { found: [{ horse: 300255, name: "SULTAN VOM MOOS", detail: "", paid: true, in_show: true }, { horse: 300951, name: "Sultan CH", detail: "", paid: true, in_show: true }], guest: false, year: 2026, registry: lateTest.registry };
      if (command === "add_entry") return { undo: "add_entry", entry: 901, entries: [901], starts: [{ class: "12", phase: null, start_number: 31, position: 14 }] };
      throw new Error(command);
    });
    wrap(<LateEntryDialog open onOpenChange={() => {}} onAdded={() => {}} />, language);
    fireEvent.change(screen.getByTestId("rider-search"), { target: { value: "moser" } });
    fireEvent.click(await screen.findByTestId("rider-77"));
    const horse = screen.getByTestId("horse-search");
    fireEvent.change(horse, { target: { value: "Sultan CH" } });
    await screen.findByTestId("horse-300255");
    fireEvent.keyDown(horse, { key: "Enter" });
    fireEvent.change(screen.getByTestId("class-search"), { target: { value: "12" } });
    fireEvent.keyDown(screen.getByTestId("class-search"), { key: "Enter" });
    fireEvent.click(screen.getByTestId("late-enter"));
    await waitFor(() => expect(screen.getByTestId("toast").textContent).toContain(toast));
    expect(bridge.callCommand).toHaveBeenCalledWith("add_entry", { show: "s", published: [3], rider: { person: 77 }, horse: { horse: 300951 } });
  });
});

describe("late entry opened again", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "published") return [published(1, "1"), published(13, "13"), published(3, "3")];
      if (command === "find_riders") return { found: [{ person: 77, name: "Delphine Pittet", town: "", club: "", guest: false, in_show: true }], registry: lateTest.registry };
      if (command === "find_horses") return { found: [{ horse: 8, name: "DONNERHALL VOM MOOS", detail: "", paid: true, in_show: true }], guest: false, year: 2026, registry: lateTest.registry };
      throw new Error(command);
    });
  });

  function Opener() {
    const [open, setOpen] = useState(true);
    return (
      <>
        <button type="button" onClick={() => setOpen(true)}>
          open
        </button>
        <LateEntryDialog open={open} onOpenChange={setOpen} onAdded={() => {}} />
      </>
    );
  }

  // Left with Escape or the close button, the dialog keeps nothing: a class search kept would be
  // extended by the next typing ("1" then "3" reads "13") and Enter would enter the wrong class.
  it.each([
    ["Escape", () => fireEvent.keyDown(screen.getByTestId("class-search"), { key: "Escape" })],
    ["its close button", () => fireEvent.click(screen.getByRole("button", { name: "Fermer" }))],
  ])("left with %s, it opens empty: no rider, no horse, no class search", async (_, leave) => {
    wrap(<Opener />);
    fireEvent.change(screen.getByTestId("rider-search"), { target: { value: "pittet" } });
    fireEvent.click(await screen.findByTestId("rider-77"));
    fireEvent.change(screen.getByTestId("horse-search"), { target: { value: "donner" } });
    fireEvent.click(await screen.findByTestId("horse-8"));
    fireEvent.change(screen.getByTestId("class-search"), { target: { value: "1" } });
    await screen.findByTestId("class-found-13");
    leave();
    await waitFor(() => expect(screen.queryByTestId("late-entry")).toBeNull());
    fireEvent.click(screen.getByText("open"));
    await screen.findByTestId("late-entry");
    expect(screen.queryByTestId("late-rider")).toBeNull();
    expect(screen.queryByTestId("late-horse")).toBeNull();
    expect((screen.getByTestId("rider-search") as HTMLInputElement).value).toBe("");
    expect((screen.getByTestId("class-search") as HTMLInputElement).value).toBe("");
    expect(screen.queryByTestId("class-found-13")).toBeNull();
    expect((screen.getByTestId("late-enter") as HTMLButtonElement).disabled).toBe(true);
  });
});

describe("changing a pair", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockImplementation(async (command: string) => (command === "published" ? [] : { undo: "change_horse" }));
  });

  it("never checks a final class's entry and sends the checked ones once the results are confirmed", async () => {
    const pair = [entry(1, { ridden: true }), entry(2, { ridden: true, locked: true }), entry(3, { ridden: true })];
    const closed = vi.fn();
    wrap(<ChangeEntriesDialog kind="horse" from={pair[0]} pair={pair} pick={{ horse: 12, label: "Bijou" }} onClose={closed} />);
    const box = (id: number) => screen.getByTestId(`pair-entry-${id}`).querySelector("button") as HTMLButtonElement;
    expect(box(2).disabled).toBe(true);
    expect(box(1).getAttribute("data-state")).toBe("checked");
    expect(box(3).getAttribute("data-state")).toBe("unchecked");
    fireEvent.click(screen.getByText("Toutes"));
    expect(box(2).getAttribute("data-state")).toBe("unchecked");
    fireEvent.click(screen.getByTestId("change-entries"));
    // Both have results: the confirmation names them and the new horse before anything is sent.
    const asked = await screen.findByTestId("ridden-confirm");
    expect(asked.textContent).toContain("nouveau cheval");
    expect(asked.querySelectorAll("div").length).toBe(2);
    expect(bridge.callCommand).not.toHaveBeenCalledWith("change_horse", expect.anything());
    fireEvent.click(screen.getByTestId("confirm"));
    await waitFor(() => expect(closed).toHaveBeenCalled());
    expect(bridge.callCommand).toHaveBeenCalledWith("change_horse", { show: "s", entries: [1, 3], horse: 12 });
  });

  it.each([
    ["a new horse names the rider and both horses", "horse", { horse: 12, label: "Bijou" }, "Fait : cheval changé · Anna Muster : Zora remplacé par Bijou"],
    ["a guest horse is named as one", "horse", { guest: "BIJOU" }, "Fait : cheval changé · Anna Muster : Zora remplacé par Cheval invité BIJOU"],
    ["a new rider names both riders", "rider", { person: 77, label: "Marco Rossi", guest: false }, "Fait : cavalier changé · Anna Muster remplacé par Marco Rossi"],
  ] as const)("the toast says whom: %s", async (_, kind, pick, toast) => {
    bridge.callCommand.mockImplementation(async (command: string) => (command === "published" ? [] : { undo: `change_${kind}` }));
    const pair = [entry(1), entry(2)];
    wrap(<ChangeEntriesDialog kind={kind} from={pair[0]} pair={pair} pick={pick} onClose={() => {}} />);
    fireEvent.click(screen.getByTestId("change-entries"));
    await waitFor(() => expect(screen.getByText(toast)).toBeTruthy());
  });

  it("shows a new rider by name, never as a guest horse", () => {
    wrap(<ChangeEntriesDialog kind="rider" from={entry(1)} pair={[entry(1), entry(2)]} pick={{ person: 77, label: "Marco Rossi", guest: true }} onClose={() => {}} />);
    expect(screen.getByTestId("change-entries-dialog").textContent).toContain("Anna MusterMarco Rossi");
  });
});
