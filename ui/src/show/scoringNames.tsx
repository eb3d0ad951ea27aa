// The names of the show's scoring tables in the page's language. A class's scoring text is often
// only the code of one of its scoring tables ("ZEIT", "FAHREN_HI"); where it is one, screens show
// the table's name instead, as the prints do. Every screen that names a class by its number and
// title (the sending screen, the class peek, the order dialogs) names it here.

import { createContext, useContext, useMemo, type ReactNode } from "react";
import { useTexts } from "../i18n/I18n";
import type { Language } from "../i18n/language";

export interface ScoringTableName {
  code: string;
  name: string;
  name_fr?: string;
  name_it?: string;
}

const ScoringNamesContext = createContext<readonly ScoringTableName[]>([]);

export function ScoringNamesProvider({ tables, children }: { tables: readonly ScoringTableName[] | undefined; children: ReactNode }) {
  return <ScoringNamesContext.Provider value={tables ?? []}>{children}</ScoringNamesContext.Provider>;
}

/** The name of the table whose code is the trimmed text, in the language (French, then German, when it has none); else the text. */
export function scoringName(tables: readonly ScoringTableName[], text: string, language: Language): string {
  const code = text.trim();
  const table = code ? tables.find((t) => t.code === code) : undefined;
  if (!table) return text;
  const french = table.name_fr || table.name;
  return (language === "de" ? table.name || french : language === "it" ? table.name_it || french : french) || text;
}

type Titled = { name: string; title: string; scoring: string };

/** A class's title whose scoring part is a table's code shows the table's name in its place. */
export function namedTitle(tables: readonly ScoringTableName[], row: Titled, language: Language): string {
  const code = row.scoring.trim();
  if (row.name.trim() !== "" || !code || !row.title.endsWith(code)) return row.title;
  return row.title.slice(0, row.title.length - code.length) + scoringName(tables, code, language);
}

/** A class named by its number (the row's own unless given) and its title, the table named. */
export function namedClass(tables: readonly ScoringTableName[], row: Titled & { number: string }, language: Language, number = row.number): string {
  return [number, namedTitle(tables, row, language)].filter(Boolean).join(" · ");
}

export interface ScoringNames {
  scoring(text: string): string;
  title(row: Titled): string;
  /** The class's number and title, joined by " · " (`number` in place of the row's own). */
  label(row: Titled & { number: string }, number?: string): string;
}

export function useScoringNames(): ScoringNames {
  const tables = useContext(ScoringNamesContext);
  const { language } = useTexts();
  return useMemo(
    () => ({
      scoring: (text) => scoringName(tables, text, language),
      title: (row) => namedTitle(tables, row, language),
      label: (row, number) => namedClass(tables, row, language, number),
    }),
    [tables, language],
  );
}
