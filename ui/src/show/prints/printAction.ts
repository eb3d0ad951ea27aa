// The one road of every print: the busy notice while the office prints, the PDF opened, or the
// failure's text as an error.

import { useCallback } from "react";
import { printAndOpen } from "../../bridge";
import { errorText } from "../../frame/loader";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";

export type PrintArgs = Record<string, unknown>;

/** Prints the given arguments of the show in the page's language and opens the PDF. */
export function usePrintAction(show: string): (args: PrintArgs) => Promise<void> {
  const texts = useTexts();
  const toasts = useToasts();
  return useCallback(
    async (args: PrintArgs) => {
      toasts.show({ text: texts.t("printing"), tone: "busy" });
      try {
        await printAndOpen({ show, language: texts.language, ...args });
        toasts.clear();
      } catch (failure) {
        toasts.show({ text: errorText(failure), tone: "error" });
      }
    },
    [show, texts, toasts],
  );
}
