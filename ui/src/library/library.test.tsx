import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { readNotices } from "../online/syncNotices";
import type { RootApi } from "../frame/rootApi";
import { ThemeProvider } from "../frame/theme";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import type { ShowSummary } from "../show/types";
import { LibraryScreen } from "./LibraryScreen";
import { archivedByYear } from "./years";

const bridge = vi.hoisted(() => ({
  callCommand: vi.fn(),
  openFile: vi.fn(),
  saveFile: vi.fn(),
  inShell: false,
}));
vi.mock("../bridge", () => bridge);

function summary(id: string, from: string | null, extra: Partial<ShowSummary> = {}): ShowSummary {
  return {
    id,
    event: from === null ? null : { id: 1, number: `N-${id}`, title: [`Concours ${id}`], place: "Avenches", from, to: from, disciplines: ["CS"] },
    entries: 1,
    classes: 2,
    results: 0,
    ...extra,
  };
}

function mount(archives = false, language: "fr" | "de" | "it" = "fr") {
  const root: RootApi = { place: { view: "classes", archives }, go: vi.fn(), setLanguage: vi.fn() };
  render(
    <ThemeProvider>
      <Tooltip.Provider>
        <LanguageProvider language={language}>
          <ToastProvider>
            <LibraryScreen root={root} archives={archives} />
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    </ThemeProvider>,
  );
  return root;
}

function answer(library: ShowSummary[], others: Record<string, unknown> = {}) {
  bridge.callCommand.mockImplementation(async (command: string) => {
    if (command === "library") return library;
    if (command in others) {
      const value = others[command];
      if (value instanceof Error) throw value;
      return value;
    }
    throw new Error(`unexpected ${command}`);
  });
}

async function openMenu(trigger: HTMLElement) {
  fireEvent.pointerDown(trigger, { button: 0, ctrlKey: false, pointerType: "mouse" });
}

describe("archives by year", () => {
  it("put the latest year first and shows without event under an empty year", () => {
    const groups = archivedByYear([
      summary("a", "2024-05-01", { archived: true }),
      summary("b", "2025-06-01", { archived: true }),
      summary("c", null, { archived: true }),
      summary("d", "2025-01-01", { archived: true }),
      summary("e", "2026-01-01"),
    ]);
    expect(groups.map((g) => [g.year, g.shows.map((s) => s.id)])).toEqual([
      ["2025", ["b", "d"]],
      ["2024", ["a"]],
      ["", ["c"]],
    ]);
  });
});

