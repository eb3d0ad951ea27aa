import { useMemo } from "react";
import { Tooltip } from "radix-ui";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../i18n/I18n";
import { ChangeProvider, useChange, type Call, type ChangeContextValue } from "./changeContext";
import { useGlobalShortcuts, useShortcutHandlers } from "./shortcuts";
import { TOAST_MILLIS, ToastProvider } from "./toasts";

let context: ChangeContextValue;
function Probe() {
  context = useChange();
  return <span data-testid="version">{`${context.version}/${context.changed}`}</span>;
}

// The show screen's keys: Ctrl+Z and Ctrl+Shift+Z reach the change context's undo and redo.
function Keys() {
  const { undo, redo } = useChange();
  useGlobalShortcuts();
  const handlers = useMemo(() => ({ undo: () => void undo(), redo: () => void redo() }), [undo, redo]);
  useShortcutHandlers(handlers);
  return null;
}

function mount(call: Call, language: "fr" | "de" | "it" = "fr") {
  render(
    <Tooltip.Provider>
      <LanguageProvider language={language}>
        <ToastProvider>
          <ChangeProvider show="s" call={call}>
            <Probe />
            <Keys />
          </ChangeProvider>
        </ToastProvider>
      </LanguageProvider>
    </Tooltip.Provider>,
  );
}

const toast = () => screen.queryByTestId("toast");
const counts = () => screen.getByTestId("version").textContent;

