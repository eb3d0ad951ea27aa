// The input of one mark (or one judge's total): saves itself when left or on Enter, Tab and the
// arrows, which also move on; in fast mode a digit and a decimal point stand for the half mark.
// Saving never waits for the native side: the next input takes the focus at once. What a key
// means never depends on how fast it follows the one before.

import type { KeyboardEvent } from "react";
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

export function MarkInput({ value, fast, disabled, maximum = 10, tenths, label, problem, save, move, register }: MarkInputProps) {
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

  // Fast mode: a digit and a point are the half mark, saved at once; the focus moves on, so every
  // key typed after the point belongs to the next movement.
  const onType = (typed: string, field: TypedField) => {
    const half = fast && maximum === 10 ? fastMark(typed) : null;
    field.setText(half ?? typed);
    if (half === null) return;
    field.commit(half);
    move(1);
  };

  // A mark ("9.5", "10") shows whole in 4 digits' width, a judge's total ("312.50") in 7.
  return <EntryField stored={stored} problem={problemOf} disabled={disabled} label={label} width={maximum === 10 ? 4 : 7} inputMode="decimal" register={register} save={save} onKeyDown={onKeyDown} onType={onType} />;
}
