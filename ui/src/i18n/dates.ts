// Dates and counts in the Swiss forms of the three languages. A show date is a stored "YYYY-MM-DD"
// text, possibly followed by a time part: its first ten characters are taken as a calendar day at
// noon, so no time zone can shift it to another day.

import { LOCALES, type Language } from "./language";

function dayAtNoon(date: string | null | undefined): Date | null {
  if (!date) return null;
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(date.slice(0, 10));
  if (!match) return null;
  return new Date(Number(match[1]), Number(match[2]) - 1, Number(match[3]), 12);
}

function upperFirst(text: string): string {
  return text.charAt(0).toLocaleUpperCase() + text.slice(1);
}

/** "Dimanche 14 juin", "Sonntag, 14. Juni", "Domenica 14 giugno"; empty for no date. */
export function longDate(date: string | null | undefined, language: Language): string {
  const day = dayAtNoon(date);
  if (!day) return "";
  return upperFirst(day.toLocaleDateString(LOCALES[language], { weekday: "long", day: "numeric", month: "long" }));
}

/** "dim 14.6."; empty for no date. */
export function shortDate(date: string | null | undefined, language: Language): string {
  const day = dayAtNoon(date);
  if (!day) return "";
  const weekday = day.toLocaleDateString(LOCALES[language], { weekday: "short" }).replace(".", "");
  return `${weekday} ${day.getDate()}.${day.getMonth() + 1}.`;
}

/** The first day, and " – " with the last day when the two differ, both as long dates. */
export function dateRange(from: string | null | undefined, to: string | null | undefined, language: Language): string {
  const first = longDate(from, language);
  const last = longDate(to, language);
  return last && last !== first ? `${first} – ${last}` : first;
}

/** Day, abbreviated month, hour and minute of a moment given in milliseconds. */
export function dateTime(millis: number, language: Language): string {
  return new Date(millis).toLocaleString(LOCALES[language], {
    day: "numeric",
    month: "short",
    hour: "2-digit",
    minute: "2-digit",
  });
}

/** The abbreviated month of a show date without its "."; empty for no date. */
export function monthBadge(date: string | null | undefined, language: Language): string {
  const day = dayAtNoon(date);
  if (!day) return "";
  return day.toLocaleDateString(LOCALES[language], { month: "short" }).replace(".", "");
}

/** The day of the month of a show date; empty for no date. */
export function dayOfMonth(date: string | null | undefined): string {
  const day = dayAtNoon(date);
  return day ? String(day.getDate()) : "";
}

/** A count with the language's Swiss grouping of thousands. */
export function formatCount(count: number, language: Language): string {
  return count.toLocaleString(LOCALES[language]);
}
