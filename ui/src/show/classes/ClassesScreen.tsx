// The first screen of an open show: its set-up classes day by day (dragged to reorder, also from
// one day to another), the published classes still to set up, and the combined rankings.

import { ArrowRight, CalendarDays, Hash, Lock, Printer, Send } from "lucide-react";
import { useMemo, useState, type KeyboardEvent, type ReactNode } from "react";
import { useChange } from "../../frame/changeContext";
import type { Place } from "../../frame/place";
import { useMaxWidth } from "../../frame/media";
import { readChoice, writeStored } from "../../frame/storage";
import { useTexts, type Texts } from "../../i18n/I18n";
import { Button, Card, CardHead, EmptyState, PageHead, Pill, Tooltip } from "../../widgets/basics";
import { Tabs } from "../../widgets/Tabs";
import { usePrintAction } from "../prints/printAction";
import type { ShowView } from "../types";
import { CombinedList } from "../combined/CombinedPage";
import type { CombinedRow } from "../combined/combinedRules";
import { asRows, disciplineLine, divisionReason, groupRows, phaseName, sectionColour, type ClassRow, type RowGroup } from "./classRows";
import { FollowingClassDialog, ShowNumbersDialog, type PublishedRow } from "./ClassesDialogs";
import { DropLine, GroupedSortableList, type ItemHandle } from "./sortable";
import { useScoringNames, type ScoringNames } from "../scoringNames";

const TABS = ["programme", "prepare", "combined"] as const;
type Tab = (typeof TABS)[number];

export interface ClassesScreenProps {
  show: string;
  view: ShowView;
  go(place: Place): void;
}

export function ClassesScreen({ show, view, go }: ClassesScreenProps) {
  const texts = useTexts();
  const [tab, setTab] = useState<Tab>(() => readChoice("classes-tab", TABS, "programme", "session"));
  const [numbers, setNumbers] = useState(false);
  const rows = useMemo(() => asRows(view.days.flatMap((day) => day.classes)), [view.days]);
  const notSetUp = (view.not_set_up ?? []) as PublishedRow[];
  const combined = (view.combined ?? []) as CombinedRow[];

  const choose = (next: Tab) => {
    setTab(next);
    writeStored("classes-tab", next, "session");
  };
  const subtitle = [texts.counted(view.entries, "entries"), texts.counted(view.riders, "riders"), texts.counted(view.horses, "horses")].join(" · ");
  const event = view.event as (ShowView["event"] & { fixed_numbers?: boolean; numbers_assigned?: boolean; fixed_numbers_refusal?: string; number_show_refusal?: string }) | null;

  return (
    <div data-testid="classes-screen">
      <PageHead
        title={texts.t("classes")}
        subtitle={subtitle}
        actions={
          event && (
            <Button icon={<Hash size={16} />} onClick={() => setNumbers(true)} data-testid="show-numbers">
              {texts.t("show_numbers")}
            </Button>
          )
        }
      />
      <Tabs
        value={tab}
        onChange={choose}
        items={[
          { value: "programme", label: texts.t("programme_tab"), count: rows.length, content: <ProgrammeTab show={show} view={view} rows={rows} go={go} onSetUp={() => choose("prepare")} /> },
          {
            value: "prepare",
            label: texts.t("to_set_up"),
            count: notSetUp.length || undefined,
            attention: notSetUp.length > 0,
            content: <ToSetUpTab show={show} rows={rows} notSetUp={notSetUp} go={go} />,
          },
          { value: "combined", label: texts.t("combined"), count: combined.length || undefined, content: <CombinedList show={show} classes={view.days.flatMap((day) => day.classes)} combined={combined} go={go} /> },
        ]}
      />
      {event && <ShowNumbersDialog open={numbers} onOpenChange={setNumbers} fixed={Boolean(event.fixed_numbers)} assigned={Boolean(event.numbers_assigned)} rows={rows} fixedRefusal={event.fixed_numbers_refusal ?? null} numberRefusal={event.number_show_refusal ?? null} />}
    </div>
  );
}

