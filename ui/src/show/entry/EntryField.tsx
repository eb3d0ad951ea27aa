// The text field that the mark, multitest and result inputs share. Focus selects the whole text,
// however the field was reached (a click too: typing replaces the value, never appends to it); what
// is typed stays while the field has the focus (a new value from the view waits); a valid changed
// text is saved once when the field is left or a key moves on, even when both happen for one
// keystroke; an invalid text stays shown in red with a word on what is accepted, and is not saved;
// a text the office refused to store stays shown in red as not saved (its toast says why).

import { useEffect, useId, useRef, useState, type KeyboardEvent } from "react";
import { useTexts } from "../../i18n/I18n";
import { Pill } from "../../widgets/basics";
import { useWholeText } from "../../widgets/inputs";
import { sentValue, type Problem } from "./entryRules";

/** What a key handler of an entry field may do with the field. */
export interface FieldKeys {
  text: string;
  /** Saves the text when it is valid and differs from what is stored or was sent. */
  commit(): void;
  /** Puts the stored value back. */
  restore(): void;
}

export interface EntryFieldProps {
  stored: string;
  /** Why a typed text cannot be saved, or null when it can (blank included). */
  problem(text: string): Problem | null;
  disabled?: boolean;
  /** Why the field is disabled, shown as its tooltip. */
  hint?: string;
  label?: string;
  /** The field's width: a width class, or a number of digits that it shows whole. */
  width: string | number;
  inputMode: "decimal" | "text";
  register?(element: HTMLInputElement | null): void;
  save(value: string | null): unknown;
  onKeyDown(event: KeyboardEvent<HTMLInputElement>, field: FieldKeys): void;
  /** What typing does; by default the text is kept. */
  onType?(typed: string, field: TypedField): void;
}

/** What a typing handler may do with its field, also after the focus has left it. */
export interface TypedField {
  setText(text: string): void;
  /** Saves the given text when it is valid and differs from what is stored or was sent. */
  commit(text: string): void;
}

export function EntryField({ stored, problem, disabled, hint, label, width, inputMode, register, save, onKeyDown, onType }: EntryFieldProps) {
  const texts = useTexts();
  const [text, setShown] = useState(stored);
  // The text as last set, also before the render that shows it: the focus may leave the field in
  // the very event that set it (a fast half mark moves on at once), and the blur saves this text.
  const latest = useRef(stored);
  const setText = (next: string) => {
    latest.current = next;
    setShown(next);
  };
  // Set once the user tried to leave an invalid text: its message shows from then on.
  const [tried, setTried] = useState(false);
  const focused = useRef(false);
  // The trimmed text last sent while the view still shows the value before it.
  const sent = useRef<string | null>(null);
  // The trimmed text the office refused to store: while the field shows it, it says "not saved".
  const [refused, setRefused] = useState<string | null>(null);
  const wholeText = useWholeText();
  const messageId = useId();

  useEffect(() => {
    sent.current = null;
    if (!focused.current) setText(stored);
  }, [stored]);

  const commitText = (typed: string) => {
    const value = typed.trim();
    if (problem(value) !== null) {
      setTried(true);
      return;
    }
    if (value === (sent.current ?? stored.trim())) return;
    sent.current = value;
    void Promise.resolve(save(sentValue(value))).then((answer) => {
      if (answer !== false || sent.current !== value) return;
      // A failed save may be tried again with the same text; until then the field says it is not stored.
      sent.current = null;
      setRefused(value);
    });
  };
  const keys = (current: string): FieldKeys => ({
    text: current,
    commit: () => commitText(current),
    restore: () => {
      setText(stored);
      setTried(false);
    },
  });

  const typedField: TypedField = {
    setText,
    commit: commitText,
  };

  const problemNow = problem(text);
  const notStored = refused !== null && refused === text.trim() && refused !== stored.trim();
  const bad = problemNow !== null || notStored;
  const message = tried && problemNow ? `${texts.t("entry_not_saved")}${texts.t("colon")}${texts.t(problemNow.key, problemNow.values)}` : notStored ? texts.t("entry_not_saved") : null;
  return (
    <span className="inline-flex flex-col items-end align-top" title={hint}>
      <input
        ref={register}
        value={text}
        disabled={disabled}
        aria-label={label}
        aria-invalid={bad ? true : undefined}
        aria-describedby={message ? messageId : undefined}
        inputMode={inputMode}
        // A width in digits: the digits and the padding and border (3 px and 1 px each side).
        style={typeof width === "number" ? { width: `calc(${width}ch + 8px)` } : undefined}
        className={`${typeof width === "number" ? "px-[3px]" : `${width} px-1.5`} rounded border py-1 text-right tabular-nums outline-none focus:ring-2 disabled:opacity-50 ${bad ? "border-danger bg-danger/10 text-danger focus:ring-danger/25" : "border-line bg-surface focus:border-info focus:ring-info/30"}`}
        onMouseDown={wholeText.onMouseDown}
        onMouseUp={wholeText.onMouseUp}
        onFocus={(event) => {
          focused.current = true;
          wholeText.onFocus(event);
        }}
        onBlur={() => {
          focused.current = false;
          commitText(latest.current);
        }}
        onKeyDown={(event) => onKeyDown(event, keys(latest.current))}
        onChange={(event) => {
          const typed = event.target.value;
          if (problem(typed) === null) setTried(false);
          if (onType) onType(typed, typedField);
          else setText(typed);
        }}
      />
      {message && (
        <span id={messageId} data-testid="entry-problem" className="mt-0.5 max-w-48 text-left text-[11px] leading-tight font-normal whitespace-normal text-danger">
          {message}
        </span>
      )}
    </span>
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
