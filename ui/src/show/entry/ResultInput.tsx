// The input of one result field: saves a valid changed text when left, on Enter and the arrows
// (which also move to the same field of the next or previous starter); Tab keeps the normal order.

import type { KeyboardEvent } from "react";
import { EntryField, type FieldKeys } from "./EntryField";
import { resultProblem } from "./entryRules";

export interface ResultInputProps {
  /** The field key: it says what the field accepts. */
  field: string;
  value: string;
  disabled?: boolean;
  /** Why the field is disabled. */
  hint?: string;
  label?: string;
  /** How many digits wide the input is. */
  digits: number;
  save(value: string | null): unknown;
  move(step: 1 | -1): void;
  register?(element: HTMLInputElement | null): void;
}

export function ResultInput({ field, value, disabled, hint, label, digits, save, move, register }: ResultInputProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>, keys: FieldKeys) => {
    if (event.key === "Escape") return keys.restore();
    const down = event.key === "Enter" || event.key === "ArrowDown";
    if (!down && event.key !== "ArrowUp") return;
    event.preventDefault();
    keys.commit();
    move(down && !event.shiftKey ? 1 : -1);
  };

  return <EntryField stored={value} problem={(text) => resultProblem(field, text)} disabled={disabled} hint={hint} label={label} width={digits} inputMode="text" register={register} save={save} onKeyDown={onKeyDown} />;
}
