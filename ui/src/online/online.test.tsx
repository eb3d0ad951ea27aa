import { cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RootApi } from "../frame/rootApi";
import { ThemeProvider } from "../frame/theme";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import { LibraryScreen } from "../library/LibraryScreen";

const bridge = vi.hoisted(() => ({
  callCommand: vi.fn(),
  openFile: vi.fn(),
  saveFile: vi.fn(),
  inShell: false,
}));
vi.mock("../bridge", () => bridge);

function mount(archives = false) {
  const root: RootApi = { place: { view: "classes", archives }, go: vi.fn(), setLanguage: vi.fn() };
  render(
    <ThemeProvider>
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <LibraryScreen root={root} archives={archives} />
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>
    </ThemeProvider>,
  );
  return root;
}

const ONLINE = {
  ok: true,
  shows: [
    { id: "bern-7", name: "Bern", local: null, archived: false, role: "member", owner: "Anna" },
    { id: "here-8", name: "Here", local: "Here", archived: false, role: "owner" },
    { id: "old-9", name: "Old", local: null, archived: true, role: "owner" },
  ],
  requests: [
    { id: 4, show_name: "Thun", kind: "ownership", status: "pending" },
    { id: 5, show_name: "Sion", kind: "access", status: "withdrawn" },
    { id: 6, show_name: "Chur", kind: "access", status: "refused" },
  ],
};

function answer(signedIn: boolean, others: Record<string, unknown> = {}) {
  bridge.callCommand.mockImplementation(async (command: string) => {
    if (command === "library") return [];
    if (command === "account") return { server: "https://corvano.app", signed_in: signedIn };
    if (command === "sync_all") return {};
    if (command === "online_shows") return ONLINE;
    if (command in others) return others[command];
    throw new Error(`unexpected ${command}`);
  });
}

const calls = (command: string) => bridge.callCommand.mock.calls.filter(([name]) => name === command);

describe("online shows in the library", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it("lists the shows not on this computer and the requests not withdrawn, and downloads", async () => {
    answer(true, { download_show: { ok: true, show: "Bern" } });
    const root = mount();
    await screen.findByTestId("online-shows");
    expect(screen.getAllByTestId("online-show")).toHaveLength(1);
    expect(screen.getByText("Bern")).toBeTruthy();
    expect(screen.getByText(/Collaborateur · Anna/)).toBeTruthy();
    expect(screen.getByText("Thun")).toBeTruthy();
    expect(screen.queryByText("Sion")).toBeNull();
    expect(screen.getByText("· refusée")).toBeTruthy();
    fireEvent.click(screen.getByText("Télécharger"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "Bern", view: "classes" }));
    expect(calls("download_show")[0][1]).toEqual({ remote: "bern-7" });
  });

  it("shows a failed download's outcome and withdraws a pending request", async () => {
    answer(true, { download_show: { ok: false, code: "empty" }, withdraw_request: null });
    mount();
    fireEvent.click(await screen.findByText("Télécharger"));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Ce concours est encore vide sur le serveur\u202f: rien à télécharger.");
    fireEvent.click(screen.getByText("Retirer la demande"));
    await waitFor(() => expect(calls("withdraw_request")[0][1]).toEqual({ id: 4 }));
    await waitFor(() => expect(calls("online_shows").length).toBe(2));
  });

  it("says so when the owner answered a request before it was taken back, and lists it as it stands", async () => {
    answer(true, { withdraw_request: { ok: false, code: "answered", error: "x" } });
    mount();
    fireEvent.click(await screen.findByText("Retirer la demande"));
    expect(await screen.findByRole("alert")).toHaveProperty("textContent", "Déjà répondu.");
    await waitFor(() => expect(calls("online_shows").length).toBe(2));
  });

  it("lists the archived online shows in the archives, without requests", async () => {
    answer(true);
    mount(true);
    await screen.findByTestId("online-shows");
    expect(screen.getByText("Old")).toBeTruthy();
    expect(screen.queryByText("Bern")).toBeNull();
    expect(screen.queryByTestId("online-requests")).toBeNull();
  });

  it("keeps the library in step every minute while signed in, reloading the list", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    answer(true);
    mount();
    await waitFor(() => expect(calls("sync_all").length).toBe(1));
    await waitFor(() => expect(calls("library").length).toBe(2));
    await vi.advanceTimersByTimeAsync(60_000);
    await waitFor(() => expect(calls("sync_all").length).toBe(2));
    await waitFor(() => expect(calls("library").length).toBe(3));
  });

  it("neither synchronises nor lists online shows when signed out", async () => {
    answer(false);
    mount();
    await waitFor(() => expect(calls("account").length).toBe(2)); // the screen and its account button
    await waitFor(() => expect(calls("library").length).toBe(1));
    expect(calls("sync_all")).toHaveLength(0);
    expect(calls("online_shows")).toHaveLength(0);
    expect(screen.queryByTestId("online-shows")).toBeNull();
  });
});

