// The input of one result field: saves a valid changed text when left, on Enter and the arrows
// (which also move to the same field of the next or previous starter); Tab keeps the normal order.

import type { KeyboardEvent } from "react";
import { EntryField } from "./EntryField";
import { sentValue, validResult } from "./entryRules";

export interface ResultInputProps {
  value: string;
  disabled?: boolean;
  label?: string;
  save(value: string | null): void;
  move(step: 1 | -1): void;
  register?(element: HTMLInputElement | null): void;
}

export function ResultInput({ value, disabled, label, save, move, register }: ResultInputProps) {
  const commit = (text: string) => {
    if (text.trim() === value.trim() || !validResult(text)) return;
    save(sentValue(text));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>, text: string, setText: (text: string) => void) => {
    if (event.key === "Escape") return setText(value);
    const down = event.key === "Enter" || event.key === "ArrowDown";
    if (!down && event.key !== "ArrowUp") return;
    event.preventDefault();
    commit(text);
    move(down && !event.shiftKey ? 1 : -1);
  };

  return <EntryField stored={value} valid={validResult} disabled={disabled} label={label} width="w-20" inputMode="text" register={register} commit={commit} onKeyDown={onKeyDown} />;
}
