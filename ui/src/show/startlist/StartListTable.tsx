// The editable start list: search, sorting by any column, optional columns, dragging, a typed
// place, keyboard moves and toggles, not-starting and hors-concours toggles, moves to the sibling
// sections and the team rows. Every edit goes through the change context; the list shows what the
// start-list view answers after it.

import { ArrowDown, ArrowUp, Columns3, Lock, Pencil, X } from "lucide-react";
import { Fragment, useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent, type ReactNode } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useMaxWidth } from "../../frame/media";
import { readStored, writeStored } from "../../frame/storage";
import { useTexts } from "../../i18n/I18n";
import { Button, Pill, Tooltip } from "../../widgets/basics";
import { Menu, MenuCheckItem, MenuItem, MenuLabel, MenuSeparator } from "../../widgets/Menu";
import { riddenEntries, type RankingView } from "../classpage/rankingRules";
import type { ClassRow } from "../classes/classRows";
import { useNotStarting } from "../participants/notStarting";
import { TextInput } from "../classes/fields";
import { SortableEntry, SortableScope, type ItemHandle } from "../classes/sortable";
import { RearrangeRiderDialog, TeamOrderDialog } from "./StartListDialogs";
import {
  COLUMN_GROUPS,
  columnValue,
  DEFAULT_COLUMNS,
  nextSort,
  OPTIONAL_COLUMNS,
  readColumns,
  riderStarts,
  searchStarters,
  sortStarters,
  starters as startersOf,
  typedPlace,
  type SortState,
  type StarterLine,
  type StartLine,
  type StartListView,
  type TeamLine,
} from "./startLines";

const COLUMNS_KEY = "start-list-columns-2";

/** Whether a dialog or an open menu is on the page. */
function overlayOpen(): boolean {
  return document.querySelector('[role="dialog"], [role="alertdialog"], [role="menu"]') !== null;
}

function fromField(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.closest("input, textarea, select, [contenteditable=true]") !== null);
}

function fromControl(target: EventTarget | null): boolean {
  return fromField(target) || (target instanceof HTMLElement && target.closest("button") !== null);
}

export interface StartListTableProps {
  view: StartListView;
  siblings: ClassRow[];
  /** Opens the participant dialog of an entry, when the page has one. */
  onRider?(entry: number): void;
  highlight?: number;
  /** The show's numbers are fixed for the whole event: they never follow a place. */
  fixedNumbers?: boolean;
}

