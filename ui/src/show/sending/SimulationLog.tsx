// What the simulation of the federation received for the show, newest first; a row opens the
// request: a summary in words (what, which classes, how many lines, the answer), with its query,
// body, status and answer as JSON behind a toggle.

import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useNarrow } from "../../frame/media";
import { useTexts } from "../../i18n/I18n";
import { Button, Card, Pill } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { requestSummary, requestText, type ReceivedRequest } from "./sendingRules";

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
        {open && <RequestDetails request={open} />}
      </Dialog>
    </Card>
  );
}

function RequestDetails({ request }: { request: ReceivedRequest }) {
  const texts = useTexts();
  const [raw, setRaw] = useState(false);
  const summary = requestSummary(request);
  const row = (label: string, value: string) => (
    <>
      <dt className="text-ink-3">{label}</dt>
      <dd className="min-w-0 break-words">{value}</dd>
    </>
  );
  return (
    <div className="flex flex-col gap-3">
      <dl className="grid grid-cols-[max-content_1fr] gap-x-4 gap-y-1" data-testid="request-summary">
        {row(texts.t("sim_what"), summary.what ? texts.t(summary.what) : `/${request.path}`)}
        {summary.classes.length > 0 && row(texts.t("class"), summary.classes.join(", "))}
        {summary.lines !== null && row(texts.t("sim_lines"), texts.count(summary.lines))}
        {row(texts.t("sim_answer"), summary.answer)}
      </dl>
      <div>
        <Button small look="ghost" onClick={() => setRaw((now) => !now)} data-testid="request-json-toggle">
          {texts.t(raw ? "sim_hide_json" : "sim_show_json")}
        </Button>
      </div>
      {raw && <pre className="overflow-x-auto text-[12px] whitespace-pre-wrap">{requestText(request)}</pre>}
    </div>
  );
}
