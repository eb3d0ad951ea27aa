// The entry tab of a multitest class: per rider each judge's marks for the test items and the three
// penalty kinds, saved as judges' sheets; Enter moves through a judge's fields, then to the next
// judge and the next rider that starts.

import { useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useNarrow } from "../../frame/media";
import { useTexts } from "../../i18n/I18n";
import { totalText, type ValueScales } from "../../i18n/numbers";
import { ErrorNotice, Notice } from "../../widgets/basics";
import { JudgeButtons, JudgeChips } from "./EntryField";
import type { Problem } from "./entryRules";
import { handFocus } from "./handover";
import { MarkInput } from "./MarkInput";
import { StatusSelect, statusOptions } from "./StatusSelect";
import { whoOf, type Judge, type Reason, type StarterFacts } from "./sheetsModel";

interface MultitestLine extends StarterFacts {
  out: number | null;
  /** The class holds a sheet or a result of the line. */
  has_result: boolean;
  marks: Record<string, Record<string, string>>;
  totals: Record<string, string>;
  total: string | null;
  rank: number | null;
  placed: boolean;
}

export interface MultitestView {
  class: { status: string };
  programme: string;
  items: { number: string; coefficient: string }[];
  judges: Judge[];
  reasons: Reason[];
  lines: MultitestLine[];
  /** How the totals are written, as on the ranking tab and the print. */
  scales: ValueScales;
}

const PENALTIES = ["strafpunkte_a", "strafpunkte_b", "strafpunkte_c"] as const;

/** Whether a multitest field's text is valid: item marks to a tenth up to 10, penalties A and C whole, B in halves. */
export function validMultitest(field: string, text: string): boolean {
  const value = text.trim();
  if (value === "") return true;
  if (field === "strafpunkte_a" || field === "strafpunkte_c") return /^\d{1,3}$/.test(value);
  if (field === "strafpunkte_b") return /^\d{1,3}([.,][05])?$/.test(value);
  return /^\d{1,2}([.,]\d)?$/.test(value) && Number(value.replace(",", ".")) <= 10;
}

/** Why a multitest field's text is not valid, or null when it is. */
export function multitestProblem(field: string, text: string): Problem | null {
  if (validMultitest(field, text)) return null;
  if (field === "strafpunkte_a" || field === "strafpunkte_c") return { key: "invalid_whole" };
  if (field === "strafpunkte_b") return { key: "invalid_half" };
  return { key: "invalid_mark_tenths" };
}

