import { fireEvent, screen, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { translateMessage } from "../../i18n/messages";
import { useExcelExportAction } from "../prints/excelAction";
import { fitsA4, LabelSheetEditor, skipCount, type LabelSheet } from "../prints/LabelsDialog";
import { StartCardsDialog } from "../prints/StartCardsDialog";
import { renderInShow } from "../showTesting";
import type { StartLine } from "../startlist/startLines";
import { PrintMenu, printItems, teamCardItems, type PrintFacts } from "./PrintMenu";
import type { ClassRow } from "../classes/classRows";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), printAndOpen: vi.fn(), saveFile: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace printMenuTest {
  export const say = (key: string) => key;
  export function keys(facts: Partial<PrintFacts>): string[] {
    return printItems({ id: "c1", published: 1 }, { discipline: "CS", scoring: "", overall: false, hasResults: false, teams: false, ...facts }, say).map((item) => item.key);
  }
  export const sheet: LabelSheet = { id: "3475", name: "3475", cols: 3, rows: 8, width_mm: 70, height_mm: 36, top_mm: 4.5, left_mm: 0, gap_x_mm: 0, gap_y_mm: 0, padding_mm: 2, font_pt: 10, align: "left" };
}
const { keys } = printMenuTest;

describe("print menu items", () => {
  it.each([
    ["a planned jumping class", { discipline: "CS" }, ["full", "pedigree", "lite", "judges", "cards", "entries"]],
    ["a jumping class with results and teams, style scoring", { discipline: "CS", hasResults: true, teams: true, scoring: "Stilspringen" }, ["full", "pedigree", "lite", "judges", "ranking", "cards", "team_cards", "style", "entries", "labels_prizes"]],
    ["a dressage class with results", { discipline: "CD", hasResults: true }, ["full", "lite", "judges", "ranking", "by_judge", "sheets", "memo", "labels_judges", "cards", "entries", "labels_prizes"]],
    ["a driving cones phase", { discipline: "HI" }, ["full", "pedigree", "lite", "judges", "control", "entries"]],
    ["a multitest", { discipline: "MT" }, ["full", "lite", "judges", "entries"]],
    ["an overall page", { discipline: "CC", overall: true }, ["ranking", "entries"]],
  ] as const)("%s", (_, facts, expected) => {
    expect(keys(facts)).toEqual(expected);
  });

  it("names the overall ranking and sends the print arguments of each item", () => {
    const items = printItems({ id: "c1", published: 9 }, { discipline: "CD", scoring: "", overall: true, hasResults: false, teams: false }, printMenuTest.say);
    expect(items[0]).toEqual({ key: "ranking", label: "overall", args: { what: "ranking", class: "c1" } });
    expect(items.find((i) => i.key === "memo")).toMatchObject({ args: { what: "judge_sheets", class: "c1", memo: true } });
    expect(items.find((i) => i.key === "entries")).toMatchObject({ args: { what: "entries", published: 9 } });
  });

  it("team cards carry each team's place and name, and the riders that follow it", () => {
    const starter = (entry: number, rider: string): StartLine => ({ kind: "starter", entry, person: entry, position: entry, start_number: null, time: null, rider, town: "", club: "", horse: "", not_starting: false, hors_concours: false, carried: null, carried_out: false });
    const lines: StartLine[] = [{ kind: "team", team: "t1", name: "Gruyère", time: null, not_starting: false }, starter(1, "Anna"), starter(2, "Luc"), { kind: "team", team: "t2", name: "Broye", time: null, not_starting: false }, starter(3, "Léa")];
    expect(teamCardItems(lines)).toEqual([
      { id: "t1", label: "1 · Gruyère", detail: "Anna · Luc" },
      { id: "t2", label: "2 · Broye", detail: "Léa" },
    ]);
  });
});

