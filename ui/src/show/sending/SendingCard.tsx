// The sending card: the event's row, then one row per class with its start lists and results,
// each with its sent state and its send button. While a sending runs every button is disabled.

import { Check, ChevronDown } from "lucide-react";
import { useNarrow } from "../../frame/media";
import { useTexts } from "../../i18n/I18n";
import { Button, Card, Pill } from "../../widgets/basics";
import { Menu, MenuItem } from "../../widgets/Menu";
import { useScoringNames } from "../scoringNames";
import { busyIds, sendButtonKind, sentState, type SendingView, type SendRow, type SentMark } from "./sendingRules";

type OnSend = (id: string, args: Record<string, unknown>) => void;

export function SendingCard({ view, busy, onSend }: { view: SendingView; busy: string | null; onSend: OnSend }) {
  const texts = useTexts();
  const narrow = useNarrow();
  return (
    <Card>
      <header className="flex flex-wrap items-center justify-between gap-3 border-b border-line px-4 py-3">
        <div className="min-w-0">
          <h3 className="font-semibold text-ink">{texts.t("send_event")}</h3>
          <p className="text-ink-3">{texts.t("event_hint")}</p>
        </div>
        <div className="flex items-center gap-3" data-testid="send-event">
          <SentState sent={view.event_sent} changed={false} />
          <SendButton id={busyIds.event} sent={view.event_sent} changed={false} busy={busy} onSend={(id) => onSend(id, { what: "event" })} />
        </div>
      </header>
      {narrow ? (
        <ul className="divide-y divide-line">
          {view.rows.map((row) => (
            <li key={row.class.id} className="flex flex-col gap-2 px-4 py-3">
              <ClassCell row={row} />
              <div className="text-[12px] font-medium text-ink-3">{texts.t("start_lists_col")}</div>
              <ListsCell row={row} busy={busy} onSend={onSend} />
              <div className="text-[12px] font-medium text-ink-3">{texts.t("results_col")}</div>
              <ResultsCell row={row} busy={busy} onSend={onSend} />
            </li>
          ))}
        </ul>
      ) : (
        <table className="w-full text-left">
          <thead className="text-[12px] text-ink-3">
            <tr>
              <th className="px-4 py-2 font-medium">{texts.t("class")}</th>
              <th className="w-[30%] px-4 py-2 font-medium">{texts.t("start_lists_col")}</th>
              <th className="w-[30%] px-4 py-2 font-medium">{texts.t("results_col")}</th>
            </tr>
          </thead>
          <tbody className="divide-y divide-line">
            {view.rows.map((row) => (
              <tr key={row.class.id} data-testid={`send-row-${row.class.id}`}>
                <td className="px-4 py-3">
                  <ClassCell row={row} />
                </td>
                <td className="px-4 py-3">
                  <ListsCell row={row} busy={busy} onSend={onSend} />
                </td>
                <td className="px-4 py-3">
                  <ResultsCell row={row} busy={busy} onSend={onSend} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </Card>
  );
}

function ClassCell({ row }: { row: SendRow }) {
  const texts = useTexts();
  const names = useScoringNames();
  const c = row.class;
  const facts = [c.discipline, c.category, String(c.results)].filter((part) => part !== "").join(" · ");
  return (
    <div className="flex min-w-0 items-center gap-3">
      <span className="inline-flex h-9 min-w-9 shrink-0 items-center justify-center rounded-lg bg-surface-3 px-1.5 text-[13px] font-semibold tabular-nums text-ink-2">
        {c.number}
      </span>
      <div className="min-w-0">
        <div className="truncate font-medium">{names.title(c)}</div>
        <div className="text-[13px] text-ink-3">{`${facts} ${texts.plural(c.results, "results")}`}</div>
      </div>
    </div>
  );
}

function ListsCell({ row, busy, onSend }: { row: SendRow; busy: string | null; onSend: OnSend }) {
  if (!row.lists_here) return <span className="text-ink-4">—</span>;
  const published = row.class.published;
  return (
    <div className="flex flex-wrap items-center justify-between gap-2">
      <SentState sent={row.start_lists_sent} changed={row.start_lists_changed} />
      <SendButton
        id={busyIds.lists(published)}
        sent={row.start_lists_sent}
        changed={row.start_lists_changed}
        busy={busy}
        onSend={(id) => onSend(id, { what: "start_lists", published })}
        onWithdraw={(id) => onSend(id, { what: "withdraw_start_lists", published })}
      />
    </div>
  );
}

function ResultsCell({ row, busy, onSend }: { row: SendRow; busy: string | null; onSend: OnSend }) {
  const texts = useTexts();
  if (row.class.results === 0 && !row.results_sent) return <span className="text-ink-4">{texts.t("no_results_yet")}</span>;
  return (
    <div className="flex flex-wrap items-center justify-between gap-2">
      <SentState sent={row.results_sent} changed={row.results_changed} />
      {row.class.results > 0 && (
        <SendButton
          id={busyIds.results(row.class.id)}
          sent={row.results_sent}
          changed={row.results_changed}
          busy={busy}
          onSend={(id) => onSend(id, { what: "results", class: row.class.id })}
        />
      )}
    </div>
  );
}

function SentState({ sent, changed }: { sent: SentMark | null; changed: boolean }) {
  const texts = useTexts();
  const state = sentState(sent, changed);
  return (
    <div className="flex flex-col gap-0.5">
      {state === "not_sent" && (
        <Pill>
          <span aria-hidden className="mr-1">•</span>
          {texts.t("not_sent")}
        </Pill>
      )}
      {state === "changed" && (
        <Pill tone="warn">
          <span aria-hidden className="mr-1">•</span>
          {texts.t("changed_since")}
        </Pill>
      )}
      {state === "sent" && (
        <Pill tone="ok">
          <Check size={12} className="mr-1" />
          {texts.t("sent")}
        </Pill>
      )}
      {sent && <span className="text-[12px] text-ink-3">{`${texts.dateTime(sent.millis)} · ${sent.author}`}</span>}
    </div>
  );
}

function SendButton({
  id,
  sent,
  changed,
  busy,
  onSend,
  onWithdraw,
}: {
  id: string;
  sent: SentMark | null;
  changed: boolean;
  busy: string | null;
  onSend(id: string): void;
  onWithdraw?(id: string): void;
}) {
  const texts = useTexts();
  const kind = sendButtonKind(sentState(sent, changed));
  const disabled = busy !== null;
  const running = busy === id;
  if (kind === "send" || kind === "resend") {
    return (
      <Button small look={kind === "send" ? "secondary" : "primary"} disabled={disabled} busy={running} onClick={() => onSend(id)}>
        {texts.t(kind === "send" ? "send_now" : "resend")}
      </Button>
    );
  }
  return (
    <Menu
      trigger={
        <Button small disabled={disabled} busy={running} icon={<ChevronDown size={14} />}>
          {texts.t("actions_more")}
        </Button>
      }
    >
      <MenuItem label={texts.t("resend")} onSelect={() => onSend(id)} />
      {onWithdraw && <MenuItem label={texts.t("withdraw")} onSelect={() => onWithdraw(id)} />}
    </Menu>
  );
}