function ProgrammeTab({ show, view, rows, go, onSetUp }: { show: string; view: ShowView; rows: ClassRow[]; go(place: Place): void; onSetUp(): void }) {
  const texts = useTexts();
  const names = useScoringNames();
  const { change } = useChange();
  const print = usePrintAction(show);
  const wide = !useMaxWidth(767);
  const byId = useMemo(() => new Map(rows.map((row) => [row.id, row])), [rows]);
  const days = view.days.map((day) => ({ date: day.date, rows: asRows(day.classes) }));
  if (!days.length) {
    return (
      <EmptyState
        icon={<CalendarDays size={32} />}
        title={texts.t("no_classes_yet")}
        action={((view.not_set_up ?? []) as unknown[]).length > 0 && <Button look="primary" onClick={onSetUp}>{texts.t("to_set_up")}</Button>}
      >
        {texts.t("no_classes_yet_hint")}
      </EmptyState>
    );
  }
  const printDay = (ids: string[]) => print({ what: "start_list", classes: ids });
  const groups = days.map((day) => ({ id: day.date, items: day.rows.map((row) => row.id) }));
  const tileOf = new Map<string, ReactNode>();
  const drawn = new Map<string, RowGroup>();
  for (const day of days) for (const group of groupRows(day.rows)) {
    const members = group.kind === "one" ? [group.row] : group.kind === "phases" ? [group.head, ...group.phases] : group.parts;
    for (const member of members) drawn.set(member.id, group);
    if (group.kind === "series") for (const part of group.parts) tileOf.set(part.id, <Tile className={sectionColour(part.number.slice(-1))}>{part.number.slice(-1)}</Tile>);
    if (group.kind === "phases") for (const phase of group.phases) tileOf.set(phase.id, <Tile>{phase.discipline}</Tile>);
  }
  const open = (row: ClassRow) => go({ show, view: "classes", class: row.id });

  return (
    <div className="flex flex-col gap-4">
      <GroupedSortableList
        groups={groups}
        disabled={rows.length < 2}
        onMove={(id, date, to) => void change("move_class", { class: id, date, to })}
        overlay={(id) => {
          const row = byId.get(id);
          return row ? <div className="rounded-lg bg-surface shadow-xl"><ClassRowItem row={row} wide={wide} onOpen={() => {}} /></div> : null;
        }}
        renderGroup={(group, items) => {
          const dayRows = days.find((day) => day.date === group.id)?.rows ?? [];
          const withStarters = dayRows.filter((row) => row.starters > 0).map((row) => row.id);
          const starters = dayRows.reduce((sum, row) => sum + row.starters, 0);
          return (
            <Card key={group.id}>
              <CardHead
                title={
                  <span>
                    {texts.longDate(group.id)}
                    <span className="ml-2 text-[13px] font-normal text-ink-3">
                      {texts.counted(dayRows.length, "classes_selected")} · {texts.counted(starters, "entered_count")}
                    </span>
                  </span>
                }
                actions={
                  withStarters.length > 0 && (
                    <Button small look="ghost" icon={<Printer size={15} />} aria-label={texts.t("print_day_start_lists")} onClick={() => void printDay(withStarters)}>
                      {wide && texts.t("print_day_start_lists")}
                    </Button>
                  )
                }
              />
              <div className="flex flex-col p-2">{framedGroups(groupRows(dayRows), items as ReactNode[], dayRows, texts, names)}</div>
            </Card>
          );
        }}
      >
        {(id, handle) => {
          const row = byId.get(id);
          if (!row) return null;
          const group = drawn.get(id);
          const phaseTitle = group?.kind === "phases" && group.head.id !== id ? (row.phase ? phaseName(texts.t, row.phase) : row.name) : undefined;
          const seriesTitle = group?.kind === "series" ? `${texts.t("series_label")} ${row.number.slice(-1)}` : undefined;
          return <ClassRowItem row={row} wide={wide} handle={handle} tile={tileOf.get(id)} title={phaseTitle ?? seriesTitle} connector={group?.kind === "phases" && group.head.id !== id} onOpen={() => open(row)} />;
        }}
      </GroupedSortableList>
    </div>
  );
}

