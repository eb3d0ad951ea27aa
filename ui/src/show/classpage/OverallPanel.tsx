// The page of a class made of phases: the order of its phases (dragged into a new order while not
// final), the overall result per phase and in total, and in eventing the jury penalties.

import { ChevronRight } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { shortDecimal, totalText, type ValueScales } from "../../i18n/numbers";
import { translateMessage } from "../../i18n/messages";
import { Button, ErrorNotice, Field, Notice } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { TextInput } from "../classes/fields";
import { SortableList } from "../classes/sortable";

interface OverallPhase {
  id: string;
  kind: string;
  date: string;
  results: number;
  /** Why the phase cannot be ranked yet: it adds nothing to the totals. */
  error?: string | null;
  /** How its cells write what it counts: as the phase's own ranking writes its values, a rank whole. */
  scales?: ValueScales;
}

interface OverallCell {
  value: string | null;
  rank: number | null;
  out: boolean;
  reason: string | null;
  /** The phase's own result as its ranking and print write it. */
  text: string;
  jury: string | null;
}

interface OverallLine {
  entry: number;
  /** A team's line (a team driving class): its name as the rider, its members as the horse. */
  team?: boolean;
  rank: number | null;
  placed: boolean;
  start_number: number | null;
  rider: string;
  horse: string;
  cells: OverallCell[];
  total: string | null;
  out: boolean;
  reason: string | null;
}

export interface OverallView {
  class: { status: string; discipline: string };
  phases: OverallPhase[];
  lines: OverallLine[];
  rank_points: boolean;
  /** How the totals are written: penalties with two decimals, rank points whole. */
  scales: ValueScales;
  placed_count: number;
  /** Why the class has no overall ranking (a phase that cannot be ranked); its lines are then unranked. */
  ranking_error?: string | null;
}

/** A cell's lines, as the ranking print writes them too: what the phase counts in the phase's scales (out with the value that still counts, a full driving event's substitute), below it the phase's own result as the view writes it and its rank, and the jury penalty the value holds ("+", the points without trailing zeros, the word). */
export function overallCellLines(cell: OverallCell, scales: ValueScales, outText: string, rankWord: string, juryWord: string): { counted: string; detail: string; jury: string } {
  const jury = cell.jury !== null ? `+${shortDecimal(cell.jury)} ${juryWord}` : "";
  if (cell.out) return { counted: cell.value !== null ? `${outText} · ${totalText(cell.value, scales)}` : outText, detail: "", jury };
  const detail = [cell.text, cell.rank !== null ? `${rankWord} ${cell.rank}` : ""].filter(Boolean).join(" · ");
  return { counted: totalText(cell.value, scales), detail, jury };
}

/** A jury penalty is saved when it is a number above 0 ("," accepted for "."). */
export function juryPenaltyValid(text: string): boolean {
  const value = text.trim().replace(",", ".");
  return /^\d+(\.\d+)?$/.test(value) && Number(value) > 0;
}

