import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { WelcomeScreen } from "../account/WelcomeScreen";
import { useChange } from "../frame/changeContext";
import { ThemeProvider } from "../frame/theme";
import { LanguageProvider, textsFor } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import { renderInShow } from "../show/showTesting";
import { SyncButton, syncLabel } from "./SyncButton";
import { syncErrorText } from "./syncErrors";
import { useShowSync, type SyncStatus } from "./syncLoop";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../bridge", () => bridge);

const LINKED: SyncStatus = { server: "https://corvano.app", signed_in: true, remote: "r-1", pending: 0, needs_key: true, training: false, note: { status: "synced", role: "owner", last_ok: 1_700_000_000_000 } };
const LOCAL: SyncStatus = { server: "https://corvano.app", signed_in: true, remote: null, pending: 0, needs_key: true, training: false, note: null };

type Answers = Record<string, unknown | ((args: Record<string, unknown>) => unknown)>;

function answer(answers: Answers) {
  bridge.callCommand.mockImplementation(async (command: string, args: Record<string, unknown> = {}) => {
    if (command === "edit") return { undo: "edit" };
    if (!(command in answers)) throw new Error(`unexpected ${command}`);
    const value = answers[command];
    return typeof value === "function" ? value(args) : value;
  });
}

const calls = (command: string) => bridge.callCommand.mock.calls.filter(([name]) => name === command);

const onOpenShow = vi.fn();

function Harness() {
  const sync = useShowSync("s");
  const { change, version } = useChange();
  return (
    <>
      <button type="button" onClick={() => void change("edit")}>
        edit
      </button>
      <span data-testid="version">{version}</span>
      <SyncButton sync={sync} look="wide" onOpenShow={onOpenShow} />
    </>
  );
}

async function flush() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(0);
  });
}

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

async function openDialog(status: SyncStatus, others: Answers = {}, language: Language = "fr") {
  answer({ sync_status: status, sync: status, ...others });
  renderInShow(<Harness />, language);
  const button = await screen.findByTestId("sync-button");
  await waitFor(() => expect(button.getAttribute("disabled")).toBeNull());
  fireEvent.click(button);
  return screen.findByTestId("sync-dialog");
}

describe("synchronisation loop", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    vi.useFakeTimers();
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it("syncs a linked show at once, every 20 seconds and once 1.5 seconds after the last of quick edits", async () => {
    answer({ sync_status: LINKED, sync: LINKED });
    const { unmount } = renderInShow(<Harness />);
    await flush();
    expect(calls("sync_status")).toHaveLength(1);
    expect(calls("sync")).toHaveLength(1);
    expect(calls("sync")[0][1]).toEqual({ show: "s" });
    await advance(19_999);
    expect(calls("sync")).toHaveLength(1);
    await advance(1);
    expect(calls("sync")).toHaveLength(2);

    for (let i = 0; i < 3; i++) {
      if (i > 0) await advance(500);
      fireEvent.click(screen.getByText("edit"));
      await flush();
    }
    expect(screen.getByTestId("version").textContent).toBe("3");
    // Nothing until 1.5 s after the last edit, then one sync.
    expect(calls("sync")).toHaveLength(2);
    await advance(1_499);
    expect(calls("sync")).toHaveLength(2);
    await advance(1);
    expect(calls("sync")).toHaveLength(3);
    await advance(3_000);
    expect(calls("sync")).toHaveLength(3);

    unmount();
    await advance(60_000);
    expect(calls("sync")).toHaveLength(3);
  });

  it("shows a synchronisation that hangs as under way, and since when", async () => {
    let finish: (value: unknown) => void = () => undefined;
    answer({ sync_status: { ...LINKED, pending: 4 }, sync: () => new Promise((resolve) => (finish = resolve)) });
    renderInShow(<Harness />);
    await flush();
    expect(screen.getByTestId("sync-button").textContent).toBe("4 en attente");
    await advance(2_000);
    expect(screen.getByTestId("sync-button").textContent).toBe("Synchronisation…");
    fireEvent.click(screen.getByTestId("sync-button"));
    await flush();
    expect(screen.getByTestId("sync-under-way").textContent).toMatch(/^Synchronisation en cours depuis /);
    await act(async () => finish({ ...LINKED, pending: 0 }));
    await flush();
    expect(screen.queryByTestId("sync-under-way")).toBeNull();
    expect(screen.getByTestId("sync-button").textContent).toBe("En ligne");
  });

  it("never syncs a show that is not linked, and reads it as on this computer", async () => {
    answer({ sync_status: LOCAL });
    renderInShow(<Harness />);
    await flush();
    fireEvent.click(screen.getByText("edit"));
    await advance(60_000);
    expect(calls("sync")).toHaveLength(0);
    expect(screen.getByTestId("sync-button").textContent).toBe("Sur cet ordinateur");
    expect(screen.getByTestId("sync-button").getAttribute("aria-label")).toBe("corvano.app · Sur cet ordinateur");
  });

  it("refreshes the views when a sync pulled operations, and keeps the last status when a sync fails", async () => {
    let round = 0;
    answer({
      sync_status: LINKED,
      sync: () => {
        round += 1;
        if (round === 1) return { ...LINKED, pending: 2, note: { status: "synced", role: "owner", requests: 3, pulled: 0 } };
        if (round === 2) return { ...LINKED, note: { status: "synced", role: "owner", pulled: 4 } };
        throw new Error("busy");
      },
    });
    renderInShow(<Harness />);
    await flush();
    expect(screen.getByTestId("sync-button").textContent).toBe("2 en attente3");
    expect(screen.getByTestId("sync-requests").textContent).toBe("3");
    expect(screen.getByTestId("version").textContent).toBe("0");
    await advance(20_000);
    expect(screen.getByTestId("version").textContent).toBe("1");
    expect(screen.getByTestId("sync-button").textContent).toBe("En ligne");
    await advance(20_000);
    expect(screen.getByTestId("sync-button").textContent).toBe("En ligne");
  });
});