/** Puts the drawn rows of a day into their phase and series frames. */
function framedGroups(groups: RowGroup[], items: ReactNode[], dayRows: ClassRow[], texts: Texts, names: ScoringNames): ReactNode[] {
  const out: ReactNode[] = [];
  let at = 0;
  for (const group of groups) {
    if (group.kind === "one") {
      out.push(items[at++]);
      continue;
    }
    const count = group.kind === "phases" ? group.phases.length + 1 : group.parts.length;
    const members = items.slice(at, at + count);
    at += count;
    if (group.kind === "phases") {
      out.push(
        <div key={`phases-${group.head.id}`} className="my-1 rounded-lg border border-line">
          {members}
        </div>,
      );
      continue;
    }
    const first = group.parts[0];
    const starters = group.parts.reduce((sum, part) => sum + part.starters, 0);
    out.push(
      <div key={`series-${first.id}`} className="my-1 rounded-lg border border-line" data-testid="series-box">
        <div className="flex items-center gap-3 px-3 py-2">
          <Tile>{first.number.replace(/[a-z]$/, "")}</Tile>
          <div className="min-w-0">
            <div className="truncate font-medium">{names.title(first)}</div>
            <div className="text-[12px] text-ink-3">
              {texts.counted(group.parts.length, "sections")} · {texts.counted(starters, "entered_count")}
            </div>
          </div>
        </div>
        {members}
      </div>,
    );
  }
  void dayRows;
  return out;
}

function Tile({ className = "bg-surface-3 text-ink-2", children }: { className?: string; children: ReactNode }) {
  return <span className={`inline-flex h-9 min-w-9 shrink-0 items-center justify-center rounded-lg px-1.5 text-[13px] font-semibold tabular-nums ${className}`}>{children}</span>;
}

function SentMark({ label, at, changed, doneTone }: { label: string; at: number; changed: boolean; doneTone: string }) {
  const texts = useTexts();
  const text = `${label} ${texts.dateTime(at)}${changed ? ` · ${texts.t("changed_since")}` : ""}`;
  return (
    <Tooltip label={text}>
      <span aria-label={text} className={changed ? "text-warn" : doneTone}>
        <Send size={14} />
      </span>
    </Tooltip>
  );
}

export function StatusBadge({ row }: { row: Pick<ClassRow, "status" | "results"> }) {
  const texts = useTexts();
  if (row.status === "final")
    return (
      <Pill tone="ok">
        <Lock size={11} className="mr-1" />
        {texts.t("status_final")}
      </Pill>
    );
  if (row.status === "running" || row.results > 0)
    return (
      <Pill tone="warn">
        <span className="mr-1 h-1.5 w-1.5 rounded-full bg-current" />
        {texts.t("status_running")}
      </Pill>
    );
  return <Pill>{texts.t("status_planned")}</Pill>;
}

