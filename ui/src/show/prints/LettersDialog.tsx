// The letters to the riders: the letter's text (kept for the show at every change) and the side of
// the envelope's window.

import { useState } from "react";
import { preferences } from "../../frame/preferences";
import { useTexts } from "../../i18n/I18n";
import { Button, Field, Segmented } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import type { PrintArgs } from "./printAction";

export type EnvelopeWindow = "left" | "right";

export function LettersDialog({ open, onOpenChange, show, print }: { open: boolean; onOpenChange(open: boolean): void; show: string; print(args: PrintArgs): void }) {
  const texts = useTexts();
  const [text, setText] = useState(() => preferences.letterText(show));
  const [side, setSide] = useState<EnvelopeWindow>("right");
  const run = () => {
    onOpenChange(false);
    print({ what: "letters", text, window: side });
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={texts.t("letters")}
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button look="primary" onClick={run} data-testid="letters-print">
            {texts.t("print")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <Field label={texts.t("letters_text")}>
          <textarea
            rows={7}
            value={text}
            data-testid="letters-text"
            onChange={(event) => {
              setText(event.target.value);
              preferences.setLetterText(show, event.target.value);
            }}
            className="w-full rounded-md border border-line-strong bg-surface px-3 py-2 outline-none focus:border-accent"
          />
        </Field>
        <Field group label={texts.t("letters_window")}>
          <Segmented<EnvelopeWindow>
            label={texts.t("letters_window")}
            value={side}
            onChange={setSide}
            options={[
              { value: "left", label: texts.t("window_left") },
              { value: "right", label: texts.t("window_right") },
            ]}
          />
        </Field>
      </div>
    </Dialog>
  );
}
