import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RootApi } from "../App";
import { ThemeProvider } from "../frame/theme";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import { LibraryScreen } from "../library/LibraryScreen";

const bridge = vi.hoisted(() => ({
  callCommand: vi.fn(),
  openFile: vi.fn(),
  saveFile: vi.fn(),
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
    await waitFor(() => expect(calls("account").length).toBe(1));
    await waitFor(() => expect(calls("library").length).toBe(1));
    expect(calls("sync_all")).toHaveLength(0);
    expect(calls("online_shows")).toHaveLength(0);
    expect(screen.queryByTestId("online-shows")).toBeNull();
  });
});