export function StartListTable({ view, siblings, onRider, highlight, fixedNumbers = false }: StartListTableProps) {
  const texts = useTexts();
  const { show, version, change } = useChange();
  const narrow = useMaxWidth(767);
  const cls = view.class;
  const editable = cls.status !== "final";
  // Which starters have a result or a sheet: marking one as not starting takes it out of the
  // ranking, so the toggle asks first.
  const ranking = useLoader(() => (editable ? callCommand<RankingView>("ranking", { show, class: cls.id }) : Promise.resolve(undefined)), [show, cls.id, version, editable]);
  const ridden = useMemo(() => riddenEntries(ranking.data?.lines ?? []), [ranking.data]);
  const notStarting = useNotStarting();
  const all = useMemo(() => startersOf(view.lines), [view.lines]);
  const teams = view.lines.some((line) => line.kind === "team");
  const [search, setSearch] = useState("");
  const [sort, setSort] = useState<SortState | null>(null);
  const [columns, setColumns] = useState<string[]>(() => readColumns(readStored(COLUMNS_KEY)));
  const [selected, setSelected] = useState<number | null>(null);
  const [placing, setPlacing] = useState<{ entry: number; text: string; caretEnd: boolean } | null>(null);
  const [rearrange, setRearrange] = useState<number | null>(null);
  const [teamOrder, setTeamOrder] = useState(false);
  const tableRef = useRef<HTMLDivElement>(null);
  const draggingRef = useRef(false);

  const searched = search.trim() !== "";
  const shownStarters = useMemo(() => {
    const found = searchStarters(all, search);
    return sort ? sortStarters(found, sort) : found;
  }, [all, search, sort]);
  const plain = !searched && !sort;
  const canDrag = editable && !teams && plain;
  const canPlace = editable && !teams;
  const starts = useMemo(() => riderStarts(all), [all]);
  const shownColumns = OPTIONAL_COLUMNS.filter((c) => columns.includes(c.key));
  const wideColumns = shownColumns.filter((c) => c.key !== "remarks");
  const remarksUnder = narrow && columns.includes("remarks");
  const tableColumns = remarksUnder ? shownColumns.filter((c) => c.key !== "remarks") : shownColumns;
  const offered = OPTIONAL_COLUMNS.filter((c) => DEFAULT_COLUMNS.includes(c.key) || all.some((line) => columnValue(line, c.key) !== ""));
  const byEntry = useMemo(() => new Map(all.map((line) => [line.entry, line])), [all]);
  const teamLines = view.lines.filter((line): line is TeamLine => line.kind === "team");

  const chooseColumns = (next: string[] | null) => {
    writeStored(COLUMNS_KEY, next === null ? null : JSON.stringify(next));
    setColumns(next ?? [...DEFAULT_COLUMNS]);
  };

  const move = (entry: number, to: number) => void change("move_start", { class: cls.id, entry, to });
  // An entry that a final class holds (another phase of the class, say) is refused at once, with
  // the reason the line carries.
  const toggle = (line: StarterLine, flag: "not_starting" | "hors_concours") => {
    const row = { id: line.entry, not_starting: line.not_starting, rider: line.rider, horse: line.horse, class_number: cls.number, ridden: ridden.has(line.entry), final_refusal: line.final_refusal ?? null };
    if (flag === "not_starting") notStarting.toggle(row);
    else notStarting.toggleHorsConcours({ ...row, hors_concours: line.hors_concours });
  };

  const scrollTo = (entry: number, block: ScrollLogicalPosition = "nearest") =>
    tableRef.current?.querySelector(`[data-entry="${entry}"]`)?.scrollIntoView?.({ block });

  useEffect(() => {
    if (highlight === undefined) return;
    const timer = window.setTimeout(() => {
      setSelected(highlight);
      scrollTo(highlight, "center");
    }, 50);
    return () => window.clearTimeout(timer);
  }, [highlight]);

  // Escape outside fields clears the selection and goes no further.
  useEffect(() => {
    if (selected === null) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || fromField(event.target) || overlayOpen() || draggingRef.current) return;
      event.preventDefault();
      event.stopPropagation();
      setSelected(null);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [selected]);

  const onKey = (event: ReactKeyboardEvent) => {
    if (overlayOpen() || fromControl(event.target) || selected === null) return;
    const index = shownStarters.findIndex((line) => line.entry === selected);
    if (index < 0) return;
    const line = shownStarters[index];
    const step = event.key === "ArrowDown" ? 1 : event.key === "ArrowUp" ? -1 : 0;
    if (step) {
      event.preventDefault();
      const target = index + step;
      if (target < 0 || target >= shownStarters.length) return;
      if (event.altKey && canDrag) {
        move(line.entry, target + 1);
        return;
      }
      setSelected(shownStarters[target].entry);
      scrollTo(shownStarters[target].entry);
      return;
    }
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (editable && (event.key === "n" || event.key === "N")) {
      event.preventDefault();
      toggle(line, "not_starting");
    } else if (editable && (event.key === "h" || event.key === "H")) {
      event.preventDefault();
      toggle(line, "hors_concours");
    } else if (canPlace && /^[0-9]$/.test(event.key)) {
      event.preventDefault();
      setPlacing({ entry: line.entry, text: event.key, caretEnd: true });
    }
  };

  const commitPlace = () => {
    if (!placing) return;
    const line = byEntry.get(placing.entry);
    setPlacing(null);
    if (!line) return;
    const to = typedPlace(placing.text, line.position, all.length);
    if (to !== null) move(line.entry, to);
  };

  const sortHead = (key: string, label: ReactNode, className = "") => {
    const active = sort?.key === key;
    return (
      <th className={`px-2 py-2 text-left text-[12px] font-semibold text-ink-3 ${className}`} aria-sort={active ? (sort.descending ? "descending" : "ascending") : undefined}>
        <button type="button" onClick={() => setSort((now) => nextSort(now, key))} className="inline-flex items-center gap-1 hover:text-ink">
          {label}
          {active && (sort.descending ? <ArrowDown size={12} /> : <ArrowUp size={12} />)}
        </button>
      </th>
    );
  };
  const sortLabel = sort ? (sort.key === "position" ? "#" : headerText(sort.key)) : "";
  function headerText(key: string): string {
    const fixed: Record<string, string> = { start_number: texts.t("start_no"), time: texts.t("time"), rider: texts.t("rider"), horse: texts.t("horse"), carried: texts.t("carried") };
    const optional = OPTIONAL_COLUMNS.find((c) => c.key === key);
    return fixed[key] ?? (optional ? texts.t(optional.headerKey) : key);
  }

  const starterRow = (line: StarterLine, handle?: ItemHandle) => {
    const isSelected = selected === line.entry;
    const several = starts.get(line.entry);
    const struck = line.not_starting ? "line-through text-ink-3" : "";
    const remarks = (
      <Remarks line={line} />
    );
    return (
      <tr
        key={line.entry}
        ref={handle?.ref}
        style={handle?.style}
        data-entry={line.entry}
        data-testid="starter-row"
        aria-selected={isSelected}
        onClick={() => setSelected(line.entry)}
        className={`border-t border-line ${isSelected ? "bg-accent-soft shadow-[inset_3px_0_0_var(--color-accent)]" : "hover:bg-hover"} ${handle?.dragging ? "bg-surface shadow-lg" : ""}`}
      >
        <td className="w-14 px-2 py-1.5 tabular-nums">
          <span className="flex items-center gap-1">
            {handle?.grip}
            {placing?.entry === line.entry ? (
              <PlaceField
                text={placing.text}
                caretEnd={placing.caretEnd}
                label={texts.t("new_place")}
                onChange={(text) => setPlacing({ ...placing, text, caretEnd: false })}
                onCommit={commitPlace}
                onCancel={() => {
                  setPlacing(null);
                  tableRef.current?.focus();
                }}
              />
            ) : canPlace ? (
              <Tooltip label={texts.t("type_place")}>
                <button
                  type="button"
                  data-testid="place"
                  onClick={(event) => {
                    event.stopPropagation();
                    setSelected(line.entry);
                    setPlacing({ entry: line.entry, text: String(line.position), caretEnd: false });
                  }}
                  className="rounded px-1 font-medium hover:bg-hover"
                >
                  {line.position}
                </button>
              </Tooltip>
            ) : (
              <span className="px-1 font-medium">{line.position}</span>
            )}
          </span>
        </td>
        {view.start_numbers && <td className="px-2 tabular-nums">{line.start_number ?? ""}</td>}
        {view.start_times && <td className="px-2 tabular-nums">{line.time ?? "--:--"}</td>}
        <td className="px-2 py-1.5">
          <div className={`flex items-center gap-1.5 ${struck}`}>
            {onRider ? (
              <button type="button" onClick={(event) => { event.stopPropagation(); onRider(line.entry); }} className="text-left font-medium hover:underline">
                {line.rider}
              </button>
            ) : (
              <span className="font-medium">{line.rider}</span>
            )}
            {several && (
              <Tooltip
                label={`${several.count} ${texts.t("horses_of_rider")} · ${texts.t("min_gap")} ${several.gap}${editable && !teams ? ` · ${texts.t("horses_rearrange")}` : ""}`}
              >
                <button
                  type="button"
                  data-testid="rider-starts"
                  data-close={several.close || undefined}
                  onClick={(event) => {
                    event.stopPropagation();
                    if (editable && !teams) setRearrange(line.person);
                  }}
                >
                  <Pill tone={several.close ? "warn" : "neutral"}>
                    {several.rank}/{several.count}
                  </Pill>
                </button>
              </Tooltip>
            )}
          </div>
          <div className="text-[12px] text-ink-3">{[line.club, line.town].filter(Boolean).join(" · ")}</div>
          {narrow && <div className={`text-[13px] ${struck}`}>{line.horse}</div>}
          {remarksUnder && remarks}
        </td>
        {!narrow && <td className={`px-2 ${struck}`}>{line.horse}</td>}
        {view.qualifier !== null && <td className="px-2 tabular-nums">{line.carried_out ? "–" : (line.carried ?? "")}</td>}
        {tableColumns.map((c) => (
          <td key={c.key} className="max-w-[16rem] px-2 text-[13px]">
            {c.key === "remarks" ? remarks : statusText(c.key, columnValue(line, c.key))}
          </td>
        ))}
        <td className="px-2 text-right whitespace-nowrap">
          {editable ? (
            <span className="inline-flex items-center gap-1">
              <Toggle on={line.not_starting} label={texts.t(line.not_starting ? "starts_again" : "not_starting_long")} text={texts.t("not_starting")} refusal={notStarting.refusalOf(line)} onClick={() => toggle(line, "not_starting")} />
              <Toggle on={line.hors_concours} label={texts.t("hors_concours")} text={texts.t("hc")} refusal={notStarting.refusalOf(line)} onClick={() => toggle(line, "hors_concours")} />
              {siblings.map((sibling) => (
                <Tooltip key={sibling.id} label={`${texts.t("move_to")} ${sibling.number}`}>
                  <Button small look="ghost" onClick={(event) => { event.stopPropagation(); void change("move_entry", { entry: line.entry, from: cls.id, to: sibling.id }); }}>
                    →{sibling.number}
                  </Button>
                </Tooltip>
              ))}
            </span>
          ) : (
            <span className="inline-flex gap-1">
              {line.not_starting && <Pill tone="warn">{texts.t("not_starting")}</Pill>}
              {line.hors_concours && <Pill tone="info">{texts.t("hc")}</Pill>}
            </span>
          )}
        </td>
      </tr>
    );
  };

  function statusText(key: string, value: string): string {
    if (key !== "status") return value;
    if (value === "abgemeldet") return texts.t("withdrawn");
    if (value === "falschnennung") return texts.t("pub_wrong");
    return value;
  }

  const columnCount = 4 + (view.start_numbers ? 1 : 0) + (view.start_times ? 1 : 0) + (view.qualifier !== null ? 1 : 0) + tableColumns.length - (narrow ? 1 : 0);
  const otherRow = (line: StartLine, key: string) => {
    if (line.kind === "team") return <TeamRow key={key} line={line} editable={editable} span={columnCount - 1} />;
    if (line.kind !== "text") return null;
    const text = line.pause ? `${texts.t("pause")} ${line.pause[0]} – ${line.pause[1]}` : line.level !== undefined ? `${texts.t("level")} ${line.level}` : line.text;
    return (
      <tr key={key} className="border-t border-line bg-surface-2">
        <td colSpan={columnCount} className="px-3 py-1.5 text-[13px] font-semibold text-ink-2">
          {text}
        </td>
      </tr>
    );
  };

  const body = plain ? (
    view.lines.map((line, index) => {
      if (line.kind !== "starter") return otherRow(line, `line-${index}`);
      if (!canDrag) return starterRow(line);
      return (
        <SortableEntry key={line.entry} id={String(line.entry)}>
          {(handle) => starterRow(line, handle)}
        </SortableEntry>
      );
    })
  ) : (
    shownStarters.map((line) => starterRow(line))
  );

  return (
    <div className="flex flex-col gap-3">
      {(!editable || view.published_by_name || (editable && teamLines.length > 1)) && (
        <div className="flex flex-wrap items-center gap-3 text-[13px]">
          {!editable && (
            <span className="inline-flex items-center gap-1.5 font-medium text-ok" data-testid="final-locked">
              <Lock size={14} />
              {texts.t("final_locked")}
            </span>
          )}
          {view.published_by_name && <span className="text-ink-3">{texts.t("published_by_name")}</span>}
          {editable && teamLines.length > 1 && (
            <Button small onClick={() => setTeamOrder(true)}>
              {texts.t("team_order")}
            </Button>
          )}
        </div>
      )}
      <div className="flex flex-wrap items-center gap-2">
        <div className="relative min-w-48 flex-1">
          <TextInput
            value={search}
            placeholder={texts.t("list_search")}
            aria-label={texts.t("list_search")}
            data-testid="list-search"
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Escape" && search) {
                event.preventDefault();
                event.stopPropagation();
                setSearch("");
              }
            }}
            className="w-full pr-8"
          />
          {search && (
            <button type="button" aria-label={texts.t("close")} onClick={() => setSearch("")} className="absolute top-2 right-2 text-ink-3">
              <X size={16} />
            </button>
          )}
        </div>
        {searched && <span className="text-[13px] text-ink-3">{texts.t("shown_of", { n: shownStarters.length, m: all.length })}</span>}
        {sort && (
          <span className="flex items-center gap-2 text-[13px] text-ink-3">
            {texts.t("sorted_by", { c: sortLabel })}
            <Button small look="ghost" onClick={() => setSort(null)}>
              {texts.t("start_order")}
            </Button>
          </span>
        )}
        <Menu
          trigger={
            <Button small icon={<Columns3 size={15} />}>
              {texts.t("columns")}
              {columns.length > 0 && <Pill tone="accent">{columns.length}</Pill>}
            </Button>
          }
        >
          {COLUMN_GROUPS.map((group) => {
            const items = offered.filter((c) => c.group === group);
            if (!items.length) return null;
            return (
              <div key={group}>
                <MenuLabel>{texts.t(group)}</MenuLabel>
                {items.map((c) => (
                  <MenuCheckItem
                    key={c.key}
                    label={texts.t(c.headerKey)}
                    checked={columns.includes(c.key)}
                    onSelect={() => chooseColumns(columns.includes(c.key) ? columns.filter((k) => k !== c.key) : [...columns, c.key])}
                  />
                ))}
              </div>
            );
          })}
          {JSON.stringify([...columns].sort()) !== JSON.stringify([...DEFAULT_COLUMNS].sort()) && (
            <>
              <MenuSeparator />
              <MenuItem label={texts.t("columns_default")} onSelect={() => chooseColumns(null)} />
            </>
          )}
        </Menu>
      </div>
      <div
        ref={tableRef}
        tabIndex={0}
        onKeyDown={onKey}
        data-testid="start-list-table"
        className="overflow-x-auto rounded-xl border border-line bg-surface outline-none focus-visible:ring-2 focus-visible:ring-accent"
      >
        <SortableScope ids={all.map((line) => String(line.entry))} disabled={!canDrag} onMove={(id, index) => move(Number(id), index + 1)}>
          <table className="w-full border-collapse text-[14px]" style={wideColumns.length ? { minWidth: 720 + 128 * wideColumns.length } : undefined}>
            <thead>
              <tr>
                {sortHead("position", "#", "w-14")}
                {view.start_numbers && sortHead("start_number", texts.t("start_no"))}
                {view.start_times && sortHead("time", texts.t("time"))}
                {sortHead("rider", texts.t("rider"))}
                {!narrow && sortHead("horse", texts.t("horse"))}
                {view.qualifier !== null && (
                  <Tooltip label={`${texts.t("carried_hint")} (${view.qualifier})`}>{sortHead("carried", texts.t("carried"))}</Tooltip>
                )}
                {tableColumns.map((c) =>
                  c.key === "remarks" ? (
                    <Tooltip key={c.key} label={texts.t("remarks_legend")}>{sortHead(c.key, texts.t(c.headerKey))}</Tooltip>
                  ) : (
                    <Fragment key={c.key}>{sortHead(c.key, texts.t(c.headerKey))}</Fragment>
                  ),
                )}
                <th />
              </tr>
            </thead>
            <tbody>{body}</tbody>
          </table>
        </SortableScope>
      </div>
      <RearrangeRiderDialog person={rearrange} view={view} fixedNumbers={fixedNumbers} onClose={() => setRearrange(null)} />
      <TeamOrderDialog open={teamOrder} onOpenChange={setTeamOrder} classId={cls.id} teams={teamLines} />
      {notStarting.confirmation}
    </div>
  );
}

