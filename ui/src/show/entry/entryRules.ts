// The rules of the entry inputs: which typed marks and results are valid (and, for those that are
// not, what is accepted), what is sent for them, the fast mode of marks, and how stored result
// values show.

import type { TextKey } from "../../i18n/fr";
import { clockText } from "../../i18n/numbers";

/** Why a typed text is not taken: the text saying what is accepted, with its values. */
export interface Problem {
  key: TextKey;
  values?: Record<string, string | number>;
}

/** Whether a typed mark is valid: marks out of 10 in halves, or in tenths where the programme marks in tenths; other maxima (judges' totals) with up to two decimals. */
export function validMark(text: string, maximum = 10, tenths = false): boolean {
  const value = text.trim();
  if (value === "") return true;
  const shape = maximum === 10 ? (tenths ? /^\d{1,2}([.,]\d)?$/ : /^\d{1,2}([.,][05])?$/) : /^\d{1,4}([.,]\d{1,2})?$/;
  if (!shape.test(value)) return false;
  return Number(value.replace(",", ".")) <= maximum;
}

/** Why a typed mark (or judge's total) is not valid, or null when it is. */
export function markProblem(text: string, maximum = 10, tenths = false): Problem | null {
  if (validMark(text, maximum, tenths)) return null;
  if (maximum !== 10) return { key: "invalid_total", values: { max: maximum } };
  return { key: tenths ? "invalid_mark_tenths" : "invalid_mark" };
}

/** The value sent for a typed mark or result: trimmed, "," made ".", blank as null. */
export function sentValue(text: string): string | null {
  const value = text.trim().replace(",", ".");
  return value === "" ? null : value;
}

/** In fast mode a single digit followed by "." or "," stands for that digit and a half. */
export function fastMark(text: string): string | null {
  const match = /^(\d)[.,]$/.exec(text.trim());
  return match ? `${match[1]}.5` : null;
}

const RESULT = /^(\d+([.,]\d+)?|\d+:[0-5]\d([.,]\d+)?|\d{1,2}:[0-5]\d:[0-5]\d([.,]\d+)?)$/;

/** Whether a typed result is valid: a number, minutes:seconds or hours:minutes:seconds, each with an optional fraction. */
export function validResult(text: string): boolean {
  const value = text.trim();
  return value === "" || RESULT.test(value);
}

/** Whether a result field holds a time of day (a clock), a duration, or else a number. */
export function resultKind(field: string): "clock" | "time" | "number" {
  if (field.endsWith("_start") || field.endsWith("_finish")) return "clock";
  if (field.startsWith("zeit") || ["time", "start", "finish", "sekunden"].includes(field) || field.endsWith("_time") || field.endsWith("neutralised")) return "time";
  return "number";
}

const RESULT_PROBLEMS = { clock: "invalid_clock", time: "invalid_time", number: "invalid_number" } as const;

/** Why a typed result is not valid, or null when it is: what the field accepts. */
export function resultProblem(field: string, text: string): Problem | null {
  return validResult(text) ? null : { key: RESULT_PROBLEMS[resultKind(field)] };
}

/** How a stored result value shows in its field: clock readings with their hours, the times of a
 * class whose times read on a clock (its scales' `clock`: a cross) in minutes and seconds. */
export function shownResult(field: string, stored: string | null | undefined, clock: boolean): string {
  if (stored === null || stored === undefined) return "";
  if (field.endsWith("_start") || field.endsWith("_finish")) return clockText(stored, true);
  if (clock && field.startsWith("zeit")) return clockText(stored, false);
  return stored;
}

/** The round of a field key and whether it holds a time. */
export function fieldRound(field: string): { round: string; time: boolean } {
  const match = /^(strafpunkte|zeit)_(initial|stechen)_(\d)$/.exec(field);
  if (!match) return { round: field, time: false };
  return { round: match[2] === "stechen" ? `J${match[3]}` : match[3], time: match[1] === "zeit" };
}

type Say = (key: string) => string;

const PLAIN_FIELDS: Record<string, string> = {
  start: "field_start",
  finish: "field_finish",
  penalties: "pen_short",
  neutralised: "field_neutralised",
  time: "time_short",
  zeit: "time_short",
  hindernis: "field_obstacle_faults",
  andere: "field_other_faults",
  abwuerfe: "field_knockdowns",
  uebrige: "field_others",
  sekunden: "field_seconds",
  punkte: "field_points",
};
const PART_FIELDS: Record<string, string> = { start: "field_start", finish: "field_finish", penalties: "pen_short", neutralised: "field_neutralised" };
const HALT_FIELDS: Record<string, string> = { time: "time_short", penalties: "pen_short", neutralised: "field_neutralised" };

export interface FieldFacts {
  fields: readonly string[];
  points: boolean;
  two_phase: boolean;
  faults_in_seconds: boolean;
}

