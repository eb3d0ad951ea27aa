import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { RootApi } from "../frame/rootApi";
import { useChange } from "../frame/changeContext";
import { ThemeProvider } from "../frame/theme";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import type { Place } from "../frame/place";
import { MAIN_AREAS } from "./mainAreas";
import { NAV_ITEMS, navCurrent } from "./ShowFrame";
import { ShowScreen } from "./ShowScreen";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), inShell: false }));
vi.mock("../bridge", () => bridge);

const VIEW = {
  id: "s",
  event: { id: 1, number: "2026-0412", title: ["CSN Avenches"], place: "Avenches", from: "2026-04-18", to: "2026-04-19", disciplines: ["CS"] },
  days: [
    { date: "2026-04-18", classes: [{ id: "1" }, { id: "2" }] },
    { date: "2026-04-19", classes: [{ id: "3" }] },
  ],
  entries: 0,
  riders: 0,
  horses: 0,
};

function mount(place: Place) {
  const root: RootApi = { place, go: vi.fn(), setLanguage: vi.fn() };
  render(
    <ThemeProvider>
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ShowScreen root={root} show="s" />
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    </ThemeProvider>,
  );
  return root;
}

describe("show screen", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    delete MAIN_AREAS.classes;
  });

  it("marks classes current for the combined rankings", () => {
    const classes = NAV_ITEMS[0];
    expect(navCurrent(classes, "combined")).toBe(true);
    expect(navCurrent(NAV_ITEMS[5], "combined")).toBe(false);
    expect(NAV_ITEMS.map((item) => item.digit)).toEqual([1, 2, 3, 4, 5, 6]);
  });

  it("shows a placeholder until the show view arrives, then the view's main area with every class", async () => {
    let answer: (value: unknown) => void = () => {};
    bridge.callCommand.mockImplementation((command: string) => (command === "show" ? new Promise((done) => (answer = done)) : new Promise(() => {})));
    const seen: unknown[] = [];
    MAIN_AREAS.classes = ({ classes }) => {
      seen.push(classes.map((c) => c.id));
      return <p>classes main area</p>;
    };
    mount({ show: "s", view: "classes" });
    expect(screen.getByTestId("show-loading").getAttribute("title")).toBe("Chargement…");
    expect(bridge.callCommand).toHaveBeenCalledWith("show", { show: "s" });
    await act(async () => answer(VIEW));
    expect(screen.getByText("classes main area")).toBeTruthy();
    expect(seen.at(-1)).toEqual(["1", "2", "3"]);
    expect(screen.queryByTestId("show-loading")).toBeNull();
  });

  it("shows the error notice when the show view fails, and nothing for combined without a ranking", async () => {
    bridge.callCommand.mockRejectedValue(new Error("Le concours x n’est pas sur cet ordinateur."));
    mount({ show: "s", view: "combined" });
    expect((await screen.findByTestId("error-notice")).textContent).toContain("n’est pas sur cet ordinateur");
    expect(screen.queryByTestId("show-loading")).toBeNull();
  });

  it("the frame shows the synchronisation state and the unseen conflicts; an edit asks for the conflicts again, not for the synchronisation status", async () => {
    const CONFLICT = { id: "c", kind: "order", class_label: "1", kept: null, replaced: null, items: [], count: 0, restorable: false, seen: false };
    const answers: Record<string, unknown> = {
      show: VIEW,
      sync_status: { server: "https://corvano.app", signed_in: false, remote: null, pending: 0, needs_key: true, training: false, note: null },
      conflicts: { conflicts: [CONFLICT], unseen: 1 },
      edit_class: { undo: "edit_class" },
    };
    bridge.callCommand.mockImplementation(async (command: string) => answers[command]);
    MAIN_AREAS.classes = function EditArea() {
      const { change } = useChange();
      return (
        <button type="button" onClick={() => void change("edit_class", {})}>
          edit
        </button>
      );
    };
    mount({ show: "s", view: "classes" });
    expect(await screen.findByLabelText("corvano.app · Sur cet ordinateur")).toBeTruthy();
    expect((await screen.findByTestId("conflicts-indicator")).getAttribute("aria-label")).toBe("1 changement fait sur deux ordinateurs");
    const asked = (command: string) => bridge.callCommand.mock.calls.filter(([name]) => name === command).length;
    await act(async () => void fireEvent.click(screen.getByText("edit")));
    await waitFor(() => expect(asked("show")).toBe(2));
    await waitFor(() => expect(asked("conflicts")).toBe(2));
    expect([asked("sync_status"), asked("sync")]).toEqual([1, 0]);
  });

  it("says once each count of a class that a pulled page set and the show holds otherwise", async () => {
    const note = { status: "synced", pulled: 1, held: ["class 7: 0 obstacles held at 5"] };
    const answers: Record<string, unknown> = {
      show: VIEW,
      sync_status: { server: "https://corvano.app", signed_in: true, remote: "r", pending: 0, needs_key: false, training: false, note: null },
      sync: { server: "https://corvano.app", signed_in: true, remote: "r", pending: 0, needs_key: false, training: false, note },
      conflicts: { conflicts: [], unseen: 0 },
    };
    bridge.callCommand.mockImplementation(async (command: string) => answers[command]);
    MAIN_AREAS.classes = () => <p>classes main area</p>;
    mount({ show: "s", view: "classes" });
    const toast = await screen.findByTestId("toast");
    expect(toast.textContent?.replace(/\s/g, " ")).toBe("Épreuve 7 : 0 obstacles, comptés comme 5 pour que toutes les valeurs enregistrées comptent.");
  });

  it("offers the reference data only when the developer mode was on as the show opened", async () => {
    bridge.callCommand.mockImplementation(async (command: string) => (command === "show" ? VIEW : command === "reference_data" ? { programmes: [], scoring_tables: [] } : {}));
    localStorage.setItem("developer", "1");
    try {
      mount({ show: "s", view: "classes" });
      fireEvent.click(await screen.findByText("Plus"));
      fireEvent.click(await screen.findByText("Données de référence"));
      await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("reference_data", { show: "s" }));
    } finally {
      localStorage.removeItem("developer");
    }
    cleanup();
    mount({ show: "s", view: "classes" });
    fireEvent.click(await screen.findByText("Plus"));
    expect(screen.queryByText("Données de référence")).toBeNull();
  });
});
