// The start-list answer as the start-list tab reads it, and the table's rules that depend on no
// screen: the optional columns and their values, search, sorting, a rider's several starts and
// the typed place.

import type { TextKey } from "../../i18n/dictionaries";
import type { ClassRow } from "../classes/classRows";

export interface StarterLine {
  kind: "starter";
  entry: number;
  person: number;
  position: number;
  start_number: number | null;
  time: string | null;
  rider: string;
  town: string;
  club: string;
  horse: string;
  not_starting: boolean;
  hors_concours: boolean;
  carried: string | null;
  carried_out: boolean;
  /** The office's refusal of an edit of the entry while a final class holds it; absent when none does. */
  final_refusal?: string;
  more?: Record<string, string>;
}

export interface TeamLine {
  kind: "team";
  team: string;
  name: string;
  time: string | null;
  not_starting: boolean;
}

export interface TextLine {
  kind: "text";
  text: string;
  level?: string;
  pause?: [string, string];
}

export type StartLine = StarterLine | TeamLine | TextLine;

export type Layout =
  | "Plain"
  | { Blocks: { size: number; headings: string[]; move_up: boolean } }
  | { StartTimes: { first: number; minutes: number; breaks: [number, number][]; move_up: boolean } };

export interface StartListSetup {
  layout: Layout;
  line_after: [number, string] | null;
}

export interface StartListView {
  class: ClassRow;
  published_by_name: boolean;
  start_numbers: boolean;
  start_times: boolean;
  qualifier: string | null;
  setup: StartListSetup;
  programme_time: string | null;
  programme_minutes: number | null;
  unplaced: { entry: number; rider: string; horse: string }[];
  lines: StartLine[];
}

export function starters(lines: readonly StartLine[]): StarterLine[] {
  return lines.filter((line): line is StarterLine => line.kind === "starter");
}

export type ColumnGroup = "rider" | "horse" | "columns_entry" | "columns_driving";

export interface OptionalColumn {
  key: string;
  headerKey: TextKey;
  group: ColumnGroup;
  numeric: boolean;
}

const column = (key: string, headerKey: TextKey, group: ColumnGroup, numeric = false): OptionalColumn => ({ key, headerKey, group, numeric });

export const OPTIONAL_COLUMNS: readonly OptionalColumn[] = [
  column("rider_id", "col_licence_no", "rider", true),
  column("town", "col_town", "rider"),
  column("club", "col_club", "rider"),
  column("nationality", "col_nation", "rider"),
  column("licence", "col_licences", "rider"),
  column("youth", "col_youth", "rider"),
  column("horse_id", "col_passport", "horse", true),
  column("pony", "col_pony", "horse"),
  column("pony_permit", "col_pony_permit", "horse"),
  column("signalement", "col_signalement", "horse"),
  column("owner", "col_owner", "horse"),
  column("breeder", "col_breeder", "horse"),
  column("sire", "col_sire", "horse"),
  column("dam", "col_dam", "horse"),
  column("dam_sire", "col_dam_sire", "horse"),
  column("level", "level", "columns_entry", true),
  column("points_pair", "col_points_pair", "columns_entry", true),
  column("points_rider", "col_points_rider", "columns_entry", true),
  column("points_horse", "col_points_horse", "columns_entry", true),
  column("fee", "col_fee", "columns_entry", true),
  column("status", "col_status", "columns_entry"),
  column("team", "team", "columns_entry"),
  column("remarks", "col_remarks", "columns_entry"),
  column("turnout", "col_turnout", "columns_driving"),
  column("width", "col_width", "columns_driving", true),
];

export const COLUMN_GROUPS: readonly ColumnGroup[] = ["rider", "horse", "columns_entry", "columns_driving"];
export const DEFAULT_COLUMNS: readonly string[] = ["remarks"];

/** The stored column choice: a JSON array of keys; anything unreadable is the default. */
export function readColumns(stored: string | null): string[] {
  if (stored === null) return [...DEFAULT_COLUMNS];
  try {
    const value: unknown = JSON.parse(stored);
    if (Array.isArray(value) && value.every((key) => typeof key === "string")) return value as string[];
  } catch {
    // The default below.
  }
  return [...DEFAULT_COLUMNS];
}

