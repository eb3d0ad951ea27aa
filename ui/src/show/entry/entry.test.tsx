import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../../i18n/I18n";
import { clockText } from "../../i18n/numbers";
import { fieldLabel, roundTitle, sentValue, shownResult, validMark, validResult, type FieldFacts } from "./entryRules";
import { handFocus } from "./handover";
import { MarkInput } from "./MarkInput";
import { validMultitest } from "./MultitestEntry";
import { ResultInput } from "./ResultInput";
import { stepFrom } from "./sheetsModel";

namespace entryTest {
  export function facts(fields: string[], more: Partial<FieldFacts> = {}): FieldFacts {
    return { fields, points: false, two_phase: false, faults_in_seconds: false, ...more };
  }
  export const say = (key: string) => key;
  export function mark(props: Partial<Parameters<typeof MarkInput>[0]> = {}) {
    const save = vi.fn();
    const move = vi.fn();
    render(
      <LanguageProvider language="fr">
        <MarkInput value={null} save={save} move={move} label="m" {...props} />
      </LanguageProvider>,
    );
    return { save, move, input: screen.getByLabelText("m") as HTMLInputElement };
  }
}

describe("marks", () => {
  it.each([
    ["10", 10, false, true],
    ["9.5", 10, false, true],
    ["9,5", 10, false, true],
    ["0", 10, false, true],
    ["", 10, false, true],
    ["10.5", 10, false, false],
    ["9.3", 10, false, false],
    ["11", 10, false, false],
    ["7.3", 10, true, true],
    ["10.1", 10, true, false],
    ["245.5", 260, false, true],
    ["261", 260, false, false],
    ["12.345", 260, false, false],
  ])("%s out of %d (tenths %s) is valid: %s", (text, maximum, tenths, valid) => {
    expect(validMark(text, maximum, tenths)).toBe(valid);
  });

  it("sends decimal commas as points and blank as null", () => {
    expect(sentValue(" 7,5 ")).toBe("7.5");
    expect(sentValue("  ")).toBeNull();
  });

  it("fast mode saves a digit and a comma as the half mark and moves on", () => {
    const { save, move, input } = entryTest.mark({ fast: true });
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "7," } });
    expect(save).toHaveBeenCalledWith("7.5");
    expect(move).toHaveBeenCalledWith(1);
    fireEvent.change(input, { target: { value: "10" } });
    expect(save).toHaveBeenCalledTimes(1);
  });

  it("fast mode: every key after the point reaches the next field, however soon it comes", () => {
    vi.useFakeTimers();
    try {
      for (const [digit, later] of [
        ["5", 0],
        ["0", 0],
        ["3", 50],
        ["7", 1000],
      ] as const) {
        cleanup();
        const save = vi.fn();
        render(
          <LanguageProvider language="fr">
            <MarkInput value={null} fast save={save} move={() => screen.getByLabelText("b").focus()} label="a" />
            <MarkInput value={null} fast save={vi.fn()} move={vi.fn()} label="b" />
          </LanguageProvider>,
        );
        const [a, b] = [screen.getByLabelText("a") as HTMLInputElement, screen.getByLabelText("b") as HTMLInputElement];
        a.focus();
        fireEvent.change(a, { target: { value: "6." } });
        expect(document.activeElement, "the point moves on").toBe(b);
        vi.advanceTimersByTime(later);
        expect(fireEvent.keyDown(b, { key: digit }), `${digit} after ${later} ms is typed in the next field`).toBe(true);
        expect(save.mock.calls.map(([value]) => value)).toEqual(["6.5"]);
        expect(a.value).toBe("6.5");
        expect(a.getAttribute("aria-invalid")).toBeNull();
      }
    } finally {
      vi.useRealTimers();
    }
  });

  it("keys typed while the focus waits for the next field go to that field, never to the field left", () => {
    vi.useFakeTimers();
    try {
      const saved: string[] = [];
      const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
      // a waits 30 ms for b (as another rider or judge comes up); b goes on to c at once.
      render(
        <LanguageProvider language="fr">
          <MarkInput value={null} save={(v) => saved.push(`a ${v}`)} move={() => handFocus(() => field("b"), 30)} label="a" />
          <MarkInput value={null} save={(v) => saved.push(`b ${v}`)} move={() => handFocus(() => field("c"), 0)} label="b" />
          <MarkInput value={null} save={(v) => saved.push(`c ${v}`)} move={vi.fn()} label="c" />
        </LanguageProvider>,
      );
      field("a").focus();
      fireEvent.change(field("a"), { target: { value: "6" } });
      fireEvent.keyDown(field("a"), { key: "Enter" });
      for (const key of ["7", "Enter", "8"]) expect(fireEvent.keyDown(field("a"), { key }), `${key} held`).toBe(false);
      expect(field("a").value).toBe("6");
      vi.advanceTimersByTime(30);
      expect(saved).toEqual(["a 6", "b 7"]);
      expect(document.activeElement).toBe(field("c"));
      expect(field("c").value).toBe("8");
      expect(fireEvent.keyDown(field("c"), { key: "9" }), "keys after the move are typed as usual").toBe(true);
    } finally {
      vi.useRealTimers();
    }
  });

  it("keys held for a field that takes no focus (disabled) are dropped, never typed where the focus stayed", () => {
    vi.useFakeTimers();
    try {
      const saved: string[] = [];
      const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
      render(
        <LanguageProvider language="fr">
          <MarkInput value={null} save={(v) => saved.push(`a ${v}`)} move={() => handFocus(() => field("b"), 30)} label="a" />
          <MarkInput value={null} disabled save={(v) => saved.push(`b ${v}`)} move={vi.fn()} label="b" />
        </LanguageProvider>,
      );
      field("a").focus();
      fireEvent.change(field("a"), { target: { value: "6" } });
      fireEvent.keyDown(field("a"), { key: "Enter" });
      for (const key of ["7", "Enter"]) fireEvent.keyDown(field("a"), { key });
      vi.advanceTimersByTime(30);
      expect(document.activeElement).toBe(field("a"));
      expect(field("a").value).toBe("6");
      expect(saved).toEqual(["a 6"]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("fast mode: the half mark stays saved when the focus moves on within the same keystroke", () => {
    const save = vi.fn();
    render(
      <LanguageProvider language="fr">
        <MarkInput value={null} fast save={save} move={() => handFocus(() => screen.getByLabelText("b"), 0)} label="a" />
        <MarkInput value={null} fast save={vi.fn()} move={vi.fn()} label="b" />
      </LanguageProvider>,
    );
    const a = screen.getByLabelText("a") as HTMLInputElement;
    a.focus();
    fireEvent.change(a, { target: { value: "6" } });
    fireEvent.change(a, { target: { value: "6." } });
    expect(document.activeElement).toBe(screen.getByLabelText("b"));
    expect(save.mock.calls.map(([value]) => value)).toEqual(["6.5"]);
  });

  it("a value the office refuses stays shown as not saved until it is typed again or restored", async () => {
    const { input } = entryTest.mark({ value: "6", save: () => Promise.resolve(false) });
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "8" } });
    fireEvent.keyDown(input, { key: "Enter" });
    fireEvent.blur(input);
    expect(await screen.findByText("Non enregistré")).toBeTruthy();
    expect(input.getAttribute("aria-invalid")).toBe("true");
    fireEvent.focus(input);
    fireEvent.keyDown(input, { key: "Escape" });
    expect(input.value).toBe("6");
    expect(input.getAttribute("aria-invalid")).toBeNull();
  });

  it("saves on Enter, keeps an invalid mark red and unsaved, and Shift+Tab goes back", () => {
    const { save, move, input } = entryTest.mark();
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "9.3" } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(save).not.toHaveBeenCalled();
    expect(input.getAttribute("aria-invalid")).toBe("true");
    fireEvent.change(input, { target: { value: "8,5" } });
    fireEvent.keyDown(input, { key: "Tab", shiftKey: true });
    expect(save).toHaveBeenCalledWith("8.5");
    expect(move).toHaveBeenLastCalledWith(-1);
  });

  it("saves a mark once when Enter moves on and the field is then left", () => {
    const { save, input } = entryTest.mark({ value: "6" });
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "8" } });
    fireEvent.keyDown(input, { key: "Enter" });
    fireEvent.blur(input);
    expect(save).toHaveBeenCalledTimes(1);
    expect(save).toHaveBeenCalledWith("8");
  });

  it("says what a mark is once an invalid one was left, until it is corrected or escaped", () => {
    const { input } = entryTest.mark({ value: "6" });
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "10.5" } });
    expect(screen.queryByTestId("entry-problem")).toBeNull();
    fireEvent.keyDown(input, { key: "Enter" });
    expect(screen.getByTestId("entry-problem").textContent).toBe("Non enregistré\u202f: une note va de 0 à 10, par demi-points (7,5)");
    expect(input.value).toBe("10.5");
    fireEvent.keyDown(input, { key: "Escape" });
    expect(input.value).toBe("6");
    expect(screen.queryByTestId("entry-problem")).toBeNull();
  });

  it("clearing a stored mark sends null", () => {
    const { save, input } = entryTest.mark({ value: "6" });
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "" } });
    fireEvent.blur(input);
    expect(save).toHaveBeenCalledWith(null);
  });

  it("moves past a judge's last mark to the next judge, past the last judge to the next rider", () => {
    expect(stepFrom(0, 4, 1, 5, 2)).toEqual({ judge: 1, row: 0 });
    expect(stepFrom(1, 0, -1, 5, 2)).toEqual({ judge: 0, row: 4 });
    expect(stepFrom(1, 4, 1, 5, 2)).toBe("next rider");
    expect(stepFrom(0, 0, -1, 5, 2)).toBeNull();
  });

  it.each([
    ["1", "9.5", true],
    ["1", "10.5", false],
    ["strafpunkte_b", "2.5", true],
    ["strafpunkte_b", "2.3", false],
    ["strafpunkte_a", "2", true],
    ["strafpunkte_a", "2.5", false],
  ])("multitest %s %s is valid: %s", (field, text, valid) => {
    expect(validMultitest(field, text)).toBe(valid);
  });
});