describe("change context", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("sends the show with the edit and toasts its label with an undo action", async () => {
    const call = vi.fn<Call>(async () => ({ undo: "add_entry" }));
    mount(call);
    await act(() => context.change("add_entry", { class: 3 }));
    expect(call).toHaveBeenCalledWith("add_entry", { show: "s", class: 3 });
    expect(counts()).toBe("1/1");
    expect(toast()?.textContent).toContain("Fait\u202f: inscription tardive");
    expect(screen.getByRole("button", { name: "Annuler Ctrl+Z" })).toBeTruthy();
    act(() => vi.advanceTimersByTime(TOAST_MILLIS));
    expect(toast()).toBeNull();
  });

  it("shows nothing for an unchanged answer and an error toast that stays for a failure", async () => {
    const call = vi.fn<Call>(async () => ({ unchanged: true }));
    mount(call);
    expect(await act(() => context.change("edit_class", {}))).toEqual({ unchanged: true });
    expect(counts()).toBe("0/0");
    expect(toast()).toBeNull();
    call.mockRejectedValueOnce(new Error("Prüfung 4 ist definitiv."));
    expect(await act(() => context.change("edit_class", {}))).toBe(false);
    expect(toast()?.getAttribute("role")).toBe("alert");
    act(() => vi.advanceTimersByTime(TOAST_MILLIS * 2));
    expect(toast()?.textContent).toContain("Prüfung 4 ist definitiv.");
    expect(counts()).toBe("0/0");
  });

  it("labels edits without undo by their command, and unknown labels as they come", async () => {
    mount(vi.fn<Call>(async () => ({})), "de");
    await act(() => context.change("brand_new_edit"));
    expect(toast()?.textContent).toContain("Erledigt: brand_new_edit");
    expect(screen.queryByRole("button", { name: /Rückgängig/ })).toBeNull();
  });

  it("undoes and redoes through the toasts' actions, and says so when nothing is left", async () => {
    const call = vi.fn<Call>(async (command) => (command === "undo" ? { undone: "draw" } : { redone: "draw" }));
    mount(call);
    await act(() => context.undo());
    expect(call).toHaveBeenLastCalledWith("undo", { show: "s" });
    expect(toast()?.textContent).toContain("Annulé\u202f: ordre de départ tiré au sort");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Rétablir Ctrl+Shift+Z" })));
    expect(call).toHaveBeenLastCalledWith("redo", { show: "s" });
    expect(toast()?.textContent).toContain("Rétabli\u202f: ordre de départ tiré au sort");
    expect(counts()).toBe("2/2");
    call.mockRejectedValueOnce(new Error("nothing to undo"));
    await act(() => context.undo());
    expect(toast()?.textContent).toContain("Rien à annuler");
    expect(toast()?.getAttribute("data-tone")).toBe("info");
    expect(counts()).toBe("2/2");
  });

  it("shows the office's refusal of an undo as it says it, not as nothing to undo", async () => {
    const refusal = "Épreuve 10 : avec 7 obstacles, les valeurs de l’obstacle 8 ne compteraient plus. Effacez-les d’abord.";
    mount(vi.fn<Call>(async () => Promise.reject(new Error(refusal))));
    await act(() => context.undo());
    expect(toast()?.textContent).toContain(refusal);
    expect(toast()?.getAttribute("data-tone")).toBe("error");
    expect(counts()).toBe("0/0");
  });

  it("names the entry an edit changed in its toast and in the toasts that undo and redo it", async () => {
    const answers: Record<string, unknown> = { edit_result: { undo: "edit_result" }, undo: { undone: "edit_result" }, redo: { redone: "edit_result" } };
    const call = vi.fn<Call>(async (command) => answers[command]);
    mount(call);
    await act(() => context.change("edit_result", { entry: 7 }, "12 Anna Muster"));
    expect(toast()?.textContent).toContain("Fait\u202f: résultat modifié · 12 Anna Muster");
    await act(() => context.undo());
    expect(toast()?.textContent).toContain("Annulé\u202f: résultat modifié · 12 Anna Muster");
    await act(() => context.redo());
    expect(toast()?.textContent).toContain("Rétabli\u202f: résultat modifié · 12 Anna Muster");
    // A step this screen did not make (an edit before a reload) names no one.
    answers.undo = { undone: "draw" };
    await act(() => context.undo());
    expect(toast()?.textContent).toContain("Annulé\u202f: ordre de départ tiré au sort");
    expect(toast()?.textContent).not.toContain("Anna Muster");
  });

  it("replaces a toast at once with the next one", async () => {
    mount(vi.fn<Call>(async (command) => ({ undo: command })));
    await act(() => context.change("draw"));
    act(() => vi.advanceTimersByTime(TOAST_MILLIS - 100));
    await act(() => context.change("split"));
    expect(screen.getAllByTestId("toast")).toHaveLength(1);
    act(() => vi.advanceTimersByTime(TOAST_MILLIS - 100));
    expect(toast()?.textContent).toContain("épreuve divisée");
    act(() => context.refresh());
    expect(counts()).toBe("3/2");
  });

  it("sends edits one after the other, in the order they were made", async () => {
    const answered: string[] = [];
    const releases: (() => void)[] = [];
    const call = vi.fn<Call>(
      (command) =>
        new Promise((resolve) =>
          releases.push(() => {
            answered.push(command);
            resolve({ undo: command });
          }),
        ),
    );
    mount(call);
    let first!: Promise<unknown>;
    let second!: Promise<unknown>;
    act(() => {
      first = context.change("edit_sheet", { marks: { "1": "6" } });
      second = context.change("edit_sheet", { marks: { "1": "7" } });
    });
    await act(async () => {});
    // The second edit is sent only once the first has answered.
    expect(call).toHaveBeenCalledTimes(1);
    await act(async () => releases[0]());
    await act(async () => {});
    expect(call).toHaveBeenCalledTimes(2);
    expect(call).toHaveBeenLastCalledWith("edit_sheet", { show: "s", marks: { "1": "7" } });
    await act(async () => releases[1]());
    await act(() => Promise.all([first, second]));
    expect(answered).toEqual(["edit_sheet", "edit_sheet"]);
    expect(counts()).toBe("2/2");
  });

  it("sends the next edit when the one before it failed", async () => {
    const call = vi.fn<Call>(async (command) => {
      if (command === "bad") throw new Error("refused");
      return { undo: command };
    });
    mount(call);
    await act(async () => {
      void context.change("bad");
      await context.change("draw");
    });
    expect(call.mock.calls.map(([command]) => command)).toEqual(["bad", "draw"]);
    expect(counts()).toBe("1/1");
  });

  // The office names the riders, horses and classes an entry edit touched; the toast says them
  // after the caller's own words, and names no class twice.
  const lea = { riders: ["Lea Rüegg"], horses: ["ZAFIRA HS"], classes: ["3"] };
  it.each([
    ["fr", "edit_entry", undefined, lea, undefined, "Fait\u202f: inscription modifiée · Lea Rüegg · ZAFIRA HS · Épreuve 3"],
    ["de", "edit_entry", undefined, lea, undefined, "Erledigt: Nennung geändert · Lea Rüegg · ZAFIRA HS · Prüfung 3"],
    ["it", "edit_entry", undefined, lea, undefined, "Fatto: iscrizione modificata · Lea Rüegg · ZAFIRA HS · Gara 3"],
    ["de", "add_entry", "Lea Rüegg mit ZAFIRA HS", lea, undefined, "Erledigt: Nachnennung · Lea Rüegg mit ZAFIRA HS · Prüfung 3"],
    ["fr", "add_entry", "Lea Rüegg avec ZAFIRA HS", lea, undefined, "Fait\u202f: inscription tardive · Lea Rüegg avec ZAFIRA HS · Épreuve 3"],
    ["it", "add_entry", "Lea Rüegg con ZAFIRA HS", lea, undefined, "Fatto: iscrizione tardiva · Lea Rüegg con ZAFIRA HS · Gara 3"],
    ["de", "add_entry", "Lea Rüegg mit ZAFIRA HS", { ...lea, classes: ["1"] }, "Prüfung 1: Nr. 31", "Erledigt: Nachnennung · Lea Rüegg mit ZAFIRA HS — Prüfung 1: Nr. 31"],
    ["it", "change_horse", "TANGO III sostituito da Iris de la Roche", { riders: ["Lea Rüegg"], horses: ["Iris de la Roche"], classes: ["5"] }, undefined, "Fatto: cavallo cambiato · TANGO III sostituito da Iris de la Roche · Lea Rüegg · Gara 5"],
    ["fr", "change_horse", "TANGO III remplacé par Iris de la Roche", { riders: ["Lea Rüegg"], horses: ["Iris de la Roche"], classes: ["5", "12"] }, undefined, "Fait\u202f: cheval changé · TANGO III remplacé par Iris de la Roche · Lea Rüegg · Épreuves 5, 12"],
    ["de", "change_horse", "TANGO III ersetzt durch Iris de la Roche", { riders: ["Lea Rüegg"], horses: ["Iris de la Roche"], classes: ["5"] }, undefined, "Erledigt: Pferd gewechselt · TANGO III ersetzt durch Iris de la Roche · Lea Rüegg · Prüfung 5"],
  ] as const)("names whom and where an entry edit touched (%s, %s)", async (language, command, who, touched, note, text) => {
    const answers: Record<string, unknown> = { [command]: { undo: command, touched }, undo: { undone: command } };
    mount(vi.fn<Call>(async (sent) => answers[sent]), language);
    await act(() => context.change(command, { entry: 7 }, who, note ? () => note : undefined));
    expect(toast()?.textContent).toContain(text);
    // The undo names them as well (it has no note to name a class).
    await act(() => context.undo());
    expect(toast()?.textContent).toContain(` · ${touched.riders[0]}`);
  });

  // A result or a sheet names the horse and the class beside the caller's number and rider; an
  // edit of a team names the team and its class, and its undo names them too.
  const team = { riders: [], horses: [], teams: ["Équipe Broye"], classes: ["8"] };
  it.each([
    ["fr", "edit_result", "12 · Lea Rüegg", lea, "Fait : résultat modifié · 12 · Lea Rüegg · ZAFIRA HS · Épreuve 3", " · Lea Rüegg · ZAFIRA HS · Épreuve 3"],
    ["de", "edit_sheet", "12 · Lea Rüegg", lea, "Erledigt: Richterblatt geändert · 12 · Lea Rüegg · ZAFIRA HS · Prüfung 3", " · Lea Rüegg · ZAFIRA HS · Prüfung 3"],
    ["it", "edit_result", "12 · Lea Rüegg", lea, "Fatto: risultato modificato · 12 · Lea Rüegg · ZAFIRA HS · Gara 3", " · Lea Rüegg · ZAFIRA HS · Gara 3"],
    ["fr", "move_team", undefined, team, "Fait : équipe déplacée · Équipe Broye · Épreuve 8", " · Équipe Broye · Épreuve 8"],
    ["de", "team_not_starting", undefined, team, "Erledigt: Equipe startet nicht · Équipe Broye · Prüfung 8", " · Équipe Broye · Prüfung 8"],
    ["it", "rename_team", undefined, team, "Fatto: squadra rinominata · Équipe Broye · Gara 8", " · Équipe Broye · Gara 8"],
  ] as const)("names the horse, team and class a result, sheet or team edit touched (%s, %s)", async (language, command, who, touched, text, undone) => {
    const answers: Record<string, unknown> = { [command]: { undo: command, touched }, undo: { undone: command } };
    mount(vi.fn<Call>(async (sent) => answers[sent]), language);
    await act(() => context.change(command, { class: "c8" }, who));
    expect(toast()?.textContent).toContain(text);
    await act(() => context.undo());
    expect(toast()?.textContent).toContain(undone);
  });

  // The office answers whom and where a step's edit touched with its undo and redo, so a step made
  // on another screen or before a reload is named all the same, and so is what was done when one
  // command does several things (not starting, hors concours).
  const samuel = { riders: ["Samuel Moser"], horses: ["Sultan CH"], classes: ["3b"] };
  const finalised = { riders: [], horses: [], classes: ["4"] };
  const nina = { riders: [], horses: [], officials: ["Nina Wüthrich"], classes: ["6"] };
  const absent = { ...samuel, change: "entry_not_starting" };
  const outside = { ...samuel, change: "entry_hors_concours" };
  it.each([
    ["fr", "remove_entry", samuel, "Annulé\u202f: inscription retirée · Samuel Moser · Sultan CH · Épreuve 3b", "Rétabli\u202f: inscription retirée · Samuel Moser · Sultan CH · Épreuve 3b"],
    ["de", "remove_entry", samuel, "Rückgängig gemacht: Nennung zurückgezogen · Samuel Moser · Sultan CH · Prüfung 3b", "Wiederhergestellt: Nennung zurückgezogen · Samuel Moser · Sultan CH · Prüfung 3b"],
    ["it", "remove_entry", samuel, "Annullato: iscrizione ritirata · Samuel Moser · Sultan CH · Gara 3b", "Ripristinato: iscrizione ritirata · Samuel Moser · Sultan CH · Gara 3b"],
    ["fr", "finalise", finalised, "Annulé\u202f: épreuve rendue définitive · Épreuve 4", "Rétabli\u202f: épreuve rendue définitive · Épreuve 4"],
    ["de", "set_role", nina, "Rückgängig gemacht: Funktion zugeteilt · Nina Wüthrich · Prüfung 6", "Wiederhergestellt: Funktion zugeteilt · Nina Wüthrich · Prüfung 6"],
    ["it", "set_class_details", finalised, "Annullato: dettagli della gara modificati · Gara 4", "Ripristinato: dettagli della gara modificati · Gara 4"],
    ["de", "remove_combined", { riders: [], horses: [], rankings: ["Swiss Trophy"], classes: [] }, "Rückgängig gemacht: Kombinierte Rangliste gelöscht · Swiss Trophy", "Wiederhergestellt: Kombinierte Rangliste gelöscht · Swiss Trophy"],
    ["fr", "edit_entry", absent, "Annulé\u202f: marqué «\u202fne part pas\u202f» · Samuel Moser", "Rétabli\u202f: marqué «\u202fne part pas\u202f» · Samuel Moser"],
    ["de", "edit_entry", outside, "Rückgängig gemacht: als ausser Konkurrenz markiert · Samuel Moser", "Wiederhergestellt: als ausser Konkurrenz markiert · Samuel Moser"],
    ["it", "edit_entry", absent, "Annullato: segnato «non parte» · Samuel Moser", "Ripristinato: segnato «non parte» · Samuel Moser"],
  ] as const)("names a step's undo and redo as the office names its edit (%s, %s)", async (language, label, touched, undone, redone) => {
    const answers: Record<string, unknown> = { undo: { undone: label, redo: label, undo: null, touched }, redo: { redone: label, undo: label, redo: null, touched } };
    mount(vi.fn<Call>(async (command) => answers[command]), language);
    await act(() => context.undo());
    expect(toast()?.textContent).toContain(undone);
    await act(() => context.redo());
    expect(toast()?.textContent).toContain(redone);
  });

  // Not starting and hors concours are one command; its toast, and its undo's, say which it was.
  it.each([
    ["fr", absent, "Fait\u202f: marqué «\u202fne part pas\u202f» · 7 Samuel Moser · Sultan CH · Épreuve 3b", "Annulé\u202f: marqué «\u202fne part pas\u202f» · 7 Samuel Moser"],
    ["de", outside, "Erledigt: als ausser Konkurrenz markiert · 7 Samuel Moser · Sultan CH · Prüfung 3b", "Rückgängig gemacht: als ausser Konkurrenz markiert · 7 Samuel Moser"],
    ["it", { ...samuel, change: "entry_starts_again" }, "Fatto: riparte · 7 Samuel Moser · Sultan CH · Gara 3b", "Annullato: riparte · 7 Samuel Moser"],
    ["de", nina, "Erledigt: Funktion zugeteilt · Nina Wüthrich · Prüfung 6", "Rückgängig gemacht: Funktion zugeteilt · Nina Wüthrich · Prüfung 6"],
  ] as const)("says what an entry's flags edit did, and names an official (%s)", async (language, touched, done, undone) => {
    const command = "officials" in touched ? "set_role" : "edit_entry";
    const answers: Record<string, unknown> = { [command]: { undo: command, touched }, undo: { undone: command, touched } };
    mount(vi.fn<Call>(async (sent) => answers[sent]), language);
    await act(() => context.change(command, { entry: 7 }, "officials" in touched ? undefined : "7 Samuel Moser"));
    expect(toast()?.textContent).toContain(done);
    await act(() => context.undo());
    expect(toast()?.textContent).toContain(undone);
  });

  // A role, a scoring table and a programme are named in the user's language, a show-wide edit says so
  // (with what it numbered), and a restored version, a class set up and a division name their entry
  // or classes: in the edit's toast, its undo's and its redo's.
  const judgeC = { de: "Richter C", fr: "Juge C", it: "Giudice C" };
  const table = { de: "Fehlerpunkte/Zeit", fr: "Barème A", it: "Tabella A" };
  const none = { riders: [], horses: [], classes: [] };
  it.each([
    ["de", "set_role", { ...nina, roles: [judgeC] }, "Funktion zugeteilt · Nina Wüthrich · Richter C · Prüfung 6"],
    ["fr", "set_role", { ...nina, roles: [judgeC] }, "fonction attribuée · Nina Wüthrich · Juge C · Épreuve 6"],
    ["it", "set_role", { ...nina, roles: [judgeC] }, "funzione assegnata · Nina Wüthrich · Giudice C · Gara 6"],
    ["it", "set_event_role", { ...none, officials: ["Nina Wüthrich"], roles: [{ de: "Turnierleitung", fr: "Direction du concours", it: "Direzione del concorso" }] }, "funzione della manifestazione assegnata · Nina Wüthrich · Direzione del concorso"],
    ["de", "set_definition", { ...none, definitions: [table] }, "Definition korrigiert · Fehlerpunkte/Zeit"],
    ["fr", "set_definition", { ...none, definitions: [table] }, "définition corrigée · Barème A"],
    ["it", "set_definition", { ...none, definitions: [{ de: "Dressurprogramm L4", fr: "Programme L4", it: "Programma L4" }] }, "definizione corretta · Programma L4"],
    ["de", "number_show", { ...none, show: { classes: 2, starters: 12 } }, "Nummern des Turniers vergeben · 12 Starter · 2 Prüfungen"],
    ["fr", "number_show", { ...none, show: { classes: 1, starters: 1 } }, "numéros du concours attribués · 1 partant · 1 épreuve"],
    ["it", "set_fixed_numbers", { ...none, show: {}, change: "fixed_numbers_on" }, "numeri fissi attivati · tutto il concorso"],
    ["de", "set_fixed_numbers", { ...none, show: {}, change: "fixed_numbers_off" }, "feste Nummern ausgeschaltet · ganzes Turnier"],
    ["fr", "restore_conflict", { riders: ["Rider 2"], horses: ["Horse 12"], classes: ["1"] }, "version remise · Rider 2 · Horse 12 · Épreuve 1"],
    ["it", "apply_sections", { ...none, classes: ["1a", "1b"] }, "serie applicate · Gare 1a, 1b"],
    ["de", "set_up_following", { ...none, classes: ["2"] }, "Reihenfolge aus anderer Prüfung übernommen · Prüfung 2"],
  ] as const)("names a role, a definition, a show-wide edit and what was made in the user's language (%s, %s)", async (language, command, touched, named) => {
    const answers: Record<string, unknown> = {
      [command]: { undo: command, touched },
      undo: { undone: command, redo: command, undo: null, touched },
      redo: { redone: command, undo: command, redo: null, touched },
    };
    mount(vi.fn<Call>(async (sent) => answers[sent]), language);
    const words = { fr: ["Fait\u202f: ", "Annulé\u202f: ", "Rétabli\u202f: "], de: ["Erledigt: ", "Rückgängig gemacht: ", "Wiederhergestellt: "], it: ["Fatto: ", "Annullato: ", "Ripristinato: "] }[language];
    await act(() => context.change(command, {}));
    expect(toast()?.textContent).toContain(`${words[0]}${named}`);
    await act(() => context.undo());
    expect(toast()?.textContent).toContain(`${words[1]}${named}`);
    await act(() => context.redo());
    expect(toast()?.textContent).toContain(`${words[2]}${named}`);
  });

  // An undo that would take away an entry holding a result asks the removal's question first, and
  // goes through, confirmed, only once the user agrees.
  it.each([
    ["fr", "Supprimer l’inscription", "Cette inscription a un résultat ou une feuille de juge\u202f: ils seront supprimés.", "Annulé\u202f: inscription tardive · Lea Rüegg · ZAFIRA HS · Épreuve 3"],
    ["de", "Nennung löschen", "Diese Nennung hat ein Resultat oder ein Richterblatt: es wird gelöscht.", "Rückgängig gemacht: Nachnennung · Lea Rüegg · ZAFIRA HS · Prüfung 3"],
    ["it", "Elimina l’iscrizione", "Questa iscrizione ha un risultato o un foglio del giudice: verranno eliminati.", "Annullato: iscrizione tardiva · Lea Rüegg · ZAFIRA HS · Gara 3"],
  ] as const)("asks the removal's question before an undo takes an entry with its result (%s)", async (language, title, dropped, undone) => {
    const asked = { confirm: "remove_entry", label: "add_entry", entries: [{ id: 7, rider: "Lea Rüegg", horse: "ZAFIRA HS", class_number: "3", ridden: true }] };
    const call = vi.fn<Call>(async (_command, args) => (args?.confirmed ? { redo: "add_entry", undo: null, undone: "add_entry" } : asked));
    mount(call, language);
    await act(() => context.undo());
    expect(call).toHaveBeenLastCalledWith("undo", { show: "s" });
    const question = screen.getByRole("dialog");
    expect(question.textContent).toContain(title);
    expect(screen.getByTestId("remove-entry-question").textContent).toBe(`Lea Rüegg · ZAFIRA HS · 3${dropped}`);
    expect(counts()).toBe("0/0");
    expect(toast()).toBeNull();
    // Cancelled: nothing is sent; asked again and confirmed: the undo goes through.
    await act(async () => fireEvent.click(screen.getByRole("button", { name: language === "fr" ? "Annuler" : language === "de" ? "Abbrechen" : "Annulla" })));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(call).toHaveBeenCalledTimes(1);
    await act(() => context.undo());
    await act(async () => fireEvent.click(screen.getByTestId("confirm")));
    expect(call).toHaveBeenLastCalledWith("undo", { show: "s", confirmed: true });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(toast()?.textContent).toContain(undone);
    expect(counts()).toBe("1/1");
  });

  // The office asks before every step that takes away an entry holding another office's result,
  // however often the step went back and forth: the page asks each time, by whichever road the step
  // is taken (Ctrl+Z, Ctrl+Shift+Z, a toast's button), and sends the step confirmed only once the user
  // agreed. The stand-in keeps the office's undo and redo lists of one late entry and one removal.
  it("asks at every undo or redo that takes an entry's result, by the keys and by the toasts' buttons", async () => {
    const lea = { id: 7, rider: "Lea Rüegg", horse: "ZAFIRA HS", class_number: "3", ridden: true };
    const lists = { undo: ["add_entry"], redo: [] as string[] };
    let held = true;
    const call = vi.fn<Call>(async (command, args) => {
      if (command === "remove_entry") {
        held = false;
        lists.undo.push("remove_entry");
        lists.redo = [];
        return { undo: "remove_entry" };
      }
      const which = command as "undo" | "redo";
      const other = which === "undo" ? "redo" : "undo";
      const label = lists[which].at(-1);
      if (!label) throw new Error(`nothing to ${which}`);
      // add_entry undone, or remove_entry redone, takes her away with her result.
      const takes = (which === "undo") === (label === "add_entry");
      if (takes && held && !args?.confirmed) return { confirm: "remove_entry", label, entries: [lea] };
      held = !takes;
      lists[which].pop();
      lists[other].push(label);
      return { [which === "undo" ? "undone" : "redone"]: label, [which]: lists[which].at(-1) ?? null, [other]: label };
    });
    mount(call);
    const asked = () => screen.queryByTestId("remove-entry-question")?.textContent ?? null;
    const confirmations = () => call.mock.calls.filter(([, args]) => args?.confirmed === true).map(([command]) => command);
    const key = (shift: boolean) => act(async () => void fireEvent.keyDown(window, { key: "z", ctrlKey: true, shiftKey: shift }));
    const confirm = () => act(async () => fireEvent.click(screen.getByTestId("confirm")));
    const dropped = "Lea Rüegg · ZAFIRA HS · 3Cette inscription a un résultat ou une feuille de juge\u202f: ils seront supprimés.";

    for (let round = 0; round < 2; round++) {
      await key(false);
      expect(asked()).toBe(dropped);
      expect(held).toBe(true);
      await confirm();
      expect(held).toBe(false);
      expect(toast()?.textContent).toContain("Annulé\u202f: inscription tardive · Lea Rüegg · ZAFIRA HS · Épreuve 3");
      // The redo brings her back without a question.
      await key(true);
      expect(asked()).toBeNull();
      expect(held).toBe(true);
    }
    // The redo's toast: its undo button asks too.
    expect(toast()?.textContent).toContain("Rétabli\u202f: inscription tardive");
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Annuler Ctrl+Z" })));
    expect(asked()).toBe(dropped);
    await confirm();
    expect(held).toBe(false);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Rétablir Ctrl+Shift+Z" })));
    expect(held).toBe(true);

    // A removal, undone and redone: its redo asks, by the key and by the undo toast's button.
    await act(() => context.change("remove_entry", { entry: 7 }, "Lea Rüegg"));
    await key(false);
    expect(held).toBe(true);
    await key(true);
    expect(asked()).toBe(dropped);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Annuler" })));
    expect(held).toBe(true);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Rétablir Ctrl+Shift+Z" })));
    expect(asked()).toBe(dropped);
    await confirm();
    expect(held).toBe(false);
    expect(toast()?.textContent).toContain("Rétabli\u202f: inscription retirée · Lea Rüegg");
    expect(confirmations()).toEqual(["undo", "undo", "undo", "redo"]);
  });
});
