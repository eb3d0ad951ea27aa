import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderInShow } from "../showTesting";
import type { MainAreaProps } from "../mainAreaProps";
import { SendingScreen } from "./SendingScreen";
import { requestSummary, requestText, type Connection, type SendingView, type SendRow } from "./sendingRules";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace sendingTest {
  export function row(id: string, patch: Partial<SendRow> = {}, results = 3): SendRow {
    return {
      class: { id, published: Number(id.slice(1)) || 7, number: id, name: "", title: `Épreuve ${id}`, scoring: "", discipline: "CS", category: "R110", results, status: "final" },
      lists_here: true,
      start_lists_sent: null,
      start_lists_changed: false,
      results_sent: null,
      results_changed: false,
      ...patch,
    };
  }
  export const practice: Connection = { server: "simulation", training: true, rehearsal: false, online: false, has_key: true, key_end: "key" };
  export const log = [
    { millis: 1_773_135_000_000, method: "GET", path: "lookupZuweisung", query: [["access_key", "•••"], ["person_id", "7"]], body: null, status: 404, answer: { message: "no" } },
    { millis: 1_773_135_000_000, method: "POST", path: "putResultate", query: [], body: { access_key: "•••" }, status: 200, answer: {} },
  ];

  export function answers(connection: Connection, sending: SendingView, extra: Record<string, unknown> = {}) {
    bridge.callCommand.mockImplementation(async (command: string) => {
      if (command in extra) {
        const value = extra[command];
        return typeof value === "function" ? (value as () => unknown)() : value;
      }
      switch (command) {
        case "connection":
          return connection;
        case "registry":
          return { persons: 0, horses: 0 };
        case "sending":
          return sending;
        case "simulation_log":
          return log;
        default:
          throw new Error(`unexpected ${command}`);
      }
    });
  }
  export function show() {
    renderInShow(<SendingScreen {...({} as MainAreaProps)} />);
  }
}
const { row, practice, answers, show } = sendingTest;

beforeEach(() => {
  bridge.callCommand.mockReset();
});

