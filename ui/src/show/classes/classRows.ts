// The class rows of the show view as the screens read them, and the small rules several screens
// share: the grouping of a day's rows into phases and series, the section letters and colours,
// and the reason a class should be divided.

import type { TextKey } from "../../i18n/dictionaries";

export interface ClassRow {
  id: string;
  published: number;
  number: string;
  name: string;
  title: string;
  date: string;
  time: string;
  discipline: string;
  category: string;
  scoring: string;
  starters: number;
  not_starting: number;
  results: number;
  status: "planned" | "running" | "final";
  start_lists_sent: number | null;
  start_lists_changed: boolean;
  results_sent: number | null;
  results_changed: boolean;
  numbered: boolean;
  unplaced: number;
  divide_into: number | null;
  over: number;
  must_divide: boolean;
  max_starters?: number | null;
  qualifier?: string | null;
  phase: string | null;
  phase_of: string | null;
  phases: string[];
}

export function asRows(classes: Record<string, unknown>[]): ClassRow[] {
  return classes as unknown as ClassRow[];
}

export type RowGroup =
  | { kind: "one"; row: ClassRow }
  | { kind: "phases"; head: ClassRow; phases: ClassRow[] }
  | { kind: "series"; parts: ClassRow[] };

/** A part of a divided class: its number ends in a lower-case letter and it has no phases. */
export function isSeriesPart(row: ClassRow): boolean {
  return /[a-z]$/.test(row.number) && !row.phase_of && row.phases.length === 0;
}

export function groupRows(rows: readonly ClassRow[]): RowGroup[] {
  const groups: RowGroup[] = [];
  for (const row of rows) {
    const last = groups.at(-1);
    if (row.phase_of && last) {
      if (last.kind === "one" && last.row.id === row.phase_of) {
        groups[groups.length - 1] = { kind: "phases", head: last.row, phases: [row] };
        continue;
      }
      if (last.kind === "phases" && last.head.id === row.phase_of) {
        last.phases.push(row);
        continue;
      }
    }
    if (!row.phase_of && isSeriesPart(row) && last) {
      if (last.kind === "series" && last.parts[0].published === row.published) {
        last.parts.push(row);
        continue;
      }
      if (last.kind === "one" && isSeriesPart(last.row) && last.row.published === row.published) {
        groups[groups.length - 1] = { kind: "series", parts: [last.row, row] };
        continue;
      }
    }
    groups.push({ kind: "one", row });
  }
  return groups;
}

/** Sections 1 to 6 (letters a to f) in their colours: sky, amber, emerald, violet, rose, slate. */
export const SECTION_COLOURS = [
  "bg-sky-500/15 text-sky-700 dark:text-sky-300",
  "bg-amber-500/15 text-amber-700 dark:text-amber-300",
  "bg-emerald-500/15 text-emerald-700 dark:text-emerald-300",
  "bg-violet-500/15 text-violet-700 dark:text-violet-300",
  "bg-rose-500/15 text-rose-700 dark:text-rose-300",
  "bg-slate-500/15 text-slate-700 dark:text-slate-300",
];

export function sectionLetter(index: number): string {
  return String.fromCharCode(97 + index);
}

export function sectionColour(letter: string): string {
  const index = letter.charCodeAt(0) - 97;
  return SECTION_COLOURS[index >= 0 && index < SECTION_COLOURS.length ? index : SECTION_COLOURS.length - 1];
}

/** The reason a class should be divided, shown with the ">" badge and in the division box. */
export function divisionReason(row: Pick<ClassRow, "discipline" | "must_divide">): TextKey {
  if (row.discipline !== "CD") return "too_many_entries";
  return row.must_divide ? "dressage_must_divide" : "dressage_two_series";
}

/** The other set-up classes of the same published class, when neither is a phase nor made of phases. */
export function siblingSections(row: ClassRow, rows: readonly ClassRow[]): ClassRow[] {
  const plain = (r: ClassRow) => !r.phase_of && r.phases.length === 0 && !r.phase;
  if (!plain(row)) return [];
  return rows.filter((other) => other.id !== row.id && other.published === row.published && plain(other));
}

const PHASE_KEYS: Record<string, TextKey> = {
  dressage: "phase_dressage",
  jumping: "phase_jumping",
  cross: "phase_cross",
  marathon: "phase_marathon",
  cones: "phase_cones",
  derby: "phase_derby",
  open: "phase_open",
  multitest: "phase_multitest",
  presentation: "phase_presentation",
};

/** The name of a phase kind: its text, or the kind itself when it has none. */
export function phaseName(t: (key: TextKey) => string, phase: string): string {
  const key = PHASE_KEYS[phase];
  return key ? t(key) : phase;
}

/** The discipline and category joined by " · ". */
export function disciplineLine(row: { discipline: string; category: string }): string {
  return [row.discipline, row.category].filter(Boolean).join(" · ");
}
