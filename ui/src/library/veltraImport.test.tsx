import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { RootApi } from "../frame/rootApi";
import { ThemeProvider } from "../frame/theme";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import type { ShowSummary } from "../show/types";
import { LibraryScreen } from "./LibraryScreen";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn(), inShell: false }));
vi.mock("../bridge", () => bridge);

const here: ShowSummary = {
  id: "4712",
  event: { id: 8, number: "4712", title: ["Springtage"], place: "Wolfenau", from: "2024-06-07", to: "2024-06-09", disciplines: ["S"] },
  entries: 1,
  classes: 1,
  results: 0,
};

const event = (id: string, number: string) => ({ id, number, title: `Concours ${number}`, from: "2024-05-01", to: "2024-05-01", entries: 2, results: 1 });

function mount() {
  const root: RootApi = { place: { view: "classes", archives: false }, go: vi.fn(), setLanguage: vi.fn() };
  render(
    <ThemeProvider>
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <LibraryScreen root={root} archives={false} />
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    </ThemeProvider>,
  );
  return root;
}

function answer(events: unknown[], imported: (args: { event?: string; replace_key?: boolean }) => object = () => ({})) {
  bridge.callCommand.mockImplementation(async (command: string, args: { event?: string }) => {
    if (command === "library") return [here];
    if (command === "veltra_events") return events;
    if (command === "import_veltra") return { show: `show ${args.event}`, ...imported(args) };
    throw new Error(`unexpected ${command}`);
  });
}

const importCalls = () => bridge.callCommand.mock.calls.filter(([command]) => command === "import_veltra").map(([, args]) => args);

async function chooseVeltraFile() {
  bridge.openFile.mockResolvedValueOnce("/tmp/export.txt");
  fireEvent.pointerDown(screen.getAllByTestId("import-menu")[0], { button: 0, ctrlKey: false, pointerType: "mouse" });
  fireEvent.click(await screen.findByText("Importer un export Veltra"));
}

describe("Veltra import of the library", () => {
  beforeEach(() => {
    cleanup();
    vi.clearAllMocks();
  });

  it("imports a file of one event at once, as it ended, and opens the show", async () => {
    answer([event("7", "4711")]);
    const root = mount();
    await screen.findByText("Springtage");
    await chooseVeltraFile();
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "show 7", view: "classes" }));
    expect(bridge.openFile).toHaveBeenCalledWith(["txt"], "Export Veltra");
    expect(bridge.callCommand).toHaveBeenCalledWith("import_veltra", { path: "/tmp/export.txt", event: "7", mode: "ended" });
  });

  it("offers the events of a file of several, those already here not chosen", async () => {
    answer([event("7", "4711"), event("8", "4712"), event("9", "4713")]);
    mount();
    await screen.findByText("Springtage");
    await chooseVeltraFile();
    expect(await screen.findByText("Quels concours importer ?")).toBeTruthy();
    expect(screen.getByText(/déjà sur cet ordinateur/)).toBeTruthy();
    expect(screen.getByTestId("veltra-import-chosen").textContent).toBe("Importer (2)");
    fireEvent.click(screen.getByTestId("veltra-import-chosen"));
    await waitFor(() => expect(screen.queryByText("Quels concours importer ?")).toBeNull());
    expect(importCalls().map((args) => args.event)).toEqual(["7", "9"]);
  });

  it("asks before a stored access key gives way to the file's, also for a file of one event", async () => {
    answer([{ ...event("7", "4711"), key_differs: true }]);
    const root = mount();
    await screen.findByText("Springtage");
    await chooseVeltraFile();
    expect(await screen.findByText(/une autre clé d’accès est enregistrée ici/)).toBeTruthy();
    fireEvent.click(screen.getByText("Remplacer les clés d’accès enregistrées par celles du fichier"));
    fireEvent.click(screen.getByTestId("veltra-import-chosen"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "show 7", view: "classes" }));
    expect(importCalls()).toEqual([{ path: "/tmp/export.txt", event: "7", mode: "ended", replace_key: true }]);
  });

  it("shows what an import left out and the key it kept, translated, before the show opens", async () => {
    answer([event("7", "4711")], () => ({ notes: ["entry 2: a second record with this id is left out", "a note of a later version"], access_key: "kept" }));
    const root = mount();
    await screen.findByText("Springtage");
    await chooseVeltraFile();
    const outcome = await screen.findByTestId("veltra-outcome");
    expect(outcome.textContent).toContain("Inscription 2 : un second enregistrement avec ce numéro est laissé de côté.");
    expect(outcome.textContent).toContain("a note of a later version");
    expect(outcome.textContent).toContain("elle est gardée");
    expect(root.go).not.toHaveBeenCalled();
    fireEvent.click(screen.getByTestId("veltra-outcome-close"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "show 7", view: "classes" }));
  });

  it("says each count the import raised to the values its class holds, translated, before the show opens", async () => {
    answer([event("7", "4711")], () => ({ notes: [], held: ["class 10: 5 obstacles held at 7"] }));
    const root = mount();
    await screen.findByText("Springtage");
    await chooseVeltraFile();
    const outcome = await screen.findByTestId("veltra-outcome");
    expect(outcome.textContent).toContain("Épreuve 10 : 5 obstacles, comptés comme 7 pour que toutes les valeurs enregistrées comptent.");
    expect(outcome.textContent).not.toContain("Laissé de côté");
    expect(root.go).not.toHaveBeenCalled();
  });
});
