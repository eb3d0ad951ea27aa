// The one road of every print: the busy notice while the office prints, then the PDF opened with
// the desktop's viewer and a notice naming the file written, with a button that opens its folder.
// When no program of this computer opens PDFs, the notice says so and stays until closed; a
// failure shows its text as an error.

import { useCallback } from "react";
import { openPrintsFolder, printAndOpen } from "../../bridge";
import { errorText } from "../../frame/loader";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";
import { fileName } from "./excelAction";

export type PrintArgs = Record<string, unknown>;

/** The folder of a path: all before the last "/" or "\". */
export function folderOf(path: string): string {
  const cut = Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\"));
  return cut > 0 ? path.slice(0, cut) : path;
}

/** Prints the given arguments of the show in the page's language and opens the PDF. */
export function usePrintAction(show: string): (args: PrintArgs) => Promise<void> {
  const texts = useTexts();
  const toasts = useToasts();
  return useCallback(
    async (args: PrintArgs) => {
      // The print's toasts belong to the screen that printed: they do not follow to another one.
      toasts.show({ text: texts.t("printing"), tone: "busy", here: true });
      try {
        const printed = await printAndOpen({ show, language: texts.language, ...args });
        const name = printed.name || fileName(printed.path);
        const openFolder = {
          label: texts.t("open_prints_folder"),
          title: folderOf(printed.path),
          onClick: () => {
            openPrintsFolder(folderOf(printed.path)).catch((failure: unknown) => toasts.show({ text: errorText(failure), tone: "error", here: true }));
          },
        };
        toasts.show(
          printed.opened
            ? { text: texts.t("print_saved", { name }), tone: "info", action: openFolder, here: true }
            : { text: texts.t("print_no_viewer", { name }), tone: "error", action: openFolder, here: true },
        );
      } catch (failure) {
        toasts.show({ text: errorText(failure), tone: "error", here: true });
      }
    },
    [show, texts, toasts],
  );
}