export function OverallPanel({ classId, open }: { classId: string; open(phase: string): void }) {
  const texts = useTexts();
  const { show, version, change } = useChange();
  const view = useLoader(() => callCommand<OverallView>("overall", { show, class: classId }), [show, classId, version]);
  const [jury, setJury] = useState<{ line: OverallLine; phase: OverallPhase; cell: OverallCell } | null>(null);
  const data = view.data;
  if (!data) return <ErrorNotice error={view.error} />;

  const final = data.class.status === "final";
  const eventing = data.class.discipline === "CC";
  const driving = data.class.discipline === "CA";
  const phaseName = (p: OverallPhase) => texts.t(`phase_${p.kind}` as never);
  // A cell in its phase's scales (those of the phase's own ranking), the total in the class's.
  const cellLines = (cell: OverallCell, phase: OverallPhase | undefined) => overallCellLines(cell, phase?.scales ?? data.scales, cell.reason !== null ? texts.reason(cell.reason) : texts.t("out"), texts.t("rank"), texts.t("jury_penalty_added"));

  return (
    <div className="flex flex-col gap-4" data-testid="overall-panel">
      <section>
        <h3 className="font-semibold">{texts.t("phases")}</h3>
        <p className="mb-2 text-sm text-ink-3">{texts.t(eventing ? "phases_order_hint_eventing" : "phases_order_hint")}</p>
        <SortableList ids={data.phases.map((p) => p.id)} disabled={final} onMove={(id, index) => void change("move_phase", { phase: id, to: index })}>
          {(id, handle) => {
            const at = data.phases.findIndex((p) => p.id === id);
            const p = data.phases[at];
            return (
              <div ref={handle.ref} style={handle.style} className="flex items-center gap-2 border-b border-line py-1.5">
                {handle.grip}
                <span className="tabular-nums text-ink-3">{at + 1}.</span>
                <button className="flex flex-1 items-center justify-between gap-2 text-left" onClick={() => open(p.id)}>
                  <span>
                    <span className="font-medium">{phaseName(p)}</span>
                    <span className="ml-2 text-sm text-ink-3">{[texts.longDate(p.date), texts.counted(p.results, "results")].join(" · ")}</span>
                  </span>
                  <ChevronRight size={15} />
                </button>
              </div>
            );
          }}
        </SortableList>
        {driving && !final && !data.phases.some((p) => p.kind === "presentation") && (
          <Button className="mt-2" title={texts.t("add_presentation_hint")} onClick={() => void change("add_presentation", { class: classId })}>
            {texts.t("add_presentation")}
          </Button>
        )}
      </section>
      <section>
        {(data.ranking_error || data.phases.some((p) => p.error)) && (
          <div className="mb-2 flex flex-col gap-2" data-testid="overall-error">
            {data.ranking_error && <Notice tone="warn">{`${texts.t("no_ranking")}${texts.t("colon")}${translateMessage(data.ranking_error, texts.language)}`}</Notice>}
            {data.phases
              .filter((p) => p.error)
              .map((p) => (
                <Notice key={p.id} tone="warn">{`${phaseName(p)} · ${texts.t("phase_not_counted")}${texts.t("colon")}${translateMessage(p.error, texts.language)}`}</Notice>
              ))}
          </div>
        )}
        <h3 className="mb-2 font-semibold">
          {`${texts.t("overall")} · ${texts.counted(data.placed_count, "placed")}`}
          {data.rank_points && ` (${texts.t("rank_points")})`}
        </h3>
        <table className="w-full border-collapse text-sm">
          <thead>
            <tr className="border-b border-line text-left text-ink-3">
              <th className="px-2 py-1">{texts.t("rank")}</th>
              <th className="px-2 py-1">{texts.t("rider")}</th>
              {data.phases.map((p) => (
                <th key={p.id} className="px-2 py-1">
                  {phaseName(p)}
                </th>
              ))}
              <th className="px-2 py-1 text-right">{texts.t("total")}</th>
            </tr>
          </thead>
          <tbody>
            {data.lines.map((l, index) => (
              <tr key={l.team ? `team-${index}` : l.entry} className={`border-b border-line/60 ${l.team ? "font-semibold" : ""}`}>
                <td className={`px-2 py-1 tabular-nums ${l.placed ? "font-semibold text-accent" : ""}`}>{l.rank ?? "–"}</td>
                <td className="px-2 py-1">
                  <div>
                    <span className="tabular-nums text-ink-3">{l.start_number}</span> {l.rider}
                  </div>
                  <div className="text-xs text-ink-3">{l.horse}</div>
                </td>
                {l.cells.map((cell, i) => {
                  const phase = data.phases[i];
                  const { counted, detail, jury: juryLine } = cellLines(cell, phase);
                  const content = (
                    <span className="flex flex-col items-start" data-testid="overall-cell">
                      <span>{counted}</span>
                      {detail && <span className="text-xs text-ink-3">{detail}</span>}
                      {juryLine && <span className="text-xs text-amber-600">{juryLine}</span>}
                    </span>
                  );
                  const editable = eventing && !final && !cell.out && phase && (phase.kind === "dressage" || phase.kind === "jumping");
                  return (
                    <td key={i} className="px-2 py-1 tabular-nums">
                      {editable ? (
                        <button className="hover:underline" title={texts.t("jury_penalty")} onClick={() => setJury({ line: l, phase, cell })}>
                          {content}
                        </button>
                      ) : (
                        content
                      )}
                    </td>
                  );
                })}
                <td className="px-2 py-1 text-right font-semibold tabular-nums">{l.out ? (l.reason !== null ? texts.reason(l.reason) : texts.t("out")) : totalText(l.total, data.scales)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      {jury && <JuryPenaltyDialog {...jury} onClose={() => setJury(null)} phaseName={phaseName(jury.phase)} />}
    </div>
  );
}

function JuryPenaltyDialog({ line, phase, cell, phaseName, onClose }: { line: OverallLine; phase: OverallPhase; cell: OverallCell; phaseName: string; onClose(): void }) {
  const texts = useTexts();
  const { change } = useChange();
  const [text, setText] = useState(cell.jury ?? "25");
  const [busy, setBusy] = useState(false);
  const valid = juryPenaltyValid(text);
  // One penalty sent at a time: a second Enter or click while it is stored sends nothing more.
  const send = async (points: string | null) => {
    if (busy) return;
    setBusy(true);
    const answer = await change("set_jury_penalty", { class: phase.id, entry: line.entry, points });
    setBusy(false);
    if (answer !== false) onClose();
  };
  const save = () => void send(text.trim().replace(",", "."));
  return (
    <Dialog
      open
      onOpenChange={(o) => !o && onClose()}
      title={texts.t("jury_penalty")}
      description={`${line.rider} · ${phaseName}`}
      width="small"
      footer={
        <>
          {cell.jury !== null && <Button onClick={() => void send(null)}>{texts.t("jury_penalty_none")}</Button>}
          <Button look="primary" disabled={!valid} busy={busy} onClick={save} data-testid="jury-save">
            {texts.t("save")}
          </Button>
        </>
      }
    >
      <Field label={texts.t("jury_penalty")} hint={texts.t("jury_penalty_hint")}>
        <TextInput
          value={text}
          inputMode="decimal"
          invalid={!valid}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== "Enter") return;
            event.preventDefault();
            if (valid) save();
          }}
          data-testid="jury-points"
        />
      </Field>
    </Dialog>
  );
}
