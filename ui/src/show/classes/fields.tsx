// Plain pieces of the class screens: the text input (of the shared widgets), a native select in the
// page's look, and the skeleton a dialog shows until its view arrives (or the view's error).

import { ErrorNotice } from "../../widgets/basics";
import { useRef, useState, type SelectHTMLAttributes } from "react";

export { TextInput } from "../../widgets/inputs";

export interface SelectOption {
  value: string;
  label: string;
}

export function Select({ options, className = "", ...rest }: SelectHTMLAttributes<HTMLSelectElement> & { options: readonly SelectOption[] }) {
  return (
    <select className={`h-9 min-w-0 rounded-md border border-line-strong bg-surface px-2 disabled:opacity-50 ${className}`} {...rest}>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}

/** The keys with which a closed select goes from value to value (a letter or digit jumps to the
 * option it begins). */
function passesValues(event: { key: string; altKey: boolean; ctrlKey: boolean; metaKey: boolean }): boolean {
  if (event.altKey || event.ctrlKey || event.metaKey) return false;
  return ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Home", "End", "PageUp", "PageDown"].includes(event.key) || (event.key.length === 1 && event.key !== " ");
}

type ChoiceSelectProps = Omit<SelectHTMLAttributes<HTMLSelectElement>, "value" | "onChange"> & {
  value: string;
  options: readonly SelectOption[];
  /** The value chosen, once, when it differs from `value`. */
  onChoose(value: string): void;
};

/**
 * A select whose choice is stored as soon as it is made, and only then. A choice with the mouse
 * (or in the opened list) is made at once. Going through the values with the keys (arrows, Home,
 * End, the page keys, a letter or digit) only shows them: the value shown is chosen with Enter or
 * by leaving the select, and Escape puts back the value held. So a keyboard pass over twelve values
 * stores one change, and a value the office refuses is said only when it was chosen. Every select
 * that stores its choice on change is this one.
 */
export function ChoiceSelect({ value, onChoose, onKeyDown, onPointerDown, onBlur, ...rest }: ChoiceSelectProps) {
  // The value shown while the keys go through the values; none once chosen or put back.
  const [passing, setPassing] = useState<string | null>(null);
  // The change about to come is one of a keyboard pass.
  const keyed = useRef(false);
  const choose = (next: string) => {
    setPassing(null);
    if (next !== value) onChoose(next);
  };
  return (
    <Select
      {...rest}
      value={passing ?? value}
      onKeyDown={(event) => {
        keyed.current = passesValues(event);
        if (event.key === "Enter" && passing !== null) {
          event.preventDefault();
          choose(passing);
        } else if (event.key === "Escape" && passing !== null) {
          // Only the pass is taken back; the screen's own Escape waits for the next one.
          event.preventDefault();
          event.stopPropagation();
          setPassing(null);
        }
        onKeyDown?.(event);
      }}
      onPointerDown={(event) => {
        keyed.current = false;
        onPointerDown?.(event);
      }}
      onChange={(event) => {
        if (keyed.current) setPassing(event.target.value);
        else choose(event.target.value);
      }}
      onBlur={(event) => {
        keyed.current = false;
        if (passing !== null) choose(passing);
        onBlur?.(event);
      }}
    />
  );
}

/** The view's error, else pulsing rows while it loads. */
export function LoadingRows({ error, rows, height }: { error?: string; rows: number; height: string }) {
  if (error) return <ErrorNotice error={error} />;
  return (
    <div aria-busy className="flex flex-col gap-2">
      {Array.from({ length: rows }, (_, i) => (
        <div key={i} className={`${height} animate-pulse rounded-lg bg-surface-3`} />
      ))}
    </div>
  );
}
