// A small field that finds a rider by start number: Ctrl+J (Cmd+J) anywhere puts the focus in it,
// Enter asks the screen to jump, a miss marks it red.

import { useEffect, useRef, useState } from "react";
import { useTexts } from "../../i18n/I18n";
import { keys } from "../../i18n/keys";

export function JumpBox({ jump }: { jump(number: number): boolean }) {
  const texts = useTexts();
  const [text, setText] = useState("");
  const [missed, setMissed] = useState(false);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onKey = (event: globalThis.KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "j") {
        event.preventDefault();
        field.current?.focus();
        field.current?.select();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <input
      ref={field}
      value={text}
      data-testid="jump-box"
      placeholder={texts.t("jump_to")}
      title={`${texts.t("jump_hint")} (${keys("Mod+J")})`}
      inputMode="numeric"
      className={`w-24 rounded border px-2 py-1 tabular-nums ${missed ? "border-red-500 bg-red-50" : "border-line bg-surface"}`}
      onChange={(event) => {
        setText(event.target.value.replace(/\D/g, ""));
        setMissed(false);
      }}
      onKeyDown={(event) => {
        if (event.key === "Escape") {
          setText("");
          setMissed(false);
        } else if (event.key === "Enter" && text !== "") {
          event.preventDefault();
          if (jump(Number(text))) setText("");
          else setMissed(true);
        }
      }}
    />
  );
}

/** The line with the start number, or by position when no line has a start number. */
export function findByNumber<T extends { start_number: number | null; position: number | null }>(lines: readonly T[], number: number): T | undefined {
  const numbered = lines.some((line) => line.start_number !== null);
  return lines.find((line) => (numbered ? line.start_number : line.position) === number);
}