describe("account", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
  });
  afterEach(() => cleanup());

  it("signs in from the header, a wrong password reading as such", async () => {
    let signedIn = false;
    bridge.callCommand.mockImplementation(async (command: string, args: Record<string, unknown>) => {
      if (command === "library") return [];
      if (command === "account")
        return signedIn
          ? { server: "https://corvano.app", signed_in: true, account: { id: 1, name: "anna", email: "a@x.ch", language: "fr", server: "https://corvano.app" } }
          : { server: "https://corvano.app", signed_in: false };
      if (command === "sign_in") {
        if (args.password !== "right") return { ok: false, code: "signed_out" };
        signedIn = true;
        return { ok: true };
      }
      if (command === "sync_all") return {};
      if (command === "online_shows") return { ok: true, shows: [], requests: [] };
      if (command === "account_settings") return { ok: true, account: { archive_after_weeks: null } };
      throw new Error(`unexpected ${command}`);
    });
    mount();
    fireEvent.click(await screen.findByText("Se connecter"));
    const form = await screen.findByTestId("sign-in-form");
    fireEvent.change(form.querySelector('input[type="email"]')!, { target: { value: "a@x.ch" } });
    fireEvent.change(form.querySelector('input[type="password"]')!, { target: { value: "wrong" } });
    fireEvent.submit(form);
    expect((await screen.findByRole("alert")).textContent).toBe("Adresse e-mail ou mot de passe incorrect.");
    fireEvent.change(form.querySelector('input[type="password"]')!, { target: { value: "right" } });
    fireEvent.submit(form);
    await screen.findByTestId("account-dialog");
    expect(screen.getAllByText("anna").length).toBeGreaterThan(0);
    await waitFor(() => expect(calls("sync_all").length).toBe(1));
  });

  it("switches automatic archiving on with four weeks and keeps a bad number out", async () => {
    let weeks: number | null = null;
    bridge.callCommand.mockImplementation(async (command: string, args: Record<string, unknown>) => {
      if (command === "library") return [];
      if (command === "account")
        return { server: "s", signed_in: true, account: { id: 1, name: "anna", email: "a@x.ch", language: "fr", server: "s" } };
      if (command === "sync_all") return {};
      if (command === "online_shows") return { ok: false, code: "offline" };
      if (command === "account_settings") return { ok: true, account: { archive_after_weeks: weeks } };
      if (command === "set_account_settings") {
        weeks = args.archive_after_weeks as number | null;
        return { ok: true, account: { archive_after_weeks: weeks } };
      }
      throw new Error(`unexpected ${command}`);
    });
    mount();
    fireEvent.click(await screen.findByTestId("account-button"));
    const block = await screen.findByTestId("auto-archive");
    fireEvent.click(block.querySelector('[role="switch"]')!);
    await waitFor(() => expect(calls("set_account_settings")[0][1]).toEqual({ archive_after_weeks: 4 }));
    const field = (await screen.findByLabelText("semaines après leur dernier jour")) as HTMLInputElement;
    await waitFor(() => expect(field.value).toBe("4"));
    fireEvent.change(field, { target: { value: "105" } });
    fireEvent.blur(field);
    expect(field.value).toBe("4");
    fireEvent.change(field, { target: { value: "4" } });
    fireEvent.blur(field);
    expect(calls("set_account_settings")).toHaveLength(1);
  });
});

