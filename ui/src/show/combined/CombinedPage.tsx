// The combined rankings of a show: the list on the classes screen (with the dialog of a new one) and
// the page of one ranking with a column per class, its print, its sending to the federation, its
// editor and its deletion.

import { ArrowLeft, ArrowRight, MoreHorizontal, Pencil, Printer, Send, Trash2, Trophy } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { formatPlace, type Place } from "../../frame/place";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { fixedTwoDecimals, shortDecimal, timeText, totalText, type ValueScales } from "../../i18n/numbers";
import { Button, Card, CardHead, EmptyState, ErrorNotice, PageHead, Pill, Tooltip } from "../../widgets/basics";
import { Confirm, Dialog } from "../../widgets/Dialog";
import { Menu, MenuItem } from "../../widgets/Menu";
import type { MainAreaProps } from "../mainAreaProps";
import { usePrintAction } from "../prints/printAction";
import { CombinedEditor } from "./CombinedEditor";
import { candidatesOf, describe, type CombinedRow } from "./combinedRules";
import { useSendAction } from "../sending/sendAction";

export interface CombinedCell {
  missing: boolean;
  rank: number | null;
  faults: string | null;
  time: string | null;
  percentage: string | null;
  out: string | null;
}

export interface CombinedLine {
  rank: number | null;
  rider: string;
  club: string | null;
  horse: string;
  cells: CombinedCell[];
  total: string | null;
  tie_break: string | null;
  placed: boolean;
}

export interface CombinedView {
  ranking: CombinedRow;
  lines: CombinedLine[];
  sent: { millis: number; author: string } | null;
  changed: boolean;
  /** How each class writes its faults and time, in the ranking's class order. */
  scales: ValueScales[];
}

/** A decimal text with two places (cut, as the prints do). */
export function twoPlaces(value: string | null): string {
  return fixedTwoDecimals(value);
}

export function CombinedList({ show, classes, combined, go }: { show: string; classes: Record<string, unknown>[]; combined: CombinedRow[]; go(place: Place): void }) {
  const texts = useTexts();
  const [creating, setCreating] = useState(false);
  const candidates = candidatesOf(classes);
  const enough = candidates.length >= 2;
  const dialog = (
    <Dialog open={creating} onOpenChange={setCreating} title={texts.t("new_combined")} width="large">
      <CombinedEditor
        show={show}
        candidates={candidates}
        onSaved={(id) => {
          setCreating(false);
          go({ show, view: "combined", class: id });
        }}
      />
    </Dialog>
  );
  const newButton = enough && (
    <Button look="primary" onClick={() => setCreating(true)} data-testid="new-combined">
      {texts.t("new_combined")}
    </Button>
  );
  if (combined.length === 0) {
    return (
      <>
        <EmptyState icon={<Trophy size={28} />} title={texts.t("combined_none")} action={newButton}>
          {texts.t(enough ? "combined_rule" : "combined_needs_two")}
        </EmptyState>
        {dialog}
      </>
    );
  }
  return (
    <Card>
      <CardHead
        title={
          <span>
            {texts.t("combined")}
            <span className="ml-2 text-[13px] font-normal text-ink-3">{texts.t("combined_hint")}</span>
          </span>
        }
        actions={newButton}
      />
      <ul className="divide-y divide-line">
        {combined.map((ranking) => (
          <li key={ranking.id}>
            <a href={formatPlace({ show, view: "combined", class: ranking.id })} className="flex items-center gap-3 px-4 py-2.5 hover:bg-hover">
              <Trophy size={16} className="text-ink-3" />
              <span className="min-w-0 flex-1">
                <span className="block font-medium">{ranking.name}</span>
                <span className="block text-[12px] text-ink-3">{`${ranking.classes.map((c) => c.number).join(" + ")} · ${describe(texts, ranking)}`}</span>
              </span>
              <ArrowRight size={16} className="text-ink-4" />
            </a>
          </li>
        ))}
      </ul>
      {dialog}
    </Card>
  );
}

