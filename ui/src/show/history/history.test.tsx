import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useChange } from "../../frame/changeContext";
import { renderInShow } from "../showTesting";
import { ConflictsDialog, ConflictsIndicator, useConflicts, type ConflictView } from "./Conflicts";
import { HistoryScreen } from "./HistoryScreen";
import { textsFor } from "../../i18n/I18n";
import { authorText, groupByDay, kindLook, type HistoryLine } from "./historyRules";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace historyTest {
  export const at = (day: number, hour: number, minute: number) => new Date(2026, 5, day, hour, minute).getTime();
  export const line = (millis: number, kind = "EntryAdded", count = 1): HistoryLine => ({ millis, author: "Anna", device: "desktop-1", kind, text: kind, count });
  export const conflict = (id: string, patch: Partial<ConflictView> = {}): ConflictView => ({
    id,
    kind: "numbers",
    class_label: "12 · L",
    kept: { author: "Anna", here: true, millis: at(14, 9, 0) },
    replaced: { author: "Luc", here: false, millis: at(14, 9, 5) },
    items: [],
    count: 0,
    restorable: true,
    seen: false,
    ...patch,
  });
  /** The office's answer of `conflicts`. */
  export const answerOf = (list: ConflictView[]) => ({ conflicts: list, unseen: list.filter((c) => !c.seen).length });
  export const conflictCalls = () => bridge.callCommand.mock.calls.filter(([command]) => command === "conflicts").length;
}
const { at, line, conflict, answerOf, conflictCalls } = historyTest;

describe("history lines", () => {
  it("groups by day in the answer's order", () => {
    const groups = groupByDay([line(at(14, 23, 59)), line(at(15, 0, 1)), line(at(14, 10, 0)), line(at(14, 9, 0))], "fr");
    expect(groups.map((g) => g.lines.length)).toEqual([1, 1, 2]);
    expect(groups[0].title).toBe(groups[2].title);
    expect(groups[0].title).toBe("Dimanche 14 juin");
  });

  it.each([
    ["TeamResultEntered", "results"],
    ["ClassDelivered", "download"],
    ["ClassFinalised", "check"],
    ["TeamRenamed", "team"],
    ["EntryAdded", "person"],
    ["AssignmentSet", "officials"],
    ["ClassEdited", "settings"],
  ])("%s shows the %s icon", (kind, icon) => {
    expect(kindLook(kind).icon).toBe(icon);
  });

  it("the device dev is not shown after the author", () => {
    expect(authorText({ author: "Anna", device: "dev" }, textsFor("fr"))).toBe("Anna");
    expect(authorText({ author: "Anna", device: "desktop-1" }, textsFor("fr"))).toBe("Anna · desktop-1");
  });

  it.each([
    ["fr", "Claire Secrétaire (undo)", "Claire Secrétaire (annulé)"],
    ["fr", "Claire Secrétaire (redo)", "Claire Secrétaire (rétabli)"],
    ["de", "Claire Secrétaire (undo)", "Claire Secrétaire (rückgängig gemacht)"],
    ["it", "office (redo)", "office (ripristinato)"],
    ["de", "Undo (redo) Meier", "Undo (redo) Meier"],
  ] as const)("%s: the author %s reads %s", (language, author, shown) => {
    expect(authorText({ author, device: "" }, textsFor(language))).toBe(shown);
  });
});

describe("history screen", () => {
  beforeEach(() => bridge.callCommand.mockReset());

  it("sends the search as typed and shows counts above one", async () => {
    bridge.callCommand.mockResolvedValue([line(at(14, 9, 0), "ResultEntered", 5), line(at(14, 8, 0))]);
    renderInShow(<HistoryScreen place={{ show: "s", view: "history" }} view={{ id: "s", event: null, days: [], entries: 0, riders: 0, horses: 0 }} classes={[]} go={() => {}} />);
    expect(await screen.findByText("×5")).toBeTruthy();
    expect(screen.queryByText("×1")).toBeNull();
    fireEvent.change(screen.getByTestId("history-search"), { target: { value: "dupont 12" } });
    await waitFor(() => expect(bridge.callCommand).toHaveBeenLastCalledWith("history", { show: "s", language: "fr", query: "dupont 12", limit: 400 }));
  });
});

