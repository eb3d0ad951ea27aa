import { act, fireEvent, render, screen } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ChangeProvider } from "../../frame/changeContext";
import { ToastProvider } from "../../frame/toasts";
import { fillText, text } from "../../i18n/dictionaries";
import { LanguageProvider } from "../../i18n/I18n";
import type { Language } from "../../i18n/language";
import { carryAssignment, copiedNote, SectionsDialog, type SectionsPlan } from "./SectionsDialog";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace sectionsDialogTest {
  export function plan(patch: Partial<SectionsPlan> = {}): SectionsPlan {
    const horse = (entry: number, section: number) => ({ entry, horse: `Horse ${entry}`, pony: null, level: null, comment: "", remarks: "", not_starting: false, section });
    return {
      number: "7",
      sections: ["7a", "7b"],
      riders: [
        { person: 1, name: "Anna", town: "Bern", club: "", horses: [horse(1, 0), horse(2, 1)] },
        { person: 2, name: "Bea", town: "Thun", club: "", horses: [horse(3, 1)] },
      ],
      locked: null,
      ...patch,
    };
  }
  export function mount(answers: Record<string, unknown>, props: { rule?: string; parts?: number } = {}) {
    bridge.callCommand.mockImplementation(async (command: string) => answers[command]);
    const applied = vi.fn();
    render(
      <Tooltip.Provider>
        <LanguageProvider language="fr">
          <ToastProvider>
            <ChangeProvider show="s">
              <SectionsDialog open onOpenChange={vi.fn()} published={7} title="Séries" onApplied={applied} {...props} />
            </ChangeProvider>
          </ToastProvider>
        </LanguageProvider>
      </Tooltip.Provider>,
    );
    return applied;
  }
}
const { plan, mount } = sectionsDialogTest;

describe("sections dialog", () => {
  beforeEach(() => bridge.callCommand.mockReset());

  it("starts from the present division and makes every horse section 0 for one part", async () => {
    const applied = mount({ sections: plan(), apply_sections: { undo: "apply_sections", class: "7" } });
    const button = await screen.findByTestId("apply-sections");
    expect(button.textContent).toBe("Diviser en 2");
    fireEvent.click(screen.getByRole("radio", { name: "1" }));
    expect(button.textContent).toBe("Garder une seule épreuve");
    await act(async () => fireEvent.click(button));
    // The division goes with the riders it was made for, so that the office can refuse a stale one.
    expect(bridge.callCommand).toHaveBeenCalledWith("apply_sections", { show: "s", published: 7, parts: 1, sections: [[0, 0], [0]], entries: [[1, 2], [3]] });
    expect(applied).toHaveBeenCalledWith("7");
  });

  it("takes as many parts as a pony rule has groups", async () => {
    mount({ sections: plan({ sections: ["7"] }), suggest_sections: [[0, 1], [2]] }, { rule: "pony", parts: 2 });
    expect((await screen.findByTestId("apply-sections")).textContent).toBe("Diviser en 3");
    expect(bridge.callCommand).toHaveBeenCalledWith("suggest_sections", { show: "s", published: 7, rule: "pony", parts: 2, groups: ["AB", "C", "D"] });
  });

  it("shows why a locked plan cannot be applied", async () => {
    mount({ sections: plan({ locked: { why: "results", class: "7b" } }) });
    const button = await screen.findByTestId("apply-sections");
    expect(screen.getByText("L’épreuve 7b a déjà des résultats.")).toBeTruthy();
    expect((button as HTMLButtonElement).disabled).toBe(true);
  });

  it("names the riders whose start number was taken in their section, in the toast of the division", async () => {
    const renumbered = [
      { class: "7", entry: 3, rider: "Bea Meier", horse: "Horse 3", from: 1, to: 7 },
      { class: "7", entry: 4, rider: "Cleo Roth", horse: "Horse 4", from: 2, to: null },
    ];
    mount({ sections: plan(), apply_sections: { undo: "apply_sections", class: "7", copied: [], renumbered } });
    const button = await screen.findByTestId("apply-sections");
    fireEvent.click(screen.getByRole("radio", { name: "1" }));
    await act(async () => fireEvent.click(button));
    const toast = await screen.findByText((content) => content.includes("Bea Meier"));
    expect(toast.textContent).toContain("Épreuve 7\u202f: Bea Meier (Horse 3) part sous le n° 7, son n° 1 y étant déjà pris.");
    expect(toast.textContent).toContain("Épreuve 7\u202f: Cleo Roth (Horse 4) part sans numéro, son n° 2 y étant déjà pris.");

    const said: Record<Language, string> = {
      fr: "Épreuve 1a\u202f: Bea Meier (Horse 3) part sous le n° 7, son n° 1 y étant déjà pris. Épreuve 1a\u202f: Cleo Roth (Horse 4) part sans numéro, son n° 2 y étant déjà pris.",
      de: "Prüfung 1a: Bea Meier (Horse 3) startet mit Nr. 7, weil Nr. 1 dort schon vergeben ist. Prüfung 1a: Cleo Roth (Horse 4) startet ohne Nummer, weil Nr. 2 dort schon vergeben ist.",
      it: "Gara 1a: Bea Meier (Horse 3) parte con il n. 7, perché il n. 1 vi è già assegnato. Gara 1a: Cleo Roth (Horse 4) parte senza numero, perché il n. 2 vi è già assegnato.",
    };
    for (const language of ["fr", "de", "it"] as const) {
      const texts = { t: (key: Parameters<typeof text>[1], values?: Record<string, string | number>) => fillText(text(language, key), values ?? {}) };
      expect(copiedNote({ copied: [], renumbered: renumbered.map((rider) => ({ ...rider, class: "1a" })) }, texts)).toBe(said[language]);
    }
  });

  it("carries a division over to a reloaded plan: horses keep their section, new ones take their rider's", () => {
    const before = plan();
    const after = plan({
      riders: [
        { ...before.riders[1], horses: [...before.riders[1].horses, { ...before.riders[1].horses[0], entry: 9 }] },
        { person: 5, name: "Cleo", town: "Sion", club: "", horses: [{ ...before.riders[0].horses[0], entry: 8 }] },
        before.riders[0],
      ],
    });
    expect(carryAssignment(before, [[0, 2], [1]], after, 2)).toEqual([[1, 1], [0], [0, 1]]);
  });
});
