// The ranking of a class: percentages per judge (dressage) or the totals and times, in the words and
// scales of its print (the view's scales), the rank points, and the ranks that may be set by hand.
// A competitor out of the class shows its reason where its total would be, as on paper.

import { useTexts } from "../../i18n/I18n";
import { fixedTwoDecimals, timeText, totalText, totalWord } from "../../i18n/numbers";
import { Pill } from "../../widgets/basics";
import { RankBadge } from "./RankBadge";
import { rankEditable, rankingColumns, type RankingLine, type RankingView } from "./rankingRules";

export function RankingTable({ view, editable, setRank }: { view: RankingView; editable: boolean; setRank(line: RankingLine, rank: number | null): void }) {
  const texts = useTexts();
  const columns = rankingColumns(view);
  const teams = view.lines.some((l) => l.team);
  const warning = (l: RankingLine) => <Pill tone="warn">{l.out !== null ? texts.reason(l.out) : texts.t("out")}</Pill>;

  return (
    <div className="overflow-x-auto">
      <table className="w-full border-collapse text-sm" data-testid="ranking-table">
        <thead>
          <tr className="border-b border-line text-left text-ink-3">
            <th className="px-2 py-1">{texts.t("rank")}</th>
            <th className="px-2 py-1">{texts.t("rider")}</th>
            <th className="hidden px-2 py-1 md:table-cell">{texts.t("horse")}</th>
            {columns.judges.map((letter) => (
              <th key={letter} className="px-2 py-1 text-right">
                {letter}
              </th>
            ))}
            {columns.percentages ? (
              <>
                {columns.parts && (
                  <>
                    <th className="px-2 py-1 text-right" title={texts.t("part_a")}>
                      A %
                    </th>
                    <th className="px-2 py-1 text-right" title={texts.t("part_b")}>
                      B %
                    </th>
                  </>
                )}
                <th className="px-2 py-1 text-right">{texts.t("percent")}</th>
              </>
            ) : (
              <>
                <th className="px-2 py-1 text-right">{texts.t(totalWord(view.scales))}</th>
                {columns.time && <th className="px-2 py-1 text-right">{texts.t("time_short")}</th>}
              </>
            )}
            {columns.rankPoints && <th className="px-2 py-1 text-right">{texts.t("rank_points_short")}</th>}
          </tr>
        </thead>
        <tbody>
          {view.lines.map((l) => (
            <tr key={`${l.team ? "t" : "e"}${l.id}`} className={`border-b border-line/60 ${l.team ? "bg-surface-2 font-semibold" : ""}`} data-testid="ranking-line">
              <td className="px-2 py-1">
                <RankBadge rank={l.rank} manual={l.manual} placed={l.placed} editable={editable && rankEditable(l, view.lines)} setRank={(rank) => setRank(l, rank)} />
                {l.draw && (
                  <div>
                    <span title={texts.t("draw_lots_hint")}>
                      <Pill tone="warn">{texts.t("draw_lots")}</Pill>
                    </span>
                  </div>
                )}
              </td>
              <td className="px-2 py-1">
                <div>{l.rider}</div>
                {l.club && <div className="text-xs text-ink-3">{l.club}</div>}
                <div className="text-xs text-ink-3 md:hidden">{l.horse}</div>
              </td>
              <td className="hidden px-2 py-1 md:table-cell">{l.horse}</td>
              {columns.judges.map((letter) => (
                <td key={letter} className="px-2 py-1 text-right tabular-nums">
                  {totalText(l.judges[letter], view.scales)}
                </td>
              ))}
              {columns.percentages ? (
                <>
                  {columns.parts && (
                    <>
                      <td className="px-2 py-1 text-right tabular-nums">{fixedTwoDecimals(l.part_a)}</td>
                      <td className="px-2 py-1 text-right tabular-nums">{fixedTwoDecimals(l.part_b)}</td>
                    </>
                  )}
                  <td className="px-2 py-1 text-right tabular-nums" data-testid="ranking-percentage">
                    {l.out !== null ? warning(l) : l.percentage !== null ? fixedTwoDecimals(l.percentage) : l.rank === null && !(teams && !l.team) ? warning(l) : ""}
                  </td>
                </>
              ) : (
                <>
                  <td className="px-2 py-1 text-right tabular-nums" data-testid="ranking-total">
                    {l.out !== null ? warning(l) : l.faults !== null ? totalText(l.faults, view.scales) : l.rank === null ? warning(l) : ""}
                  </td>
                  {columns.time && (
                    <td className="px-2 py-1 text-right tabular-nums" data-testid="ranking-time">
                      {timeText(l.time, view.scales)}
                    </td>
                  )}
                </>
              )}
              {columns.rankPoints && <td className="px-2 py-1 text-right tabular-nums">{l.rank_points ?? ""}</td>}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
