// The page's dictionaries and the rules that build texts from them: placeholders, plural forms,
// reason names and the labels of edits.

import { de } from "./de";
import { fr, type TextKey } from "./fr";
import { it } from "./it";
import { LOCALES, type Language } from "./language";

export type { TextKey } from "./fr";

/** French typography: a narrow no-break space before ":", ";", "?", "!" and "»", and after "«". */
export function frenchTypography(text: string): string {
  return text.replace(/ ([:;?!»])/g, "\u202f$1").replace(/« /g, "«\u202f");
}

function withTypography(dictionary: Record<TextKey, string>): Record<TextKey, string> {
  const out = {} as Record<TextKey, string>;
  for (const key of Object.keys(dictionary) as TextKey[]) out[key] = frenchTypography(dictionary[key]);
  return out;
}

export const DICTIONARIES: Record<Language, Readonly<Record<TextKey, string>>> = {
  fr: withTypography(fr),
  de,
  it,
};

function lookup(language: Language, key: string): string | undefined {
  const dictionary = DICTIONARIES[language] as Readonly<Record<string, string>>;
  return Object.prototype.hasOwnProperty.call(dictionary, key) ? dictionary[key] : undefined;
}

export function text(language: Language, key: TextKey): string {
  return DICTIONARIES[language][key];
}

/** Replaces the first occurrence of each "{name}" placeholder given. */
export function fillText(template: string, values: Record<string, string | number>): string {
  let out = template;
  for (const [name, value] of Object.entries(values)) out = out.replace(`{${name}}`, () => String(value));
  return out;
}

// The language's own plural rules (from the platform): French takes the singular for 0 and 1,
// German and Italian for 1 only.
const PLURAL_RULES: Record<Language, Intl.PluralRules> = {
  fr: new Intl.PluralRules(LOCALES.fr),
  de: new Intl.PluralRules(LOCALES.de),
  it: new Intl.PluralRules(LOCALES.it),
};

/** The key's "_one" text when the language says the count takes the singular and that text exists, else the key's text. */
export function pluralText(language: Language, count: number, key: TextKey): string {
  if (PLURAL_RULES[language].select(count) === "one") {
    const one = lookup(language, `${key}_one`);
    if (one !== undefined) return one;
  }
  return text(language, key);
}

/**
 * The dictionary key of a federation reason: the federation names each reason by one German word
 * or phrase ("ausgeschieden Sturz Reiter"), which becomes "reason_ausgeschieden_sturz_reiter"
 * (lower case, umlauts written out, blanks as "_").
 */
export function reasonKey(code: string): string {
  const word = code
    .trim()
    .toLowerCase()
    .replace(/ä/g, "ae")
    .replace(/ö/g, "oe")
    .replace(/ü/g, "ue")
    .replace(/\s+/g, "_");
  return `reason_${word}`;
}

/** The name of a reason for not finishing in the page's language, or the federation's own name when the page does not know it. */
export function reasonName(language: Language, code: string): string {
  return lookup(language, reasonKey(code)) ?? code;
}

/** The label of an edit for the undo and redo toasts, or the native label when it has no text. */
export function changeLabel(language: Language, label: string): string {
  return lookup(language, `change_${label}`) ?? label;
}
