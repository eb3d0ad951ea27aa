// The answers the sending screen reads, and the pure rules it shows them by: the sent state of a
// row, the kind of its send button, and the summary and text of a request the simulation received.

import type { TextKey } from "../../i18n/dictionaries";

export interface Connection {
  server?: string | null;
  training: boolean;
  rehearsal: boolean;
  online: boolean;
  has_key: boolean;
  key_end: string | null;
}

export interface SentMark {
  millis: number;
  author: string;
}

export interface SendClass {
  id: string;
  published: number;
  number: string;
  name: string;
  title: string;
  scoring: string;
  discipline: string;
  category: string;
  results: number;
  status: "planned" | "running" | "final";
}

export interface SendRow {
  class: SendClass;
  lists_here: boolean;
  start_lists_sent: SentMark | null;
  start_lists_changed: boolean;
  results_sent: SentMark | null;
  results_changed: boolean;
}

export interface SendingView {
  event_sent: SentMark | null;
  rows: SendRow[];
}

export interface RegistryState {
  persons: number;
  horses: number;
  persons_at?: number | null;
  horses_at?: number | null;
  simulated?: boolean;
}

export interface ReceivedRequest {
  millis: number;
  method: string;
  path: string;
  query: [string, string][];
  body: unknown;
  status: number;
  answer: unknown;
}

export type SentState = "not_sent" | "changed" | "sent";

export function sentState(sent: SentMark | null | undefined, changed: boolean): SentState {
  if (!sent) return "not_sent";
  return changed ? "changed" : "sent";
}

/** Not sent: a secondary "send"; changed since: a primary "send again"; sent: a menu. */
export type SendButtonKind = "send" | "resend" | "menu";

export function sendButtonKind(state: SentState): SendButtonKind {
  if (state === "not_sent") return "send";
  return state === "changed" ? "resend" : "menu";
}

/** The busy ids of the sending buttons: the event, a published class's lists, a class's results. */
export const busyIds = {
  event: "event",
  lists: (published: number) => `l${published}`,
  results: (classId: string) => `r${classId}`,
};

/** The warnings of a send's answer: its "warnings" texts, none when absent. */
export function answerWarnings(answer: unknown): string[] {
  if (answer === null || typeof answer !== "object") return [];
  const warnings = (answer as { warnings?: unknown }).warnings;
  return Array.isArray(warnings) ? warnings.filter((w): w is string => typeof w === "string") : [];
}

/** The preformatted text of a received request: the query, the body, then the status and answer. */
export function requestText(request: ReceivedRequest): string {
  const parts: string[] = [];
  if (request.query.length > 0) {
    parts.push(`?${request.query.map(([name, value]) => `${name}=${value}`).join("&")}`, "");
  }
  if (request.body !== null && request.body !== undefined) parts.push(JSON.stringify(request.body, null, 2));
  parts.push("", `→ ${request.status} ${JSON.stringify(request.answer, null, 2)}`);
  return parts.join("\n");
}

/** What a request to the federation carried, in words: its kind (a text key, or null for an
 * endpoint without one, shown by its path), the classes it names, how many lines it sent and what
 * the answer said. */
export interface RequestSummary {
  what: TextKey | null;
  classes: string[];
  lines: number | null;
  answer: string;
}

const REQUEST_KINDS: Record<string, TextKey> = {
  putVeranstaltung: "sim_what_event",
  putStartlisten: "sim_what_start_lists",
  deleteStartlisten: "sim_what_withdraw",
  putResultate: "sim_what_results",
  putZwischenresultate: "sim_what_intermediate",
};

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

export function requestSummary(request: ReceivedRequest): RequestSummary {
  const endpoint = request.path.split("/").pop() ?? request.path;
  const body = isObject(request.body) ? request.body : {};
  const classes: string[] = [];
  const note = (value: unknown) => {
    if ((typeof value === "string" || typeof value === "number") && String(value) !== "" && !classes.includes(String(value))) classes.push(String(value));
  };
  note(body.nummer);
  let lines: number | null = null;
  if (Array.isArray(body.resultate)) lines = body.resultate.length;
  if (Array.isArray(body.startlisten)) {
    lines = 0;
    for (const list of body.startlisten) {
      if (!isObject(list)) continue;
      note(list.nummer);
      const rows = Object.values(list).find(Array.isArray);
      lines += rows ? rows.length : 0;
    }
  }
  if (classes.length === 0) note(body.ausschreibung_pruefung_id);
  const said = isObject(request.answer) ? (request.answer.message ?? request.answer.error ?? request.answer.status) : request.answer;
  const answer = typeof said === "string" && said !== "" ? `${request.status} · ${said}` : String(request.status);
  return { what: REQUEST_KINDS[endpoint] ?? null, classes, lines, answer };
}

/** The local calendar day ("YYYY-MM-DD") of a time in milliseconds. */
export function dayOfMillis(millis: number): string {
  const date = new Date(millis);
  const two = (n: number) => String(n).padStart(2, "0");
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}