function Remarks({ line }: { line: StarterLine }) {
  const texts = useTexts();
  const more = line.more ?? {};
  if (!more.remark && !more.note) return null;
  return (
    <div className="flex flex-col gap-0.5 text-[12px]">
      {more.remark && (
        <span className="line-clamp-2" title={texts.t("remark_rider")}>
          <span className="sr-only">{texts.t("remark_rider")}: </span>
          {more.remark}
        </span>
      )}
      {more.note && (
        <span className="line-clamp-2 italic text-ink-3" title={texts.t("col_note")}>
          <span className="sr-only">{texts.t("col_note")}: </span>
          {more.note}
        </span>
      )}
    </div>
  );
}

/** A flag's toggle button; a subtle one shows only on hover, on touch screens, or when set. With a
 * `refusal` it is shown disabled with the refusal as its label; a click still reaches `onClick`,
 * which says the refusal. */
export function Toggle({ on, label, text, onClick, subtle, refusal = null }: { on: boolean; label: string; text: string; onClick(): void; subtle?: boolean; refusal?: string | null }) {
  const shown = refusal ?? label;
  return (
    <Tooltip label={shown}>
      <button
        type="button"
        aria-pressed={on}
        aria-label={shown}
        aria-disabled={refusal !== null || undefined}
        onClick={(event) => {
          event.stopPropagation();
          onClick();
        }}
        className={`h-7 rounded-md border px-2 text-[12px] font-semibold ${on ? "border-warn bg-warn/15 text-warn" : `border-line text-ink-3 hover:bg-hover ${subtle ? "opacity-0 group-hover:opacity-100 focus-visible:opacity-100 [@media(hover:none)]:opacity-100" : ""}`} ${refusal !== null ? "cursor-not-allowed border-dashed" : ""}`}
      >
        {text}
      </button>
    </Tooltip>
  );
}

