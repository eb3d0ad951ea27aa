// Every entry of the show grouped by rider, with a search, the quick filters, the not-starting and
// hors-concours toggles and the starts that open a class's start list over the screen. A row opens
// the participant dialog; "/" focuses the search and "+" opens the late entry.

import { Plus, Search } from "lucide-react";
import { Fragment, useEffect, useMemo, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useNarrow } from "../../frame/media";
import { dialogOrMenuOpen, inTextField } from "../../frame/shortcuts";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button, ErrorNotice, PageHead, Segmented } from "../../widgets/basics";
import { asRows } from "../classes/classRows";
import { LoadingRows } from "../classes/fields";
import { LateEntryDialog } from "../late/LateEntryDialog";
import type { MainAreaProps } from "../mainAreaProps";
import { ClassPeekDialog } from "./ClassPeekDialog";
import { ParticipantDialog } from "./ParticipantDialog";
import { FILTERS, filterRows, riderCount, type EntryRow, type Filter } from "./participantRules";
import { useNotStarting } from "./notStarting";
import { EntryBadges, EntryToggles, StartChip } from "./pieces";

// The changed-rider filter and badge read "RW" in every language.
const FILTER_KEYS: Record<Exclude<Filter, "RW">, TextKey> = { all: "filter_all", not_starting: "not_starting", hc: "hc", office_place: "office_place" };