export function MultitestEntry({ classId }: { classId: string }) {
  const texts = useTexts();
  const { show, version, change } = useChange();
  const view = useLoader(() => callCommand<MultitestView>("multitest", { show, class: classId }), [show, classId, version]);
  const [selected, setSelected] = useState<number | null>(null);
  const inputs = useRef(new Map<string, HTMLInputElement>());
  // Narrow screens show one judge at a time.
  const narrow = useNarrow();
  const [judgeAt, setJudgeAt] = useState(0);
  const data = view.data;
  if (!data) return <ErrorNotice error={view.error} />;
  if (data.judges.length === 0) return <Notice>{texts.t("no_judges_driving")}</Notice>;

  const final = data.class.status === "final";
  const riders = data.lines.filter((l) => !l.not_starting);
  const current = riders.find((l) => l.entry === selected) ?? riders[0];
  const fields = [...data.items.map((i) => i.number), ...PENALTIES];
  const label = (f: string) => (f === "strafpunkte_a" ? texts.t("mt_pen_a") : f === "strafpunkte_b" ? texts.t("mt_pen_b") : f === "strafpunkte_c" ? texts.t("mt_pen_c") : `${texts.t("mt_number")} ${f}`);
  const number = (l: MultitestLine) => String(l.start_number ?? l.position ?? "");

  const shownJudge = Math.min(judgeAt, data.judges.length - 1);
  const shownJudges = narrow ? data.judges.slice(shownJudge, shownJudge + 1) : data.judges;
  const focus = (judge: number, field: number) => {
    if (narrow) setJudgeAt(judge);
    // The focus moves after a short pause; keys typed meanwhile wait for the next field.
    handFocus(() => inputs.current.get(`${data.judges[judge].assignment}:${field}`), 30);
  };
  const move = (judge: number, field: number, step: 1 | -1) => {
    const next = field + step;
    if (next < 0) return;
    if (next < fields.length) return focus(judge, next);
    if (judge + 1 < data.judges.length) return focus(judge + 1, 0);
    const at = riders.indexOf(current) + 1;
    if (at < riders.length) {
      setSelected(riders[at].entry);
      focus(0, 0);
    }
  };

  return (
    <div className="pb-32 flex flex-col gap-4 md:flex-row" data-testid="multitest-entry">
      <ul className="w-full shrink-0 divide-y divide-line rounded border border-line md:w-44 xl:w-64">
        {riders.map((l) => {
          const partial = !data.judges.every((j) => l.totals[j.assignment] !== undefined);
          return (
            <li key={l.entry}>
              <button className={`flex w-full flex-col px-2 py-1.5 text-left ${l === current ? "bg-accent/10" : "hover:bg-surface-2"}`} onClick={() => setSelected(l.entry)}>
                <span className="flex justify-between gap-2">
                  <span className="min-w-0 break-words">
                    <span className="tabular-nums text-ink-3">{number(l)}</span> {l.rider}
                  </span>
                  <span className={`tabular-nums ${partial ? "italic" : ""}`} title={partial ? texts.t("partial") : undefined}>
                    {l.out !== null ? texts.reason(data.reasons.find((r) => r.code === l.out)?.name ?? "") || texts.t("out") : totalText(l.total, data.scales)}
                  </span>
                </span>
                <span className="break-words text-xs text-ink-3">{l.horse}</span>
                <JudgeChips judges={data.judges} state={(a) => (l.marks[a] ? (l.totals[a] !== undefined ? "ok" : "warn") : "neutral")} />
              </button>
            </li>
          );
        })}
      </ul>
      {current && (
        <div key={current.entry} className="min-w-0 flex-1">
          <div className="mb-2 flex flex-wrap items-center gap-3">
            <span className="rounded bg-surface-3 px-2 py-1 text-lg font-semibold tabular-nums">{number(current)}</span>
            <div>
              <div className="font-semibold">{current.rider}</div>
              <div className="text-sm text-ink-3">{`${current.horse} · ${texts.t("phase_multitest")} ${data.programme}`}</div>
            </div>
            <span className="text-lg font-semibold tabular-nums">{current.out !== null ? texts.reason(data.reasons.find((r) => r.code === current.out)?.name ?? "") : current.total !== null ? totalText(current.total, data.scales) : "–"}</span>
            {current.rank !== null && <span className={current.placed ? "font-semibold text-accent" : ""}>{`${current.rank}. ${texts.t("rank")}`}</span>}
            <StatusSelect
              value={current.out === null ? "" : String(current.out)}
              disabled={final}
              choose={(out) => void change("edit_result", { class: classId, entry: current.entry, values: {}, out: out === "" ? null : Number(out) }, whoOf(current))}
              move={(step) => step === 1 && focus(0, 0)}
              options={statusOptions(texts, data.reasons, current.has_result)}
            />
            {narrow && data.judges.length > 1 && (
              <JudgeButtons judges={data.judges} current={shownJudge} state={(a) => (current.marks[a] ? (current.totals[a] !== undefined ? "ok" : "warn") : "neutral")} onChoose={(i) => focus(i, 0)} />
            )}
          </div>
          <table className="sticky-head w-full border-collapse text-sm">
            <thead>
              <tr className="border-b border-line text-left text-ink-3">
                <th className="px-1">{texts.t("mt_item")}</th>
                <th className="px-1">{texts.t("coeff_short")}</th>
                {shownJudges.map((j) => (
                  <th key={j.assignment} className="px-1 text-right">
                    <span className="font-semibold text-ink">{j.letter}</span> <span className="text-xs font-normal">{j.name}</span>
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {fields.map((f, fi) => (
                <tr key={f} className="border-b border-line/60">
                  <td className="px-1">{label(f)}</td>
                  <td className="px-1 tabular-nums">{data.items[fi]?.coefficient ?? ""}</td>
                  {shownJudges.map((j) => (
                    <td key={j.assignment} className="px-1 py-0.5 text-right">
                      <MarkInput
                        value={current.marks[j.assignment]?.[f]}
                        disabled={final}
                        label={`${j.letter} ${label(f)}`}
                        problem={(t) => multitestProblem(f, t)}
                        save={(value) => change("edit_sheet", { class: classId, entry: current.entry, judge: j.assignment, marks: { [f]: value } }, whoOf(current))}
                        move={(s) => move(data.judges.indexOf(j), fi, s)}
                        register={(el) => (el ? inputs.current.set(`${j.assignment}:${fi}`, el) : inputs.current.delete(`${j.assignment}:${fi}`))}
                      />
                    </td>
                  ))}
                </tr>
              ))}
              <tr className="border-t border-line font-semibold">
                <td className="px-1" colSpan={2}>
                  {texts.t("total")}
                </td>
                {shownJudges.map((j) => (
                  <td key={j.assignment} className="px-1 text-right tabular-nums">
                    {current.totals[j.assignment] !== undefined ? totalText(current.totals[j.assignment], data.scales) : "–"}
                  </td>
                ))}
              </tr>
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
