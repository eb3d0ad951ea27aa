// Choice pieces: a checkbox row whose box has three states, and a selectable card (a radio that
// Space or Enter selects; its extra content is dimmed while it is not selected).

import { Checkbox } from "radix-ui";
import { Check, Minus } from "lucide-react";
import type { KeyboardEvent, ReactNode } from "react";

export type CheckState = boolean | "mixed";

export function CheckboxRow({ checked, onChange, label, hint, disabled }: { checked: CheckState; onChange(checked: boolean): void; label: ReactNode; hint?: ReactNode; disabled?: boolean }) {
  return (
    <label className={`flex cursor-default items-start gap-3 rounded-lg px-2 py-1.5 hover:bg-hover ${disabled ? "opacity-50" : ""}`}>
      <Checkbox.Root
        checked={checked === "mixed" ? "indeterminate" : checked}
        onCheckedChange={(next) => onChange(next === true)}
        disabled={disabled}
        className="mt-0.5 flex h-4 w-4 shrink-0 items-center justify-center rounded border border-line-strong bg-surface data-[state=checked]:border-accent data-[state=checked]:bg-accent data-[state=indeterminate]:border-accent data-[state=indeterminate]:bg-accent"
      >
        <Checkbox.Indicator className="text-on-accent">{checked === "mixed" ? <Minus size={12} /> : <Check size={12} />}</Checkbox.Indicator>
      </Checkbox.Root>
      <span className="min-w-0 flex-1">
        <span className="block">{label}</span>
        {hint && <span className="block text-[12px] text-ink-3">{hint}</span>}
      </span>
    </label>
  );
}

/** The look of a chosen card: a firm neutral frame, so that the accent (a red in the default
 * theme) never makes a choice read as an error. */
export const CHOSEN_CARD = "border-ink-3 bg-surface-2";

export function SelectableCard({ selected, onSelect, title, children }: { selected: boolean; onSelect(): void; title: ReactNode; children?: ReactNode }) {
  const onKey = (event: KeyboardEvent) => {
    if (event.key === " " || event.key === "Enter") {
      event.preventDefault();
      onSelect();
    }
  };
  return (
    <div
      role="radio"
      aria-checked={selected}
      tabIndex={0}
      onClick={onSelect}
      onKeyDown={onKey}
      className={`flex flex-col gap-2 rounded-xl border p-3 outline-none focus-visible:ring-2 focus-visible:ring-accent ${selected ? CHOSEN_CARD : "border-line bg-surface hover:bg-hover"}`}
    >
      <div className="flex items-center gap-2 font-medium">
        <span className={`h-3.5 w-3.5 rounded-full border-2 ${selected ? "border-accent bg-accent" : "border-line-strong"}`} />
        {title}
      </div>
      {children && <div className={selected ? "" : "opacity-50"}>{children}</div>}
    </div>
  );
}