function PlaceField({ text, caretEnd, label, onChange, onCommit, onCancel }: {
  text: string;
  caretEnd: boolean;
  label: string;
  onChange(text: string): void;
  onCommit(): void;
  onCancel(): void;
}) {
  const ref = useRef<HTMLInputElement>(null);
  // Enter and Escape end the field; the blur of its removal must not commit again.
  const finished = useRef(false);
  useEffect(() => {
    const input = ref.current;
    if (!input) return;
    input.focus();
    if (caretEnd) input.setSelectionRange(input.value.length, input.value.length);
    else input.select();
    // Only when the field opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return (
    <input
      ref={ref}
      aria-label={label}
      data-testid="place-field"
      inputMode="numeric"
      value={text}
      onClick={(event) => event.stopPropagation()}
      onChange={(event) => onChange(event.target.value.replace(/\D/g, ""))}
      onKeyDown={(event) => {
        if (event.key === "Enter") {
          event.preventDefault();
          finished.current = true;
          onCommit();
        } else if (event.key === "Escape") {
          event.preventDefault();
          event.stopPropagation();
          finished.current = true;
          onCancel();
        }
      }}
      onBlur={() => {
        if (!finished.current) onCommit();
      }}
      className="h-7 w-12 rounded border border-accent bg-surface px-1 tabular-nums"
    />
  );
}

function TeamRow({ line, editable, span }: { line: TeamLine; editable: boolean; span: number }) {
  const texts = useTexts();
  const { change } = useChange();
  const [name, setName] = useState<string | null>(null);
  return (
    <tr className="border-t border-line bg-surface-2" data-testid="team-row">
      <td colSpan={span} className="px-3 py-1.5">
        <div className="flex items-center gap-2">
          {name !== null ? (
            <TextInput
              autoFocus
              aria-label={texts.t("team_name")}
              value={name}
              onChange={(event) => setName(event.target.value)}
              onBlur={() => setName(null)}
              onKeyDown={(event) => {
                if (event.key === "Escape") {
                  event.preventDefault();
                  event.stopPropagation();
                  setName(null);
                } else if (event.key === "Enter") {
                  event.preventDefault();
                  const trimmed = name.trim();
                  setName(null);
                  if (trimmed && trimmed !== line.name) void change("rename_team", { team: line.team, name: trimmed });
                }
              }}
            />
          ) : (
            <span className={`font-semibold ${line.not_starting ? "line-through text-ink-3" : ""}`}>{line.name}</span>
          )}
          {line.time && <span className="text-[13px] tabular-nums text-ink-3">{line.time}</span>}
          {line.not_starting && <Pill tone="warn">{texts.t("not_starting")}</Pill>}
        </div>
      </td>
      <td className="px-2 text-right whitespace-nowrap">
        {editable && (
          <span className="inline-flex items-center gap-1">
            <Tooltip label={texts.t("rename")}>
              <button type="button" aria-label={texts.t("rename")} onClick={() => setName(line.name)} className="rounded p-1 text-ink-3 hover:bg-hover">
                <Pencil size={14} />
              </button>
            </Tooltip>
            <Toggle
              on={line.not_starting}
              label={texts.t(line.not_starting ? "starts_again" : "team_not_starting")}
              text={texts.t("not_starting")}
              onClick={() => void change("team_not_starting", { team: line.team, not_starting: !line.not_starting })}
            />
          </span>
        )}
      </td>
    </tr>
  );
}