/** The label of a field with its own name, or null for a field labelled by its round and kind. */
export function specialLabel(field: string, facts: FieldFacts, say: Say): string | null {
  let match = /^([ab])_(start|finish|penalties|neutralised)$/.exec(field);
  if (match) return `${match[1].toUpperCase()} · ${say(PART_FIELDS[match[2]])}`;
  match = /^h(\d+)_(time|penalties|neutralised)$/.exec(field);
  if (match) return `H${match[1]} · ${say(HALT_FIELDS[match[2]])}`;
  match = /^note_(\d)$/.exec(field);
  if (match) return `${say("field_mark")} ${match[1]}`;
  match = /^(zeit|hindernis|andere)_(\d)$/.exec(field);
  if (match) {
    const kind = match[1] === "zeit" ? say("time_short") : `${say(match[1] === "hindernis" ? "field_obstacle_faults" : "field_other_faults")}${facts.faults_in_seconds ? " (s)" : ""}`;
    const rounds = facts.fields.filter((f) => /^zeit_\d$/.test(f)).length;
    return rounds > 1 ? `${say("round")} ${match[2]} · ${kind}` : kind;
  }
  if (field in PLAIN_FIELDS) return say(PLAIN_FIELDS[field]);
  return null;
}

/** The title of a round: jump-off rounds numbered when a second one exists, others by phase or round. */
export function roundTitle(round: string, facts: FieldFacts, say: Say): string {
  if (round.startsWith("J")) return facts.fields.some((f) => f.endsWith("stechen_2")) ? `${say("jump_off")} ${round.slice(1)}` : say("jump_off");
  return `${say(facts.two_phase ? "phase" : "round")} ${round}`;
}

/** The short kind label of a field without a name of its own. */
export function kindLabel(field: string, facts: FieldFacts, say: Say): string {
  if (fieldRound(field).time) return say("time_short");
  return say(facts.points ? "field_points" : "pen_short");
}

/** The rounds of the fields in column order, each with its fields. */
export function roundsOf(fields: readonly string[]): { round: string; fields: string[] }[] {
  const rounds: { round: string; fields: string[] }[] = [];
  for (const field of fields) {
    const { round } = fieldRound(field);
    const last = rounds[rounds.length - 1];
    if (last && last.round === round) last.fields.push(field);
    else rounds.push({ round, fields: [field] });
  }
  return rounds;
}

/** The full label of a field: its own name, or by kind with the round's title when there are several rounds. */
export function fieldLabel(field: string, facts: FieldFacts, say: Say): string {
  const special = specialLabel(field, facts, say);
  if (special !== null) return special;
  const kind = kindLabel(field, facts, say);
  return roundsOf(facts.fields).length > 1 ? `${roundTitle(fieldRound(field).round, facts, say)} · ${kind}` : kind;
}

/** The fewest digits a result field's input shows whole: a clock, a time or a number of its kind. */
const FIELD_DIGITS = { clock: 10, time: 5, number: 3 } as const;

/**
 * How many digits wide a result field's inputs are: the longest of the values shown in the column,
 * and at least what a value of its kind needs, so that no value shows cut and the column keeps its
 * width while a value of its usual length is typed.
 */
export function fieldDigits(field: string, shown: readonly string[]): number {
  return Math.max(FIELD_DIGITS[resultKind(field)], ...shown.map((text) => text.length));
}

/** Result columns under one title of the wide table's first head row, each with the head under it. */
export interface HeadGroup {
  title: string | null;
  columns: { field: string; head: string }[];
}

/**
 * The wide table's heads: the fields of one round (a jumping round or jump-off, a cones round) or
 * of one part of a marathon (A, B, an obstacle) stand under one title, each headed by the rest of
 * its label, so that narrow columns keep short heads; a field of no such group has its whole label
 * and no title.
 */
export function headGroups(facts: FieldFacts, say: Say): HeadGroup[] {
  const special = facts.fields.some((f) => specialLabel(f, facts, say) !== null);
  const rounds = roundsOf(facts.fields).length > 1;
  const groups: HeadGroup[] = [];
  for (const field of facts.fields) {
    let title: string | null = null;
    let head: string;
    if (!special) {
      title = rounds ? roundTitle(fieldRound(field).round, facts, say) : null;
      head = kindLabel(field, facts, say);
    } else {
      const label = specialLabel(field, facts, say) ?? field;
      const at = label.indexOf(" · ");
      const grouped = /^([ab]_|h\d+_|(zeit|hindernis|andere)_\d$)/.test(field) && at >= 0;
      title = grouped ? label.slice(0, at) : null;
      head = grouped ? label.slice(at + 3) : label;
    }
    const last = groups[groups.length - 1];
    if (last && title !== null && last.title === title) last.columns.push({ field, head });
    else groups.push({ title, columns: [{ field, head }] });
  }
  return groups;
}
