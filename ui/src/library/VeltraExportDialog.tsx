// The export of a show for Veltra: a dialog that says what the file holds and offers to add the
// event's access key, with a warning shown before it can be chosen; then the proposed name, the
// save dialog and the export. The key goes into the file only when the user ticked it and pressed
// the button that says so; cancelling the save dialog does nothing.

import { FileDown } from "lucide-react";
import { useState, type ReactNode } from "react";
import { callCommand, saveFile } from "../bridge";
import { errorText } from "../frame/loader";
import { useToasts } from "../frame/toasts";
import { useTexts } from "../i18n/I18n";
import { Button, ErrorNotice, Notice } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";

export function useVeltraExport(show: string): { start(): void; dialog: ReactNode } {
  const texts = useTexts();
  const toasts = useToasts();
  const [open, setOpen] = useState(false);
  const [withKey, setWithKey] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const start = () => {
    setWithKey(false);
    setError(null);
    setOpen(true);
  };

  const run = async () => {
    setBusy(true);
    setError(null);
    try {
      const name = await callCommand<string>("veltra_file_name", { show });
      const saved = await saveFile(name, "txt", (path) =>
        callCommand("export_veltra", { show, path, private: true, ...(withKey ? { access_key: true } : {}) }),
      );
      if (saved === null) return;
      setOpen(false);
      // The whole path: the user sees where the file went.
      toasts.show({ text: `${texts.t("veltra_saved")} · ${saved}` });
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const dialog = (
    <Dialog
      open={open}
      onOpenChange={setOpen}
      title={texts.t("export_veltra")}
      description={texts.t("export_veltra_hint")}
      footer={
        <>
          <Button onClick={() => setOpen(false)}>{texts.t("cancel")}</Button>
          <Button look="primary" busy={busy} icon={<FileDown size={16} />} onClick={() => void run()} data-testid="veltra-export-go">
            {texts.t(withKey ? "veltra_export_with_key" : "export")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <label className="flex items-center gap-2">
          <input type="checkbox" checked={withKey} onChange={(event) => setWithKey(event.target.checked)} data-testid="veltra-export-key" />
          {texts.t("veltra_key_include")}
        </label>
        {withKey && <Notice tone="warn">{texts.t("veltra_key_warning")}</Notice>}
        <ErrorNotice error={error} />
      </div>
    </Dialog>
  );

  return { start, dialog };
}
