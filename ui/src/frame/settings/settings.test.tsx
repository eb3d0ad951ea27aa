import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import type { ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../../i18n/I18n";
import { AdvancedTab, errorLogText, type ErrorEntry } from "./AdvancedTab";
import { jsonProblem, matchesSearch } from "./ReferenceDataDialog";
import { UpdatePanel } from "./UpdatePanel";
import { barWidth, checkUpdates, percentOf, resetUpdateState, startInstall, updateState } from "./updateState";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), checkForUpdate: vi.fn(), installUpdate: vi.fn(), inShell: false }));
vi.mock("../../bridge", () => bridge);

namespace settingsTest {
  export function wrap(children: ReactNode) {
    return render(
      <Tooltip.Provider>
        <LanguageProvider language="fr">{children}</LanguageProvider>
      </Tooltip.Provider>,
    );
  }
  export const entry = (i: number): ErrorEntry => ({ millis: Date.UTC(2026, 5, 14, 8, 0, i), command: "edit_result", show: i % 2 ? "show-a" : null, error: `failure ${i}`, args: {} });
}
const { wrap, entry } = settingsTest;

describe("update state", () => {
  beforeEach(() => resetUpdateState());

  it("the progress's percentage and bar", () => {
    expect(percentOf({ done: 50, total: 200 })).toBe(25);
    expect(percentOf({ done: 300, total: 200 })).toBe(100);
    expect(percentOf({ done: 10, total: null })).toBeNull();
    expect(barWidth({ done: 10, total: null })).toBe(5);
    expect(barWidth({ installing: true })).toBe(100);
  });

  it("a failed check keeps the message; a failed install clears the progress", async () => {
    await checkUpdates(() => Promise.reject(new Error("no answer")));
    expect(updateState()).toMatchObject({ checking: false, failed: "no answer" });
    await startInstall(async (progress) => {
      progress({ done: 1, total: 2 });
      expect(updateState().installing).toEqual({ done: 1, total: 2 });
      throw new Error("bad signature");
    });
    expect(updateState()).toMatchObject({ installing: null, installFailed: "bad signature" });
  });

  it("a version that does not update itself shows it and no check button", async () => {
    await checkUpdates(async () => ({ current: "0.9.0", on: false }));
    wrap(<UpdatePanel shell />);
    expect(screen.getByText("Cette version ne se met pas à jour elle-même.")).toBeTruthy();
    expect(screen.queryByTestId("update-check")).toBeNull();
  });

  it("a download without total shows no percentage and a 5 % bar", async () => {
    await checkUpdates(async () => ({ current: "1.0.0", on: true, version: "1.1.0" }));
    wrap(<UpdatePanel shell />);
    let report: (p: { done: number; total: number | null }) => void = () => {};
    const installing = startInstall((progress) => {
      report = progress;
      return new Promise(() => {});
    });
    void installing;
    act(() => report({ done: 10, total: null }));
    const progress = await screen.findByTestId("update-progress");
    expect(progress.textContent).toBe("Téléchargement…");
    expect((progress.querySelector("[style]") as HTMLElement).style.width).toBe("5%");
  });
});

describe("advanced settings", () => {
  beforeEach(() => {
    localStorage.clear();
    bridge.callCommand.mockReset();
  });

  it("shows 50 of 120 entries and copies all of them", async () => {
    const entries = Array.from({ length: 120 }, (_, i) => entry(i));
    bridge.callCommand.mockResolvedValue(entries);
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    wrap(<AdvancedTab />);
    await waitFor(() => expect(screen.getAllByTestId("error-entry")).toHaveLength(50));
    fireEvent.click(screen.getByTestId("error-log-copy"));
    await waitFor(() => expect(writeText).toHaveBeenCalledTimes(1));
    const copied = (writeText.mock.calls[0][0] as string).split("\n");
    expect(copied).toHaveLength(120);
    expect(copied[1]).toBe("2026-06-14T08:00:01.000Z edit_result (show-a): failure 1");
    expect(errorLogText([entry(0)])).toBe("2026-06-14T08:00:00.000Z edit_result: failure 0");
  });

  it("an empty log says so", async () => {
    bridge.callCommand.mockResolvedValue([]);
    wrap(<AdvancedTab />);
    expect(await screen.findByText("Aucune erreur depuis le démarrage.")).toBeTruthy();
  });

  it("the developer switch is stored at once", () => {
    bridge.callCommand.mockResolvedValue([]);
    wrap(<AdvancedTab />);
    fireEvent.click(screen.getByRole("switch"));
    expect(localStorage.getItem("developer")).toBe("1");
  });
});

describe("reference data", () => {
  it("searches every word and refuses text that is not JSON", () => {
    expect(matchesSearch("L4 Programme libre", "libre l4")).toBe(true);
    expect(matchesSearch("L4 Programme libre", "libre m6")).toBe(false);
    expect(jsonProblem('{"a": 1,}')).not.toBeNull();
    expect(jsonProblem('{"a": 1}')).toBeNull();
  });
});
