// The update panel of the settings dialog and the library header's prompt: the running version, the
// check, and a waiting version with its installation's progress.

import { Download } from "lucide-react";
import { useEffect, useState } from "react";
import { inShell } from "../../bridge";
import { useTexts } from "../../i18n/I18n";
import { Button, Tooltip } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { AUTO_CHECK_MILLIS, autoCheckOnce, barWidth, checkUpdates, percentOf, startInstall, useUpdateState } from "./updateState";

/** The check 3 seconds after the library header shows in the shell, once per page life. */
export function useAutoUpdateCheck(): void {
  useEffect(() => {
    if (!inShell) return;
    const timer = setTimeout(() => autoCheckOnce(), AUTO_CHECK_MILLIS);
    return () => clearTimeout(timer);
  }, []);
}

export function UpdatePanel({ shell = inShell }: { shell?: boolean }) {
  const texts = useTexts();
  const update = useUpdateState();
  const { state, checking, failed, installing, installFailed } = update;

  useEffect(() => {
    if (shell && !state && !checking) void checkUpdates();
    // Only when the panel opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  if (!shell) return null;
  const percent = percentOf(installing);
  return (
    <div className="flex flex-col gap-3" data-testid="update-panel">
      <div className="flex items-center gap-3">
        <span className="font-medium">{`Corvano ${state?.current ?? ""}`}</span>
        {state?.on !== false && !installing && (
          <Button small disabled={checking} onClick={() => void checkUpdates()} data-testid="update-check">
            {texts.t(checking ? "update_checking" : "update_check")}
          </Button>
        )}
      </div>
      {state?.on === false && <p className="text-ink-3">{texts.t("update_off")}</p>}
      {state?.on && !state.version && !checking && !failed && <p className="text-ok">{texts.t("update_latest")}</p>}
      {failed && (
        <Tooltip label={failed}>
          <p className="w-fit text-warn">{texts.t("update_check_failed")}</p>
        </Tooltip>
      )}
      {state?.version && (
        <div className="flex flex-col gap-2 rounded-xl border border-line bg-surface-2 p-4">
          <div className="font-semibold">{`${texts.t("update_new")} ${state.version}`}</div>
          <p className="text-[13px] text-ink-3">{texts.t("update_install_hint")}</p>
          {installing ? (
            <div className="flex flex-col gap-1.5" data-testid="update-progress">
              <span className="text-[13px]">{installing.installing ? texts.t("update_installing") : percent === null ? texts.t("update_downloading") : `${texts.t("update_downloading")} ${percent} %`}</span>
              <div className="h-2 overflow-hidden rounded-full bg-surface-3">
                <div className="h-full bg-accent transition-[width]" style={{ width: `${barWidth(installing)}%` }} />
              </div>
            </div>
          ) : (
            <Button look="primary" className="w-fit" icon={<Download size={16} />} onClick={() => void startInstall()} data-testid="update-install">
              {texts.t("update_install")}
            </Button>
          )}
          {installFailed && (
            <Tooltip label={installFailed}>
              <p className="w-fit text-danger">{texts.t("update_install_failed")}</p>
            </Tooltip>
          )}
        </div>
      )}
    </div>
  );
}

/** The header's small white button when a newer version waits; it opens the update panel. */
export function UpdatePrompt({ narrow }: { narrow: boolean }) {
  const texts = useTexts();
  const { state } = useUpdateState();
  const [open, setOpen] = useState(false);
  useAutoUpdateCheck();
  if (!state?.version) return null;
  return (
    <>
      <button type="button" onClick={() => setOpen(true)} data-testid="update-prompt" className="inline-flex h-7 items-center gap-1 rounded-full bg-white px-3 text-[12px] font-semibold text-nav">
        {!narrow && `${texts.t("update_new")} `}
        {state.version}
      </button>
      <Dialog open={open} onOpenChange={setOpen} title={texts.t("updates")} focusInput={false}>
        <UpdatePanel />
      </Dialog>
    </>
  );
}
