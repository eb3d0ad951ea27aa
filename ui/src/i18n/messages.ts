// Translation of the native side's English messages into the user's language.
//
// The native side answers every failure with one English text: a message template with values filled
// into its "{}" holes, several failures joined by "; ". Each template of MESSAGE_TABLE is compiled once
// into its literal pieces; a text matches a template when it is the first piece, then for each hole one
// or more characters, then the next piece, and so on to the end, the earlier holes taking as few
// characters as possible. Matching scans left to right with indexOf: taking the earliest place of each
// piece is also the lazy choice, and it never backtracks, so a text costs at most one pass per piece.
//
// Templates are tried longest literal first (then fewest holes, then table order), so the fixed
// "missing argument class" wins over "missing argument {}". A value that holds three letters in a row
// may itself be a message: it is translated too, down to depth 3.

import { MESSAGE_TABLE } from "./messageTable";
import { readLanguage, readDeveloper, type Language } from "./language";

interface Compiled {
  pieces: string[]; // holes + 1 pieces
  holes: number;
  literal: number; // total length of the pieces in UTF-16 code units
  order: number;
  texts: Record<Language, string>;
}

const HOLE = "{}";
const MAX_DEPTH = 3;
const HAS_WORD = /\p{L}{3}/u;

function compile(): Compiled[] {
  const compiled = MESSAGE_TABLE.map(([en, fr, de, it], order) => {
    const pieces = en.split(HOLE);
    return {
      pieces,
      holes: pieces.length - 1,
      literal: pieces.reduce((sum, p) => sum + p.length, 0),
      order,
      texts: { fr, de, it },
    };
  });
  compiled.sort((a, b) => b.literal - a.literal || a.holes - b.holes || a.order - b.order);
  return compiled;
}

const COMPILED = compile();
const FALLBACK = MESSAGE_TABLE.find(([en]) => en === "unknown error");

/** The values of the holes when `text` matches the template whole, else null. */
export function matchPieces(pieces: readonly string[], text: string): string[] | null {
  const first = pieces[0];
  if (pieces.length === 1) return text === first ? [] : null;
  const last = pieces[pieces.length - 1];
  const end = text.length - last.length; // where the last piece must start
  if (end < first.length || !text.startsWith(first) || !text.endsWith(last)) return null;
  const values: string[] = [];
  let pos = first.length;
  for (let i = 1; i < pieces.length - 1; i++) {
    const piece = pieces[i];
    // The hole takes at least one character; the piece is searched from there.
    const at = piece === "" ? pos + 1 : text.indexOf(piece, pos + 1);
    if (at < 0 || at + piece.length > end) return null;
    values.push(text.slice(pos, at));
    pos = at + piece.length;
  }
  if (end - pos < 1) return null;
  values.push(text.slice(pos, end));
  return values;
}

function dropFinalDot(text: string): string {
  return text.endsWith(".") ? text.slice(0, -1) : text;
}

function fill(text: string, values: string[], language: Language, depth: number): string {
  let out = text;
  values.forEach((value, index) => {
    let replacement = value;
    if (depth < MAX_DEPTH && HAS_WORD.test(value)) {
      const inner = translateAt(value, language, depth + 1);
      if (inner !== null) replacement = dropFinalDot(inner);
    }
    out = out.split(`{${index + 1}}`).join(replacement);
  });
  return out;
}

/** The translation of `message` at nesting `depth`, or null when no template knows it. */
export function translateAt(message: string, language: Language, depth: number): string | null {
  const text = message.trim();
  if (text.includes("; ")) {
    const parts = text.split("; ").map((part) => translateAt(part, language, depth + 1));
    if (parts.every((part): part is string => part !== null)) {
      return parts.map((part, i) => (i < parts.length - 1 ? dropFinalDot(part) : part)).join(" · ");
    }
  }
  for (const entry of COMPILED) {
    const values = matchPieces(entry.pieces, text);
    if (values === null) continue;
    const target = entry.texts[language] || entry.texts.fr;
    return fill(target, values, language, depth);
  }
  return null;
}

// Some of the office's messages come already written in the language the page asked for (a print's
// reasons, in the print's language). A message is taken as written in a language when at least two
// of its words are words of the table's texts in that language and of no English template, and
// such words outnumber the English ones.
const WORD = /\p{L}{3,}/gu;
const wordsOf = (text: string) => (text.toLowerCase().match(WORD) ?? []) as string[];

function vocabulary(pick: (row: (typeof MESSAGE_TABLE)[number]) => string): Set<string> {
  return new Set(MESSAGE_TABLE.flatMap((row) => wordsOf(pick(row))));
}

let vocabularies: Record<Language | "en", Set<string>> | null = null;

/** Whether `text` reads as written in `language` rather than in English. */
export function writtenIn(text: string, language: Language): boolean {
  vocabularies ??= { en: vocabulary(([en]) => en), fr: vocabulary(([, fr]) => fr), de: vocabulary(([, , de]) => de), it: vocabulary(([, , , it]) => it) };
  const { en } = vocabularies;
  const own = vocabularies[language];
  let mine = 0;
  let english = 0;
  for (const word of wordsOf(text)) {
    if (own.has(word) && !en.has(word)) mine += 1;
    else if (en.has(word) && !own.has(word)) english += 1;
  }
  return mine >= 2 && mine > english;
}

/** The text to show for a native message: its translation, the office's own text when it is
 * written in the page's language already, else the general failure text. */
export function translateMessage(message: unknown, language: Language = readLanguage()): string {
  const received = typeof message === "string" ? message : String(message);
  const translated = translateAt(received, language, 0);
  if (translated !== null) return translated;
  if (writtenIn(received, language)) return received.trim();
  const general = FALLBACK ? FALLBACK[{ fr: 1, de: 2, it: 3 }[language]] || FALLBACK[1] : "Impossible.";
  return readDeveloper() ? `${general} (${received})` : general;
}
