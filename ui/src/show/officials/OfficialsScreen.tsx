// The officials of the show: a first tab with their roles at the event as a whole, then one tab per
// show day with the day grid of officials by class. The chosen tab is kept for the session; the
// officials' plan prints from the head.

import { Check, Keyboard, Plus, Printer, ShieldCheck } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useMinWidth } from "../../frame/media";
import { readStored, writeStored } from "../../frame/storage";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button, Card, CardHead, ErrorNotice, Field, Initials, Notice, PageHead, Pill, Switch, Tooltip } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { Tabs } from "../../widgets/Tabs";
import { Select, TextInput } from "../classes/fields";
import type { MainAreaProps } from "../mainAreaProps";
import { usePrintAction } from "../prints/printAction";
import { FindOfficialDialog, type Candidate } from "./FindOfficialDialog";
import { OfficialsDayGrid } from "./OfficialsDayGrid";
import type { OfficialsView } from "./gridKeys";
import { keys } from "../../i18n/keys";

export interface EventRoleRow {
  assignment: string;
  person: number;
  name: string;
  town: string | null;
  role: string | null;
  role_id: number;
  role_name: string;
  days: number | null;
  responsible: boolean;
  readonly: boolean;
}

export interface EventOfficials {
  rows: EventRoleRow[];
  roles: [number, string][];
}

const TAB_KEY = "officials-tab";
const EVENT_TAB = "event";

export const KEY_LEGEND: [string, TextKey][] = [
  ["← → ↑ ↓", "legend_move"],
  [keys("Shift+← →"), "legend_several"],
  ["↵", "roles_open"],
  ["P", "legend_president"],
  ["judge_key", "legend_judge"],
  ["S", "legend_style"],
  ["W", "legend_water"],
  ["A", "legend_warmup"],
  ["E H C M B", "legend_position"],
  ["T", "legend_youth"],
  ["⌫", "legend_remove"],
];

export function OfficialsScreen({ place, go }: MainAreaProps) {
  const show = place.show ?? "";
  const texts = useTexts();
  const wide = useMinWidth(768);
  const { version } = useChange();
  const print = usePrintAction(show);
  const grid = useLoader(() => callCommand<OfficialsView>("officials", { show }), [show, version]);
  const event = useLoader(() => callCommand<EventOfficials>("event_officials", { show, language: texts.language }), [show, version, texts.language]);
  const [tab, setTab] = useState(() => readStored(TAB_KEY, "session") ?? EVENT_TAB);
  const [keysOpen, setKeysOpen] = useState(false);
  const days = grid.data?.days ?? [];
  const shownTab = days.some((day) => day.date === tab) ? tab : EVENT_TAB;
  const choose = (value: string) => {
    setTab(value);
    writeStored(TAB_KEY, value, "session");
  };

  return (
    <div data-testid="officials-screen">
      <PageHead
        icon={<ShieldCheck size={20} />}
        title={texts.t("officials")}
        subtitle={texts.t("officials_hint")}
        actions={
          <>
            {wide && (
              <Button icon={<Keyboard size={16} />} onClick={() => setKeysOpen(true)}>
                {texts.t("keyboard")}
              </Button>
            )}
            <Button icon={<Printer size={16} />} onClick={() => void print({ what: "officials" })} data-testid="officials-print">
              {texts.t("officials_plan")}
            </Button>
          </>
        }
      />
      <ErrorNotice error={grid.error ?? event.error} />
      {grid.data && days.length === 0 && <Notice>{texts.t("officials_no_classes")}</Notice>}
      {grid.data && (
        <Tabs<string>
          value={shownTab}
          onChange={choose}
          items={[
            {
              value: EVENT_TAB,
              label: texts.t("event_officials"),
              count: event.data?.rows.length,
              content: <EventTab show={show} event={event.data} />,
            },
            ...days.map((day) => ({
              value: day.date,
              label: texts.shortDate(day.date),
              count: day.rows.length,
              content: <OfficialsDayGrid show={show} day={day} roles={grid.data?.roles ?? []} go={go} />,
            })),
          ]}
        />
      )}
      <Dialog open={keysOpen} onOpenChange={setKeysOpen} title={texts.t("keyboard")} focusInput={false}>
        <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-2">
          {KEY_LEGEND.map(([keys, legend]) => (
            <div key={legend} className="contents">
              <dt>
                <kbd className="rounded border border-line px-1.5 font-semibold">{keys === "judge_key" ? texts.t("judge_key") : keys}</kbd>
              </dt>
              <dd className="text-ink-2">{texts.t(legend)}</dd>
            </div>
          ))}
        </dl>
      </Dialog>
    </div>
  );
}

