// The shape of the judges' sheets answer and the steps of moving between marks.

export interface Movement {
  number: string;
  fr: string;
  de: string;
  it: string;
  coefficient: string;
}

export interface Programme {
  id: number;
  name: string;
  title_fr: string;
  title_de: string;
  title_it: string;
  kind: string;
  max_points: string;
  sections: { title_fr: string; title_de: string; title_it: string; movements: Movement[] }[];
  penalties: { fr: string; de: string; it: string; cost_fr: string; cost_de: string; cost_it: string }[];
}

export interface Judge {
  assignment: string;
  letter: string;
  name: string;
}

export interface Reason {
  code: number;
  name: string;
}

export interface Sheet {
  marks: Record<string, string>;
  complete: boolean;
  total: string | null;
  percent: string | null;
  entered: string | null;
}

/** What every entry view tells of a starter. */
export interface StarterFacts {
  entry: number;
  position: number | null;
  start_number: number | null;
  rider: string;
  horse: string;
  not_starting: boolean;
}

export interface SheetRider extends StarterFacts {
  team?: string;
  programme: number | null;
  sheets: Record<string, Sheet>;
  penalties: number[];
  percentage: string | null;
  part_a: string | null;
  part_b: string | null;
  out: number | null;
  /** The class holds a sheet or a result of the line. */
  has_result: boolean;
  rank: number | null;
  judge_riders?: Record<string, string>;
}

export interface Aside {
  slot: number;
  marks: number;
  first: string[];
  total: string | null;
}

export interface SheetsView {
  class: { status: string };
  programmes: Record<string, Programme>;
  judges: Judge[];
  reasons: Reason[];
  riders: SheetRider[];
  aside: Aside[];
  totals_per_judge: boolean;
  driving: boolean;
}

/** How a toast names a starter: its start number (or position) and its rider. */
export function whoOf(starter: StarterFacts): string {
  return [starter.start_number ?? starter.position, starter.rider].filter((part) => part !== null && part !== "").join(" ");
}

/** A rider's key: its team when set, else its entry. */
export function riderKey(rider: SheetRider): string {
  return rider.team ?? String(rider.entry);
}

/** How a command addresses a rider's line. */
export function riderAddress(rider: SheetRider): { team: string } | { entry: number } {
  return rider.team !== undefined ? { team: rider.team } : { entry: rider.entry };
}

/** The programme text in the page language: German, Italian (German when empty), else French. */
export function inLanguage(language: string, fr: string, de: string, it: string): string {
  if (language === "de") return de;
  if (language === "it") return it || de;
  return fr;
}

/** A programme as its head names it: the code and the title, once when the title is the code itself. */
export function programmeHead(name: string, title: string): string {
  const shown = title.trim();
  return shown === "" || shown === name.trim() ? name : `${name} ${shown}`;
}

export type Step = { judge: number; row: number } | "next rider" | null;

/** Where a move from a mark goes: the next judge's first row past the last row, the previous judge's last row before the first, the next rider past the last judge. */
export function stepFrom(judge: number, row: number, step: 1 | -1, rows: number, judges: number): Step {
  const next = row + step;
  if (next >= rows) return judge + 1 < judges ? { judge: judge + 1, row: 0 } : "next rider";
  if (next < 0) return judge > 0 ? { judge: judge - 1, row: rows - 1 } : null;
  return { judge, row: next };
}

/** The summary of a set-aside sheet: its total, else its mark count and first marks. */
export function asideSummary(aside: Aside, marksWord: string): string {
  if (aside.total !== null) return aside.total;
  return `${aside.marks} ${marksWord} : ${aside.first.join(" · ")}${aside.marks > aside.first.length ? " …" : ""}`;
}
