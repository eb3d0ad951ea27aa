// The history's lines as the screen groups and marks them: day cards in the answer's order, and an
// icon and colour for each kind of change (the first rule that fits).

import type { Texts } from "../../i18n/I18n";
import { LOCALES, type Language } from "../../i18n/language";

export interface HistoryLine {
  millis: number;
  author: string;
  device: string;
  kind: string;
  text: string;
  count: number;
}

export type KindIcon = "download" | "send" | "check" | "reopen" | "results" | "startlist" | "officials" | "team" | "combined" | "person" | "settings";
export type KindTone = "info" | "ok" | "warn" | "accent" | "neutral";

const RULES: [(kind: string) => boolean, KindIcon, KindTone][] = [
  [(k) => ["Delivered", "Imported", "LookedUp"].some((w) => k.includes(w)), "download", "info"],
  [(k) => k.includes("Uploaded"), "send", "info"],
  [(k) => k.includes("ClassFinalised"), "check", "ok"],
  [(k) => k.includes("ClassReopened"), "reopen", "warn"],
  [(k) => ["Result", "Sheet", "RankSet"].some((w) => k.includes(w)), "results", "accent"],
  [(k) => k.includes("StartsSet"), "startlist", "neutral"],
  [(k) => k.includes("Assignment"), "officials", "neutral"],
  [(k) => k.includes("Team"), "team", "neutral"],
  [(k) => k.includes("Combined"), "combined", "neutral"],
  [(k) => ["Entry", "Person", "Horse", "Address"].some((w) => k.includes(w)), "person", "neutral"],
];

export function kindLook(kind: string): { icon: KindIcon; tone: KindTone } {
  const rule = RULES.find(([fits]) => fits(kind));
  return rule ? { icon: rule[1], tone: rule[2] } : { icon: "settings", tone: "neutral" };
}

/** The day of a moment written long (weekday, day, month) with its first letter upper-cased, as
 * every long date of the page: "Samedi 19 décembre", "Sabato 19 dicembre". */
export function dayTitle(millis: number, language: Language): string {
  const text = new Date(millis).toLocaleDateString(LOCALES[language], { weekday: "long", day: "numeric", month: "long" });
  return text.charAt(0).toLocaleUpperCase() + text.slice(1);
}

/** Two-digit hour and minute of a moment. */
export function timeOf(millis: number, language: Language): string {
  return new Date(millis).toLocaleTimeString(LOCALES[language], { hour: "2-digit", minute: "2-digit" });
}

/** Lines grouped into days in the answer's order: a new group whenever the day text differs from the previous line's. */
export function groupByDay(lines: HistoryLine[], language: Language): { title: string; lines: HistoryLine[] }[] {
  const groups: { title: string; lines: HistoryLine[] }[] = [];
  for (const line of lines) {
    const title = dayTitle(line.millis, language);
    const last = groups[groups.length - 1];
    if (last && last.title === title) last.lines.push(line);
    else groups.push({ title, lines: [line] });
  }
  return groups;
}

// The office stores the author of an undo or a redo as the author followed by " (undo)" or
// " (redo)"; the stored text stays as it is (peers and files rely on it), only the line shows the
// word in the page's language.
const STEP_WORD = / \((undo|redo)\)$/;

/** The author, with the undo or redo word in the page's language. */
export function authorName(author: string, texts: Pick<Texts, "t">): string {
  return author.replace(STEP_WORD, (_, word: string) => ` (${texts.t(word === "undo" ? "history_undone" : "history_redone")})`);
}

/** The author, and " · " with the device unless it is empty or "dev". */
export function authorText(line: Pick<HistoryLine, "author" | "device">, texts: Pick<Texts, "t">): string {
  const author = authorName(line.author, texts);
  return line.device === "" || line.device === "dev" ? author : `${author} · ${line.device}`;
}