describe("synchronisation notices", () => {
  const LOST = { what: "result", class: "1", start_number: 13, rider: "Rider 1", horse: "ALPHA", why: "entry_removed" };
  const RENUMBERED = { class: "1", rider: "Rider 2", horse: "BETA", from: 13, to: 14 };
  const TOLD: SyncStatus = {
    ...LINKED,
    note: { status: "synced", last_ok: 1_700_000_020_000, pulled: 2, not_applied: "operations that did not apply: 1; they are kept as they were stored and change nothing", lost: [LOST], renumbered: [RENUMBERED] },
  };
  const plain = (text: string | null | undefined) => (text ?? "").replace(/[\u00a0\u202f]/g, " ");
  const RENUMBERED_TEXT: Record<Language, string> = {
    fr: "Rider 2 / BETA, épreuve 1 : le N° 13 est devenu le N° 14",
    de: "Rider 2 / BETA, Prüfung 1: aus Nr. 13 wurde Nr. 14",
    it: "Rider 2 / BETA, gara 1: il N. 13 è diventato il N. 14",
  } as Record<Language, string>;

  beforeEach(() => {
    bridge.callCommand.mockReset();
    window.localStorage.clear();
    vi.useFakeTimers();
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  const cases: [Language, string, string, string, string][] = [
    ["fr", "2 à lire", "Le résultat · N° 13 Rider 1 / ALPHA · épreuve 1 : non repris, l’inscription a été retirée sur un autre ordinateur", "Rider 2 / BETA, épreuve 1 : le N° 13 est devenu le N° 14", "Lu"],
    ["de", "2 zu lesen", "Das Resultat · Nr. 13 Rider 1 / ALPHA · Prüfung 1: nicht übernommen, die Nennung wurde auf einem anderen Computer gelöscht", "Rider 2 / BETA, Prüfung 1: aus Nr. 13 wurde Nr. 14", "Gelesen"],
    ["it", "2 da leggere", "Il risultato · N. 13 Rider 1 / ALPHA · gara 1: non ripreso, l’iscrizione è stata ritirata su un altro computer", "Rider 2 / BETA, gara 1: il N. 13 è diventato il N. 14", "Letto"],
  ];
  it.each(cases)("in %s, names what a sync lost and numbered anew beside its state, and keeps it until read", async (language, short, lost, renumbered, read) => {
    let round = 0;
    answer({
      sync_status: LINKED,
      // The sync that told them, then syncs that tell nothing.
      sync: () => (++round === 1 ? TOLD : { ...LINKED, note: { status: "synced", last_ok: 1_700_000_040_000 } }),
    });
    const { unmount } = renderInShow(<Harness />, language);
    await flush();
    expect(plain(screen.getByTestId("sync-notices").textContent)).toBe(short);
    await advance(20_000);
    expect(round).toBe(2);
    // Still there after a sync that said nothing, and after the show was closed and opened again.
    unmount();
    renderInShow(<Harness />, language);
    await flush();
    fireEvent.click(screen.getByTestId("sync-notices"));
    await flush();
    const list = screen.getByTestId("sync-notices-list");
    const items = Array.from(list.querySelectorAll("li")).map((item) => plain(item.textContent));
    expect(items).toEqual([plain(lost), plain(renumbered)]);
    fireEvent.click(screen.getByRole("button", { name: read }));
    await flush();
    expect(screen.queryByTestId("sync-notices-list")).toBeNull();
    expect(screen.queryByTestId("sync-notices")).toBeNull();
  });

  // A result lost to an entry removed here: an undo that brings the entry back with its result
  // settles the notice, which the office tells when asked again after the undo.
  const settledCases: [Language, string, string][] = [
    ["fr", "Le résultat · N° 96 Rider 1 / ALPHA · épreuve 1 : non repris, l’inscription a été retirée sur cet ordinateur", "Réglé : une modification faite depuis l’a rendu caduc ; il n’y a plus rien à revoir."],
    ["de", "Das Resultat · Nr. 96 Rider 1 / ALPHA · Prüfung 1: nicht übernommen, die Nennung wurde auf diesem Computer gelöscht", "Erledigt: Eine spätere Änderung hat dies hinfällig gemacht; es ist nichts mehr zu prüfen."],
    ["it", "Il risultato · N. 96 Rider 1 / ALPHA · gara 1: non ripreso, l’iscrizione è stata ritirata su questo computer", "Risolto: una modifica fatta in seguito lo ha reso superato; non c’è più nulla da rivedere."],
  ];
  it.each(settledCases)("in %s, a notice that an undo has made untrue reads as settled", async (language, lost, settledText) => {
    const notice = { ...LOST, start_number: 96, why: "entry_removed_here", result: { class_id: "k1", entry: 7, marks: false } };
    let undone = false;
    answer({
      sync_status: { ...LINKED, note: { status: "synced", last_ok: 1_700_000_020_000, pulled: 1, lost: [notice], renumbered: [RENUMBERED] } },
      sync: LINKED,
      notices_settled: (args: Record<string, unknown>) => {
        expect(args).toEqual({ show: "s", notices: [notice] });
        return { settled: [undone] };
      },
    });
    renderInShow(<Harness />, language);
    await flush();
    fireEvent.click(screen.getByTestId("sync-notices"));
    await flush();
    const items = () => Array.from(screen.getByTestId("sync-notices-list").querySelectorAll("li")).map((item) => plain(item.textContent));
    expect(items()).toEqual([plain(lost), plain(RENUMBERED_TEXT[language])]);
    expect(screen.queryByTestId("sync-notice-settled")).toBeNull();
    // The undo (any edit of the show) has the notices asked again.
    undone = true;
    const asked = calls("notices_settled").length;
    // The edit button sits behind the open dialog.
    fireEvent.click(screen.getByRole("button", { name: "edit", hidden: true }));
    await flush();
    expect(calls("notices_settled").length).toBeGreaterThan(asked);
    expect(items()).toEqual([plain(`${lost} ${settledText}`), plain(RENUMBERED_TEXT[language])]);
    expect(screen.getAllByTestId("sync-notice-settled")).toHaveLength(1);
  });

  // The class the entry now starts in, by its number (a section's too); a number given where none was shown.
  const told: [Language, string, string][] = [
    ["fr", "Andrea Brunner / Espoir vom Moos, épreuve 3b : le N° 84 est devenu le N° 82", "Andrea Brunner / Espoir vom Moos, épreuve 3b : a reçu le N° 82"],
    ["de", "Andrea Brunner / Espoir vom Moos, Prüfung 3b: aus Nr. 84 wurde Nr. 82", "Andrea Brunner / Espoir vom Moos, Prüfung 3b: hat Nr. 82 erhalten"],
    ["it", "Andrea Brunner / Espoir vom Moos, gara 3b: il N. 84 è diventato il N. 82", "Andrea Brunner / Espoir vom Moos, gara 3b: ha ricevuto il N. 82"],
  ];
  it.each(told)("in %s, names a number given anew in the section the entry starts in, with or without the number it had", async (language, changed, given) => {
    const section = { class: "3b", rider: "Andrea Brunner", horse: "Espoir vom Moos", to: 82 };
    answer({ sync_status: { ...LINKED, note: { status: "synced", last_ok: 1_700_000_020_000, pulled: 1, renumbered: [{ ...section, from: 84 }, section] } }, sync: LINKED });
    renderInShow(<Harness />, language);
    await flush();
    fireEvent.click(screen.getByTestId("sync-notices"));
    await flush();
    const items = Array.from(screen.getByTestId("sync-notices-list").querySelectorAll("li")).map((item) => plain(item.textContent));
    expect(items).toEqual([plain(changed), plain(given)]);
  });

  it("does not bring read notices back when the stored note tells them again", async () => {
    answer({ sync_status: TOLD, sync: TOLD });
    const { unmount } = renderInShow(<Harness />);
    await flush();
    fireEvent.click(screen.getByTestId("sync-notices"));
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Lu" }));
    await flush();
    unmount();
    renderInShow(<Harness />);
    await flush();
    await advance(20_000);
    expect(screen.queryByTestId("sync-notices")).toBeNull();
  });
});

describe("synchronisation button label", () => {
  const texts = textsFor("fr");
  const cases: [string, SyncStatus | undefined, string][] = [
    ["before the first answer", undefined, "…"],
    ["synced", LINKED, "En ligne"],
    ["synced with pending", { ...LINKED, pending: 5 }, "5 en attente"],
    ["offline", { ...LINKED, note: { status: "offline" } }, "Hors ligne"],
    ["offline with pending", { ...LINKED, pending: 2, note: { status: "offline" } }, "Hors ligne · 2"],
    ["clock", { ...LINKED, note: { status: "clock" } }, "Horloge en avance"],
    ["no note", { ...LINKED, note: null }, "En ligne"],
  ];
  it.each(cases)("%s", (_name, status, label) => {
    expect(syncLabel(texts, status)).toBe(label);
  });
});

describe("synchronisation dialog", () => {
  beforeEach(() => {
    bridge.callCommand.mockReset();
    onOpenShow.mockReset();
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it("shows only why a practice show stays here", async () => {
    const dialog = await openDialog({ ...LOCAL, training: true });
    expect(dialog.textContent).toContain("Le concours d’exercice reste sur cet ordinateur");
    expect(screen.queryByTestId("put-online")).toBeNull();
  });

  it("asks a signed-out user of a linked show to sign in, then reloads and syncs", async () => {
    const dialog = await openDialog({ ...LINKED, signed_in: false, note: { status: "signed_out" } }, { sign_in: { ok: true } });
    expect(dialog.textContent).toContain("Connectez-vous pour synchroniser ce concours.");
    const syncsBefore = calls("sync").length;
    fireEvent.change(screen.getByLabelText("Adresse e-mail"), { target: { value: "a@x.ch" } });
    fireEvent.change(screen.getByLabelText("Mot de passe"), { target: { value: "secret-secret" } });
    fireEvent.submit(screen.getByTestId("sign-in-form"));
    await waitFor(() => expect(calls("sync_status")).toHaveLength(2));
    await waitFor(() => expect(calls("sync").length).toBeGreaterThan(syncsBefore));
  });

  it("puts a show online with the event's key once asked for it, then syncs", async () => {
    let linked = false;
    await openDialog(LOCAL, {
      sync_status: () => (linked ? LINKED : LOCAL),
      sync: LINKED,
      put_online: (args: Record<string, unknown>) => {
        if (args.access_key === null) return { outcome: "need_key" };
        if (args.access_key === "wrong") return { outcome: "key" };
        linked = true;
        return { outcome: "made", remote: "r-1" };
      },
    });
    expect(screen.queryByLabelText("Clé du concours")).toBeNull();
    fireEvent.click(screen.getByText("Mettre sur corvano.app"));
    const key = await screen.findByLabelText("Clé du concours");
    expect(calls("put_online")[0][1]).toEqual({ show: "s", access_key: null });
    expect(screen.getByText("Mettre sur corvano.app").closest("button")?.disabled).toBe(true);
    fireEvent.change(key, { target: { value: "wrong" } });
    fireEvent.click(screen.getByText("Mettre sur corvano.app"));
    await screen.findByText("Ce n’est pas la clé de ce concours.");
    fireEvent.change(key, { target: { value: "K-1" } });
    fireEvent.click(screen.getByText("Mettre sur corvano.app"));
    await screen.findByTestId("sync-linked");
    await waitFor(() => expect(calls("sync")).toHaveLength(1));
    await waitFor(() => expect(screen.getByTestId("sync-button").textContent).toBe("En ligne"));
  });

  it("asks the owner of the show found online, then withdraws the pending request", async () => {
    await openDialog(LOCAL, {
      put_online: { outcome: "owned", remote: "r-9", owner: "Anna", request: null },
      ask_owner: { ok: true, request: { id: 7, kind: "ownership", status: "pending" } },
      withdraw_request: null,
    });
    fireEvent.click(screen.getByText("Mettre sur corvano.app"));
    await screen.findByTestId("put-owned");
    expect(screen.getByText("Anna")).toBeTruthy();
    fireEvent.click(screen.getByText("Demander à reprendre le concours"));
    await screen.findByText("Retirer la demande");
    expect(calls("ask_owner")[0][1]).toEqual({ show: "s", remote: "r-9", kind: "ownership" });
    fireEvent.click(screen.getByText("Retirer la demande"));
    await screen.findByText("Demander l’accès");
    expect(calls("withdraw_request")[0][1]).toEqual({ id: 7 });
  });

  // The asker's words and the owner's in each language, as the dialogs show them.
  const REQUEST_WORDS = {
    fr: { withdrawn: "Demander à reprendre le concours · retirée", answered: "Déjà répondu." },
    de: { withdrawn: "Übernahme anfragen · zurückgezogen", answered: "Bereits beantwortet." },
    it: { withdrawn: "Chiedere di riprendere il concorso · ritirata", answered: "Già risposto." },
  } as const;

  it.each(["fr", "de", "it"] as const)(
    "%s: the asker who takes the request back reads it withdrawn, and a request the owner answered first cannot be taken back",
    async (language) => {
      const t = textsFor(language).t;
      let asked = 6;
      await openDialog(
        LOCAL,
        {
          put_online: { outcome: "owned", remote: "r-9", owner: "Anna", request: null },
          ask_owner: () => ({ ok: true, request: { id: ++asked, kind: "ownership", status: "pending" } }),
          withdraw_request: ({ id }: Record<string, unknown>) => (id === 7 ? { ok: true, request: { id, status: "withdrawn" } } : { ok: false, code: "answered", error: "x" }),
          online_shows: { ok: true, shows: [], requests: [] },
        },
        language,
      );
      fireEvent.click(screen.getByText(t("online_put")));
      fireEvent.click(await screen.findByText(t("online_ask_ownership")));
      fireEvent.click(await screen.findByText(t("online_withdraw")));
      await waitFor(() => expect(screen.getByTestId("request-answered").textContent).toBe(REQUEST_WORDS[language].withdrawn));
      expect(screen.getByText(t("online_ask_access"))).toBeTruthy();
      expect(calls("withdraw_request")[0][1]).toEqual({ id: 7 });

      // Asked again, and answered by the owner before the asker takes it back.
      fireEvent.click(screen.getByText(t("online_ask_ownership")));
      fireEvent.click(await screen.findByText(t("online_withdraw")));
      expect((await screen.findByRole("alert")).textContent).toBe(REQUEST_WORDS[language].answered);
      expect(screen.getByText(t("online_withdraw"))).toBeTruthy();
      expect(screen.queryByTestId("request-answered")).toBeNull();
    },
  );

  it.each(["fr", "de", "it"] as const)(
    "%s: the owner's open dialog follows the requests within seconds, refuses to answer one taken back, and shows an accepted asker among the people at once",
    async (language) => {
      vi.useFakeTimers({ shouldAdvanceTime: true });
      const t = textsFor(language).t;
      const carla = (id: number) => ({ id, kind: "access", person: { name: "Carla", email: "c@x.ch" } });
      let waiting: ReturnType<typeof carla>[] = [];
      const people = [{ id: 1, name: "Anna", email: "a@x.ch", role: "owner" }];
      const dialog = await openDialog(
        LINKED,
        {
          show_requests: () => ({ ok: true, requests: waiting }),
          show_people: () => ({ ok: true, people: [...people] }),
          account: { signed_in: true, account: { id: 1 } },
          answer_request: ({ id }: Record<string, unknown>) => {
            if (!waiting.some((request) => request.id === id)) return { ok: false, code: "answered", error: "x" };
            waiting = waiting.filter((request) => request.id !== id);
            people.push({ id: 2, name: "Carla", email: "c@x.ch", role: "member" });
            return { ok: true, request: { id, status: "accepted" } };
          },
        },
        language,
      );
      const requestRows = () => dialog.querySelectorAll('[data-testid="sync-request"]').length;
      await flush();
      expect(requestRows()).toBe(0);

      // A request made while the dialog is open shows; taken back, it goes.
      waiting = [carla(8)];
      await advance(4_000);
      expect(requestRows()).toBe(1);
      expect(screen.getByTestId("sync-request").textContent).toContain(t("online_wants_access"));
      waiting = [];
      await advance(4_000);
      expect(requestRows()).toBe(0);

      // Taken back after the last look: answering it is refused as answered already, and it goes.
      waiting = [carla(9)];
      await advance(4_000);
      waiting = [];
      fireEvent.click(screen.getByText(t("online_accept")));
      await flush();
      expect(screen.getByTestId("sync-requests-section").textContent).toContain(REQUEST_WORDS[language].answered);
      expect(requestRows()).toBe(0);
      expect(screen.getByTestId("sync-people").textContent).not.toContain("Carla");

      // Accepted: the asker is among the people without the dialog being opened again.
      waiting = [carla(10)];
      await advance(4_000);
      fireEvent.click(screen.getByText(t("online_accept")));
      await flush();
      expect(calls("answer_request").at(-1)?.[1]).toEqual({ show: "s", id: 10, accept: true, stay: null });
      expect(requestRows()).toBe(0);
      expect(screen.getByTestId("sync-people").textContent).toContain("Carla");
    },
  );

  // The answer to a request is the request's: "already answered" reads with the request taken back,
  // never under the next request of the same person, and goes once the requests move on; a failure
  // while the request still waits reads in its own row.
  it.each(["fr", "de", "it"] as const)("%s: an answer's message goes with the request it answers", async (language) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const t = textsFor(language).t;
    const carla = (id: number) => ({ id, kind: "access", person: { name: "Carla", email: "c@x.ch" } });
    let waiting = [carla(9)];
    const dialog = await openDialog(
      LINKED,
      {
        show_requests: () => ({ ok: true, requests: waiting }),
        show_people: { ok: true, people: [{ id: 1, name: "Anna", email: "a@x.ch", role: "owner" }] },
        account: { signed_in: true, account: { id: 1 } },
        answer_request: ({ id }: Record<string, unknown>) => {
          if (id === 11) throw new Error("offline");
          return { ok: false, code: "answered", error: "x" };
        },
      },
      language,
    );
    const answered = REQUEST_WORDS[language].answered;
    const rows = () => [...dialog.querySelectorAll('[data-testid="sync-request"]')];
    await advance(4_000);
    expect(rows()).toHaveLength(1);

    // Carla takes request 9 back; the owner accepts it before the next look.
    waiting = [];
    fireEvent.click(screen.getByText(t("online_accept")));
    await flush();
    expect(rows()).toHaveLength(0);
    const taken = screen.getByTestId("sync-request-answered");
    expect(taken.textContent).toContain("Carla");
    expect(taken.textContent).toContain(answered);

    // She asks again: her new request shows alone, without the old answer.
    waiting = [carla(10)];
    await advance(4_000);
    expect(rows()).toHaveLength(1);
    expect(screen.queryByTestId("sync-request-answered")).toBeNull();
    expect(screen.getByTestId("sync-requests-section").textContent).not.toContain(answered);

    // A failure while a request waits reads in that request's row.
    waiting = [carla(10), { id: 11, kind: "access", person: { name: "Dario", email: "d@x.ch" } }];
    await advance(4_000);
    fireEvent.click(screen.getAllByText(t("online_accept"))[1]);
    await flush();
    expect(rows()[1].textContent).toContain("offline");
    expect(rows()[0].textContent).not.toContain("offline");
  });

  it("downloads the online copy for a member and opens it", async () => {
    await openDialog(LOCAL, { put_online: { outcome: "member", remote: "r-3" }, download_show: { ok: true, show: "Bern 2" } });
    fireEvent.click(screen.getByText("Mettre sur corvano.app"));
    fireEvent.click(await screen.findByText("Télécharger"));
    await waitFor(() => expect(onOpenShow).toHaveBeenCalledWith("Bern 2"));
    expect(calls("download_show")[0][1]).toEqual({ remote: "r-3" });
  });

  it("answers an owner's requests, and a refused answer still reloads the requests and syncs", async () => {
    const dialog = await openDialog(
      { ...LINKED, pending: 3 },
      {
        show_requests: { ok: true, requests: [{ id: 4, kind: "ownership", person: { name: "Ben", email: "b@x.ch" } }] },
        show_people: { ok: true, people: [{ id: 1, name: "Anna", email: "a@x.ch", role: "owner" }] },
        account: { signed_in: true, account: { id: 1 } },
        answer_request: { ok: false, code: "answered" },
      },
    );
    expect(dialog.textContent).toContain("Responsable");
    expect(dialog.textContent).toContain("changements attendent d’être envoyés");
    expect(dialog.textContent).toContain("Dernière synchronisation");
    fireEvent.click(await screen.findByText("Accepter et rester"));
    await screen.findByText("Déjà répondu.");
    expect(calls("answer_request")[0][1]).toEqual({ show: "s", id: 4, accept: true, stay: true });
    await waitFor(() => expect(calls("show_requests")).toHaveLength(2));
    await waitFor(() => expect(calls("sync").length).toBeGreaterThanOrEqual(2));
  });

  it("lets a collaborator leave the show, which unlinks it here", async () => {
    let unlinked = false;
    await openDialog(
      { ...LINKED, note: { status: "synced", role: "member", owner: "Anna" } },
      {
        sync_status: () => (unlinked ? LOCAL : { ...LINKED, note: { status: "synced", role: "member", owner: "Anna" } }),
        show_people: {
          ok: true,
          people: [
            { id: 1, name: "Anna", email: "a@x.ch", role: "owner" },
            { id: 2, name: "Ben", email: "b@x.ch", role: "member" },
          ],
        },
        account: { signed_in: true, account: { id: 2 } },
        remove_person: { ok: true },
        unlink_show: () => {
          unlinked = true;
          return null;
        },
      },
    );
    expect(screen.getByText("Collaborateur · Responsable : Anna")).toBeTruthy();
    expect(screen.queryByText("Retirer")).toBeNull();
    expect(screen.queryByTestId("sync-add-person")).toBeNull();
    fireEvent.click(await screen.findByText("Quitter"));
    await screen.findByTestId("put-online");
    expect(calls("remove_person")[0][1]).toEqual({ show: "s", user: 2 });
    expect(screen.getByTestId("sync-button").textContent).toBe("Sur cet ordinateur");
  });

  it("offers to unlink a show the user no longer works on, and tells its state", async () => {
    const dialog = await openDialog({ ...LINKED, note: { status: "no_access", role: "member" } });
    expect(dialog.textContent).toContain("Vous ne travaillez plus sur ce concours");
    expect(screen.getByText("Détacher de corvano.app")).toBeTruthy();
    expect(screen.queryByTestId("sync-people")).toBeNull();
  });
});

describe("synchronisation errors", () => {
  afterEach(() => cleanup());

  it.each([
    ["fr", "HTTP 500", "corvano.app a échoué (500) : Corvano réessaiera de lui-même."],
    ["de", "HTTP 503", "corvano.app ist fehlgeschlagen (503): Corvano versucht es von selbst nochmals."],
    ["it", "the web service announced more changes without moving its cursor; the pull stopped", "corvano.app annuncia altre modifiche senza inviarne di nuove: la ricezione si è fermata; Corvano riproverà."],
    ["fr", "the web service kept announcing more changes after 10000 pages; the pull stopped", "corvano.app annonçait encore des changements après 10000 envois : la réception s’est arrêtée ; Corvano réessaiera."],
    ["de", "the library is busy", "Corvano ist beschäftigt: Bitte gleich nochmals versuchen."],
    ["fr", "Base de données en maintenance", "corvano.app a répondu\u202f: Base de données en maintenance"],
    ["it", "quota exceeded for this show", "corvano.app ha risposto: quota exceeded for this show"],
  ] as const)("%s: the note's error %s reads %s", async (language, error, shown) => {
    expect(syncErrorText(error, textsFor(language))).toBe(shown);
  });

  it("shows the translated error of a failed synchronisation in the linked panel", async () => {
    const dialog = await openDialog({ ...LINKED, note: { status: "error", role: "owner", error: "HTTP 500" } });
    expect(dialog.querySelector('[data-testid="sync-error"]')?.textContent).toBe("corvano.app a échoué (500) : Corvano réessaiera de lui-même.");
    expect(dialog.textContent).not.toContain("L’action n’a pas pu être effectuée.");
  });
});

describe("welcome screen", () => {
  afterEach(() => {
    cleanup();
  });

  function mount(done = vi.fn(), onLanguage = vi.fn()) {
    render(
      <ThemeProvider>
        <Tooltip.Provider>
          <LanguageProvider language="fr">
            <WelcomeScreen server="https://corvano.app" done={done} onLanguage={onLanguage} />
          </LanguageProvider>
        </Tooltip.Provider>
      </ThemeProvider>,
    );
    return { done, onLanguage };
  }

  it("signs in and tells the root, shows the server, and switches the language", async () => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue({ ok: true });
    const { done, onLanguage } = mount();
    expect(screen.getByText("Bienvenue dans Corvano")).toBeTruthy();
    expect(screen.getByTestId("welcome-server").textContent).toBe("https://corvano.app");
    fireEvent.change(screen.getByLabelText("Adresse e-mail"), { target: { value: "a@x.ch" } });
    fireEvent.change(screen.getByLabelText("Mot de passe"), { target: { value: "secret-secret" } });
    fireEvent.submit(screen.getByTestId("sign-in-form"));
    await waitFor(() => expect(done).toHaveBeenCalled());
    expect(bridge.callCommand).toHaveBeenCalledWith("sign_in", { email: "a@x.ch", password: "secret-secret" });
    fireEvent.click(screen.getByRole("button", { name: "Deutsch" }));
    expect(onLanguage).toHaveBeenCalledWith("de");
  });

  it("creates an account from the second tab", async () => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue({ ok: false, code: "taken" });
    const { done } = mount();
    fireEvent.click(screen.getByRole("tab", { name: "Créer un compte" }));
    fireEvent.change(screen.getByLabelText("Nom"), { target: { value: "Anna" } });
    fireEvent.change(screen.getByLabelText("Adresse e-mail"), { target: { value: "a@x.ch" } });
    fireEvent.change(screen.getByLabelText(/Mot de passe/), { target: { value: "secret-secret" } });
    fireEvent.submit(screen.getByTestId("sign-in-form"));
    await screen.findByText("Cette adresse a déjà un compte.");
    expect(bridge.callCommand).toHaveBeenCalledWith("sign_up", { name: "Anna", email: "a@x.ch", password: "secret-secret", language: "fr" });
    expect(done).not.toHaveBeenCalled();
  });
});
