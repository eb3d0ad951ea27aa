// The input of one mark (or one judge's total): saves itself when left or on Enter, Tab and the
// arrows, which also move on; in fast mode a digit and a decimal point stand for the half mark.
// Saving never waits for the native side: the next input takes the focus at once.

import type { KeyboardEvent } from "react";
import { useToastsIfAny } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";
import { EntryField, type FieldKeys, type TypedField } from "./EntryField";
import { fastMark, markProblem, type Problem } from "./entryRules";

export interface MarkInputProps {
  value: string | null | undefined;
  fast?: boolean;
  disabled?: boolean;
  maximum?: number;
  /** Marks in tenths (programmes whose marks are given to a tenth). */
  tenths?: boolean;
  label?: string;
  /** Why a text is not a valid mark here (multitest fields have their own rules). */
  problem?(text: string): Problem | null;
  save(value: string | null): unknown;
  move(step: 1 | -1): void;
  register?(element: HTMLInputElement | null): void;
}

/**
 * The half mark fast mode has just saved ("6." saved as 6.5, the focus moved on). A digit typed
 * right after it still belongs to that mark, as typed by someone who writes the half out: "5"
 * confirms it and is dropped, another digit makes the mark it spells ("6.0" is 6) or, when that is
 * no mark ("6.3"), is refused in that mark's field, which takes the focus back; it never reaches
 * the next movement. "Right after" is within HALF_DIGIT_MILLIS, the pace of one number typed out:
 * the next movement's mark, read from the sheet, comes later and goes to the next movement. Any
 * other key, or a click, ends the wait; keys that only shift or switch the keyboard do not count.
 */
interface HeldHalf {
  whole: string;
  field: TypedField;
  problem(text: string): Problem | null;
  /** Says why the text is refused when its field is no longer on screen. */
  refuse(text: string, problem: Problem): void;
}

export const HALF_DIGIT_MILLIS = 600;

let held: (HeldHalf & { until: number }) | null = null;
let heldTimer = 0;

function release() {
  held = null;
  window.clearTimeout(heldTimer);
  window.removeEventListener("keydown", onHeldKey, true);
  window.removeEventListener("mousedown", release, true);
}

function hold(half: HeldHalf) {
  release();
  held = { ...half, until: Date.now() + HALF_DIGIT_MILLIS };
  window.addEventListener("keydown", onHeldKey, true);
  window.addEventListener("mousedown", release, true);
  // Only to drop the listeners: the time of the key itself decides.
  heldTimer = window.setTimeout(release, 4 * HALF_DIGIT_MILLIS);
}

const MODIFIERS = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "Dead"]);

function onHeldKey(event: globalThis.KeyboardEvent) {
  if (MODIFIERS.has(event.key)) return;
  const half = held;
  release();
  if (!half || Date.now() > half.until || !/^\d$/.test(event.key) || event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
  event.preventDefault();
  event.stopPropagation();
  if (event.key === "5") return;
  const text = `${half.whole}.${event.key}`;
  const problem = half.problem(text);
  if (problem === null) {
    half.field.setText(text);
    half.field.commit(text);
  } else if (!half.field.reopen(text)) {
    half.refuse(text, problem);
  }
}

export function MarkInput({ value, fast, disabled, maximum = 10, tenths, label, problem, save, move, register }: MarkInputProps) {
  const texts = useTexts();
  const toasts = useToastsIfAny();
  const stored = value ?? "";
  const problemOf = problem ?? ((t: string) => markProblem(t, maximum, tenths));

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>, field: FieldKeys) => {
    if (event.key === "Escape") return field.restore();
    const forward = event.key === "Enter" || event.key === "ArrowDown" || (event.key === "Tab" && !event.shiftKey);
    const backward = event.key === "ArrowUp" || (event.key === "Tab" && event.shiftKey);
    if (!forward && !backward) return;
    event.preventDefault();
    field.commit();
    // Alt with an arrow chooses another rider (the sheet's own key): the mark is saved, the focus stays.
    if (event.altKey) return;
    move(forward && !(event.key !== "Tab" && event.shiftKey) ? 1 : -1);
  };

  const onType = (typed: string, field: TypedField) => {
    const half = fast && maximum === 10 ? fastMark(typed) : null;
    field.setText(half ?? typed);
    if (half === null) return;
    field.commit(half);
    hold({
      whole: half.slice(0, -2),
      field,
      problem: problemOf,
      refuse: (text, why) =>
        toasts?.show({ tone: "error", text: `${texts.t("entry_not_saved")}${texts.t("colon")}${[label, text].filter(Boolean).join(" ")} – ${texts.t(why.key, why.values)}` }),
    });
    move(1);
  };

  return <EntryField stored={stored} problem={problemOf} disabled={disabled} label={label} width="w-16" inputMode="decimal" register={register} save={save} onKeyDown={onKeyDown} onType={onType} />;
}