describe("results", () => {
  it.each([
    ["1:05.3", true],
    ["65.3", true],
    ["0:01:05,3", true],
    ["", true],
    ["1:65", false],
    ["abc", false],
  ])("%s is a valid result: %s", (text, valid) => {
    expect(validResult(text)).toBe(valid);
  });

  it("shows clocks with hours and cross times as minutes", () => {
    expect(clockText("36000.25", true)).toBe("10:00:00.25");
    expect(shownResult("a_start", "36000.25", false)).toBe("10:00:00.25");
    expect(shownResult("zeit_initial_1", "125.4", true)).toBe("2:05.4");
    expect(shownResult("zeit_initial_1", "125.4", false)).toBe("125.4");
  });

  it("titles jump-off rounds by number only when there is a second one", () => {
    const two = entryTest.facts(["strafpunkte_initial_1", "strafpunkte_stechen_1", "strafpunkte_stechen_2"]);
    expect(roundTitle("J1", two, entryTest.say)).toBe("jump_off 1");
    expect(roundTitle("J1", entryTest.facts(["strafpunkte_initial_1", "strafpunkte_stechen_1"]), entryTest.say)).toBe("jump_off");
    expect(fieldLabel("zeit_stechen_2", two, entryTest.say)).toBe("jump_off 2 · time_short");
    expect(fieldLabel("a_neutralised", two, entryTest.say)).toBe("A · field_neutralised");
    expect(fieldLabel("hindernis_1", entryTest.facts(["zeit_1", "hindernis_1", "zeit_2"], { faults_in_seconds: true }), entryTest.say)).toBe("round 1 · field_obstacle_faults (s)");
  });

  it("a result input saves a changed valid text on Enter and never an invalid one", () => {
    const save = vi.fn();
    const move = vi.fn();
    render(<ResultInput field="zeit_initial_1" value="" label="r" digits={5} save={save} move={move} />);
    const input = screen.getByLabelText("r");
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: "1:65" } });
    fireEvent.keyDown(input, { key: "Enter" });
    expect(save).not.toHaveBeenCalled();
    fireEvent.change(input, { target: { value: "4" } });
    fireEvent.keyDown(input, { key: "ArrowDown" });
    expect(save).toHaveBeenCalledWith("4");
    expect(move).toHaveBeenLastCalledWith(1);
  });
});