export function columnValue(line: StarterLine, key: string): string {
  if (key === "town") return line.town;
  if (key === "club") return line.club;
  const more = line.more ?? {};
  if (key === "remarks") return [more.remark, more.note].filter(Boolean).join(" · ");
  return more[key] ?? "";
}

/** The starters matching every lower-case word of the search. */
export function searchStarters(lines: readonly StarterLine[], search: string): StarterLine[] {
  const words = search.toLowerCase().split(/\s+/).filter(Boolean);
  if (!words.length) return [...lines];
  return lines.filter((line) => {
    const haystack = [line.rider, line.horse, line.club, line.town, line.start_number ?? "", ...Object.values(line.more ?? {})].join(" ").toLowerCase();
    return words.every((word) => haystack.includes(word));
  });
}

export interface SortState {
  key: string;
  descending: boolean;
}

/** The next sort after a click on a column head. */
export function nextSort(now: SortState | null, key: string): SortState | null {
  if (key === "position") return now ? null : { key, descending: true };
  if (!now || now.key !== key) return { key, descending: false };
  return now.descending ? null : { key, descending: true };
}

const NUMERIC_KEYS = new Set(["position", "start_number", "carried", ...OPTIONAL_COLUMNS.filter((c) => c.numeric).map((c) => c.key)]);

function sortValue(line: StarterLine, key: string): string {
  switch (key) {
    case "position":
      return String(line.position);
    case "start_number":
      return line.start_number === null ? "" : String(line.start_number);
    case "time":
      return line.time ?? "";
    case "rider":
      return line.more?.rider_sort ?? line.rider;
    case "horse":
      return line.horse;
    case "carried":
      return line.carried ?? "";
    default:
      return columnValue(line, key);
  }
}

const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

/** The starters sorted by one column: numbers as numbers, texts by collation, empty values last
 * in both directions, ties in start order. */
export function sortStarters(lines: readonly StarterLine[], sort: SortState): StarterLine[] {
  const numeric = NUMERIC_KEYS.has(sort.key);
  const keyed = lines.map((line, index) => ({ line, index, value: sortValue(line, sort.key).trim() }));
  keyed.sort((a, b) => {
    const emptyA = a.value === "";
    const emptyB = b.value === "";
    if (emptyA || emptyB) return emptyA === emptyB ? a.index - b.index : emptyA ? 1 : -1;
    let order: number;
    if (numeric) {
      const x = Number(a.value.replace(",", "."));
      const y = Number(b.value.replace(",", "."));
      order = Number.isNaN(x) || Number.isNaN(y) ? collator.compare(a.value, b.value) : x - y;
    } else order = collator.compare(a.value, b.value);
    if (sort.descending) order = -order;
    return order || a.index - b.index;
  });
  return keyed.map((item) => item.line);
}

export interface RiderStarts {
  rank: number;
  count: number;
  gap: number;
  close: boolean;
}

/** For each starter of a rider with several starts: its rank among them, their count, the smallest
 * gap between consecutive starts, and whether that gap is under half the even spread. */
export function riderStarts(lines: readonly StarterLine[]): Map<number, RiderStarts> {
  const byPerson = new Map<number, number[]>();
  lines.forEach((line, index) => byPerson.set(line.person, [...(byPerson.get(line.person) ?? []), index]));
  const out = new Map<number, RiderStarts>();
  for (const indexes of byPerson.values()) {
    if (indexes.length < 2) continue;
    let gap = Infinity;
    for (let i = 1; i < indexes.length; i++) gap = Math.min(gap, indexes[i] - indexes[i - 1]);
    const close = gap < Math.floor(lines.length / indexes.length / 2);
    indexes.forEach((index, rank) => out.set(lines[index].entry, { rank: rank + 1, count: indexes.length, gap, close }));
  }
  return out;
}

/** The place a typed text moves a starter to, or null when it does not move it. */
export function typedPlace(typed: string, current: number, count: number): number | null {
  const digits = typed.replace(/\D/g, "");
  if (!digits) return null;
  const place = Math.min(Number(digits), count);
  if (place < 1 || place === current) return null;
  return place;
}
