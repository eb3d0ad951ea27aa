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