describe("library screen", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.openFile.mockReset();
    bridge.saveFile.mockReset();
  });

  it("shows the empty state with the import menu for an empty library", async () => {
    answer([]);
    mount();
    expect(await screen.findByText("Aucun concours sur cet ordinateur")).toBeTruthy();
    expect(screen.getByTestId("show-count").textContent).toBe("0 concours sur cet ordinateur");
    expect(screen.getAllByTestId("import-menu")).toHaveLength(2);
  });

  it("lists the shows not archived with their counts and links to the archives", async () => {
    answer([summary("one", "2026-06-13", { entries: 1, classes: 1 }), summary("two", "2025-05-01", { archived: true })]);
    mount();
    const cards = await screen.findAllByTestId("show-card");
    expect(cards).toHaveLength(1);
    expect(within(cards[0]).getByText("N-one")).toBeTruthy();
    expect(within(cards[0]).getByTestId("show-counts").textContent).toBe("1 inscription · 1 épreuve");
    expect(within(cards[0]).getByText("Samedi 13 juin")).toBeTruthy();
    expect(screen.getByText("Archives").closest("a")?.getAttribute("href")).toBe("#/archives");
  });

  it("shows the all-archived state and the archives by year", async () => {
    answer([summary("x", null, { archived: true }), summary("y", "2025-03-01", { archived: true })]);
    mount();
    expect(await screen.findByText("Tous les concours sont archivés")).toBeTruthy();
    answer([summary("x", null, { archived: true }), summary("y", "2025-03-01", { archived: true })]);
    mount(true);
    const years = await screen.findAllByTestId("archive-year");
    expect(years.map((y) => y.querySelector("h2")?.textContent)).toEqual(["2025", "—"]);
  });

  it("imports a show file and opens it; a cancelled dialog sends nothing", async () => {
    answer([], { import_show: { show: "new show" } });
    const root = mount();
    await screen.findByText("Aucun concours sur cet ordinateur");
    bridge.openFile.mockResolvedValueOnce(null);
    await openMenu(screen.getAllByTestId("import-menu")[0]);
    fireEvent.click(await screen.findByText("Ouvrir un fichier Corvano"));
    expect(bridge.openFile).toHaveBeenCalledWith(["corvano"], "Fichier de concours Corvano");
    expect(bridge.callCommand).not.toHaveBeenCalledWith("import_show", expect.anything());
    bridge.openFile.mockResolvedValueOnce("/tmp/a.corvano");
    await openMenu(screen.getAllByTestId("import-menu")[0]);
    fireEvent.click(await screen.findByText("Ouvrir un fichier Corvano"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "new show", view: "classes" }));
    expect(bridge.callCommand).toHaveBeenCalledWith("import_show", { path: "/tmp/a.corvano" });
  });

  it("exports through the save dialog and shows a failed archive's outcome", async () => {
    answer([summary("s", "2026-01-01")], { export_show: null, archive_show: { ok: false, code: "not_owner" } });
    mount();
    await screen.findAllByTestId("show-card");
    bridge.saveFile.mockImplementationOnce(async (name: string, extension: string, write: (path: string) => Promise<unknown>) => {
      expect([name, extension]).toEqual(["s.corvano", "corvano"]);
      await write("/tmp/s.corvano");
      return "/tmp/s.corvano";
    });
    await openMenu(screen.getByTestId("show-menu"));
    fireEvent.click(await screen.findByText("Exporter"));
    expect(bridge.callCommand).toHaveBeenCalledWith("export_show", { show: "s", path: "/tmp/s.corvano", private: true });
    await openMenu(screen.getByTestId("show-menu"));
    fireEvent.click(await screen.findByText("Archiver"));
    expect((await screen.findByTestId("error-notice")).textContent).toContain("Seul le responsable du concours l’archive.");
  });

  it("confirms a delete with the event number in the title", async () => {
    answer([summary("s", null)], { delete_show: null });
    mount();
    await screen.findAllByTestId("show-card");
    await openMenu(screen.getByTestId("show-menu"));
    fireEvent.click(await screen.findByText("Supprimer…"));
    expect(await screen.findByText("Supprimer · s")).toBeTruthy();
    await act(async () => fireEvent.click(screen.getByTestId("confirm")));
    expect(bridge.callCommand).toHaveBeenCalledWith("delete_show", { show: "s" });
    await waitFor(() => expect(bridge.callCommand.mock.calls.filter(([c]) => c === "library")).toHaveLength(2));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());

    answer([summary("s", null)], { delete_show: new Error("Le concours s n’est pas sur cet ordinateur.") });
    await openMenu(screen.getByTestId("show-menu"));
    fireEvent.click(await screen.findByText("Supprimer…"));
    const confirm = await screen.findByTestId("confirm");
    await act(async () => fireEvent.click(confirm));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    expect(screen.getByTestId("error-notice").textContent).toContain("Le concours s n’est pas sur cet ordinateur.");
  });

  it("makes a practice show in the page's language from the settings and opens it", async () => {
    answer([], { create_practice: new Error("Die Aktion konnte nicht ausgeführt werden.") });
    const root = mount(false, "de");
    await screen.findByText("Keine Turniere auf diesem Computer");
    fireEvent.click(screen.getByTestId("settings-button"));
    fireEvent.mouseDown(await screen.findByRole("tab", { name: "Übung" }), { button: 0 });
    fireEvent.click(await screen.findByTestId("create-practice"));
    expect((await screen.findByRole("alert")).textContent).toBe("Die Aktion konnte nicht ausgeführt werden.");
    expect(root.go).not.toHaveBeenCalled();

    answer([], { create_practice: { show: "Übungsturnier Corvano" } });
    fireEvent.click(screen.getByTestId("create-practice"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "Übungsturnier Corvano", view: "classes" }));
    expect(bridge.callCommand).toHaveBeenCalledWith("create_practice", { language: "de" });
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("names the classes with results as classes on a wide card", async () => {
    vi.stubGlobal("matchMedia", (query: string) => ({ matches: query.startsWith("(min-width"), media: query, addEventListener() {}, removeEventListener() {} }));
    try {
      answer([summary("one", "2026-06-13", { entries: 3, classes: 2, results: 1 })]);
      mount();
      const [card] = await screen.findAllByTestId("show-card");
      expect(within(card).getByTestId("show-counts").textContent).toBe("3 inscriptions · 2 épreuves · 1 épreuve avec résultats");
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("shows an empty library how to begin: the practice show or an import", async () => {
    answer([]);
    mount();
    expect((await screen.findByText(/commencez par un concours d’exercice/)).textContent).toContain("importez un export Veltra");
    fireEvent.click(screen.getByTestId("open-practice"));
    expect(await screen.findByTestId("create-practice")).toBeTruthy();
  });

  it("says what an export wrote and what an import did", async () => {
    answer([summary("s", "2026-01-01")], { export_show: null, import_show: { show: "s", merged: true, added: 3 } });
    const root = mount();
    await screen.findAllByTestId("show-card");
    bridge.saveFile.mockImplementationOnce(async (_name: string, _extension: string, write: (path: string) => Promise<unknown>) => {
      await write("/home/office/s.corvano");
      return "/home/office/s.corvano";
    });
    await openMenu(screen.getByTestId("show-menu"));
    fireEvent.click(await screen.findByText("Exporter"));
    expect((await screen.findByTestId("toast")).textContent).toContain("Concours exporté · /home/office/s.corvano");

    bridge.openFile.mockResolvedValueOnce("/tmp/s.corvano");
    await openMenu(screen.getAllByTestId("import-menu")[0]);
    fireEvent.click(await screen.findByText("Ouvrir un fichier Corvano"));
    await waitFor(() =>
      expect(screen.getByTestId("toast").textContent).toMatch(/^Le concours «\ss\s» était déjà sur cet ordinateur\s; nouvelles opérations ajoutées\s:\s3\./),
    );
    expect(root.go).toHaveBeenCalledWith({ show: "s", view: "classes" });

    answer([], { import_show: { show: "E-5", merged: false, added: 1200 } });
    bridge.openFile.mockResolvedValueOnce("/tmp/e5.corvano");
    await openMenu(screen.getAllByTestId("import-menu")[0]);
    fireEvent.click(await screen.findByText("Ouvrir un fichier Corvano"));
    await waitFor(() => expect(screen.getByTestId("toast").textContent).toMatch(/^Nouveau concours «\sE-5\s» importé\s; opérations\s:\s1.200\./));
  });

  it("says each count of a class that an imported file set and the show holds otherwise, in the page's language", async () => {
    const cases = [
      { language: "fr", open: "Ouvrir un fichier Corvano", made: "Nouveau concours « E-5 » importé ; opérations : 224.", held: "Épreuve 10 : 0 obstacles, comptés comme 5 pour que toutes les valeurs enregistrées comptent." },
      { language: "de", open: "Corvano-Datei öffnen", made: "Neues Turnier «E-5» importiert; Vorgänge: 224.", held: "Prüfung 10: 0 Hindernisse, als 5 gezählt, damit alle gespeicherten Werte zählen." },
      { language: "it", open: "Aprire un file Corvano", made: "Nuovo concorso «E-5» importato; operazioni: 224.", held: "Gara 10: 0 ostacoli, contati come 5 perché tutti i valori registrati contino." },
    ] as const;
    for (const { language, open, made, held } of cases) {
      answer([], { import_show: { show: "E-5", merged: false, added: 224, held: ["class 10: 0 obstacles held at 5"] } });
      mount(false, language);
      bridge.openFile.mockResolvedValueOnce("/tmp/e5.corvano");
      await openMenu((await screen.findAllByTestId("import-menu"))[0]);
      fireEvent.click(await screen.findByText(open));
      await waitFor(() => expect(screen.getByTestId("toast").textContent?.replace(/\s/g, " ")).toContain(`${made} ${held}`.replace(/\s/g, " ")));
      cleanup();
    }
  });

  it("says how many operations of an imported file did not apply, in the page's language", async () => {
    const cases = [
      { language: "fr", open: "Ouvrir un fichier Corvano", said: "Le concours « E9 » était déjà sur cet ordinateur ; nouvelles opérations ajoutées : 1. Opérations non appliquées : 1 ; elles restent enregistrées telles quelles et ne changent rien." },
      { language: "de", open: "Corvano-Datei öffnen", said: "Das Turnier «E9» war schon auf diesem Computer; neue Vorgänge hinzugefügt: 1. Nicht angewendete Vorgänge: 1; sie bleiben gespeichert, wie sie waren, und ändern nichts." },
      { language: "it", open: "Aprire un file Corvano", said: "Il concorso «E9» era già su questo computer; nuove operazioni aggiunte: 1. Operazioni non applicate: 1; restano registrate così come erano e non cambiano nulla." },
    ] as const;
    const notApplied = "operations that did not apply: 1; they are kept as they were stored and change nothing";
    for (const { language, open, said } of cases) {
      answer([], { import_show: { show: "E9", merged: true, added: 1, not_applied: notApplied } });
      mount(false, language);
      bridge.openFile.mockResolvedValueOnce("/tmp/e9.corvano");
      await openMenu((await screen.findAllByTestId("import-menu"))[0]);
      fireEvent.click(await screen.findByText(open));
      await waitFor(() => expect(screen.getByTestId("toast").textContent?.replace(/\s/g, " ")).toBe(said.replace(/\s/g, " ")));
      cleanup();
    }
  });

  it("keeps what an imported file left unapplied, named, for the show's synchronisation state until read", async () => {
    window.localStorage.clear();
    const lost = { what: "removal", class: null, start_number: 13, rider: "Rider 1", horse: "ALPHA", why: "entry_removed" };
    answer([], { import_show: { show: "E9", merged: true, added: 1, not_applied: "operations that did not apply: 1; they are kept as they were stored and change nothing", lost: [lost] } });
    const root = mount(false, "fr");
    bridge.openFile.mockResolvedValueOnce("/tmp/e9.corvano");
    await openMenu((await screen.findAllByTestId("import-menu"))[0]);
    fireEvent.click(await screen.findByText("Ouvrir un fichier Corvano"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "E9", view: "classes" }));
    expect(readNotices("E9").unread).toEqual([{ lost }]);
    window.localStorage.clear();
  });

  it("loads a demonstration event without any key, the other rows waiting meanwhile", async () => {
    answer([], { load_demo: { show: "DEMO" } });
    const root = mount();
    await screen.findByText("Aucun concours sur cet ordinateur");
    fireEvent.click(screen.getByTestId("settings-button"));
    fireEvent.mouseDown(await screen.findByRole("tab", { name: "Exercice" }), { button: 0 });
    const driving = await screen.findByTestId("training-demo_driving");
    expect(within(driving).getByRole("button").textContent).toBe("Télécharger");
    let finish: (value: unknown) => void = () => undefined;
    bridge.callCommand.mockImplementationOnce(() => new Promise((resolve) => (finish = resolve)));
    fireEvent.click(screen.getByTestId("create-demo"));
    expect(await screen.findByText("Redaz Ozaruzevez prépare la démonstration. Cela peut prendre quelques minutes.")).toBeTruthy();
    expect((screen.getByTestId("create-practice") as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByTestId("create-demo_driving") as HTMLButtonElement).disabled).toBe(true);
    expect(bridge.callCommand).toHaveBeenCalledWith("load_demo", { driving: false });
    await act(async () => finish({ show: "DEMO" }));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "DEMO", view: "classes" }));
  });

  it("says above the rows why a demonstration event did not load", async () => {
    // The bridge has put the office's text into the user's language.
    answer([], { load_demo: new Error("Connectez-vous d’abord à corvano.app.") });
    mount();
    await screen.findByText("Aucun concours sur cet ordinateur");
    fireEvent.click(screen.getByTestId("settings-button"));
    fireEvent.mouseDown(await screen.findByRole("tab", { name: "Exercice" }), { button: 0 });
    fireEvent.click(await screen.findByTestId("create-demo_driving"));
    expect((await screen.findByTestId("training-error")).textContent).toBe("Connectez-vous d’abord à corvano.app.");
    await waitFor(() => expect((screen.getByTestId("create-demo") as HTMLButtonElement).disabled).toBe(false));
    expect(bridge.callCommand).toHaveBeenCalledWith("load_demo", { driving: true });
  });

  it("sends a demonstration key typed to open a show to the training tab", async () => {
    answer([], { account: { signed_in: true }, sync_all: null, online_shows: { ok: true, shows: [], requests: [] }, open_with_key: { outcome: "training" } });
    mount();
    await screen.findByText("Aucun concours sur cet ordinateur");
    await openMenu(screen.getAllByTestId("import-menu")[0]);
    fireEvent.click(await screen.findByText("Ouvrir avec la clé"));
    fireEvent.change(await screen.findByLabelText("Clé du concours"), { target: { value: "demokey" } });
    fireEvent.submit(screen.getByTestId("open-key-form"));
    fireEvent.click(await screen.findByTestId("open-training-tab"));
    expect(await screen.findByTestId("create-demo_driving")).toBeTruthy();
    expect(screen.getByRole("tab", { name: "Exercice" }).getAttribute("aria-selected")).toBe("true");
  });

  it("lets only the owner archive an online show, and takes an archived show out", async () => {
    const shows = [
      summary("theirs", "2026-01-01", { online: true, role: "collaborator" }),
      summary("mine", "2026-01-02", { online: true, role: "owner" }),
      summary("old", "2024-01-02", { archived: true }),
    ];
    answer(shows, { archive_show: { ok: true } });
    mount();
    const [theirs, mine] = await screen.findAllByTestId("show-card");
    await openMenu(within(theirs).getByTestId("show-menu"));
    const refused = (await screen.findByText("Seul le responsable du concours peut l’archiver")).closest('[role="menuitem"]');
    expect(refused?.hasAttribute("data-disabled")).toBe(true);
    fireEvent.keyDown(refused!, { key: "Escape" });
    await waitFor(() => expect(screen.queryByRole("menu")).toBeNull());
    await openMenu(within(mine).getByTestId("show-menu"));
    expect(await screen.findByText("Archivé pour toutes les personnes qui travaillent sur ce concours")).toBeTruthy();
    fireEvent.click(screen.getByText("Archiver"));
    expect(bridge.callCommand).toHaveBeenCalledWith("archive_show", { show: "mine", archived: true });

    cleanup();
    mount(true);
    const [archivedCard] = await screen.findAllByTestId("show-card");
    await openMenu(within(archivedCard).getByTestId("show-menu"));
    fireEvent.click(await screen.findByText("Sortir des archives"));
    expect(bridge.callCommand).toHaveBeenCalledWith("archive_show", { show: "old", archived: false });
  });
});
