import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../i18n/I18n";
import { ChangeProvider, useChange, type Call, type ChangeContextValue } from "./changeContext";
import { TOAST_MILLIS, ToastProvider } from "./toasts";

let context: ChangeContextValue;
function Probe() {
  context = useChange();
  return <span data-testid="version">{`${context.version}/${context.changed}`}</span>;
}

function mount(call: Call, language: "fr" | "de" = "fr") {
  render(
    <LanguageProvider language={language}>
      <ToastProvider>
        <ChangeProvider show="s" call={call}>
          <Probe />
        </ChangeProvider>
      </ToastProvider>
    </LanguageProvider>,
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
});
