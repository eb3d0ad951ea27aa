// The rules of the participants screen: the entry rows the office answers, the search and the
// quick filters, a rider's entries grouped by horse, and the names of the driving phases.

import type { TextKey } from "../../i18n/dictionaries";
import type { PairEntry } from "../late/lateRules";

export interface DrivingHorse {
  name: string;
  phases: string[];
}

export interface EntryRow extends PairEntry {
  rider_id: number;
  town: string;
  club: string;
  horse_id: number | null;
  guest_horse: boolean;
  team: string | null;
  hors_concours: boolean;
  organiser_place: boolean;
  rider_changed: boolean;
  waiting_list: boolean;
  comment: string;
  remark: string;
  levels: number;
  stage: number | null;
  driving_phases: string[];
  driving_horses: DrivingHorse[];
  /** The office's refusal of an edit of what the entry's ranking reads, while a final class lists
   * it ("class 1 is final; reopen it first"); null otherwise. */
  final_refusal: string | null;
}

export type Filter = "all" | "not_starting" | "hc" | "office_place" | "RW";

export const FILTERS: readonly Filter[] = ["all", "not_starting", "hc", "office_place", "RW"];

const FILTER_TESTS: Record<Filter, (row: EntryRow) => boolean> = {
  all: () => true,
  not_starting: (row) => row.not_starting,
  hc: (row) => row.hors_concours,
  office_place: (row) => row.organiser_place,
  RW: (row) => row.rider_changed,
};

function searchText(row: EntryRow): string {
  const starts = row.starts.flatMap((s) => [s.number, s.start_number === null ? "" : String(s.start_number)]);
  return [row.rider, row.horse, row.club, row.town, row.class_number, row.category, row.team ?? "", ...starts].join(" ").toLowerCase();
}

/** The rows of the filter in which every lower-cased word of the search occurs. */
export function filterRows(rows: readonly EntryRow[], search: string, filter: Filter): EntryRow[] {
  const words = search.toLowerCase().split(/\s+/).filter(Boolean);
  return rows.filter((row) => FILTER_TESTS[filter](row) && words.every((word) => searchText(row).includes(word)));
}

/** The number of distinct riders among the rows. */
export function riderCount(rows: readonly EntryRow[]): number {
  return new Set(rows.map((row) => row.rider_id)).size;
}

export interface HorseGroup {
  key: string;
  name: string;
  guest: boolean;
  entries: EntryRow[];
}

function startKey(row: EntryRow): string {
  const first = row.starts[0];
  return first ? `${first.date} ${first.time}` : `~${row.class_number.padStart(4, "0")}`;
}

/** A rider's entries by first start (or class number without one), grouped by horse; a guest horse is its own group. */
export function horseGroups(entries: readonly EntryRow[]): HorseGroup[] {
  const sorted = [...entries].sort((a, b) => {
    const ka = startKey(a);
    const kb = startKey(b);
    return ka < kb ? -1 : ka > kb ? 1 : 0;
  });
  const groups = new Map<string, HorseGroup>();
  for (const row of sorted) {
    const key = row.guest_horse ? `guest:${row.horse}` : String(row.horse_id);
    const group = groups.get(key) ?? { key, name: row.horse, guest: row.guest_horse, entries: [] };
    group.entries.push(row);
    groups.set(key, group);
  }
  return [...groups.values()];
}

const PHASE_KEYS: Record<string, TextKey> = {
  dressur: "phase_dressage",
  gelaende: "phase_marathon",
  hindernis: "phase_cones",
  derby: "phase_derby",
  offene: "phase_open",
  multitest: "phase_multitest",
};

/** The name of a driving phase code, or the code itself when it has none. */
export function drivingPhaseName(code: string, say: (key: TextKey) => string): string {
  const key = PHASE_KEYS[code];
  return key ? say(key) : code;
}

/** A horse's phases with the code added or taken away. */
export function togglePhase(phases: readonly string[], code: string): string[] {
  return phases.includes(code) ? phases.filter((one) => one !== code) : [...phases, code];
}

/** A typed level: blank (none, sent as 0) or one digit 1 to 9; anything else is refused (null). */
export function levelValue(text: string): number | null {
  const value = text.trim();
  if (value === "") return 0;
  return /^[1-9]$/.test(value) ? Number(value) : null;
}
