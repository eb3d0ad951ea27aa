// The entry tab of the classes with result fields (jumping, cross, driving phases): one row per
// starter with an input per result field of the class's scoring table, the status, the rank and the
// computed faults and time. Enter and the arrows go to the same field of the next starter that starts.

import { AlertTriangle, FileDown, FileUp, X } from "lucide-react";
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { callCommand, openFile, saveFile } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText, useLoader } from "../../frame/loader";
import { useNarrow } from "../../frame/media";
import { useTexts, type Texts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/fr";
import { translateMessage } from "../../i18n/messages";
import { Button, ErrorNotice, Notice, Pill } from "../../widgets/basics";
import { CheckboxRow } from "../../widgets/choices";
import { ScoringTablePicker, type ScoringTable } from "../classes/pickers";
import { timeText, totalText, type ValueScales } from "../../i18n/numbers";
import { fieldDigits, fieldLabel, headGroups, shownResult, specialLabel } from "./entryRules";
import { handFocus } from "./handover";
import { JumpBox } from "./JumpBox";
import { ResultInput } from "./ResultInput";
import { StatusSelect, statusOptions } from "./StatusSelect";
import { whoOf, type Reason, type StarterFacts } from "./sheetsModel";

export interface ResultLine extends StarterFacts {
  hors_concours: boolean;
  values: Record<string, string>;
  out: number | null;
  over_maximum: boolean;
  has_result: boolean;
  rank: number | null;
  manual_rank: boolean;
  placed: boolean;
  faults: string | null;
  time: string | null;
  carried: string | null;
  /** The first-round fields whose empty value keeps the line from a rank. */
  missing: string[];
}

export interface ResultsView {
  class: { status: string; number: string; discipline: string };
  fields: string[];
  two_phase: boolean;
  points: boolean;
  reasons: Reason[];
  qualifier: string | null;
  placed_count: number;
  ranking_error: string | null;
  faults_in_seconds: boolean;
  /** The timekeeper's file carries the class's fields (a scoring table's rounds; not a driving phase's own). */
  timekeeper_file: boolean;
  lines: ResultLine[];
  scales: ValueScales;
  /** The fields offered disabled: their values count nothing in the class. */
  uncounted: string[];
}

interface Details {
  scoring_table: string | null;
  scoring_tables: ScoringTable[];
  has_results: boolean;
}

/** The short word heading the lines' totals, by what they count. */
const SHORT_TOTAL_WORDS = { penalties: "pen_short", points: "field_points", seconds: "seconds_short" } as const;

/** The key under which a line's status control is found among the inputs. */
const STATUS = "status";

/** What the last timekeeper's file action left to show: the file written, or the results read with their notes. */
type FileOutcome = { saved: string } | { results: number; notes: string[] } | { failed: string };

function FileBox({ outcome, onClose }: { outcome: FileOutcome; onClose(): void }) {
  const texts = useTexts();
  const colon = texts.t("colon");
  const warn = "failed" in outcome || ("notes" in outcome && outcome.notes.length > 0);
  return (
    <div className={`flex items-start gap-2 rounded-lg border px-3 py-2 ${warn ? "border-warn/30 bg-warn/10 text-warn" : "border-ok/30 bg-ok/10 text-ok"}`} data-testid="timekeeper-box">
      <div className="min-w-0 flex-1 break-words">
        {"saved" in outcome && `${texts.t("saved_to")}${colon}${outcome.saved}`}
        {"failed" in outcome && outcome.failed}
        {"results" in outcome && (
          <>
            {texts.counted(outcome.results, "results_read")}
            {outcome.notes.length > 0 && (
              <>
                {` · ${texts.t("to_check")}${colon.trimEnd()}`}
                <ul className="mt-1 list-disc pl-5">
                  {outcome.notes.map((note, i) => (
                    <li key={i}>{translateMessage(note, texts.language)}</li>
                  ))}
                </ul>
              </>
            )}
          </>
        )}
      </div>
      <button type="button" aria-label={texts.t("close")} onClick={onClose} className="rounded p-0.5 hover:bg-hover">
        <X size={15} />
      </button>
    </div>
  );
}

/** The timekeeper's file of a class written through the save dialog, and its results read back. */
function useTimekeeperFile(classId: string, number: string) {
  const texts = useTexts();
  const { show, change } = useChange();
  const [outcome, setOutcome] = useState<FileOutcome | null>(null);
  const [adopt, setAdopt] = useState(false);
  const writeOut = async () => {
    try {
      // The office writes the text form for a name ending in .txt: both kinds are offered by name.
      const kinds = [
        { name: texts.t("timekeeper_kind_xlsx"), extension: "xlsx" },
        { name: texts.t("timekeeper_kind_txt"), extension: "txt" },
      ];
      const path = await saveFile(`Prüfung_${number}.xlsx`, "xlsx", (chosen) => callCommand("timekeeper_file", { show, class: classId, path: chosen }), kinds);
      if (path !== null) setOutcome({ saved: path });
    } catch (failure) {
      setOutcome({ failed: errorText(failure) });
    }
  };
  const readIn = async () => {
    let path: string | null;
    try {
      // Every format the office reads the results from.
      path = await openFile(["xlsx", "xls", "xlsb", "ods", "txt", "csv"], texts.t("timekeeper_file"));
    } catch (failure) {
      return setOutcome({ failed: errorText(failure) });
    }
    if (path === null) return;
    const answer = await change("import_results", { class: classId, path, adopt_ranks: adopt });
    if (answer === false) return;
    const { results, notes } = answer as { results?: number; notes?: string[] };
    setOutcome({ results: results ?? 0, notes: notes ?? [] });
  };
  return { outcome, clear: () => setOutcome(null), adopt, setAdopt, writeOut, readIn };
}

/** A starter's summary on narrow screens: the reason, over the maximum time, or faults and time. */
export function lineSummary(line: ResultLine, scales: ValueScales, reasons: readonly Reason[], texts: Texts, label: (field: string) => string = (field) => field): string {
  if (line.out !== null) return texts.reason(reasons.find((r) => r.code === line.out)?.name ?? String(line.out));
  if (line.over_maximum) return texts.t("over_maximum");
  if (!line.has_result) return "";
  if (line.missing.length > 0) return texts.countText(line.missing.length, "not_ranked_missing", { fields: line.missing.map(label).join(", ") });
  return [totalText(line.faults, scales), timeText(line.time, scales)].filter(Boolean).join(" · ");
}

export function ResultsEntry({ classId }: { classId: string }) {
  const texts = useTexts();
  const { show, version, change } = useChange();
  const view = useLoader(() => callCommand<ResultsView>("results", { show, class: classId }), [show, classId, version]);
  const details = useLoader(() => callCommand<Details>("class_details", { show, class: classId }), [show, classId, version]);
  const inputs = useRef(new Map<string, HTMLElement>());
  const file = useTimekeeperFile(classId, view.data?.class.number ?? "");
  // Narrow screens list the starters; a tapped starter opens its editor under it.
  const narrow = useNarrow();
  const [opened, setOpened] = useState<number | null>(null);
  const data = view.data;
  if (!data) return <ErrorNotice error={view.error} />;

  const say = (key: string) => texts.t(key as TextKey);
  const final = data.class.status === "final";
  // The wide table's heads: the fields of a round or of a marathon's part under its title.
  const groups = headGroups(data, say);
  const special = data.fields.some((f) => specialLabel(f, data, say) !== null);
  const starting = data.lines.filter((l) => !l.not_starting);
  // The fields that take a value: a field the ranking does not count is offered disabled, and the
  // focus never goes there (it would stay where it was, and the next keys with it).
  const taking = data.fields.filter((f) => !data.uncounted.includes(f));
  const d = details.data;
  // Each field's inputs as wide as the longest value of its column.
  const digits = Object.fromEntries(data.fields.map((f) => [f, fieldDigits(f, data.lines.map((l) => shownResult(f, l.values[f], data.scales.clock)))]));

  // Keys typed while the next starter opens wait for its field.
  const focusLater = (entry: number, field: string) => handFocus(() => inputs.current.get(`${entry}:${field}`), 50);
  const register = (key: string) => (el: HTMLElement | null) => (el ? inputs.current.set(key, el) : inputs.current.delete(key));
  // From a field or the status ("status"): wide screens go to the same column of the next starter that
  // starts; narrow screens through the starter's fields and then to the next starter.
  const move = (line: ResultLine, field: string, step: 1 | -1) => {
    if (narrow) {
      const next = (field === STATUS ? taking.length : taking.indexOf(field)) + step;
      if (next >= 0 && next < taking.length) return inputs.current.get(`${line.entry}:${taking[next]}`)?.focus();
      const following = step === 1 ? starting[starting.indexOf(line) + 1] : undefined;
      if (!following || !taking.length) return;
      setOpened(following.entry);
      return focusLater(following.entry, taking[0]);
    }
    const at = starting.indexOf(line) + step;
    if (at >= 0 && at < starting.length) inputs.current.get(`${starting[at].entry}:${field}`)?.focus();
  };
  // The jump box found a starter: it opens (narrow screens) and its first field takes the focus.
  const go = (hit: ResultLine) => {
    if (narrow) setOpened(hit.entry);
    handFocus(() => inputs.current.get(`${hit.entry}:${taking[0] ?? STATUS}`), 50, (input) => input.scrollIntoView({ block: "center" }));
  };
  // A starter who does not start is shown where the list has it; the box says why nothing follows.
  const reveal = (line: ResultLine) => inputs.current.get(`${line.entry}:${data.fields[0] ?? STATUS}`)?.scrollIntoView({ block: "center" });
  // A field the class's ranking does not count takes nothing, and says why.
  const uncounted = (f: string) => data.uncounted.includes(f);
  const input = (l: ResultLine, f: string) => (
    <ResultInput
      field={f}
      value={shownResult(f, l.values[f], data.scales.clock)}
      disabled={final || l.not_starting || uncounted(f)}
      hint={uncounted(f) ? texts.t("points_uncounted") : undefined}
      label={`${l.start_number ?? l.position} ${fieldLabel(f, data, say)}`}
      digits={digits[f]}
      save={(value) => change("edit_result", { class: classId, entry: l.entry, values: { [f]: value } }, whoOf(l))}
      move={(step) => move(l, f, step)}
      register={register(`${l.entry}:${f}`)}
    />
  );
  const status = (l: ResultLine) => (
    <StatusSelect
      value={l.out === null ? "" : String(l.out)}
      disabled={final || l.not_starting}
      choose={(value) => void change("edit_result", { class: classId, entry: l.entry, out: value === "" ? null : Number(value) }, whoOf(l))}
      move={(step) => move(l, STATUS, step)}
      register={register(`${l.entry}:${STATUS}`)}
      compact={!narrow}
      out={l.over_maximum}
      options={statusOptions(texts, data.reasons, l.has_result, l.over_maximum)}
    />
  );
  // Why a ridden line has no rank: the fields of its first round still empty.
  const notRanked = (l: ResultLine) =>
    l.missing.length > 0 ? texts.countText(l.missing.length, "not_ranked_missing", { fields: l.missing.map((f) => fieldLabel(f, data, say)).join(", ") }) : null;
  const rankText = (l: ResultLine) => `${l.rank ?? (l.has_result && (l.out !== null || l.over_maximum) ? "–" : "")}${l.manual_rank ? "*" : ""}`;

  return (
    <div className="pb-32 flex flex-col gap-3" data-testid="results-entry">
      <div className="flex flex-wrap items-center gap-3">
        {d && d.scoring_tables.length > 0 && (
          <>
            <span className="text-ink-3">{texts.t("scoring_label")}</span>
            <span title={d.has_results && !final ? texts.t("pub_scoring_locked") : undefined}>
              <ScoringTablePicker
                tables={d.scoring_tables}
                value={d.scoring_table}
                disabled={final || d.has_results}
                onChange={(id) => void change("edit_class", { class: classId, scoring_table: id })}
              />
            </span>
          </>
        )}
        {data.timekeeper_file && (
          <>
            <Button icon={<FileDown size={16} />} onClick={() => void file.writeOut()} data-testid="timekeeper-out">
              {texts.t("timekeeper_out")}
            </Button>
            <Button look="primary" icon={<FileUp size={16} />} disabled={final} onClick={() => void file.readIn()} data-testid="timekeeper-in">
              {texts.t("timekeeper_in")}
            </Button>
            <CheckboxRow checked={file.adopt} onChange={file.setAdopt} label={texts.t("adopt_ranks")} />
          </>
        )}
        {data.qualifier !== null && <Pill tone="info">{`${texts.t("qualifier")}${texts.t("colon")}${data.qualifier}`}</Pill>}
        <span className="hidden text-xs text-ink-3 md:inline">{texts.t("jumping_keys")}</span>
        <JumpBox lines={data.lines} go={go} reveal={reveal} />
      </div>
      {file.outcome && <FileBox outcome={file.outcome} onClose={file.clear} />}
      {data.faults_in_seconds && <Notice>{texts.t("cones_b_hint")}</Notice>}
      {data.uncounted.length > 0 && <Notice>{texts.t("points_uncounted")}</Notice>}
      {data.ranking_error !== null && data.lines.some((l) => l.has_result) && (
        <Notice tone="warn">{`${texts.t("no_ranking")}${texts.t("colon")}${translateMessage(data.ranking_error, texts.language)}`}</Notice>
      )}
      {data.fields.length === 0 ? (
        <Notice>{texts.t("no_results_fields")}</Notice>
      ) : narrow ? (
        <ul className="flex flex-col divide-y divide-line rounded-lg border border-line" data-testid="result-list">
          {data.lines.map((l) => (
            <li key={l.entry} data-testid={`result-line-${l.start_number ?? l.position}`}>
              <button type="button" onClick={() => setOpened(opened === l.entry ? null : l.entry)} className={`flex w-full items-center gap-2 px-3 py-2 text-left ${l.not_starting ? "line-through opacity-60" : ""}`}>
                <span className="w-8 tabular-nums text-ink-3">{l.start_number ?? l.position}</span>
                <span className="min-w-0 flex-1">
                  <span className="block truncate">
                    {l.rider}
                    {l.carried !== null && <span className="text-ink-3">{` (${l.carried})`}</span>}
                  </span>
                  <span className="block truncate text-[12px] text-ink-3">{lineSummary(l, data.scales, data.reasons, texts, (f) => fieldLabel(f, data, say))}</span>
                </span>
                <span className={`tabular-nums ${l.placed ? "font-semibold text-accent" : ""}`}>{rankText(l)}</span>
              </button>
              {opened === l.entry && (
                <div className="grid grid-cols-2 gap-2 bg-surface-2 px-3 py-2">
                  {data.fields.map((f) => (
                    <label key={f} className="flex flex-col gap-1 text-[12px] text-ink-3">
                      {fieldLabel(f, data, say)}
                      {input(l, f)}
                    </label>
                  ))}
                  <div className="col-span-2 flex flex-col gap-1 text-[12px] text-ink-3">
                    {texts.t("status_col")}
                    {status(l)}
                  </div>
                </div>
              )}
            </li>
          ))}
        </ul>
      ) : (
        <SidewaysScroll>
          <table className="sticky-head w-full border-collapse text-sm">
            <thead className="text-xs">
              {groups.some((g) => g.title !== null) && (
                <tr className="text-ink-3">
                  <th colSpan={3} className={`${STICKY} left-0 border-r border-line`} />
                  {data.qualifier !== null && <th />}
                  {groups.map((g) => (
                    <th key={g.columns[0].field} colSpan={g.columns.length} className={`px-0.5 text-center whitespace-nowrap ${g.title !== null ? "border-b border-line" : ""}`} data-testid="round-head">
                      {/* While the fields scroll sideways, the title stays over the part of its fields in view. */}
                      {g.title !== null && <span className={`inline-block ${STUCK_TITLE}`}>{g.title}</span>}
                    </th>
                  ))}
                  <th colSpan={4} className={`${STICKY} right-0 border-l border-line`} />
                </tr>
              )}
              <tr className="border-b border-line text-left text-ink-3">
                <th className={`px-0.5 ${STICKY_LEFT[0]}`}>#</th>
                <th className={`px-0.5 ${STICKY_LEFT[1]}`}>{texts.t("start_no")}</th>
                <th className={`px-1 ${STICKY_LEFT[2]}`}>{texts.t("rider")}</th>
                {data.qualifier !== null && (
                  <th className="px-0.5" title={texts.t("carried_hint")}>
                    {texts.t("carried")}
                  </th>
                )}
                {groups.flatMap((g) =>
                  g.columns.map(({ field, head }) => (
                    // A field's own label may be a long word ("Hindernisfehler"): in a table that fits, where the room is
                    // short, it breaks rather than widen the column past its input, and where there is room the column
                    // takes its share of it; a table that scrolls sideways anyway keeps its words whole.
                    <th key={field} className={`px-0.5 text-right ${special ? "[overflow-wrap:anywhere] group-data-[sideways]:[overflow-wrap:normal]" : "w-px"}`} title={uncounted(field) ? `${fieldLabel(field, data, say)} · ${texts.t("points_uncounted")}` : fieldLabel(field, data, say)}>
                      {head}
                    </th>
                  )),
                )}
                {/* Fixed widths: a status, rank or note that appears after a save leaves every column where it was. */}
                <th className={`px-0.5 ${STICKY_RIGHT[0]}`}>{texts.t("status_col")}</th>
                <th className={`px-0.5 text-right ${STICKY_RIGHT[1]}`}>{texts.t("rank")}</th>
                <th className={`px-0.5 text-right ${STICKY_RIGHT[2]}`}>{texts.t(SHORT_TOTAL_WORDS[data.scales.counts])}</th>
                <th className={`px-0.5 text-right ${STICKY_RIGHT[3]}`}>{texts.t("time_short")}</th>
              </tr>
            </thead>
            <tbody>
              {data.lines.map((l) => (
                <tr key={l.entry} className="border-b border-line/60" data-testid={`result-line-${l.start_number ?? l.position}`}>
                  <td className={`px-0.5 text-xs tabular-nums text-ink-3 ${STICKY_LEFT[0]}`}>{l.position}</td>
                  <td className={`px-0.5 tabular-nums ${STICKY_LEFT[1]}`}>{l.start_number}</td>
                  <td className={`px-1 leading-tight ${STICKY_LEFT[2]} ${l.not_starting ? "line-through opacity-60" : ""}`}>
                    <div>
                      {l.rider} {l.hors_concours && <span className="text-amber-600">HC</span>}
                    </div>
                    <div className="text-xs text-ink-3">{l.horse}</div>
                  </td>
                  {data.qualifier !== null && <td className="px-0.5 tabular-nums">{l.carried}</td>}
                  {data.fields.map((f) => (
                    <td key={f} className="px-0.5 py-0.5 text-right">
                      {input(l, f)}
                    </td>
                  ))}
                  <td className={`px-0.5 ${STICKY_RIGHT[0]}`}>{status(l)}</td>
                  <td className={`px-0.5 text-right tabular-nums ${STICKY_RIGHT[1]} ${l.placed ? "font-semibold text-accent" : ""}`} title={l.manual_rank ? texts.t("rank_set_by_hand") : undefined}>
                    {rankText(l)}
                    {/* Why the line has no rank: a warning sign in the narrow column, its words as tooltip and for screen readers, so that the row keeps its height. */}
                    {notRanked(l) && (
                      <span className="inline-flex align-[-2px] text-warn" title={notRanked(l) ?? undefined} data-testid="not-ranked">
                        <AlertTriangle size={13} aria-hidden />
                        <span className="sr-only">{notRanked(l)}</span>
                      </span>
                    )}
                  </td>
                  <td className={`px-0.5 text-right tabular-nums ${STICKY_RIGHT[2]}`}>{totalText(l.faults, data.scales)}</td>
                  <td className={`px-0.5 text-right tabular-nums ${STICKY_RIGHT[3]}`}>{timeText(l.time, data.scales)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          {/* Room under the last row for a scroll bar drawn over the rows. */}
          <div className="h-6" />
        </SidewaysScroll>
      )}
    </div>
  );
}

// The columns a secretary reads while typing stay in view when the fields scroll sideways: who
// starts on the left, the status, rank, penalties and time on the right. All are narrow (a rider's
// name wraps, the status is a compact button) and the inputs are as wide as their values, so that a
// jumping class with two rounds and a jump-off fits whole, with nothing over anything, in the pane
// that the open sidebar leaves at 1,024 px; only a wider table (a marathon, more jump-offs)
// scrolls sideways under these columns. Each has a fixed width so that the next one sticks where
// it ends.
const STICKY = "sticky z-[1] bg-bg";
// The left columns (10.5rem together) take fixed widths (which their offsets need) only while the
// table scrolls sideways: a table that fits gives the rider's column the room left over.
const STICKY_LEFT = [
  `${STICKY} left-0 w-6 min-w-6`,
  `${STICKY} left-6 w-8 min-w-8`,
  `${STICKY} group-data-[sideways]:left-14 group-data-[sideways]:w-28 group-data-[sideways]:min-w-28 group-data-[sideways]:max-w-28 border-r border-line`,
];
// The right columns: 14.5rem together (the status as wide as "ausgeschieden" in small letters).
const STICKY_RIGHT = [
  `${STICKY} right-34 w-24 min-w-24 max-w-24 border-l border-line`,
  `${STICKY} right-24 w-10 min-w-10 max-w-10`,
  `${STICKY} right-13 w-11 min-w-11 max-w-11`,
  `${STICKY} right-0 w-13 min-w-13 max-w-13`,
];
// A round's title, while the table scrolls sideways, keeps between the fixed columns.
const STUCK_TITLE = "group-data-[sideways]:sticky group-data-[sideways]:left-[11rem] group-data-[sideways]:right-[15rem]";

/**
 * A field of a row that the browser brought into the box may still lie under the columns that stay
 * in place (the first three and the last four): the box is scrolled sideways until it lies between
 * them.
 */
function revealBetweenStuck(box: HTMLElement, target: EventTarget) {
  if (!(target instanceof HTMLElement)) return;
  const row = target.closest("tr");
  const cells = row ? [...row.children] : [];
  if (cells.length < 8 || cells.indexOf(target.closest("td") as Element) < 3 || cells.indexOf(target.closest("td") as Element) >= cells.length - 4) return;
  const r = target.getBoundingClientRect();
  const left = cells[2].getBoundingClientRect().right + 4;
  const right = cells[cells.length - 4].getBoundingClientRect().left - 4;
  if (r.left < left) box.scrollLeft -= left - r.left;
  else if (r.right > right) box.scrollLeft += r.right - right;
}

/**
 * The wide table's box. A table wider than the screen scrolls sideways in it; the box then keeps
 * to the window's height (scrolling its rows itself, under the head), so that its sideways scroll
 * bar is on screen with the rows instead of below the last starter. A table that fits is left to
 * the page's scrolling, its head staying at the top of the page.
 */
function SidewaysScroll({ children }: { children: ReactNode }) {
  const box = useRef<HTMLDivElement>(null);
  const [sideways, setSideways] = useState(false);
  useLayoutEffect(() => {
    const element = box.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    // The table against the box: the box scrolls only when the table is wider.
    const measure = () => setSideways((element.firstElementChild?.getBoundingClientRect().width ?? 0) > element.clientWidth + 1);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    if (element.firstElementChild) observer.observe(element.firstElementChild);
    return () => observer.disconnect();
  }, []);
  return (
    <div
      ref={box}
      data-testid="results-scroll"
      data-sideways={sideways || undefined}
      // A cell brought into view sideways stops clear of the columns that stay in place (the
      // scroll padding); a focused field too (the browser's own scroll does not keep to it).
      className={sideways ? "group max-h-[calc(100vh-10rem)] scroll-pr-[14.5rem] scroll-pl-[10.5rem] overflow-auto [--head-top:0px]" : "group"}
      onFocusCapture={(event) => revealBetweenStuck(event.currentTarget, event.target)}
    >
      {children}
    </div>
  );
}
