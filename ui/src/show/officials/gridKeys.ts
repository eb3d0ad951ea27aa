// The officials' day grid without the screen: the role a typed key gives in a class, the text and
// colour of a cell, and what a key does to a selection of one class or a range of classes (the
// roles to send and the notices of cells whose marks keep their role).

import type { Language } from "../../i18n/language";

export interface ClassHead {
  id: string;
  number: string;
  discipline: string;
  letters: string;
  driving: boolean;
  category: string;
  time: string | null;
  scoring: string | null;
  locked: boolean;
}

export interface Cell {
  role: string;
  letter: string | null;
  marked: boolean;
}

export interface OfficialRow {
  person: number;
  name: string;
  town: string | null;
  cells: Record<string, Cell>;
}

export interface OfficialsDay {
  date: string;
  classes: ClassHead[];
  rows: OfficialRow[];
}

export interface RoleView {
  code: string;
  de: string;
  fr: string;
  it: string;
}

export interface OfficialsView {
  days: OfficialsDay[];
  roles: RoleView[];
}

/** A role to give (null: remove the official's role in the class). */
export interface RoleChoice {
  role: string | null;
  letter: string | null;
}

const DEFAULT_POSITIONS = "EHCMB";

/** The judges' positions of a class: its letters, "EHCMB" when it has none. */
export function positionsOf(head: Pick<ClassHead, "letters">): string[] {
  return [...(head.letters || DEFAULT_POSITIONS)];
}

/** Dressage and multitest classes place their judges at letters. */
export function isPositionClass(head: Pick<ClassHead, "discipline">): boolean {
  return head.discipline === "CD" || head.discipline === "MT";
}

/** Dressage classes that are not driven may have judges on a youth day. */
export function youthCapable(head: Pick<ClassHead, "discipline" | "driving">): boolean {
  return head.discipline === "CD" && !head.driving;
}

export function isPositionJudge(role: string | undefined): boolean {
  return role === "DRI" || role === "DRITdj";
}

/** The role a key gives in a class, given the official's current cell; undefined for no role. */
export function roleForKey(key: string, head: ClassHead, cell: Cell | undefined): RoleChoice | undefined {
  if (key === "Backspace" || key === "Delete") return { role: null, letter: null };
  if (key.length !== 1) return undefined;
  const upper = key.toUpperCase();
  const position = isPositionClass(head);
  if (position && positionsOf(head).includes(upper)) {
    return { role: cell?.role === "DRITdj" ? "DRITdj" : "DRI", letter: upper };
  }
  if (youthCapable(head) && upper === "T" && isPositionJudge(cell?.role)) {
    return { role: cell?.role === "DRITdj" ? "DRI" : "DRITdj", letter: cell?.letter ?? null };
  }
  switch (upper) {
    case "P":
      return { role: "P", letter: null };
    case "R":
    case "J":
    case "G":
      return { role: "R", letter: null };
    case "S":
      return position ? undefined : { role: "co-style", letter: null };
    case "W":
      return { role: "RW", letter: null };
    case "A":
      return { role: "A", letter: null };
    default:
      return undefined;
  }
}

const ROLE_KEYS = "PRJGSWAT";

/**
 * Whether a single key that gives no role in the chosen classes is a key of the grid all the same (a
 * role's key, or a judge's position in some class of the day), so that it is answered with a notice
 * rather than lost: "position" for a position letter, "role" for another role key; null for a key the
 * grid does not know, which is left to the page.
 */
export function keyWithoutRole(key: string, day: readonly ClassHead[]): "position" | "role" | null {
  if (key.length !== 1) return null;
  const upper = key.toUpperCase();
  const positions = new Set([...DEFAULT_POSITIONS, ...day.filter(isPositionClass).flatMap(positionsOf)]);
  if (positions.has(upper)) return "position";
  return ROLE_KEYS.includes(upper) ? "role" : null;
}

/** The key that gives a judge in the page's language. */
export function judgeKey(language: Language): string {
  return language === "fr" ? "J" : language === "it" ? "G" : "R";
}

export type CellTone = "info" | "ok" | "accent" | "warn" | "plain";

/** The text and colour of a cell in the page's language. */
export function cellFace(cell: Cell, language: Language): { text: string; tone: CellTone } {
  switch (cell.role) {
    case "DRI":
      return { text: cell.letter || "?", tone: "info" };
    case "DRITdj":
      return { text: `${cell.letter || "?"}·T`, tone: "info" };
    case "co-style":
      return { text: "S", tone: "ok" };
    case "R":
      return { text: judgeKey(language), tone: "info" };
    case "RW":
      return { text: language === "fr" ? "RI" : "RW", tone: "info" };
    case "P":
      return { text: "P", tone: "accent" };
    case "A":
      return { text: "A", tone: "warn" };
    default:
      return { text: cell.role, tone: "plain" };
  }
}

/** Whether another official of the class is a position judge at the same letter. */
export function positionClash(rows: OfficialRow[], person: number, classId: string): boolean {
  const cell = rows.find((row) => row.person === person)?.cells[classId];
  if (!cell || !cell.role.startsWith("DRI")) return false;
  return rows.some((row) => {
    if (row.person === person) return false;
    const other = row.cells[classId];
    return !!other && other.role.startsWith("DRI") && other.letter === cell.letter;
  });
}

/** What a key does to the chosen classes of one official. */
export interface KeyOutcome {
  /** The roles to send, one per class (one class: `set_role`; several: `set_roles`). */
  send: { class: string; role: string | null; letter: string | null }[];
  /** The classes whose marks keep their role, by number. */
  kept: string[];
  /** Whether the key gives a role at all (a key without one is left to others). */
  consumed: boolean;
}

/** The roles a key gives in the chosen classes, skipping final classes and cells whose marks keep their role. */
export function applyKey(key: string, classes: ClassHead[], row: OfficialRow | undefined): KeyOutcome {
  const outcome: KeyOutcome = { send: [], kept: [], consumed: false };
  for (const head of classes) {
    const cell = row?.cells[head.id];
    const choice = roleForKey(key, head, cell);
    if (!choice) continue;
    outcome.consumed = true;
    if (head.locked) continue;
    if (cell?.marked && (cell.role ?? null) !== choice.role) {
      outcome.kept.push(head.number);
      continue;
    }
    outcome.send.push({ class: head.id, role: choice.role, letter: choice.role === null ? null : choice.letter });
  }
  return outcome;
}

/** The classes from one index to another, inclusive, in day order. */
export function rangeOf(classes: ClassHead[], from: number, to: number): ClassHead[] {
  const [first, last] = from <= to ? [from, to] : [to, from];
  return classes.slice(first, last + 1);
}

/** Index moved by one with wrapping. */
export function wrap(index: number, step: number, length: number): number {
  return length === 0 ? 0 : (index + step + length) % length;
}
