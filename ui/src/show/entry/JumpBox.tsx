// A small field that finds a starter by start number: Ctrl+J (Cmd+J) anywhere puts the focus in it,
// Enter jumps. This box alone decides what a number typed in it comes to, for every entry screen
// that has one:
// - a hit (a starter that starts): the box empties and the screen takes the focus to the starter's
//   first field; keys typed meanwhile wait for that field;
// - a starter that does not start, or a number on no line: the box says so, keeps the number
//   (selected, so that the next digit begins a new one) and keeps the focus. Until the box is
//   emptied, Tab stays in it: the keys meant for the starter never reach another line's field.

import { useEffect, useId, useRef, useState } from "react";
import { useTexts } from "../../i18n/I18n";
import { keys } from "../../i18n/keys";
import { dropHandFocus } from "./handover";

/** What a jump box needs of a line. */
export interface JumpLine {
  start_number: number | null;
  position: number | null;
  not_starting: boolean;
  rider: string;
}

export interface JumpBoxProps<T extends JumpLine> {
  /** Every line of the screen, those that do not start included. */
  lines: readonly T[];
  /** Goes to a starter that starts: shows it and gives the focus to its first field. */
  go(line: T): void;
  /** Shows a line that takes nothing (a starter who does not start), where the screen lists it. */
  reveal?(line: T): void;
}

/** Why the last jump went nowhere: the number typed and, for a line that does not start, its rider. */
type Failed = { number: number; rider: string | null };

export function JumpBox<T extends JumpLine>({ lines, go, reveal }: JumpBoxProps<T>) {
  const texts = useTexts();
  const [text, setShown] = useState("");
  // The text as typed, also before the render that shows it: keys at ring speed follow each other
  // faster than renders.
  const typed = useRef("");
  const setText = (next: string) => {
    typed.current = next;
    setShown(next);
  };
  const [failed, setFailed] = useState<Failed | null>(null);
  const field = useRef<HTMLInputElement>(null);
  const noteId = useId();

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "j") {
        event.preventDefault();
        // A focus on its way to another field gives way: the keys that follow are the number's.
        dropHandFocus();
        field.current?.focus();
        field.current?.select();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const jump = (number: number) => {
    const found = findByNumber(lines, number);
    if (found && !found.not_starting) {
      setText("");
      setFailed(null);
      go(found);
      return;
    }
    if (found) reveal?.(found);
    setFailed({ number, rider: found ? found.rider : null });
    field.current?.select();
  };

  const note = failed === null ? null : failed.rider === null ? texts.t("jump_missed", { n: failed.number }) : texts.t("jump_not_starting", { n: failed.number, rider: failed.rider });
  return (
    <span className="inline-flex items-center gap-2">
      <input
        ref={field}
        value={text}
        data-testid="jump-box"
        placeholder={texts.t("jump_to")}
        title={`${texts.t("jump_hint")} (${keys("Mod+J")})`}
        inputMode="numeric"
        aria-invalid={failed !== null || undefined}
        aria-describedby={note ? noteId : undefined}
        className={`w-24 rounded border px-2 py-1 tabular-nums ${failed ? "border-red-500 bg-red-50" : "border-line bg-surface"}`}
        onChange={(event) => {
          const digits = event.target.value.replace(/\D/g, "");
          setText(digits);
          if (digits === "") setFailed(null);
        }}
        onBlur={() => setFailed(null)}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            setText("");
            setFailed(null);
          } else if (event.key === "Enter" && typed.current !== "") {
            event.preventDefault();
            jump(Number(typed.current));
          } else if (event.key === "Tab" && typed.current !== "") {
            // A number not jumped to, or one that went nowhere: the keys after it were meant for a
            // starter's field, not for whatever field follows the box.
            event.preventDefault();
          }
        }}
      />
      {note && (
        <span id={noteId} role="status" data-testid="jump-note" className="text-xs text-danger">
          {note}
        </span>
      )}
    </span>
  );
}

/** The line with the start number, or by position when no line has a start number. */
export function findByNumber<T extends { start_number: number | null; position: number | null }>(lines: readonly T[], number: number): T | undefined {
  const numbered = lines.some((line) => line.start_number !== null);
  return lines.find((line) => (numbered ? line.start_number : line.position) === number);
}
