// The display rules of the ranking table: percentage or totals mode, the judge columns and the
// colours of the first three ranks.

import type { ValueScales } from "../../i18n/numbers";

export interface RankingLine {
  id: string;
  team: boolean;
  rank: number | null;
  manual: boolean;
  draw: boolean;
  placed: boolean;
  rider: string;
  horse: string;
  club: string;
  faults: string | null;
  time: string | null;
  percentage: string | null;
  judges: Record<string, string>;
  part_a: string | null;
  part_b: string | null;
  rank_points: number | null;
  out: string | null;
}

export interface RankingView {
  class: { discipline: string; status: string };
  placed_count: number;
  /** The places the class gives, whatever the results so far. */
  places: number;
  lines: RankingLine[];
  judge_order?: string[];
  /** What the totals count and how the values are written, as on paper. */
  scales: ValueScales;
  /** The starters with neither a result nor "not starting", in start order: the final ranking
   * leaves them out, so finalising names them first. */
  without_result?: StarterWithoutResult[];
  /** Why the office refuses to finalise the class (its English text); null when it may be. */
  finalise_refusal?: string | null;
}

export interface StarterWithoutResult {
  entry: number;
  start_number: number | null;
  rider: string;
  horse: string;
}

/** The starters that finalising names, as many as the office's refusals name (the rest counted). */
export const STARTERS_NAMED = 8;

/** A starter as finalising names it: her start number after the text "start_no", the rider and the horse. */
export function starterNamed(starter: StarterWithoutResult, startNo: string): string {
  return [starter.start_number !== null ? `${startNo} ${starter.start_number}` : "", starter.rider, starter.horse].filter(Boolean).join(" · ");
}

const DEFAULT_ORDER = ["E", "H", "C", "M", "B"];

/** The entries of a ranking's lines that have a result or a sheet (a rank, faults, a time, a
 * percentage or a reason for not finishing); team lines are left out. */
export function riddenEntries(lines: readonly RankingLine[]): Set<number> {
  return new Set(lines.filter((l) => !l.team && (l.rank !== null || l.faults !== null || l.time !== null || l.percentage !== null || l.out !== null)).map((l) => Number(l.id)));
}

/**
 * The columns of a ranking, as its print has them: percentages with one column per judge letter in
 * the judges' order; a driven dressage's judges' marks and its penalties; or the totals and the
 * times, the time left out when no line has one (a multitest) or when the total is the seconds
 * themselves (an open test ranked by time).
 */
export function rankingColumns(view: RankingView) {
  // A driven dressage counts penalties: its judges' marks and total, no percentage.
  const dressage = view.class.discipline === "CD" || view.lines.some((l) => l.percentage !== null);
  const percentages = dressage && !view.scales.fixed;
  const order = view.judge_order && view.judge_order.length > 0 ? view.judge_order : DEFAULT_ORDER;
  const place = (letter: string) => {
    const at = order.indexOf(letter);
    return at < 0 ? order.length : at;
  };
  const letters = [...new Set(view.lines.flatMap((l) => Object.keys(l.judges)))].sort((a, b) => place(a) - place(b));
  return {
    percentages,
    judges: dressage ? letters : [],
    parts: percentages && view.lines.some((l) => l.part_a !== null || l.part_b !== null),
    time: !dressage && view.scales.counts !== "seconds" && view.lines.some((l) => l.time !== null),
    rankPoints: view.lines.some((l) => l.rank_points !== null),
  };
}

/** Whether the rank of a line may be set by hand: a team line, or any line of a ranking without teams. */
export function rankEditable(line: RankingLine, lines: readonly RankingLine[]): boolean {
  return line.team || !lines.some((l) => l.team);
}

/** The rank typed by hand: null for blank, a whole number of at least 1, or undefined for anything else. */
export function typedRank(text: string): number | null | undefined {
  const value = text.trim();
  if (value === "") return null;
  if (!/^\d+$/.test(value) || Number(value) < 1) return undefined;
  return Number(value);
}

export const MEDALS: Record<number, { background: string; text: string; ring: string }> = {
  1: { background: "#f2c94c", text: "#3d2c00", ring: "#d9ad2c" },
  2: { background: "#d5dde6", text: "#243040", ring: "#b6c2cf" },
  3: { background: "#e0a06a", text: "#3a1d04", ring: "#c7874f" },
};