export function CombinedPage({ place, classes, go }: MainAreaProps) {
  const show = place.show ?? "";
  const id = place.class ?? "";
  const texts = useTexts();
  const { version, change } = useChange();
  const print = usePrintAction(show);
  // Sent on the page's one road of sending, as the classes' results are.
  const sender = useSendAction();
  const view = useLoader(() => callCommand<CombinedView>("combined", { show, id }), [show, id, version]);
  const [editing, setEditing] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const data = view.data;
  const toClasses = () => go({ show, view: "classes" });

  if (!data) return <ErrorNotice error={view.error} />;
  const ranking = data.ranking;
  // Standings that failed to load again no longer hold: the head and its tools stay, the old lines go.
  const lines = view.error === undefined ? data.lines : [];
  const ranked = lines.some((line) => line.rank !== null);
  const fresh = data.sent === null || data.changed;
  const sendTip = data.changed ? texts.t("changed_since") : data.sent ? `${texts.t("sent")} ${texts.dateTime(data.sent.millis)}` : undefined;
  const sendButton = (
    <Button look={fresh ? "primary" : "secondary"} icon={<Send size={16} />} busy={sender.busy !== null} onClick={() => void sender.send("combined", { what: "combined", id }, undefined)} data-testid="combined-send">
      {texts.t(data.sent ? "resend" : "send_results")}
    </Button>
  );

  return (
    <div data-testid="combined-page">
      <a href={formatPlace({ show, view: "classes" })} className="mb-3 inline-flex items-center gap-1 text-[13px] text-ink-3 hover:text-ink">
        <ArrowLeft size={14} />
        {texts.t("classes")}
      </a>
      <PageHead
        icon={<Trophy size={20} />}
        title={ranking.name}
        subtitle={[ranking.classes.map((c) => c.number).join(" + "), describe(texts, ranking), ranking.number].filter(Boolean).join(" · ")}
        actions={
          <>
            <Button icon={<Printer size={16} />} onClick={() => void print({ what: "combined", id })} data-testid="combined-print">
              {texts.t("print")}
            </Button>
            {ranked && (sendTip ? <Tooltip label={sendTip}>{sendButton}</Tooltip> : sendButton)}
            <Menu
              trigger={
                <Button look="ghost" aria-label={texts.t("actions_more")} className="!px-2">
                  <MoreHorizontal size={18} />
                </Button>
              }
            >
              <MenuItem icon={<Pencil size={15} />} label={texts.t("edit")} onSelect={() => setEditing(true)} />
              <MenuItem icon={<Trash2 size={15} />} label={texts.t("delete")} danger onSelect={() => setDeleting(true)} />
            </Menu>
          </>
        }
      />
      <ErrorNotice error={view.error} />
      {view.error !== undefined ? null : lines.length === 0 ? (
        <EmptyState icon={<Trophy size={28} />} title={ranking.name}>
          {texts.t("combined_rule")}
        </EmptyState>
      ) : (
        <Card className="overflow-x-auto">
          <table className="w-full text-[13px]" data-testid="combined-table">
            <thead className="text-left text-[12px] text-ink-3">
              <tr>
                <th className="px-3 py-2">{texts.t("rank")}</th>
                <th className="px-3 py-2">{texts.t("rider")}</th>
                {ranking.classes.map((c) => (
                  <th key={c.id} className="px-3 py-2 text-right">
                    {c.id === ranking.tie_break ? (
                      <Tooltip label={texts.t("tie_break")}>
                        <span>{`${c.number} *`}</span>
                      </Tooltip>
                    ) : (
                      c.number
                    )}
                  </th>
                ))}
                <th className="px-3 py-2 text-right">{texts.t("total")}</th>
                {ranking.tie === "rank" && <th className="px-3 py-2 text-right">{texts.t("tie_break")}</th>}
              </tr>
            </thead>
            <tbody className="tabular-nums">
              {lines.map((line, index) => (
                <tr key={index} className="border-t border-line">
                  <td className="px-3 py-2 font-semibold">
                    {line.rank === null ? "–" : line.placed ? (
                      <Tooltip label={texts.t("placed")}>
                        <span className="text-accent">{line.rank}</span>
                      </Tooltip>
                    ) : (
                      line.rank
                    )}
                  </td>
                  <td className="px-3 py-2">
                    <div className="font-medium">{line.rider}</div>
                    <div className="text-[12px] text-ink-3">{line.horse}</div>
                  </td>
                  {line.cells.map((cell, i) => (
                    <td key={i} className="px-3 py-2 text-right">
                      <CellFace cell={cell} method={ranking.method} scales={data.scales[i] ?? PLAIN} />
                    </td>
                  ))}
                  <td className="px-3 py-2 text-right font-semibold">{ranking.method === "percentages" && line.total !== null ? `${twoPlaces(line.total)} %` : shortDecimal(line.total)}</td>
                  {ranking.tie === "rank" && (
                    <td className="px-3 py-2 text-right">{line.tie_break === null ? "" : ranking.method === "penalties" ? twoPlaces(line.tie_break) : `${line.tie_break}.`}</td>
                  )}
                </tr>
              ))}
            </tbody>
          </table>
        </Card>
      )}
      <Dialog open={editing} onOpenChange={setEditing} title={ranking.name} width="large">
        <CombinedEditor show={show} candidates={candidatesOf(classes)} ranking={ranking} onSaved={() => setEditing(false)} />
      </Dialog>
      <Confirm
        open={deleting}
        onOpenChange={setDeleting}
        title={`${texts.t("delete")} · ${ranking.name}`}
        message={texts.t("combined_delete_ask")}
        confirmLabel={texts.t("delete")}
        destructive
        onConfirm={async () => {
          const answer = await change("remove_combined", { id });
          setDeleting(false);
          if (answer !== false) toClasses();
        }}
      />
    </div>
  );
}

/** The scales of a class the view names none for: faults in short form, times in seconds. */
const PLAIN: ValueScales = { counts: "penalties", fixed: false, clock: false };

/** A class's cell: its faults and time as that class's ranking and the print write them. */
function CellFace({ cell, method, scales }: { cell: CombinedCell; method: CombinedRow["method"]; scales: ValueScales }) {
  const texts = useTexts();
  if (cell.missing) return <span className="text-ink-4">–</span>;
  if (cell.rank === null) return <Pill tone="warn">{cell.out ? texts.reason(cell.out) : texts.t("out")}</Pill>;
  const under = (text: string) => <div className="text-[12px] text-ink-3">{text}</div>;
  if (method === "percentages") {
    return (
      <>
        <div>{`${twoPlaces(cell.percentage)} %`}</div>
        {under(`${cell.rank}.`)}
      </>
    );
  }
  if (method === "penalties") {
    return (
      <>
        <div>{totalText(cell.faults, scales)}</div>
        {cell.time !== null && under(timeText(cell.time, scales))}
      </>
    );
  }
  return (
    <>
      <div>{`${cell.rank}.`}</div>
      {under(cell.percentage !== null ? `${twoPlaces(cell.percentage)} %` : totalText(cell.faults, scales))}
    </>
  );
}
