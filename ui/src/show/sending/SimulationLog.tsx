// What the simulation of the federation received for the show, newest first; a row opens the
// request with its query, body, status and answer.

import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useNarrow } from "../../frame/media";
import { useTexts } from "../../i18n/I18n";
import { Card, Pill } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { requestText, type ReceivedRequest } from "./sendingRules";

export function SimulationLog() {
  const texts = useTexts();
  const narrow = useNarrow();
  const { show, version } = useChange();
  const log = useLoader(() => callCommand<ReceivedRequest[]>("simulation_log", { show }), [show, version]);
  const [open, setOpen] = useState<ReceivedRequest | null>(null);
  if (!log.data) return null;
  return (
    <Card>
      <header className="border-b border-line px-4 py-3">
        <h3 className="font-semibold text-ink">{texts.t("received")}</h3>
        <p className="text-ink-3">{texts.t("simulation_hint")}</p>
      </header>
      {log.data.length === 0 ? (
        <p className="px-4 py-3 text-ink-3">{texts.t("nothing_received")}</p>
      ) : (
        <ul className="divide-y divide-line" data-testid="simulation-log">
          {log.data.map((request, i) => (
            <li key={i}>
              <button type="button" className="flex w-full items-center gap-3 px-4 py-2 text-left hover:bg-hover" onClick={() => setOpen(request)}>
                <span className="rounded bg-surface-3 px-1.5 text-[11px] font-semibold text-ink-2">{request.method}</span>
                <span className="min-w-0 flex-1 truncate font-mono text-[13px]">{`/${request.path}`}</span>
                {!narrow && <span className="text-[12px] text-ink-3">{texts.dateTime(request.millis)}</span>}
                <Pill tone={request.status < 300 ? "ok" : "danger"}>{String(request.status)}</Pill>
              </button>
            </li>
          ))}
        </ul>
      )}
      <Dialog
        open={open !== null}
        onOpenChange={(next) => {
          if (!next) setOpen(null);
        }}
        width="large"
        title={open ? `${open.method} /${open.path}` : ""}
        description={open ? texts.dateTime(open.millis) : undefined}
      >
        {open && <pre className="overflow-x-auto text-[12px] whitespace-pre-wrap">{requestText(open)}</pre>}
      </Dialog>
    </Card>
  );
}
