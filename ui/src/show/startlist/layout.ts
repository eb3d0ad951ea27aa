// The rules of the layout dialog that depend on no screen: the kinds a class offers, time texts,
// the block count and the layout sent to `set_layout`.

import type { TextKey } from "../../i18n/dictionaries";
import type { Layout, StartListSetup } from "./startLines";

export type LayoutKind = "Plain" | "Blocks" | "StartTimes";

export function layoutKind(layout: Layout): LayoutKind {
  if (layout === "Plain") return "Plain";
  return "Blocks" in layout ? "Blocks" : "StartTimes";
}

/** Plain always; blocks for dressage; start times for dressage and every phase but multitest;
 * the current kind always. */
export function offeredKinds(discipline: string, phase: string | null, current: LayoutKind): LayoutKind[] {
  const kinds: LayoutKind[] = ["Plain"];
  if (discipline === "CD" || current === "Blocks") kinds.push("Blocks");
  if (discipline === "CD" || (phase !== null && phase !== "multitest") || current === "StartTimes") kinds.push("StartTimes");
  return kinds;
}

export function layoutHint(kinds: readonly LayoutKind[]): TextKey {
  if (kinds.includes("Blocks")) return "layout_hint";
  return kinds.includes("StartTimes") ? "layout_hint_times" : "layout_hint_plain";
}

/** Minutes after midnight as "HH:MM", hours taken modulo 24. */
export function timeText(minutes: number): string {
  const hours = Math.floor(minutes / 60) % 24;
  return `${String(hours).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
}

/** A typed time of day ("8:05", "08h05", "8.05") in minutes after midnight, or null. */
export function readTime(text: string): number | null {
  const match = /^(\d{1,2})[:h.](\d{2})$/.exec(text.trim());
  if (!match) return null;
  const hours = Number(match[1]);
  const minutes = Number(match[2]);
  return hours <= 23 && minutes <= 59 ? hours * 60 + minutes : null;
}

/** A whole number of at least 1 typed as digits, or null. */
export function readCount(text: string): number | null {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value >= 1 ? value : null;
}

/** The number of blocks: ceil(P / size) and at least 1, P the starters (without those not
 * starting when they move up). */
export function blockCount(starters: number, notStarting: number, size: number, moveUp: boolean): number {
  const playing = moveUp ? starters - notStarting : starters;
  return Math.max(1, Math.ceil(playing / Math.max(1, size)));
}

export interface LayoutForm {
  kind: LayoutKind;
  size: string;
  headings: string[];
  blocksMoveUp: boolean;
  first: string;
  minutes: string;
  breaks: { from: string; to: string }[];
  timesMoveUp: boolean;
  lineCount: string;
  lineText: string;
}

export function breakValid(pause: { from: string; to: string }): boolean {
  const from = readTime(pause.from);
  const to = readTime(pause.to);
  return from !== null && to !== null && from < to;
}

export function formValid(form: LayoutForm): boolean {
  if (form.kind === "Blocks") return readCount(form.size) !== null;
  if (form.kind === "StartTimes") return readTime(form.first) !== null && readCount(form.minutes) !== null && form.breaks.every(breakValid);
  return true;
}

/** The line after a number of starters: [n, text] for a whole number above 0, else null. */
export function lineAfter(count: string, text: string, fallback: string): [number, string] | null {
  const n = readCount(count);
  return n === null ? null : [n, text.trim() || fallback];
}

/** The setup sent for a valid form. */
export function setupOf(form: LayoutForm, blocks: number, groundCare: string): StartListSetup {
  if (form.kind === "StartTimes") {
    return {
      layout: {
        StartTimes: {
          first: readTime(form.first) as number,
          minutes: readCount(form.minutes) as number,
          breaks: form.breaks.map((pause) => [readTime(pause.from) as number, readTime(pause.to) as number]),
          move_up: form.timesMoveUp,
        },
      },
      line_after: null,
    };
  }
  const line = lineAfter(form.lineCount, form.lineText, groundCare);
  if (form.kind === "Blocks") {
    return { layout: { Blocks: { size: readCount(form.size) as number, headings: Array.from({ length: blocks }, (_, i) => form.headings[i] ?? ""), move_up: form.blocksMoveUp } }, line_after: line };
  }
  return { layout: "Plain", line_after: line };
}

/** The form of a setup; the defaults of the kinds it is not. */
export function formOf(setup: StartListSetup, programmeMinutes: number | null): LayoutForm {
  const layout = setup.layout;
  const blocks = layout !== "Plain" && "Blocks" in layout ? layout.Blocks : { size: 10, headings: [], move_up: true };
  const times = layout !== "Plain" && "StartTimes" in layout ? layout.StartTimes : { first: 480, minutes: programmeMinutes ?? 6, breaks: [], move_up: false };
  return {
    kind: layoutKind(layout),
    size: String(blocks.size),
    headings: [...blocks.headings],
    blocksMoveUp: blocks.move_up,
    first: timeText(times.first),
    minutes: String(times.minutes),
    breaks: times.breaks.map(([from, to]) => ({ from: timeText(from), to: timeText(to) })),
    timesMoveUp: times.move_up,
    lineCount: setup.line_after ? String(setup.line_after[0]) : "",
    lineText: setup.line_after ? setup.line_after[1] : "",
  };
}
