// The page's dictionaries and the rules that build texts from them: placeholders, plural forms,
// reason names and the labels of edits.

import { de } from "./de";
import { fr, type TextKey } from "./fr";
import { it } from "./it";
import type { Language } from "./language";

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

/** The key's "_one" text when the count is exactly 1 and that text exists, else the key's text. */
export function pluralText(language: Language, count: number, key: TextKey): string {
  if (count === 1) {
    const one = lookup(language, `${key}_one`);
    if (one !== undefined) return one;
  }
  return text(language, key);
}

/** The name of a reason for not finishing, or the federation's code itself when it is new. */
export function reasonName(language: Language, code: string): string {
  return lookup(language, `reason_${code}`) ?? code;
}

/** The label of an edit for the undo and redo toasts, or the native label when it has no text. */
export function changeLabel(language: Language, label: string): string {
  return lookup(language, `change_${label}`) ?? label;
}
