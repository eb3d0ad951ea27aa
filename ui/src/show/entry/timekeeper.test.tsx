import { fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { translateMessage } from "../../i18n/messages";
import { renderInShow } from "../showTesting";
import { ResultsEntry, type ResultsView } from "./ResultsEntry";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), openFile: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace timekeeperTest {
  export const view: ResultsView = {
    class: { status: "running", number: "7", discipline: "CS" },
    fields: ["strafpunkte_initial_1", "zeit_initial_1"],
    two_phase: false,
    points: false,
    reasons: [],
    qualifier: null,
    placed_count: 0,
    ranking_error: null,
    faults_in_seconds: false,
    timekeeper_file: true,
    scales: { counts: "penalties", fixed: false, clock: false },
    uncounted: [],
    lines: [],
  };
  export function answer(command: string, args: Record<string, unknown>) {
    if (command === "results") return view;
    if (command === "class_details") return { scoring_table: null, scoring_tables: [], has_results: false };
    if (command === "import_results") return { undo: "import_results", results: 2, notes: [`line 4: no starter in class 7 with licence ${String(args.adopt_ranks)} and horse 501`] };
    return {};
  }
}

describe("timekeeper's file", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset().mockImplementation(async (command: string, args: Record<string, unknown>) => timekeeperTest.answer(command, args));
    bridge.openFile.mockReset();
    bridge.saveFile.mockReset();
  });

  it("reads the results with the ranks adopted when checked and lists the notes to check", async () => {
    bridge.openFile.mockResolvedValue("/tmp/results.xlsx");
    renderInShow(<ResultsEntry classId="c7" />);
    fireEvent.click(await screen.findByText("Reprendre les rangs du fichier"));
    fireEvent.click(screen.getByTestId("timekeeper-in"));
    // The office's note in the page's language (the licence cell carries the flag sent).
    await screen.findByText("Ligne 4 : Aucun partant dans l’épreuve 7 avec la licence true et le cheval 501");
    // Every format the office reads is offered.
    expect(bridge.openFile).toHaveBeenCalledWith(["xlsx", "xls", "xlsb", "ods", "txt", "csv"], "Fichier du chronométreur");
    expect(bridge.callCommand).toHaveBeenCalledWith("import_results", { show: "s", class: "c7", path: "/tmp/results.xlsx", adopt_ranks: true });
    expect(screen.getByTestId("timekeeper-box").textContent).toContain("2 résultats lus · À vérifier");
  });

  it("a cancelled choice sends nothing; the file written is proposed under the class number and its path shown", async () => {
    bridge.openFile.mockResolvedValue(null);
    bridge.saveFile.mockImplementation(async (name: string, _extension: string, write: (path: string) => Promise<unknown>) => {
      await write(`/home/office/${name}`);
      return `/home/office/${name}`;
    });
    renderInShow(<ResultsEntry classId="c7" />);
    fireEvent.click(await screen.findByTestId("timekeeper-in"));
    await waitFor(() => expect(bridge.openFile).toHaveBeenCalled());
    expect(bridge.callCommand.mock.calls.some(([command]) => command === "import_results")).toBe(false);
    fireEvent.click(screen.getByTestId("timekeeper-out"));
    await waitFor(() => expect(screen.getByTestId("timekeeper-box").textContent).toBe("Enregistré\u202f: /home/office/Prüfung_7.xlsx"));
    expect(bridge.callCommand).toHaveBeenCalledWith("timekeeper_file", { show: "s", class: "c7", path: "/home/office/Prüfung_7.xlsx" });
    // Both kinds the office writes are offered by name: the workbook and the text form.
    expect(bridge.saveFile.mock.calls[0][3]).toEqual([
      { name: "Classeur Excel (.xlsx)", extension: "xlsx" },
      { name: "Fichier texte (.txt)", extension: "txt" },
    ]);
  });

  it("is not offered where the file has no columns for the class's fields (a driving phase)", async () => {
    const cones = { ...timekeeperTest.view, class: { ...timekeeperTest.view.class, discipline: "HI" }, fields: ["zeit_1", "hindernis_1", "andere_1"], timekeeper_file: false };
    bridge.callCommand.mockImplementation(async (command: string, args: Record<string, unknown>) => (command === "results" ? cones : timekeeperTest.answer(command, args)));
    renderInShow(<ResultsEntry classId="c7" />);
    await screen.findByTestId("results-entry");
    expect(screen.queryByTestId("timekeeper-out")).toBeNull();
    expect(screen.queryByTestId("timekeeper-in")).toBeNull();
    expect(screen.queryByText("Reprendre les rangs du fichier")).toBeNull();
  });

  // The bridge hands the page the office's refusal translated, as the shell's bridge does.
  it.each([
    ["fr", "L’épreuve n’a pas de barème : choisissez-en un avant d’écrire ou de lire le fichier du chronométreur.", "/home/office/Prüfung_7.xlsx : le fichier dépasse 64 Mio."],
    ["de", "Die Prüfung hat keine Tabelle: Bitte zuerst eine wählen, dann die Zeitmessungsdatei schreiben oder einlesen.", "/home/office/Prüfung_7.xlsx: Die Datei ist grösser als 64 MiB."],
    ["it", "La gara non ha una tabella: sceglierne una prima di scrivere o leggere il file del cronometraggio.", "/home/office/Prüfung_7.xlsx: il file supera 64 MiB."],
  ] as const)("shows the office's refusals of the file in %s", async (language, importRefused, writeRefused) => {
    bridge.callCommand.mockImplementation(async (command: string, args: Record<string, unknown>) => {
      if (command === "import_results") throw new Error(translateMessage("the class has no scoring table", language));
      if (command === "timekeeper_file") throw new Error(translateMessage(`${String(args.path)}: the file is larger than 64 MiB`, language));
      return timekeeperTest.answer(command, args);
    });
    bridge.openFile.mockResolvedValue("/home/office/Prüfung_7.xlsx");
    bridge.saveFile.mockImplementation(async (name: string, _extension: string, write: (path: string) => Promise<unknown>) => {
      await write(`/home/office/${name}`);
      return `/home/office/${name}`;
    });
    renderInShow(<ResultsEntry classId="c7" />, language);
    fireEvent.click(await screen.findByTestId("timekeeper-in"));
    await screen.findByText(importRefused);
    fireEvent.click(screen.getByTestId("timekeeper-out"));
    await waitFor(() => expect(screen.getByTestId("timekeeper-box").textContent).toBe(writeRefused));
  });
});
