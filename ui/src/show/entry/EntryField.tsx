// The text field that the mark, multitest and result inputs share: it selects its text on focus,
// keeps what is typed while it has the focus (a new value from the view waits), saves when left,
// and shows an invalid text in red.

import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { Pill } from "../../widgets/basics";

export interface EntryFieldProps {
  stored: string;
  valid(text: string): boolean;
  disabled?: boolean;
  label?: string;
  width: string;
  inputMode: "decimal" | "text";
  register?(element: HTMLInputElement | null): void;
  /** Saves the text when it is valid and differs from the stored value. */
  commit(text: string): void;
  onKeyDown(event: KeyboardEvent<HTMLInputElement>, text: string, setText: (text: string) => void): void;
  /** What typing does; by default the text is kept. */
  onType?(typed: string, setText: (text: string) => void): void;
}

export function EntryField({ stored, valid, disabled, label, width, inputMode, register, commit, onKeyDown, onType }: EntryFieldProps) {
  const [text, setText] = useState(stored);
  const focused = useRef(false);

  useEffect(() => {
    if (!focused.current) setText(stored);
  }, [stored]);

  const bad = !valid(text);
  return (
    <input
      ref={register}
      value={text}
      disabled={disabled}
      aria-label={label}
      aria-invalid={bad || undefined}
      inputMode={inputMode}
      className={`${width} rounded border px-1.5 py-1 text-right tabular-nums outline-none focus:border-accent disabled:opacity-50 ${bad ? "border-red-500 bg-red-50 text-red-700" : "border-line bg-surface"}`}
      onFocus={(event) => {
        focused.current = true;
        event.target.select();
      }}
      onBlur={() => {
        focused.current = false;
        commit(text);
      }}
      onKeyDown={(event) => onKeyDown(event, text, setText)}
      onChange={(event) => (onType ? onType(event.target.value, setText) : setText(event.target.value))}
    />
  );
}

/** One chip per judge: done when the sheet is complete, warning when begun, plain when absent. */
export function JudgeChips({ judges, state }: { judges: readonly { assignment: string; letter: string }[]; state(assignment: string): "ok" | "warn" | "neutral" }) {
  return (
    <span className="mt-0.5 flex gap-1">
      {judges.map((j) => (
        <Pill key={j.assignment} tone={state(j.assignment)}>
          {j.letter}
        </Pill>
      ))}
    </span>
  );
}

const BUTTON_TONES = { ok: "border-ok/40 text-ok", warn: "border-warn/40 text-warn", neutral: "border-line-strong text-ink-2" } as const;

/** Narrow screens show one judge at a time: a button per judge (its letter, in the colour of its sheet), the current one filled. */
export function JudgeButtons({ judges, current, state, onChoose }: { judges: readonly { assignment: string; letter: string; name: string }[]; current: number; state(assignment: string): "ok" | "warn" | "neutral"; onChoose(index: number): void }) {
  return (
    <span className="flex gap-1" role="group">
      {judges.map((j, i) => (
        <button
          key={j.assignment}
          type="button"
          aria-pressed={i === current}
          aria-label={j.name || j.letter}
          onClick={() => onChoose(i)}
          className={`h-8 min-w-8 rounded-md border px-2 font-semibold ${i === current ? "border-accent bg-accent text-on-accent" : BUTTON_TONES[state(j.assignment)]}`}
          data-testid={`judge-button-${j.letter}`}
        >
          {j.letter}
        </button>
      ))}
    </span>
  );
}