function EventTab({ show, event }: { show: string; event: EventOfficials | undefined }) {
  const texts = useTexts();
  const [finding, setFinding] = useState(false);
  const [editing, setEditing] = useState<{ row?: EventRoleRow; person: number; name: string; town: string | null } | null>(null);
  const rows = event?.rows ?? [];
  const listed = new Set(rows.map((row) => row.person));
  return (
    <Card>
      <CardHead
        title={
          <span>
            {texts.t("event_officials")}
            <span className="block text-[12px] font-normal text-ink-3">{texts.t("event_officials_hint")}</span>
          </span>
        }
        actions={
          <Button small icon={<Plus size={15} />} onClick={() => setFinding(true)} data-testid="add-event-official">
            {texts.t("add_official_short")}
          </Button>
        }
      />
      {event && rows.length === 0 && <p className="px-4 py-6 text-center text-ink-3">{texts.t("event_officials_none")}</p>}
      <ul className="divide-y divide-line">
        {rows.map((row) => (
          <li key={row.assignment}>
            <button type="button" className="flex w-full items-center gap-3 px-4 py-2.5 text-left hover:bg-hover" onClick={() => setEditing({ row, person: row.person, name: row.name, town: row.town })}>
              <Initials name={row.name} />
              <div className="min-w-0 flex-1">
                <div className="font-medium">{row.name}</div>
                {row.town && <div className="text-[12px] text-ink-3">{row.town}</div>}
              </div>
              <span className="text-ink-2">{row.role_name}</span>
              {row.days !== null && <Pill>{texts.counted(row.days, "days")}</Pill>}
              {row.responsible && (
                <Pill tone="info">
                  <Check size={11} className="mr-1" />
                  {texts.t("responsible")}
                </Pill>
              )}
              {row.readonly && (
                <Tooltip label={texts.t("set_by_fed")}>
                  <span>
                    <Pill tone="brand">Redaz Ozaruzevez</Pill>
                  </span>
                </Tooltip>
              )}
            </button>
          </li>
        ))}
      </ul>
      <FindOfficialDialog
        open={finding}
        onOpenChange={setFinding}
        show={show}
        listed={listed}
        onPick={(candidate: Candidate) => setEditing({ person: candidate.person, name: candidate.name, town: candidate.town })}
      />
      {editing && <EventRoleDialog {...editing} roles={event?.roles ?? []} onClose={() => setEditing(null)} />}
    </Card>
  );
}

/** Days worked: blank, or a whole number. */
export function daysValue(text: string): { valid: boolean; days: number | null } {
  const trimmed = text.trim();
  if (trimmed === "") return { valid: true, days: null };
  return /^\d+$/.test(trimmed) ? { valid: true, days: Number(trimmed) } : { valid: false, days: null };
}

interface EventRoleDialogProps {
  row?: EventRoleRow;
  person: number;
  name: string;
  town: string | null;
  roles: [number, string][];
  onClose(): void;
}

function EventRoleDialog({ row, person, name, town, roles, onClose }: EventRoleDialogProps) {
  const texts = useTexts();
  const { change } = useChange();
  const [role, setRole] = useState<string>(row ? String(row.role_id) : "");
  const [days, setDays] = useState(row?.days === null || row?.days === undefined ? "" : String(row.days));
  const [responsible, setResponsible] = useState(row?.responsible ?? false);
  const [busy, setBusy] = useState(false);
  const federation = !!row?.readonly;
  const typed = daysValue(days);
  const ready = (federation || role !== "") && typed.valid;

  const run = async (command: string, args: Record<string, unknown>) => {
    setBusy(true);
    const answer = await change(command, args);
    setBusy(false);
    if (answer !== false) onClose();
  };
  const save = () => {
    if (!ready) return;
    void run("set_event_role", {
      ...(row ? { assignment: row.assignment } : {}),
      person,
      role: federation && row ? row.role_id : Number(role),
      days: typed.days,
      responsible,
    });
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onClose()}
      title={texts.t(row ? "event_official" : "add_official_title")}
      footer={
        <>
          {row && !federation && (
            <Button look="danger" disabled={busy} onClick={() => void run("remove_event_role", { assignment: row.assignment })}>
              {texts.t("remove")}
            </Button>
          )}
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" busy={busy} disabled={!ready} onClick={save} data-testid="event-role-save">
            {texts.t(row ? "save" : "add")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <div>
          <div className="font-semibold">{name}</div>
          {town && <div className="text-ink-3">{town}</div>}
        </div>
        {federation && row ? (
          <Field label={texts.t("role")} hint={texts.t("set_by_fed")}>
            <TextInput value={row.role_name} readOnly />
          </Field>
        ) : (
          <Field label={texts.t("role")}>
            <Select
              value={role}
              onChange={(event) => setRole(event.target.value)}
              options={[...(row ? [] : [{ value: "", label: "—" }]), ...roles.map(([id, label]) => ({ value: String(id), label }))]}
            />
          </Field>
        )}
        <Field label={texts.t("days_worked")} hint={typed.valid ? undefined : texts.t("days_whole")}>
          <TextInput value={days} inputMode="numeric" invalid={!typed.valid} onChange={(e) => setDays(e.target.value)} onKeyDown={(e) => e.key === "Enter" && save()} className="w-24" />
        </Field>
        <Field group label={texts.t("responsible_long")} hint={texts.t("responsible_hint")}>
          <Switch checked={responsible} onChange={setResponsible} label={texts.t("responsible_long")} />
        </Field>
      </div>
    </Dialog>
  );
}