describe("sending screen", () => {
  it("shows only the simulation notice for a practice show, and the simulation's log", async () => {
    answers(practice, { event_sent: null, rows: [] });
    show();
    expect(await screen.findByText(/Un concours d’exercice envoie toujours/)).toBeTruthy();
    expect(screen.queryByText("Entrer la clé")).toBeNull();
    const log = await screen.findByTestId("simulation-log");
    const rows = within(log).getAllByRole("button");
    expect(rows).toHaveLength(2);
    expect(within(rows[0]).getByText("404").className).toContain("danger");
    expect(within(rows[1]).getByText("200").className).toContain("ok");
    fireEvent.click(rows[0]);
    const dialog = await screen.findByRole("dialog");
    expect(within(dialog).getByText("GET /lookupZuweisung")).toBeTruthy();
    // A summary first; the JSON behind its toggle.
    expect(within(dialog).getByTestId("request-summary").textContent).toContain("Réponse404 · no");
    expect(dialog.querySelector("pre")).toBeNull();
    fireEvent.click(within(dialog).getByTestId("request-json-toggle"));
    expect(dialog.querySelector("pre")?.textContent).toContain('→ 404 {\n  "message": "no"\n}');
  });

  it("shows the sent states, the missing lists and the classes without results", async () => {
    const sent = { millis: 1_773_135_000_000, author: "anna" };
    answers(practice, {
      event_sent: null,
      rows: [
        row("c1", { lists_here: false }, 0),
        row("c2", { results_sent: sent }, 0),
        row("c3", { start_lists_sent: sent, start_lists_changed: true, results_sent: sent }),
      ],
    });
    show();
    const first = await screen.findByTestId("send-row-c1");
    expect(within(first).getByText("—")).toBeTruthy();
    expect(within(first).getByText("pas encore de résultats")).toBeTruthy();
    const second = screen.getByTestId("send-row-c2");
    expect(within(second).getByText("envoyé")).toBeTruthy();
    expect(within(second).getAllByRole("button")).toHaveLength(1); // the start lists' button only
    const third = screen.getByTestId("send-row-c3");
    expect(within(third).getByText("modifiés depuis")).toBeTruthy();
    expect(within(third).getByRole("button", { name: "Envoyer à nouveau" })).toBeTruthy();
    expect(within(third).getByRole("button", { name: /Plus|actions/i })).toBeTruthy();
  });

  it("sends results, disables every button meanwhile and lists the warnings", async () => {
    let finish: (answer: unknown) => void = () => {};
    answers(practice, { event_sent: null, rows: [row("c1"), row("c2")] }, { send: () => new Promise((resolve) => (finish = resolve)) });
    show();
    const first = await screen.findByTestId("send-row-c1");
    fireEvent.click(within(first).getAllByRole("button", { name: "Envoyer" })[1]);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("send", { show: "s", language: "fr", what: "results", class: "c1" }));
    for (const button of screen.getByTestId("sending-screen").querySelectorAll("table button")) {
      expect((button as HTMLButtonElement).disabled).toBe(true);
    }
    await act(async () => finish({ sent: "results", server: "simulation", warnings: ["The event's officials were not updated"] }));
    expect(await screen.findByText("Envoyé, avec des remarques")).toBeTruthy();
    expect(screen.getByText("The event's officials were not updated")).toBeTruthy();
  });

  it("asks before sending the results of a class that is not final, and sends only once confirmed", async () => {
    const running = row("c1");
    running.class.status = "running";
    answers(practice, { event_sent: null, rows: [running] }, { send_check: null, send: { sent: "results" } });
    show();
    const first = await screen.findByTestId("send-row-c1");
    fireEvent.click(within(first).getAllByRole("button", { name: "Envoyer" })[1]);
    expect(await screen.findByText(/L’épreuve c1 n’est pas définitive/)).toBeTruthy();
    expect(bridge.callCommand).not.toHaveBeenCalledWith("send", expect.anything());
    fireEvent.click(screen.getByTestId("confirm"));
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("send", { show: "s", language: "fr", what: "results", class: "c1" }));
  });

  it("refuses the results of a class that is not final before asking, with the send's own words", async () => {
    const running = row("c1");
    running.class.status = "running";
    const refusal = "the results of class 1c cross are not printed, sent or finalised while it cannot be ranked: temps idéal à saisir (Détails…) · Idealzeit eingeben (Details…)";
    answers(practice, { event_sent: null, rows: [running] }, {
      send_check: () => Promise.reject(new Error(refusal)),
      send: { sent: "results" },
    });
    show();
    const first = await screen.findByTestId("send-row-c1");
    fireEvent.click(within(first).getAllByRole("button", { name: "Envoyer" })[1]);
    expect(await screen.findByText(refusal)).toBeTruthy();
    expect(bridge.callCommand).toHaveBeenCalledWith("send_check", { show: "s", what: "results", class: "c1" });
    expect(screen.queryByText(/n’est pas définitive/)).toBeNull();
    expect(bridge.callCommand).not.toHaveBeenCalledWith("send", expect.anything());
  });

  it("shows the end of a stored key and saves a typed key", async () => {
    const plain: Connection = { server: "simulation", training: false, rehearsal: false, online: false, has_key: true, key_end: "a1b2" };
    answers(plain, { event_sent: null, rows: [] }, { set_connection: plain });
    show();
    expect((await screen.findByTestId("key-end")).textContent).toBe("•••a1b2");
    fireEvent.click(screen.getByRole("button", { name: "Changer la clé" }));
    const dialog = await screen.findByRole("dialog");
    const field = within(dialog).getByLabelText("Clé d’accès") as HTMLInputElement;
    expect(field.type).toBe("password");
    expect(within(dialog).getByRole("button", { name: "Enregistrer" }).hasAttribute("disabled")).toBe(true);
    fireEvent.change(field, { target: { value: " new-key " } });
    fireEvent.keyDown(field, { key: "Enter" });
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("set_connection", { show: "s", access_key: " new-key " }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
  });

  it("an update with nothing new says so", async () => {
    const online: Connection = { server: "stage", training: false, rehearsal: false, online: true, has_key: true, key_end: "xyz" };
    answers(online, { event_sent: null, rows: [] }, { update_from_fed: { ok: true, added: 0 } });
    show();
    fireEvent.click(await screen.findByRole("button", { name: "Mettre à jour" }));
    expect(await screen.findByText("Rien de nouveau chez Redaz Ozaruzevez.")).toBeTruthy();
    expect(screen.queryByTestId("simulation-log")).toBeNull();
  });
});

describe("request text", () => {
  it("puts the query, the body and the answer one after the other", () => {
    expect(requestText(sendingTest.log[0] as never)).toBe('?access_key=•••&person_id=7\n\n\n→ 404 {\n  "message": "no"\n}');
  });
});

describe("request summary", () => {
  const request = (path: string, body: unknown, status = 200, answer: unknown = { message: "ok" }) => ({ millis: 0, method: "PUT", path, query: [], body, status, answer });
  it("says what was sent, for which classes, how many lines and what came back", () => {
    expect(requestSummary(request("api/putStartlisten", { ausschreibung_pruefung_id: 5, startlisten: [{ nummer: "12a", starter: [1, 2, 3] }, { nummer: "12b", starter: [4] }] }))).toEqual({
      what: "sim_what_start_lists",
      classes: ["12a", "12b"],
      lines: 4,
      answer: "200 · ok",
    });
    expect(requestSummary(request("api/putResultate", { nummer: "7", resultate: [{}, {}] }, 422, { error: "refused" }))).toEqual({
      what: "sim_what_results",
      classes: ["7"],
      lines: 2,
      answer: "422 · refused",
    });
    expect(requestSummary(request("api/getPersonen", null, 404, null))).toEqual({ what: null, classes: [], lines: null, answer: "404" });
  });
});
