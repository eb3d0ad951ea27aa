// The language shared by every screen, and the texts hook that screens read their words from.

import { createContext, useContext, useMemo, type ReactNode } from "react";
import { dateRange, dateTime, formatCount, longDate, monthBadge, shortDate } from "./dates";
import { changeLabel, fillText, pluralText, reasonName, text, type TextKey } from "./dictionaries";
import type { Language } from "./language";

const LanguageContext = createContext<Language>("fr");

export function LanguageProvider({ language, children }: { language: Language; children: ReactNode }) {
  return <LanguageContext.Provider value={language}>{children}</LanguageContext.Provider>;
}

// Whether the screens inside show a driving show or a driven class: their competitors are drivers.
const DrivenContext = createContext(false);

export function DrivenProvider({ driven, children }: { driven: boolean; children: ReactNode }) {
  return <DrivenContext.Provider value={driven}>{children}</DrivenContext.Provider>;
}

export function useDriven(): boolean {
  return useContext(DrivenContext);
}

// The words that name competitors, and the words for drivers that take their place when driven.
const DRIVER_KEYS: Partial<Record<TextKey, TextKey>> = { rider: "driver", riders: "drivers" };

export interface Texts {
  language: Language;
  /** The text of a key, with its placeholders filled when values are given. */
  t(key: TextKey, values?: Record<string, string | number>): string;
  /** The count with the language's grouping, a space and the plural text of the key. */
  counted(count: number, key: TextKey): string;
  plural(count: number, key: TextKey): string;
  /** The plural text of a key holding "{n}", with the count written in and other placeholders filled. */
  countText(count: number, key: TextKey, values?: Record<string, string | number>): string;
  count(count: number): string;
  change(label: string): string;
  reason(code: string): string;
  longDate(date: string | null | undefined): string;
  shortDate(date: string | null | undefined): string;
  dateRange(from: string | null | undefined, to: string | null | undefined): string;
  dateTime(millis: number): string;
  monthBadge(date: string | null | undefined): string;
}

export function textsFor(language: Language, driven = false): Texts {
  const word = (key: TextKey): TextKey => (driven ? (DRIVER_KEYS[key] ?? key) : key);
  return {
    language,
    t: (key, values) => (values ? fillText(text(language, word(key)), values) : text(language, word(key))),
    counted: (n, key) => `${formatCount(n, language)} ${pluralText(language, n, word(key))}`,
    plural: (n, key) => pluralText(language, n, word(key)),
    countText: (n, key, values) => fillText(pluralText(language, n, word(key)), { n: formatCount(n, language), ...values }),
    count: (n) => formatCount(n, language),
    change: (label) => changeLabel(language, label),
    reason: (code) => reasonName(language, code),
    longDate: (date) => longDate(date, language),
    shortDate: (date) => shortDate(date, language),
    dateRange: (from, to) => dateRange(from, to, language),
    dateTime: (millis) => dateTime(millis, language),
    monthBadge: (date) => monthBadge(date, language),
  };
}

export function useLanguage(): Language {
  return useContext(LanguageContext);
}

export function useTexts(): Texts {
  const language = useContext(LanguageContext);
  const driven = useContext(DrivenContext);
  return useMemo(() => textsFor(language, driven), [language, driven]);
}
