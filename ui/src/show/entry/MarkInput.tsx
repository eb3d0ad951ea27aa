// The input of one mark (or one judge's total): saves itself when left or on Enter, Tab and the
// arrows, which also move on; in fast mode a digit and a decimal point stand for the half mark.
// Saving never waits for the native side: the next input takes the focus at once.

import type { KeyboardEvent } from "react";
import { EntryField } from "./EntryField";
import { fastMark, sentValue, validMark } from "./entryRules";

export interface MarkInputProps {
  value: string | null | undefined;
  fast?: boolean;
  disabled?: boolean;
  maximum?: number;
  /** Marks in tenths (programmes whose marks are given to a tenth). */
  tenths?: boolean;
  label?: string;
  valid?(text: string): boolean;
  save(value: string | null): void;
  move(step: 1 | -1): void;
  register?(element: HTMLInputElement | null): void;
}

export function MarkInput({ value, fast, disabled, maximum = 10, tenths, label, valid, save, move, register }: MarkInputProps) {
  const stored = value ?? "";
  const isValid = valid ?? ((t: string) => validMark(t, maximum, tenths));

  const commit = (typed: string) => {
    if (typed.trim() === stored || !isValid(typed)) return;
    save(sentValue(typed));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>, text: string, setText: (text: string) => void) => {
    if (event.key === "Escape") return setText(stored);
    const forward = event.key === "Enter" || event.key === "ArrowDown" || (event.key === "Tab" && !event.shiftKey);
    const backward = event.key === "ArrowUp" || (event.key === "Tab" && event.shiftKey);
    if (!forward && !backward) return;
    event.preventDefault();
    commit(text);
    move(forward && !(event.key !== "Tab" && event.shiftKey) ? 1 : -1);
  };

  const onType = (typed: string, setText: (text: string) => void) => {
    const half = fast && maximum === 10 ? fastMark(typed) : null;
    setText(half ?? typed);
    if (half === null) return;
    commit(half);
    move(1);
  };

  return <EntryField stored={stored} valid={isValid} disabled={disabled} label={label} width="w-16" inputMode="decimal" register={register} commit={commit} onKeyDown={onKeyDown} onType={onType} />;
}
