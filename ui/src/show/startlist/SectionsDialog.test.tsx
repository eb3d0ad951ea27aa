import { act, fireEvent, render, screen } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { ChangeProvider } from "../../frame/changeContext";
import { ToastProvider } from "../../frame/toasts";
import { LanguageProvider } from "../../i18n/I18n";
import { carryAssignment, SectionsDialog, type SectionsPlan } from "./SectionsDialog";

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