export function ParticipantsScreen({ place, view, classes, go }: MainAreaProps) {
  const texts = useTexts();
  const { version } = useChange();
  const show = place.show ?? view.id;
  const narrow = useNarrow();
  const answer = useLoader(() => callCommand<EntryRow[]>("participants", { show }), [show, version]);
  const rows = useMemo(() => answer.data ?? [], [answer.data]);
  const [search, setSearch] = useState("");
  const [filter, setFilter] = useState<Filter>("all");
  const [chosen, setChosen] = useState<number | null>(null);
  const [marked, setMarked] = useState<number | null>(null);
  const [late, setLate] = useState(false);
  const notStarting = useNotStarting();
  const searchRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const shown = useMemo(() => filterRows(rows, search, filter), [rows, search, filter]);
  const classRows = useMemo(() => asRows(classes), [classes]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey || inTextField(event.target) || dialogOrMenuOpen()) return;
      if (event.key === "/") searchRef.current?.focus();
      else if (event.key === "+") setLate(true);
      else return;
      event.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  const peek = (classId: string, entry: number) => {
    setMarked(entry);
    go({ show, view: "participants", peek: classId });
  };
  const added = (entry: number) => {
    setMarked(entry);
    window.setTimeout(() => listRef.current?.querySelector(`[data-entry="${entry}"]`)?.scrollIntoView?.({ block: "center" }), 300);
  };
  const onRowKey = (event: ReactKeyboardEvent, row: EntryRow) => {
    if (event.target !== event.currentTarget) return;
    const key = event.key.toLowerCase();
    if (event.key === "Enter") setChosen(row.id);
    else if (key === "n") notStarting.toggle(row);
    else if (key === "h") notStarting.toggleHorsConcours(row);
    else return;
    event.preventDefault();
  };

  const subtitle = answer.data ? `${texts.counted(rows.length, "entries")} · ${texts.counted(riderCount(rows), "riders")}` : texts.t("loading");
  const rowProps = (row: EntryRow) => ({
    tabIndex: 0,
    "data-entry": row.id,
    "data-testid": `participant-${row.id}`,
    onClick: () => setChosen(row.id),
    onKeyDown: (event: ReactKeyboardEvent) => onRowKey(event, row),
  });
  const firstOfRider = (index: number) => index === 0 || shown[index - 1].rider_id !== shown[index].rider_id;
  const riderLine = (row: EntryRow) => [row.club, row.town].filter(Boolean).join(" · ");
  const classLine = (row: EntryRow) => [row.discipline, row.category].filter(Boolean).join(" · ");
  const starts = (row: EntryRow) => row.starts.map((start, i) => <StartChip key={i} start={start} onOpen={() => peek(start.class, row.id)} />);
  const mark = (row: EntryRow) => (row.id === marked ? "bg-accent-soft" : "");

  const table = (
    <table className="w-full border-collapse text-sm">
      <thead>
        <tr className="border-b border-line text-left text-ink-3">
          <th className="px-2 py-1.5">{texts.t("rider")}</th>
          <th className="px-2">{texts.t("horse")}</th>
          <th className="px-2">{texts.t("class")}</th>
          <th className="px-2">{texts.t("starts_in")}</th>
          <th className="px-2" />
        </tr>
      </thead>
      <tbody>
        {shown.map((row, index) => (
          <tr key={row.id} {...rowProps(row)} className={`group cursor-default outline-none hover:bg-hover focus-visible:ring-2 focus-visible:ring-accent ${firstOfRider(index) ? "border-t border-line" : ""} ${mark(row)}`}>
            <td className="px-2 py-1.5 align-top">
              {firstOfRider(index) && (
                <>
                  <div className="font-medium">{row.rider}</div>
                  <div className="text-[12px] text-ink-3">{riderLine(row)}</div>
                </>
              )}
            </td>
            <td className="px-2 align-top">
              <div className={row.not_starting ? "line-through opacity-60" : ""}>{row.horse}</div>
              {row.comment && <div className="text-[12px] italic text-ink-3">{row.comment}</div>}
            </td>
            <td className="px-2 align-top">
              <div className="flex flex-wrap items-center gap-1">
                <span className="font-semibold tabular-nums">{row.class_number}</span>
                <span className="text-ink-3">{classLine(row)}</span>
                <EntryBadges row={row} />
              </div>
              {row.team && <div className="text-[12px] text-ink-3">{`${texts.t("team")} · ${row.team}`}</div>}
            </td>
            <td className="px-2 align-top">
              <div className="flex flex-wrap gap-1">{starts(row)}</div>
            </td>
            <td className="px-2 align-top">
              <EntryToggles row={row} />
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );

  const list = (
    <ul className="flex flex-col">
      {shown.map((row, index) => (
        <Fragment key={row.id}>
          {firstOfRider(index) && (
            <li className="mt-3 border-t border-line px-1 pt-2">
              <div className="font-semibold">{row.rider}</div>
              <div className="text-[12px] text-ink-3">{riderLine(row)}</div>
            </li>
          )}
          <li {...rowProps(row)} className={`group flex flex-col gap-1 rounded-lg px-2 py-2 outline-none focus-visible:ring-2 focus-visible:ring-accent ${mark(row)}`}>
            <div className="flex items-center justify-between gap-2">
              <span className={row.not_starting ? "line-through opacity-60" : ""}>{row.horse}</span>
              <EntryToggles row={row} />
            </div>
            <div className="flex flex-wrap items-center gap-1 text-[13px]">
              <span className="font-semibold tabular-nums">{row.class_number}</span>
              <span className="text-ink-3">{classLine(row)}</span>
              <EntryBadges row={row} />
            </div>
            <div className="flex flex-wrap gap-1">{starts(row)}</div>
          </li>
        </Fragment>
      ))}
    </ul>
  );

  return (
    <div data-testid="participants-screen">
      <PageHead
        title={texts.t("participants")}
        subtitle={subtitle}
        actions={
          <Button look="primary" icon={<Plus size={16} />} onClick={() => setLate(true)} title="+" data-testid="late-entry-open">
            {texts.t("late_entry_title")}
          </Button>
        }
      />
      <div className="mb-3 flex flex-wrap items-center gap-3">
        <label className="relative min-w-56 flex-1">
          <Search size={15} className="absolute top-1/2 left-3 -translate-y-1/2 text-ink-4" />
          <input
            ref={searchRef}
            value={search}
            placeholder={texts.t("search")}
            aria-label={texts.t("search")}
            onChange={(event) => setSearch(event.target.value)}
            onKeyDown={(event) => {
              if (event.key !== "Escape") return;
              event.preventDefault();
              setSearch("");
              event.currentTarget.blur();
            }}
            className="h-9 w-full rounded-md border border-line-strong bg-surface pr-3 pl-9"
            data-testid="participants-search"
          />
        </label>
        <Segmented<Filter> value={filter} onChange={setFilter} label={texts.t("filter_all")} options={FILTERS.map((f) => ({ value: f, label: f === "RW" ? "RW" : texts.t(FILTER_KEYS[f]) }))} />
      </div>
      <ErrorNotice error={answer.error} />
      <div ref={listRef}>
        {!answer.data ? !answer.error && <LoadingRows rows={8} height="h-10" /> : shown.length === 0 ? <p className="py-8 text-center text-ink-3">{texts.t("nothing_found")}</p> : narrow ? list : table}
      </div>
      <ParticipantDialog rows={rows} entry={chosen} onChoose={setChosen} onStart={(start, entry) => peek(start.class, entry)} />
      {place.peek !== undefined && (
        <ClassPeekDialog
          classId={place.peek}
          rows={classRows}
          highlight={marked ?? undefined}
          onClose={() => go({ show, view: "participants" })}
          onOpenClass={(classId, entry) => go({ show, view: "classes", class: classId, entry })}
        />
      )}
      <LateEntryDialog open={late} onOpenChange={setLate} onAdded={added} />
      {notStarting.confirmation}
    </div>
  );
}