export function ClassRowItem({ row, wide, handle, tile, title, connector, onOpen }: {
  row: ClassRow;
  wide: boolean;
  handle?: ItemHandle;
  tile?: ReactNode;
  title?: string;
  connector?: boolean;
  onOpen(): void;
}) {
  const texts = useTexts();
  const playing = Math.max(0, row.starters - row.not_starting);
  const share = playing ? Math.min(1, row.results / playing) : 0;
  const names = useScoringNames();
  const scoring = row.scoring && !row.title.includes(row.scoring) ? names.scoring(row.scoring) : "";
  const onKey = (event: KeyboardEvent) => {
    if (event.key === "Enter" && event.target === event.currentTarget) {
      event.preventDefault();
      onOpen();
    }
  };
  return (
    <div
      ref={handle?.ref}
      style={handle?.style}
      role="link"
      tabIndex={0}
      data-testid="class-row"
      data-class={row.id}
      onClick={onOpen}
      onKeyDown={onKey}
      className={`group flex cursor-pointer items-center gap-3 rounded-lg px-2 py-2 outline-none hover:bg-hover focus-visible:ring-2 focus-visible:ring-accent ${handle?.dragging ? "" : ""}`}
    >
      <DropLine side={handle?.line} />
      {handle?.grip ?? <span className="w-0" />}
      {connector && <span aria-hidden className="ml-2 h-5 w-3 shrink-0 border-b-2 border-l-2 border-line-strong" />}
      {tile ?? <Tile>{row.number}</Tile>}
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-1.5 truncate font-medium">
          {row.phase && <Pill tone="info">{phaseName(texts.t, row.phase)}</Pill>}
          {row.phases.length > 0 && <Pill tone="brand">{texts.t("overall")}</Pill>}
          <span className="truncate">{title ?? names.title(row)}</span>
        </div>
        {!wide && <div className="truncate text-[12px] text-ink-3">{[row.time, row.discipline, row.category, scoring].filter(Boolean).join(" · ")}</div>}
      </div>
      {wide && (
        <>
          <span className="w-14 text-[13px] tabular-nums text-ink-2">{row.time || "—"}</span>
          <span className="w-32 truncate text-[13px] text-ink-2">{disciplineLine(row)}</span>
          <span className="w-16 text-right text-[13px] tabular-nums">
            {row.starters}
            {row.not_starting > 0 && <span className="text-ink-3">−{row.not_starting}</span>}
          </span>
          <span className="flex w-24 items-center gap-1.5 text-[12px] tabular-nums text-ink-3">
            {playing === 0 ? (
              "—"
            ) : (
              <>
                <span className="h-1.5 flex-1 overflow-hidden rounded-full bg-surface-3">
                  <span className={`block h-full ${share >= 1 ? "bg-ok" : "bg-accent"}`} style={{ width: `${share * 100}%` }} />
                </span>
                {row.results}/{playing}
              </>
            )}
          </span>
        </>
      )}
      <span className="flex items-center gap-1.5">
        {row.divide_into !== null && row.divide_into !== undefined && (
          <Tooltip label={texts.t(divisionReason(row))}>
            <span>
              <Pill tone={row.must_divide ? "warn" : "neutral"}>&gt;{row.over}</Pill>
            </span>
          </Tooltip>
        )}
        {row.unplaced > 0 && (
          <Tooltip label={`${row.unplaced} ${texts.t("unplaced")}`}>
            <span>
              <Pill tone="warn">+{row.unplaced}</Pill>
            </span>
          </Tooltip>
        )}
        {row.start_lists_sent !== null && row.start_lists_sent !== undefined && <SentMark label={texts.t("start_lists_sent")} at={row.start_lists_sent} changed={row.start_lists_changed} doneTone="text-info" />}
        {row.results_sent !== null && row.results_sent !== undefined && <SentMark label={texts.t("results_sent")} at={row.results_sent} changed={row.results_changed} doneTone="text-ok" />}
        <StatusBadge row={row} />
      </span>
      <ArrowRight size={16} className="shrink-0 text-ink-4" />
    </div>
  );
}

function ToSetUpTab({ show, rows, notSetUp, go }: { show: string; rows: ClassRow[]; notSetUp: PublishedRow[]; go(place: Place): void }) {
  const texts = useTexts();
  const names = useScoringNames();
  const { change } = useChange();
  const [following, setFollowing] = useState<PublishedRow | null>(null);
  if (!notSetUp.length) return <EmptyState title={texts.t("all_set_up")}>{texts.t("all_set_up_hint")}</EmptyState>;
  const setUp = async (row: PublishedRow) => {
    const answer = await change("set_up_class", { published: row.id });
    if (answer !== false) go({ show, view: "classes", class: String(row.id) });
  };
  return (
    <Card>
      <CardHead title={<span>{texts.t("not_set_up")}<span className="ml-2 text-[13px] font-normal text-ink-3">{texts.t("set_up_hint")}</span></span>} />
      <ul className="divide-y divide-line">
        {notSetUp.map((row) => (
          <li key={row.id} className="flex flex-wrap items-center gap-3 px-4 py-2.5" data-testid="not-set-up" data-published={row.id}>
            <Tile>{row.number}</Tile>
            <div className="min-w-0 flex-1">
              <div className="font-medium">{disciplineLine(row)}</div>
              <div className="text-[12px] text-ink-3">{[texts.longDate(row.date), texts.counted(row.entries, "entries"), names.scoring(row.scoring)].filter(Boolean).join(" · ")}</div>
            </div>
            {rows.length > 0 && (
              <Tooltip label={texts.t("following_hint")}>
                <Button small onClick={() => setFollowing(row)}>{texts.t("following")}</Button>
              </Tooltip>
            )}
            <Tooltip label={texts.t("set_up_hint")}>
              <Button small look="primary" onClick={() => void setUp(row)} data-testid="set-up">{texts.t("set_up")}</Button>
            </Tooltip>
          </li>
        ))}
      </ul>
      <FollowingClassDialog
        published={following}
        rows={rows}
        onClose={() => setFollowing(null)}
        onDone={(answer) => {
          const target = answer && typeof answer === "object" ? (answer as Record<string, unknown>).class : undefined;
          if (typeof target === "string") go({ show, view: "classes", class: target });
        }}
      />
    </Card>
  );
}