describe("printing", () => {
  beforeEach(() => {
    localStorage.clear();
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue({ set: true });
    bridge.printAndOpen.mockReset();
  });

  it("offers no prize labels for a class without prizes, and says why", async () => {
    bridge.callCommand.mockResolvedValue({ set: false });
    const row = { id: "c1", published: 1, number: "1", discipline: "CS", scoring: "" } as ClassRow;
    renderInShow(<PrintMenu show="s" row={row} facts={{ discipline: "CS", scoring: "", overall: false, hasResults: true, teams: false }} lines={[]} />);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("prizes", { show: "s", published: 1 }));
    fireEvent.pointerDown(screen.getByTestId("print-menu"), { button: 0, ctrlKey: false });
    const item = (await screen.findByText("Aucun prix saisi : Prix… au classement")).closest('[role="menuitem"]') as HTMLElement;
    expect(item.getAttribute("aria-disabled")).toBe("true");
    expect(item.textContent).toContain("Étiquettes des prix");
  });

  it("a print the office cannot make yet shows its message as an error", async () => {
    bridge.printAndOpen.mockRejectedValue(new Error("Cette impression (ranking) n’est pas encore disponible dans cette version."));
    const row = { id: "c1", published: 1, number: "1", discipline: "CS", scoring: "" } as ClassRow;
    renderInShow(<PrintMenu show="s" row={row} facts={{ discipline: "CS", scoring: "", overall: false, hasResults: true, teams: false }} lines={[]} />);
    fireEvent.pointerDown(screen.getByTestId("print-menu"), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByText("Classement"));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", expect.stringContaining("pas encore disponible"));
    expect(bridge.printAndOpen).toHaveBeenCalledWith({ show: "s", language: "fr", what: "ranking", class: "c1" });
  });

  it("start cards for one rider on A5 paper, the paper stored at once", () => {
    const print = vi.fn();
    renderInShow(<StartCardsDialog open onOpenChange={() => {}} classId="c1" items={[{ id: 5, label: "12 · Anna", detail: "Zora" }]} print={print} />);
    fireEvent.click(screen.getByText("A5"));
    expect(localStorage.getItem("card-paper")).toBe("a5");
    fireEvent.click(screen.getByText("Un seul partant"));
    expect((screen.getByTestId("cards-print") as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText("Tous"));
    fireEvent.click(screen.getByTestId("cards-print"));
    expect(print).toHaveBeenCalledWith({ what: "start_cards", class: "c1", paper: "a5" });
  });
});

describe("label sheets", () => {
  it("3 × 8 labels of 70 × 36 mm from 4.5 mm fit an A4 page; with 9 rows they do not", () => {
    expect(fitsA4(printMenuTest.sheet)).toBe(true);
    expect(fitsA4({ ...printMenuTest.sheet, rows: 9 })).toBe(false);
  });

  it.each([
    ["abc", 0],
    ["3", 3],
    ["", 0],
  ])("a skip of %j prints with %d", (text, n) => {
    expect(skipCount(text)).toBe(n);
  });

  it("a sheet too large for the page cannot be saved; a copy of a built-in sheet is saved without its id", async () => {
    bridge.callCommand.mockReset().mockResolvedValue({ ...printMenuTest.sheet, id: "own-1", name: "Mine" });
    const ended = vi.fn();
    renderInShow(<LabelSheetEditor sheet={{ ...printMenuTest.sheet, name: "" }} onEnd={ended} />);
    const save = screen.getByTestId("sheet-save") as HTMLButtonElement;
    fireEvent.change(screen.getByLabelText("Nom"), { target: { value: "Mine" } });
    fireEvent.change(screen.getByLabelText("Lignes"), { target: { value: "9" } });
    expect(save.disabled).toBe(true);
    expect(screen.getByTestId("sheet-extent").textContent).toContain("plus grand qu’une page A4");
    fireEvent.change(screen.getByLabelText("Lignes"), { target: { value: "8" } });
    fireEvent.change(screen.getByLabelText("Marge du haut (mm)"), { target: { value: "4,5" } });
    fireEvent.click(save);
    await waitFor(() => expect(ended).toHaveBeenCalledWith(expect.objectContaining({ id: "own-1" })));
    expect(bridge.callCommand).toHaveBeenCalledWith("save_label_sheet", { sheet: { ...printMenuTest.sheet, id: "", name: "Mine" } });
  });
});

