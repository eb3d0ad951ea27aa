// The page's language and developer mode as stored: French unless "de" or "it" is stored.

import { readChoice, readFlag } from "../frame/storage";

export const LANGUAGES = ["fr", "de", "it"] as const;
export type Language = (typeof LANGUAGES)[number];

export const LANGUAGE_NAMES: Record<Language, string> = { fr: "Français", de: "Deutsch", it: "Italiano" };

/** The Swiss locale of each language, for dates and numbers. */
export const LOCALES: Record<Language, string> = { fr: "fr-CH", de: "de-CH", it: "it-CH" };

export function readLanguage(): Language {
  return readChoice("language", LANGUAGES, "fr");
}

export function readDeveloper(): boolean {
  return readFlag("developer");
}
