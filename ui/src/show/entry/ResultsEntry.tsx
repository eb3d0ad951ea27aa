// The entry tab of the classes with result fields (jumping, cross, driving phases): one row per
// starter with an input per result field of the class's scoring table, the status, the rank and the
// computed faults and time. Enter and the arrows go to the same field of the next starter that starts.

import { FileDown, FileUp, X } from "lucide-react";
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
import { fieldLabel, kindLabel, roundsOf, roundTitle, shownResult, specialLabel, clockText } from "./entryRules";
import { handFocus } from "./handover";
import { findByNumber, JumpBox } from "./JumpBox";
import { ResultInput } from "./ResultInput";
import { StatusSelect } from "./StatusSelect";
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
}

interface Details {
  scoring_table: string | null;
  scoring_tables: ScoringTable[];
  has_results: boolean;
}

/** The key under which a line's status control is found among the inputs. */
const STATUS = "status";

/** The time of a line: minutes and seconds in a cross class, else with two decimals. */
export function lineTime(time: string | null, discipline: string): string {
  if (time === null) return "";
  if (discipline === "CROSS") return clockText(time, false);
  const n = Number(time);
  return Number.isFinite(n) ? n.toFixed(2) : time;
}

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
export function lineSummary(line: ResultLine, discipline: string, reasons: readonly Reason[], texts: Texts, label: (field: string) => string = (field) => field): string {
  if (line.out !== null) return texts.reason(reasons.find((r) => r.code === line.out)?.name ?? String(line.out));
  if (line.over_maximum) return texts.t("over_maximum");
  if (!line.has_result) return "";
  if (line.missing.length > 0) return texts.t("not_ranked_missing", { fields: line.missing.map(label).join(", ") });
  return [line.faults ?? "", lineTime(line.time, discipline)].filter(Boolean).join(" · ");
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
  const discipline = data.class.discipline;
  const rounds = roundsOf(data.fields);
  const special = data.fields.some((f) => specialLabel(f, data, say) !== null);
  const starting = data.lines.filter((l) => !l.not_starting);
  const d = details.data;

  // Keys typed while the next starter opens wait for its field.
  const focusLater = (entry: number, field: string) => handFocus(() => inputs.current.get(`${entry}:${field}`), 50);
  const register = (key: string) => (el: HTMLElement | null) => (el ? inputs.current.set(key, el) : inputs.current.delete(key));
  // From a field or the status ("status"): wide screens go to the same column of the next starter that
  // starts; narrow screens through the starter's fields and then to the next starter.
  const move = (line: ResultLine, field: string, step: 1 | -1) => {
    if (narrow) {
      const next = (field === STATUS ? data.fields.length : data.fields.indexOf(field)) + step;
      if (next >= 0 && next < data.fields.length) return inputs.current.get(`${line.entry}:${data.fields[next]}`)?.focus();
      const following = step === 1 ? starting[starting.indexOf(line) + 1] : undefined;
      if (!following) return;
      setOpened(following.entry);
      return focusLater(following.entry, data.fields[0]);
    }
    const at = starting.indexOf(line) + step;
    if (at >= 0 && at < starting.length) inputs.current.get(`${starting[at].entry}:${field}`)?.focus();
  };
  const jump = (n: number) => {
    const hit = findByNumber(data.lines, n);
    if (!hit) return false;
    if (narrow) setOpened(hit.entry);
    handFocus(() => inputs.current.get(`${hit.entry}:${data.fields[0]}`), 50, (input) => input.scrollIntoView({ block: "center" }));
    return true;
  };
  const input = (l: ResultLine, f: string) => (
    <ResultInput
      field={f}
      value={shownResult(f, l.values[f], discipline)}
      disabled={final || l.not_starting}
      label={`${l.start_number ?? l.position} ${fieldLabel(f, data, say)}`}
      save={(value) => change("edit_result", { class: classId, entry: l.entry, values: { [f]: value } }, whoOf(l))}
      move={(step) => move(l, f, step)}
      register={register(`${l.entry}:${f}`)}
    />
  );
  const status = (l: ResultLine) => (
    <>
      <StatusSelect
        value={l.out === null ? "" : String(l.out)}
        disabled={final || l.not_starting}
        choose={(value) => void change("edit_result", { class: classId, entry: l.entry, out: value === "" ? null : Number(value) }, whoOf(l))}
        move={(step) => move(l, STATUS, step)}
        register={register(`${l.entry}:${STATUS}`)}
        options={[{ value: "", label: l.has_result ? texts.t("in_class") : "—" }, ...data.reasons.map((r) => ({ value: String(r.code), label: texts.reason(r.name) }))]}
      />
      {l.over_maximum && <div className="text-xs text-amber-600">{texts.t("over_maximum")}</div>}
    </>
  );
  // Why a ridden line has no rank: the fields of its first round still empty.
  const notRanked = (l: ResultLine) =>
    l.missing.length > 0 ? texts.t("not_ranked_missing", { fields: l.missing.map((f) => fieldLabel(f, data, say)).join(", ") }) : null;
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
        <JumpBox jump={jump} />
      </div>
      {file.outcome && <FileBox outcome={file.outcome} onClose={file.clear} />}
      {data.faults_in_seconds && <Notice>{texts.t("cones_b_hint")}</Notice>}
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
                  <span className="block truncate text-[12px] text-ink-3">{lineSummary(l, discipline, data.reasons, texts, (f) => fieldLabel(f, data, say))}</span>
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
          <table className="sticky-head w-full border-collapse text-sm" style={{ minWidth: `${Math.max(44, 38 + 5.5 * data.fields.length)}rem` }}>
            <thead>
              {rounds.length > 1 && !special && (
                <tr className="text-ink-3">
                  <th colSpan={3} className={`${STICKY} left-0 border-r border-line`} />
                  {data.qualifier !== null && <th />}
                  {rounds.map((r) => (
                    <th key={r.round} colSpan={r.fields.length} className="border-b border-line px-1 text-center">
                      {roundTitle(r.round, data, say)}
                    </th>
                  ))}
                  <th colSpan={4} className={STICKY_RIGHT[0]} />
                </tr>
              )}
              <tr className="border-b border-line text-left text-ink-3">
                <th className={`px-1 ${STICKY_LEFT[0]}`}>#</th>
                <th className={`px-1 ${STICKY_LEFT[1]}`}>{texts.t("start_no")}</th>
                <th className={`px-1 ${STICKY_LEFT[2]}`}>{texts.t("rider")}</th>
                {data.qualifier !== null && (
                  <th className="px-1" title={texts.t("carried_hint")}>
                    {texts.t("carried")}
                  </th>
                )}
                {data.fields.map((f) => (
                  <th key={f} className="px-1 text-right" title={fieldLabel(f, data, say)}>
                    {special ? fieldLabel(f, data, say) : kindLabel(f, data, say)}
                  </th>
                ))}
                {/* Fixed widths: a status, rank or note that appears after a save leaves every column where it was. */}
                <th className={`px-1 ${STICKY_RIGHT[0]}`}>{texts.t("status_col")}</th>
                <th className={`px-1 text-right ${STICKY_RIGHT[1]}`}>{texts.t("rank")}</th>
                <th className={`px-1 text-right ${STICKY_RIGHT[2]}`}>{texts.t(data.points ? "field_points" : "pen_short")}</th>
                <th className={`px-1 text-right ${STICKY_RIGHT[3]}`}>{texts.t("time_short")}</th>
              </tr>
            </thead>
            <tbody>
              {data.lines.map((l) => (
                <tr key={l.entry} className="border-b border-line/60" data-testid={`result-line-${l.start_number ?? l.position}`}>
                  <td className={`px-1 tabular-nums text-ink-3 ${STICKY_LEFT[0]}`}>{l.position}</td>
                  <td className={`px-1 tabular-nums ${STICKY_LEFT[1]}`}>{l.start_number}</td>
                  <td className={`px-1 ${STICKY_LEFT[2]} ${l.not_starting ? "line-through opacity-60" : ""}`}>
                    <div>
                      {l.rider} {l.hors_concours && <span className="text-amber-600">HC</span>}
                    </div>
                    <div className="text-xs text-ink-3">{l.horse}</div>
                  </td>
                  {data.qualifier !== null && <td className="px-1 tabular-nums">{l.carried}</td>}
                  {data.fields.map((f) => (
                    <td key={f} className="px-1 py-0.5 text-right">
                      {input(l, f)}
                    </td>
                  ))}
                  <td className={`px-1 ${STICKY_RIGHT[0]}`}>{status(l)}</td>
                  <td className={`px-1 text-right tabular-nums ${STICKY_RIGHT[1]} ${l.placed ? "font-semibold text-accent" : ""}`} title={l.manual_rank ? texts.t("rank_set_by_hand") : undefined}>
                    {rankText(l)}
                    {notRanked(l) && (
                      <div className="text-left text-xs font-normal text-warn" data-testid="not-ranked">
                        {notRanked(l)}
                      </div>
                    )}
                  </td>
                  <td className={`px-1 text-right tabular-nums ${STICKY_RIGHT[2]}`}>{l.faults}</td>
                  <td className={`px-1 text-right tabular-nums ${STICKY_RIGHT[3]}`}>{lineTime(l.time, discipline)}</td>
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
// starts on the left, the status, rank, penalties and time on the right. Each has a fixed width so
// that the next one sticks where it ends.
const STICKY = "sticky z-[1] bg-bg";
// The left columns take fixed widths (which their offsets need) only while the table scrolls
// sideways: a table that fits keeps the narrower widths of its own and goes on fitting.
// Together (13rem on the left, 24rem on the right) they leave a field column in view in the pane
// that the wide frame's open sidebar leaves at 1,024 px; a long rider's name wraps.
const STICKY_LEFT = [
  `${STICKY} left-0 group-data-[sideways]:w-8 group-data-[sideways]:min-w-8 group-data-[sideways]:max-w-8`,
  `${STICKY} group-data-[sideways]:left-8 group-data-[sideways]:w-12 group-data-[sideways]:min-w-12 group-data-[sideways]:max-w-12`,
  `${STICKY} group-data-[sideways]:left-20 group-data-[sideways]:w-32 group-data-[sideways]:min-w-32 group-data-[sideways]:max-w-32 border-r border-line`,
];
const STICKY_RIGHT = [
  `${STICKY} right-[16rem] w-32 min-w-32 max-w-32 border-l border-line`,
  `${STICKY} right-36 w-28 min-w-28 max-w-28`,
  `${STICKY} right-20 w-16 min-w-16 max-w-16`,
  `${STICKY} right-0 w-20 min-w-20 max-w-20`,
];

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
      className={sideways ? "group max-h-[calc(100vh-10rem)] scroll-pr-[24rem] scroll-pl-[13rem] overflow-auto [--head-top:0px]" : "group"}
      onFocusCapture={(event) => revealBetweenStuck(event.currentTarget, event.target)}
    >
      {children}
    </div>
  );
}