describe("Excel exports", () => {
  function ExportButton({ args, name }: { args: Record<string, unknown>; name: string }) {
    const exportExcel = useExcelExportAction("s");
    return <button onClick={() => void exportExcel(args, name)}>export</button>;
  }

  beforeEach(() => {
    bridge.callCommand.mockReset().mockResolvedValue({ path: "x" });
    bridge.saveFile.mockReset();
  });

  it("writes the workbook where the save dialog says and names the file saved, with its folder", async () => {
    bridge.saveFile.mockImplementation(async (name: string, _extension: string, write: (path: string) => Promise<unknown>) => {
      await write(`C:\\Bureau\\${name}`);
      return `C:\\Bureau\\${name}`;
    });
    renderInShow(<ExportButton args={{ what: "ranking", class: "c1" }} name="Classement 12" />);
    fireEvent.click(screen.getByText("export"));
    expect(await screen.findByText("Classeur Excel enregistré · C:\\Bureau\\Classement 12.xlsx")).toBeTruthy();
    expect(bridge.saveFile).toHaveBeenCalledWith("Classement 12.xlsx", "xlsx", expect.any(Function));
    expect(bridge.callCommand).toHaveBeenCalledWith("export_excel", { show: "s", language: "fr", path: "C:\\Bureau\\Classement 12.xlsx", what: "ranking", class: "c1" });
  });

  it("a cancelled save dialog exports nothing and shows nothing", async () => {
    bridge.saveFile.mockResolvedValue(null);
    renderInShow(<ExportButton args={{ what: "start_list", class: "c1" }} name="Liste 12" />);
    fireEvent.click(screen.getByText("export"));
    await waitFor(() => expect(bridge.saveFile).toHaveBeenCalled());
    expect(bridge.callCommand).not.toHaveBeenCalledWith("export_excel", expect.anything());
    expect(screen.queryByRole("status")).toBeNull();
  });

  it.each([
    ["fr", "Épreuve 1c, cross : ne peut pas être classée, ses résultats ne sont donc ni imprimés, ni envoyés, ni clos. Saisissez le temps idéal sous « Réglages »."],
    ["de", "Prüfung 1c, Gelände: kann nicht rangiert werden, die Resultate werden darum weder gedruckt noch gesendet noch abgeschlossen. Idealzeit unter «Einstellungen» eingeben."],
    ["it", "Prova 1c, cross: non può essere classificata, i risultati quindi non vengono né stampati, né inviati, né chiusi. Inserire il tempo ideale in «Impostazioni»."],
  ] as const)("a ranking the office refuses is refused in %s, naming its class and phase, before the save dialog opens", async (language, text) => {
    const refusal = "the results of class 1c cross are not printed, sent or finalised while it cannot be ranked: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)";
    bridge.callCommand.mockImplementation((command: string) => (command === "export_check" ? Promise.reject(new Error(refusal)) : Promise.resolve({ path: "x" })));
    renderInShow(<ExportButton args={{ what: "ranking", class: "c1c" }} name="Classement 1c" />, language);
    fireEvent.click(screen.getByText("export"));
    // The bridge translates every failure (mocked here): the refusal comes as the office says it.
    expect(await screen.findByText(refusal)).toBeTruthy();
    expect(translateMessage(refusal, language)).toBe(text);
    expect(bridge.callCommand).toHaveBeenCalledWith("export_check", { show: "s", what: "ranking", class: "c1c" });
    expect(bridge.saveFile).not.toHaveBeenCalled();
    expect(bridge.callCommand).not.toHaveBeenCalledWith("export_excel", expect.anything());
  });
});
