// Every screen reads in the user's language: the root screens of a German and an Italian page
// (welcome with both forms, library, account dialog, settings with each tab) are rendered and their
// whole text searched for English words of a short list, for a raw dictionary key and for Mac keys.

import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import App from "./App";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), setMessageTranslator: vi.fn(), openFile: vi.fn(), saveFile: vi.fn(), inShell: false }));
vi.mock("./bridge", () => bridge);

const ENGLISH = /\b(the|and|undo|redo|cancel|save|close|loading|settings|search|please|characters|error|show|shows|classes|entries|results|sign in|sign up|updates|advanced|general)\b/i;
const RAW_KEY = /\b[a-z]+(?:_[a-z0-9]+)+\b/;
const MAC_KEYS = /[⌘⇧⌥]/;

const SHOW = {
  id: "E9",
  event: { id: 1, number: "E9", title: ["Concours d’Avenches"], place: "Avenches", from: "2026-06-13", to: "2026-06-14", disciplines: ["CS", "CD"] },
  entries: 1,
  classes: 1,
  results: 1,
  rehearsal: false,
  training: true,
  archived: false,
  online: false,
  role: null,
};

function office(signedIn: boolean) {
  bridge.callCommand.mockImplementation(async (command: string) => {
    switch (command) {
      case "account":
        return signedIn
          ? { server: "https://corvano.app", signed_in: true, account: { id: 1, name: "Anna", email: "a@x.ch", language: "de", server: "https://corvano.app" } }
          : { server: "https://corvano.app", signed_in: false };
      case "library":
        return [SHOW];
      case "online_shows":
        return { ok: true, shows: [], requests: [] };
      case "account_settings":
        return { ok: true, account: { archive_after_weeks: 4 } };
      case "error_log":
        return [];
      default:
        return {};
    }
  });
}

function offending(): string[] {
  const text = document.body.textContent ?? "";
  return [ENGLISH, RAW_KEY, MAC_KEYS].flatMap((pattern) => text.match(pattern)?.map((found) => `${found} in …${text.slice(Math.max(0, text.indexOf(found) - 40), text.indexOf(found) + 40)}…`) ?? []).slice(0, 1);
}

describe.each(["de", "it"] as const)("a page in %s", (language) => {
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
    localStorage.clear();
    window.location.hash = "";
  });

  it("shows no English, no raw key and no Mac key on the welcome screen and its forms", async () => {
    localStorage.setItem("language", language);
    office(false);
    render(<App />);
    await screen.findByTestId("welcome-screen");
    expect(offending()).toEqual([]);
    fireEvent.click(screen.getAllByRole("tab")[1]);
    fireEvent.submit(screen.getByTestId("sign-in-form"));
    expect((await screen.findByRole("alert")).textContent).toBe(language === "de" ? "Bitte Ihren Namen angeben." : "Il vostro nome, per favore.");
    expect(offending()).toEqual([]);
  });

  it("shows no English, no raw key and no Mac key in the library, the account dialog and every settings tab", async () => {
    localStorage.setItem("language", language);
    office(true);
    render(<App />);
    await screen.findByTestId("show-card");
    expect(offending()).toEqual([]);

    fireEvent.click(screen.getByTestId("account-button"));
    await screen.findByTestId("auto-archive");
    expect(offending()).toEqual([]);
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    await waitFor(() => expect(screen.queryByTestId("auto-archive")).toBeNull());

    fireEvent.click(screen.getByTestId("settings-button"));
    const tabs = await screen.findAllByRole("tab");
    expect(tabs.length).toBe(4);
    expect(document.body.textContent).toContain("Ctrl++ Ctrl+− Ctrl+0");
    for (const tab of tabs) {
      fireEvent.mouseDown(tab, { button: 0 });
      await waitFor(() => expect(tab.getAttribute("aria-selected")).toBe("true"));
      expect(offending()).toEqual([]);
    }
  });
});
