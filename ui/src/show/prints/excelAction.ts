// The one road of every Excel export: the office's refusal first (a ranking that cannot be ranked is
// refused in the words of its print and send, before any file is asked for), then the save dialog
// with the proposed name, the busy notice while the office writes the workbook, then where it was
// written, or the failure's text as an error. Cancelling the dialog does nothing.

import { useCallback } from "react";
import { callCommand, saveFile } from "../../bridge";
import { errorText } from "../../frame/loader";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";

/** The last part of a path, after "/" or "\". */
export function fileName(path: string): string {
  return path.split(/[/\\]/).pop() ?? path;
}

/** Exports the given arguments of the show as a workbook named after the base name. */
export function useExcelExportAction(show: string): (args: Record<string, unknown>, baseName: string) => Promise<void> {
  const texts = useTexts();
  const toasts = useToasts();
  return useCallback(
    async (args: Record<string, unknown>, baseName: string) => {
      try {
        await callCommand("export_check", { show, ...args });
        const saved = await saveFile(`${baseName}.xlsx`, "xlsx", (path) => {
          toasts.show({ text: texts.t("excel_making"), tone: "busy" });
          return callCommand("export_excel", { show, language: texts.language, path, ...args });
        });
        if (saved !== null) toasts.show({ text: `${texts.t("excel_saved")} · ${saved}` });
      } catch (failure) {
        toasts.show({ text: errorText(failure), tone: "error" });
      }
    },
    [show, texts, toasts],
  );
}
