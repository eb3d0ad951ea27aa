// The rules of the late-entry and pair-change dialogs: the class search and the choice of classes
// (a team class stands alone), the order of a pair's entries and which of them start checked.

import { searchForm } from "../../widgets/SearchSelect";

export interface PublishedClass {
  id: number;
  number: string;
  date: string;
  discipline: string;
  category: string;
  teams: boolean;
}

export interface Registry {
  persons: number;
  horses: number;
  persons_at: number | null;
  horses_at: number | null;
  simulated: boolean;
}

/** Numbers inside texts compared by value: "9" before "12", "12" before "12a". */
const numeric = new Intl.Collator("en", { numeric: true, sensitivity: "base" });
export function compareNumbers(a: string, b: string): number {
  return numeric.compare(a, b);
}

/** The published classes by date (text order), then by number. */
export function sortPublished(classes: readonly PublishedClass[]): PublishedClass[] {
  return [...classes].sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : compareNumbers(a.number, b.number)));
}

export const MOST_CLASS_RESULTS = 8;

/**
 * The classes not chosen yet in which every typed word occurs (number, discipline, category and
 * short date): an exact number first, then numbers beginning with the text, at most eight.
 */
export function searchClasses(classes: readonly PublishedClass[], chosen: readonly number[], search: string, shortDate: (date: string) => string): PublishedClass[] {
  const typed = search.trim();
  const words = searchForm(typed).split(/\s+/).filter(Boolean);
  if (!words.length) return [];
  const found = classes.filter((c) => {
    if (chosen.includes(c.id)) return false;
    const haystack = searchForm(`${c.number} ${c.discipline} ${c.category} ${shortDate(c.date)}`);
    return words.every((word) => haystack.includes(word));
  });
  const lowered = typed.toLowerCase();
  const tier = (c: PublishedClass) => (c.number.toLowerCase() === lowered ? 0 : c.number.toLowerCase().startsWith(lowered) ? 1 : 2);
  return found
    .map((c, index) => ({ c, index }))
    .sort((a, b) => tier(a.c) - tier(b.c) || a.index - b.index)
    .slice(0, MOST_CLASS_RESULTS)
    .map(({ c }) => c);
}

/** The choice after adding a class: a team class replaces the whole choice, another class drops any team class. */
export function addClass(chosen: readonly number[], added: PublishedClass, classes: readonly PublishedClass[]): number[] {
  if (added.teams) return [added.id];
  const isTeam = (id: number) => classes.find((c) => c.id === id)?.teams === true;
  return [...chosen.filter((id) => !isTeam(id)), added.id];
}

export interface TeamRow {
  id: string;
  name: string;
  riders: number;
}

/** The teams a new member may join: those with fewer members than the size (all when the size is unknown). */
export function openTeams(teams: readonly TeamRow[], size: number | null): TeamRow[] {
  return size === null ? [...teams] : teams.filter((team) => team.riders < size);
}

// --- The rider and horse searches -------------------------------------------------------------

/** A hit of a rider or horse search: its key, its name (none for a guest horse, which is named by
 * what is typed) and what picking it does (none for a hit that cannot be picked). */
export interface Hit {
  key: string;
  name?: string;
  pick?: () => void;
}

/** Whether a name is the typed text, letter case, accents and blanks aside. */
export function namedAsTyped(name: string, typed: string): boolean {
  const form = (text: string) => searchForm(text).trim().split(/\s+/).join(" ");
  return form(name) === form(typed);
}

/**
 * The hit Enter takes among the hits of `typed` (in the order shown): the hit chosen with the
 * arrows; else the first hit named as typed that can be picked, and none when every hit of that
 * name cannot be (Enter never takes another than the one typed); else the first that can be picked.
 * Every rider and horse search of the page (the late entry, a new horse or rider) picks by it.
 */
export function enterHit(typed: string, hits: readonly Hit[], chosen: string | null): Hit | undefined {
  const pickable = hits.filter((hit) => hit.pick);
  const taken = pickable.find((hit) => hit.key === chosen);
  if (taken) return taken;
  const named = hits.filter((hit) => hit.name !== undefined && namedAsTyped(hit.name, typed));
  if (named.length) return named.find((hit) => hit.pick);
  return pickable[0];
}

/** The registry line's date: the persons' download, else the horses', as a Swiss short date. */
export function registryDate(registry: Registry, language: string): string {
  const at = registry.persons_at ?? registry.horses_at;
  if (at === null) return "–";
  return new Date(at).toLocaleDateString(`${language}-CH`, { day: "numeric", month: "numeric", year: "numeric" });
}

// --- A pair's entries ------------------------------------------------------------------------

export interface StartOfEntry {
  class: string;
  number: string;
  phase: string | null;
  date: string;
  time: string;
  position: number | null;
  start_number: number | null;
}

export interface PairEntry {
  id: number;
  rider: string;
  horse: string;
  class_number: string;
  discipline: string;
  category: string;
  published: number;
  starts: StartOfEntry[];
  locked: boolean;
  /** The office's refusal of a change of the entry, when a final class holds it. */
  final_refusal?: string | null;
  ridden: boolean;
  not_starting: boolean;
  fed_status: string;
}

/** A pair's entries by date (first start's, else the published class's; none last), first start time, then class number. */
export function sortPair<E extends PairEntry>(entries: readonly E[], publishedDate: (published: number) => string | undefined): E[] {
  const dateOf = (e: E) => e.starts[0]?.date || publishedDate(e.published) || "";
  const timeOf = (e: E) => e.starts[0]?.time ?? "";
  return [...entries].sort((a, b) => {
    const da = dateOf(a);
    const db = dateOf(b);
    if (da !== db) return da === "" ? 1 : db === "" ? -1 : da < db ? -1 : 1;
    const ta = timeOf(a);
    const tb = timeOf(b);
    if (ta !== tb) return ta < tb ? -1 : 1;
    return compareNumbers(a.class_number, b.class_number);
  });
}

/** The entries checked first: every selectable one without a result; when all have results, the starting entry unless it is locked. */
export function initiallyChecked(entries: readonly PairEntry[], from: number): number[] {
  const open = entries.filter((e) => !e.locked && !e.ridden).map((e) => e.id);
  if (open.length) return open;
  if (entries.every((e) => e.ridden)) {
    const start = entries.find((e) => e.id === from);
    return start && !start.locked ? [start.id] : [];
  }
  return [];
}