function ConflictsHarness() {
  const { change, refresh } = useChange();
  const { unseen, open, reload } = useConflicts("s", () => {});
  return (
    <>
      <button type="button" onClick={() => void change("edit_result", {})}>
        edit
      </button>
      <button type="button" onClick={() => refresh()}>
        pulled
      </button>
      <ConflictsIndicator count={open} compact={false} onOpen={() => {}} />
      <ConflictsDialog open onOpenChange={() => {}} show="s" conflicts={unseen} reload={reload} />
    </>
  );
}

describe("conflicts", () => {
  beforeEach(() => bridge.callCommand.mockReset());

  it("the indicator and toast count unseen conflicts, the card says how many more items there are", async () => {
    const items = Array.from({ length: 10 }, (_, i) => ({ field: null, rider: `R${i}`, kept: "1", replaced: "2" }));
    bridge.callCommand.mockResolvedValue(answerOf([conflict("a", { items, count: 12 }), conflict("b"), conflict("c"), conflict("d", { seen: true })]));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("3 changements faits sur deux ordinateurs")).toBeTruthy();
    expect(screen.getByTestId("conflicts-indicator").textContent).toContain("3 à revoir");
    expect(screen.getByText("et 2 autres")).toBeTruthy();
  });

  it("titles every kind the office answers, and explains the late one", async () => {
    const kinds = ["result", "late_final", "class", "order", "numbers", "duplicates", "class_gone", "entry_twice", "pair_twice"];
    bridge.callCommand.mockResolvedValue(answerOf(kinds.map((kind) => conflict(kind, { kind }))));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("Arrivé après la clôture")).toBeTruthy();
    expect(screen.getByText("Résultat")).toBeTruthy();
    expect(screen.getByText(/sans que la clôture le sache/)).toBeTruthy();
    expect(screen.getByText("Une inscription ajoutée deux fois")).toBeTruthy();
  });

  it("a final class kept as finalised names the rider and says to reopen it, offering nothing to put back", async () => {
    const items = [{ field: "", rider: "Anna Muster · ALPHA", kept: "", replaced: "" }];
    bridge.callCommand.mockResolvedValue(answerOf([conflict("a", { kind: "final_kept", kept: null, items, count: 1, restorable: false })]));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("Épreuve clôturée gardée telle quelle")).toBeTruthy();
    expect(screen.getByText("Anna Muster · ALPHA")).toBeTruthy();
    expect(screen.getByText(/Rouvrez l’épreuve et refaites le changement/)).toBeTruthy();
    expect(screen.queryByTestId("conflict-restore")).toBeNull();
  });

  it("a final class kept against a new scoring table or programme names the table or programme", async () => {
    const items = [
      { field: "scoring_table", rider: "", kept: "A", replaced: "" },
      { field: "programme", rider: "", kept: "L4", replaced: "" },
    ];
    bridge.callCommand.mockResolvedValue(answerOf([conflict("a", { kind: "final_kept", kept: null, items, count: 2, restorable: false })]));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("Épreuve clôturée gardée telle quelle")).toBeTruthy();
    expect(screen.getAllByTestId("conflict-definition").map((item) => item.textContent)).toEqual(["Barème A", "Programme L4"]);
    expect(screen.queryByTestId("conflict-restore")).toBeNull();
  });

  it.each([
    ["fr", "Juge E : Anna Muster"],
    ["de", "Richter E: Anna Muster"],
    ["it", "Giudice E: Anna Muster"],
  ] as const)("%s: a final class kept against a change of its judges names the judge by letter and name", async (language, named) => {
    const items = [{ field: "judge", which: "E", rider: "", kept: "", replaced: "Anna Muster" }];
    bridge.callCommand.mockResolvedValue(answerOf([conflict("a", { kind: "final_kept", kept: null, items, count: 1, restorable: false })]));
    renderInShow(<ConflictsHarness />, language);
    await screen.findAllByTestId("conflict-set-aside");
    const plain = (text: string | null | undefined) => (text ?? "").replace(/[\u00a0\u202f]/g, " ");
    expect(screen.getAllByTestId("conflict-set-aside").map((item) => plain(item.textContent))).toEqual([named]);
  });

  it.each([
    ["fr", ["13 Lorenzo Maggi · Quintus : l’inscription tardive", "2 Rider 2 · Horse 12 : le résultat (Secondes 60.10)", "Classés : 3", "Temps maximal : 63", "Juge E : Adrian Häfliger", "Le retrait des listes de départ", "La répartition en séries 1a, 1b"], "Réglé : ce changement a été refait depuis"],
    ["de", ["13 Lorenzo Maggi · Quintus: die Nachnennung", "2 Rider 2 · Horse 12: das Resultat (Sekunden 60.10)", "Klassierte: 3", "Höchstzeit: 63", "Richter E: Adrian Häfliger", "Das Entfernen der Startlisten", "Die Aufteilung in die Serien 1a, 1b"], "Erledigt: Diese Änderung wurde seither wieder gemacht"],
    ["it", ["13 Lorenzo Maggi · Quintus: l’iscrizione tardiva", "2 Rider 2 · Horse 12: il risultato (Secondi 60.10)", "Classificati: 3", "Tempo massimo: 63", "Giudice E: Adrian Häfliger", "La rimozione delle liste di partenza", "La ripartizione nelle serie 1a, 1b"], "Risolto: questa modifica è stata rifatta da allora"],
  ] as const)("%s: every change a final class set aside is one card naming it with its values, and one made again reads as settled", async (language, named, settled) => {
    const finalisation = { author: "Anna", here: true, millis: at(14, 9, 0) };
    const change = { author: "Luc", here: false, millis: at(14, 9, 5) };
    const item = (field: string, replaced: string, patch: Record<string, string> = {}) => ({ field, rider: "", kept: "", replaced, number: "", removed: false, ...patch });
    const card = (id: string, items: ReturnType<typeof item>[], patch: Partial<ConflictView> = {}) => conflict(id, { kind: "final_kept", kept: finalisation, replaced: change, items, count: items.length, restorable: false, ...patch });
    const cards = [
      card("a", [item("late_entry", "", { number: "13", rider: "Lorenzo Maggi · Quintus" })], { settled: true }),
      card("b", [item("result", "sekunden 60.10", { number: "2", rider: "Rider 2 · Horse 12" })]),
      card("c", [item("setting", "3", { which: "options.placed_count" }), item("setting", "63", { which: "options.max_time" })]),
      card("d", [item("judge", "Adrian Häfliger", { which: "E" })]),
      card("e", [item("class_removed", "")]),
      card("f", [item("sections", "1a, 1b")]),
    ];
    bridge.callCommand.mockResolvedValue(answerOf(cards));
    renderInShow(<ConflictsHarness />, language);
    const shown = await screen.findAllByTestId("conflict-card");
    expect(shown).toHaveLength(6);
    const plain = (text: string | null | undefined) => (text ?? "").replace(/[\u00a0\u202f]/g, " ");
    expect(screen.getAllByTestId("conflict-set-aside").map((e) => plain(e.textContent))).toEqual(named);
    expect(plain(shown[0].textContent)).toContain(settled);
    for (const other of shown.slice(1)) expect(plain(other.textContent)).not.toContain(settled);
  });

  it.each([
    ["fr", "Clôturée par Anna", "Non repris, fait par Luc", "32 Corinne Kälin · Indigo du Jura : « Ne part pas »", "37 Justine Maillard · TANGO III : le changement de cheval pour IRIS DE LA ROCHE", "Le résultat (Secondes 61)", "Deuxième inscription par Luc", "Gardé"],
    ["de", "Abgeschlossen von Anna", "Nicht übernommen, gemacht von Luc", "32 Corinne Kälin · Indigo du Jura: «Startet nicht»", "37 Justine Maillard · TANGO III: der Pferdewechsel auf IRIS DE LA ROCHE", "Das Resultat (Sekunden 61)", "Zweite Nennung von Luc", "Behalten"],
    ["it", "Chiusa da Anna", "Non ripreso, fatto da Luc", "32 Corinne Kälin · Indigo du Jura: «Non parte»", "37 Justine Maillard · TANGO III: il cambio di cavallo con IRIS DE LA ROCHE", "Il risultato (Secondi 61)", "Seconda iscrizione di Luc", "Tenuto"],
  ] as const)("%s: a final class's cards name each entry and the change set aside, under who finalised and whose change it was", async (language, finalised, notTaken, notStarting, horse, result, entered, kept) => {
    const entry = (number: string, rider: string, field: string, replaced = "") => ({ field, rider, kept: "", replaced, number, removed: false });
    const finalisation = { author: "Anna", here: true, millis: at(14, 9, 0) };
    const change = { author: "Luc", here: false, millis: at(14, 9, 5) };
    const cards = [
      conflict("a", { kind: "final_kept", kept: finalisation, replaced: change, items: [entry("32", "Corinne Kälin · Indigo du Jura", "not_starting")], count: 1, restorable: false }),
      conflict("b", { kind: "final_kept", kept: finalisation, replaced: change, items: [entry("37", "Justine Maillard · TANGO III", "horse", "IRIS DE LA ROCHE")], count: 1, restorable: false }),
      conflict("c", { kind: "late_final", kept: finalisation, replaced: change, items: [entry("", "", "result", "sekunden 61")], count: 1, restorable: false }),
      conflict("d", { kind: "pair_twice", kept: change, replaced: null, items: [entry("95", "Sara Rossi · Whisky vom Moos", "")], count: 1, restorable: false, settled: true }),
    ];
    bridge.callCommand.mockResolvedValue(answerOf(cards));
    renderInShow(<ConflictsHarness />, language);
    const shown = await screen.findAllByTestId("conflict-card");
    const plain = (text: string | null | undefined) => (text ?? "").replace(/[\u00a0\u202f]/g, " ");
    expect(screen.getAllByTestId("conflict-set-aside").map((e) => plain(e.textContent))).toEqual([notStarting, horse, result]);
    for (const card of shown.slice(0, 3)) {
      expect(card.textContent).toContain(finalised);
      expect(card.textContent).toContain(notTaken);
    }
    expect(shown[3].textContent).toContain(entered);
    for (const card of shown) expect(card.textContent).not.toContain(kept);
  });

  it("an entry left out shows both pairs and puts the other office's back", async () => {
    const items = [{ field: "2", rider: "Anna Muster · ALPHA", kept: "Anna Muster · ALPHA", replaced: "Luc Rey · BETA", number: "", removed: false }];
    bridge.callCommand.mockResolvedValue(answerOf([conflict("a", { kind: "entry_twice", kept: null, items, count: 1 })]));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("Anna Muster · ALPHA")).toBeTruthy();
    expect(screen.getByText("Luc Rey · BETA")).toBeTruthy();
    expect(screen.getByText(/reçoit un numéro à elle/)).toBeTruthy();
    expect(screen.getByTestId("conflict-restore").textContent).toContain("Remettre la version de Luc");
  });

  it("a pair entered twice names both entries with their numbers, explains, and offers nothing to put back", async () => {
    const items = [
      { field: "", rider: "Sara Rossi · Whisky vom Moos", kept: "95", replaced: "", number: "95", removed: false },
      { field: "", rider: "Sara Rossi · Whisky vom Moos", kept: "", replaced: "", number: "", removed: false },
    ];
    const kept = { author: "Luc", here: false, millis: 0 };
    bridge.callCommand.mockResolvedValue(answerOf([conflict("a", { kind: "pair_twice", kept, replaced: null, items, count: 2, restorable: false })]));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("Un couple inscrit deux fois")).toBeTruthy();
    expect(screen.getAllByText("Sara Rossi · Whisky vom Moos")).toHaveLength(2);
    expect(screen.getByText("95")).toBeTruthy();
    expect(screen.getByText(/Retirez-en une/)).toBeTruthy();
    expect(screen.queryByTestId("conflict-restore")).toBeNull();
  });

  it.each([
    ["fr", "Réglé", "inscription retirée", "1 à revoir", /Retirez-en une/],
    ["de", "Erledigt", "Nennung zurückgenommen", "1 zu prüfen", /Entfernen Sie eine/],
    ["it", "Risolto", "iscrizione ritirata", "1 da rivedere", /Toglietene una/],
  ] as const)("%s: a pair entered twice that starts once now says it is settled, names the removed entry as removed, and is not counted", async (language, settled, removed, count, ask) => {
    const pair = "Sara Rossi · Whisky vom Moos";
    const items = [
      { field: "", rider: pair, kept: "95", replaced: "", number: "95", removed: false },
      { field: "", rider: pair, kept: "", replaced: "", number: "", removed: true },
    ];
    const kept = { author: "Luc", here: false, millis: 0 };
    const twice = conflict("a", { kind: "pair_twice", kept, replaced: null, items, count: 2, restorable: false, settled: true });
    bridge.callCommand.mockResolvedValue(answerOf([twice, conflict("b")]));
    renderInShow(<ConflictsHarness />, language);
    expect((await screen.findByTestId("conflict-settled")).textContent).toContain(settled);
    expect(screen.queryByText(ask)).toBeNull();
    expect(screen.getAllByTestId("conflict-entry").map((e) => e.textContent)).toEqual([`95 ${pair}`, `${pair} (${removed})`]);
    expect(screen.getByTestId("conflicts-indicator").textContent).toContain(count);
  });

  it("names every entry by its number, rider and horse, a removed one as removed, whatever the kind, never by an id", async () => {
    const named = { field: "", rider: "Anna Muster · ALPHA", kept: "7", replaced: "9", number: "7", removed: false };
    const gone = { field: "", rider: "", kept: "", replaced: "", number: "", removed: true };
    const list = ["result", "order", "numbers", "duplicates", "pair_twice"].map((kind) => conflict(kind, { kind, items: [named, gone], count: 2 }));
    list.push(conflict("entry_twice", { kind: "entry_twice", kept: null, items: [{ ...named, field: "2", kept: named.rider, replaced: "Luc Rey · BETA" }], count: 1 }));
    bridge.callCommand.mockResolvedValue(answerOf(list));
    renderInShow(<ConflictsHarness />);
    await screen.findAllByTestId("conflict-card");
    const names = screen.getAllByTestId("conflict-entry").map((e) => e.textContent);
    expect(names).toEqual([...Array.from({ length: 5 }, () => ["7 Anna Muster · ALPHA", "inscription retirée"]).flat(), "7 Anna Muster · ALPHA"]);
    expect(screen.getByText("Luc Rey · BETA")).toBeTruthy();
  });

  it.each([
    ["fr", ["class", "numbers"], "Le plus récent est gardé"],
    ["fr", ["pair_twice"], "Chaque carte dit ce qui a été gardé"],
    ["fr", ["pair_twice", "class"], "la plus récente est gardée et vous pouvez remettre l’autre"],
    ["de", ["pair_twice"], "Jede Karte sagt, was behalten wurde"],
    ["de", ["duplicates", "order"], "Wo sich zwei Versionen derselben Sache kreuzen"],
    ["it", ["entry_twice", "late_final"], "Ogni scheda dice che cosa è stato tenuto"],
    ["it", ["result"], "È tenuta la più recente"],
  ] as const)("%s: the introduction fits the kinds %j", async (language, kinds, intro) => {
    bridge.callCommand.mockResolvedValue(answerOf(kinds.map((kind) => conflict(kind, { kind }))));
    renderInShow(<ConflictsHarness />, language);
    await screen.findAllByTestId("conflict-card");
    expect(screen.getByText((text) => text.includes(intro))).toBeTruthy();
  });

  it("acknowledging sends the listed ids and reloads; restoring goes through the change context", async () => {
    let answer = [conflict("a")];
    bridge.callCommand.mockImplementation(async (command: string) => (command === "conflicts" ? answerOf(answer) : {}));
    renderInShow(<ConflictsHarness />);
    fireEvent.click(await screen.findByTestId("conflict-restore"));
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("restore_conflict", { show: "s", id: "a" }));
    answer = [];
    await act(async () => void fireEvent.click(screen.getByTestId("conflicts-ok")));
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("acknowledge_conflicts", { show: "s", ids: ["a"] }));
    await waitFor(() => expect(screen.queryByTestId("conflicts-indicator")).toBeNull());
  });

  it("asks at opening and at every version (an edit, a synchronisation that pulled operations); only a growth toasts again", async () => {
    let answer = [conflict("a")];
    bridge.callCommand.mockImplementation(async (command: string) => (command === "conflicts" ? answerOf(answer) : { undo: "edit_result" }));
    renderInShow(<ConflictsHarness />);
    expect(await screen.findByText("1 changement fait sur deux ordinateurs")).toBeTruthy();
    expect(conflictCalls()).toBe(1);
    await act(async () => void fireEvent.click(screen.getByText("edit")));
    await waitFor(() => expect(conflictCalls()).toBe(2));
    answer = [conflict("a"), conflict("b")];
    await act(async () => void fireEvent.click(screen.getByText("pulled")));
    expect(await screen.findByText("2 changements faits sur deux ordinateurs")).toBeTruthy();
    expect(conflictCalls()).toBe(3);
    expect(screen.getByTestId("conflicts-indicator").textContent).toContain("2 à revoir");
  });
});
