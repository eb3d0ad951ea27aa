// Every key the page keeps in the browser's storage, with its allowed values and default. A value
// that is missing, unreadable or not allowed reads as the default (see storage.ts).

import { LANGUAGES, type Language } from "../i18n/language";
import { readChoice, readFlag, readStored, writeFlag, writeStored } from "./storage";
import { ACCENTS, THEME_CHOICES, type Accent, type ThemeChoice } from "./theme";
import { readZoom } from "./zoom";

export const CLASS_TABS = ["list", "entry", "ranking", "settings"] as const;
export const CARD_PAPERS = ["a5", "a4"] as const;
export const CLASSES_TABS = ["programme", "prepare", "combined"] as const;
export const DEFAULT_START_LIST_COLUMNS = ["remarks"];
export const DEFAULT_LABEL_SHEET = "3475";

export const preferences = {
  language: (): Language => readChoice("language", LANGUAGES, "fr"),
  developer: (): boolean => readFlag("developer"),
  setDeveloper: (on: boolean) => writeFlag("developer", on),
  theme: (): ThemeChoice => readChoice("theme", THEME_CHOICES, "system"),
  accent: (): Accent => readChoice("accent", ACCENTS, "corail"),
  zoom: readZoom,
  sidebarFolded: (): boolean => readFlag("sidebar-folded"),
  classTab: () => readChoice("class-tab", CLASS_TABS, "list"),
  setClassTab: (tab: (typeof CLASS_TABS)[number]) => writeStored("class-tab", tab),
  /** The start list's columns: a stored JSON list of names, else the default. */
  startListColumns(): string[] {
    try {
      const value: unknown = JSON.parse(readStored("start-list-columns-2") ?? "null");
      return Array.isArray(value) && value.every((name) => typeof name === "string") ? value : DEFAULT_START_LIST_COLUMNS;
    } catch {
      return DEFAULT_START_LIST_COLUMNS;
    }
  },
  /** Stores the columns; null resets them to the default. */
  setStartListColumns: (columns: string[] | null) => writeStored("start-list-columns-2", columns === null ? null : JSON.stringify(columns)),
  cardPaper: () => readChoice("card-paper", CARD_PAPERS, "a4"),
  setCardPaper: (paper: (typeof CARD_PAPERS)[number]) => writeStored("card-paper", paper),
  labelSheet: (): string => readStored("label-sheet") || DEFAULT_LABEL_SHEET,
  setLabelSheet: (id: string) => writeStored("label-sheet", id),
  numbersFollow: (): boolean => readFlag("numbers-follow"),
  setNumbersFollow: (on: boolean) => writeFlag("numbers-follow", on),
  fastMarks: (): boolean => readFlag("fast-marks"),
  setFastMarks: (on: boolean) => writeFlag("fast-marks", on),
  letterText: (show: string): string => readStored(`letter-text:${show}`) ?? "",
  setLetterText: (show: string, text: string) => writeStored(`letter-text:${show}`, text),
  classesTab: () => readChoice("classes-tab", CLASSES_TABS, "programme", "session"),
  setClassesTab: (tab: (typeof CLASSES_TABS)[number]) => writeStored("classes-tab", tab, "session"),
  /** "event" or a day's date. */
  officialsTab: (): string => readStored("officials-tab", "session") || "event",
  setOfficialsTab: (tab: string) => writeStored("officials-tab", tab, "session"),
};