describe("open with key", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
  });
  afterEach(() => cleanup());

  function answerKey(outcomes: Record<string, unknown>[], requests: () => unknown[] = () => []) {
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command === "library") return [];
      if (command === "account") return { server: "s", signed_in: true, account: { id: 1, name: "anna", email: "a", language: "fr", server: "s" } };
      if (command === "sync_all") return {};
      if (command === "online_shows") return { ok: true, shows: [], requests: requests() };
      if (command === "open_with_key") return outcomes.shift();
      if (command === "ask_owner") return { ok: true, request: { id: 3, kind: "access", status: "pending" } };
      throw new Error(`unexpected ${command}`);
    });
  }

  async function typeKey(key: string) {
    fireEvent.pointerDown(await screen.findByTestId("import-menu"), { button: 0, ctrlKey: false, pointerType: "mouse" });
    fireEvent.click(await screen.findByText("Ouvrir avec la clé"));
    const field = await screen.findByLabelText("Clé du concours");
    fireEvent.change(field, { target: { value: key } });
    fireEvent.submit(await screen.findByTestId("open-key-form"));
  }

  it("opens the downloaded show, and tells an unknown key", async () => {
    answerKey([{ outcome: "key", error: "x" }, { outcome: "member", show: "Bern", remote: "bern-7" }]);
    const root = mount();
    await typeKey(" abc ");
    expect((await screen.findByRole("alert")).textContent).toContain("ne connaît pas la clé");
    fireEvent.submit(screen.getByTestId("open-key-form"));
    await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "Bern", view: "classes" }));
    expect(calls("open_with_key")[0][1]).toEqual({ access_key: " abc " });
  });

  it("offers to ask the owner of someone else's show", async () => {
    answerKey([{ outcome: "owned", remote: "bern-7", owner: "Beat", request: null }]);
    mount();
    await typeKey("abc");
    await screen.findByTestId("open-key-owned");
    expect(screen.getByText("Beat")).toBeTruthy();
    fireEvent.click(screen.getByText("Demander l’accès"));
    await screen.findByText("Retirer la demande");
    expect(calls("ask_owner")[0][1]).toEqual({ remote: "bern-7", kind: "access", access_key: "abc" });
  });

  it.each([
    ["accepted", true],
    ["refused", false],
  ])("a pending request answered %s on the owner's computer is noticed while the dialog waits", async (status, opens) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    let answered = "pending";
    answerKey(
      [
        { outcome: "owned", remote: "bern-7", owner: "Beat", request: null },
        { outcome: "member", show: "Bern", remote: "bern-7" },
      ],
      () => [{ id: 3, show_name: "Bern", kind: "access", status: answered }],
    );
    const root = mount();
    await typeKey("abc");
    fireEvent.click(await screen.findByText("Demander l’accès", { selector: "button" }));
    await screen.findByText(/Demande envoyée, en attente/);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(screen.getByText(/Demande envoyée, en attente/)).toBeTruthy();
    answered = status;
    await vi.advanceTimersByTimeAsync(10_000);
    if (opens) {
      await waitFor(() => expect(root.go).toHaveBeenCalledWith({ show: "Bern", view: "classes" }));
      expect(calls("open_with_key").map(([, args]) => args)).toEqual([{ access_key: "abc" }, { access_key: "abc" }]);
    } else {
      expect((await screen.findByTestId("request-answered")).textContent).toBe("Demander l’accès · refusée");
      expect(within(screen.getByTestId("open-key-owned")).getByText("Demander l’accès", { selector: "button" })).toBeTruthy();
      expect(calls("open_with_key")).toHaveLength(1);
    }
    vi.useRealTimers();
  });
});
