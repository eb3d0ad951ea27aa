import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ThemeProvider } from "../frame/theme";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import type { ShowSummary } from "../show/types";
import { ShowCard } from "./ShowCard";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn(), inShell: false }));
vi.mock("../bridge", () => bridge);

const show: ShowSummary = {
  id: "4712",
  event: { id: 8, number: "4712", title: ["Springtage"], place: "Wolfenau", from: "2024-06-07", to: "2024-06-09", disciplines: ["S"] },
  entries: 1,
  classes: 1,
  results: 0,
};

const saved = "/home/office/4712_export_20240607.txt";

function mount(language: Language = "fr") {
  render(
    <ThemeProvider>
      <Tooltip.Provider>
        <LanguageProvider language={language}>
          <ToastProvider>
            <ShowCard show={show} actions={{ onExport: vi.fn(), onArchive: vi.fn(), onDelete: vi.fn() }} />
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    </ThemeProvider>,
  );
}

async function openExport(label: string) {
  fireEvent.pointerDown(screen.getByTestId("show-menu"), { button: 0, ctrlKey: false, pointerType: "mouse" });
  fireEvent.click(await screen.findByText(label));
  await screen.findByTestId("veltra-export-go");
}

function exportCalls() {
  return bridge.callCommand.mock.calls.filter(([command]) => command === "export_veltra").map(([, args]) => args);
}

describe("Veltra export of a show card", () => {
  beforeEach(() => {
    cleanup();
    vi.clearAllMocks();
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "veltra_file_name") return "4712_export_20240607.txt";
      if (command === "export_veltra") return null;
      throw new Error(`unexpected ${command}`);
    });
    bridge.saveFile.mockImplementation(async (_name: string, _extension: string, write: (path: string) => Promise<unknown>) => {
      await write(saved);
      return saved;
    });
  });

  it("exports with the contact data and without the access key unless the user asks for it", async () => {
    mount();
    await openExport("Exporter pour Veltra");
    expect(screen.queryByText(/Quiconque obtient ce fichier/)).toBeNull();
    fireEvent.click(screen.getByTestId("veltra-export-go"));
    await screen.findByText(`Export Veltra enregistré · ${saved}`);
    expect(bridge.callCommand).toHaveBeenCalledWith("veltra_file_name", { show: "4712" });
    expect(bridge.saveFile.mock.calls[0].slice(0, 2)).toEqual(["4712_export_20240607.txt", "txt"]);
    expect(exportCalls()).toEqual([{ show: "4712", path: saved, private: true }]);
    await waitFor(() => expect(screen.queryByTestId("veltra-export-go")).toBeNull());
  });

  it("sends the access key only after the warning, with the button that says so", async () => {
    mount();
    await openExport("Exporter pour Veltra");
    fireEvent.click(screen.getByTestId("veltra-export-key"));
    expect(screen.getByText(/Quiconque obtient ce fichier pourra agir/)).toBeTruthy();
    expect(screen.getByTestId("veltra-export-go").textContent).toBe("Exporter avec la clé");
    fireEvent.click(screen.getByTestId("veltra-export-go"));
    await waitFor(() => expect(exportCalls()).toEqual([{ show: "4712", path: saved, private: true, access_key: true }]));
  });

  it("asks again without the key the next time", async () => {
    mount();
    await openExport("Exporter pour Veltra");
    fireEvent.click(screen.getByTestId("veltra-export-key"));
    fireEvent.click(screen.getByText("Annuler"));
    await openExport("Exporter pour Veltra");
    expect((screen.getByTestId("veltra-export-key") as HTMLInputElement).checked).toBe(false);
  });

  it("does nothing when the save dialog is cancelled and keeps a failure in the dialog", async () => {
    mount();
    bridge.saveFile.mockResolvedValueOnce(null);
    await openExport("Exporter pour Veltra");
    fireEvent.click(screen.getByTestId("veltra-export-go"));
    await waitFor(() => expect(bridge.saveFile).toHaveBeenCalledTimes(1));
    expect(exportCalls()).toEqual([]);
    expect(screen.getByTestId("veltra-export-go")).toBeTruthy();

    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "veltra_file_name") return "x.txt";
      throw new Error("the show has no event");
    });
    fireEvent.click(screen.getByTestId("veltra-export-go"));
    expect((await screen.findByTestId("error-notice")).textContent).not.toBe("");
    expect(screen.getByTestId("veltra-export-go")).toBeTruthy();
  });

  it("speaks German and Italian", async () => {
    mount("de");
    await openExport("Für Veltra exportieren");
    fireEvent.click(screen.getByTestId("veltra-export-key"));
    expect(screen.getByText(/Wer diese Datei erhält/)).toBeTruthy();
    cleanup();
    mount("it");
    await openExport("Esporta per Veltra");
    expect(screen.getByText("Allegare la chiave d’accesso della manifestazione")).toBeTruthy();
  });
});
