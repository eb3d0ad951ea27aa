// The rules of the combined rankings on the page: which classes can be combined, which ways of adding
// up the chosen classes allow, the tie-break class shown, the description of a ranking and the
// arguments of its save.

import type { Texts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";

export type Method = "penalties" | "percentages" | "ranks";
export type PenaltiesTie = "none" | "faults" | "result";

export interface CombinedRow {
  id: string;
  name: string;
  method: Method;
  tie: string;
  tie_break: string | null;
  classes: { id: string; number: string; date: string }[];
  number: string;
}

export interface Candidate {
  id: string;
  number: string;
  discipline: string;
  category: string;
  scoring: string;
  date: string;
  /** The class it is a phase of: a phase is ranked within its class, never combined. */
  phase_of?: string | null;
}

export const METHODS: Method[] = ["penalties", "percentages", "ranks"];

/** The classes that can be combined: jumping and dressage classes that are no phase, in the order of the days. */
export function candidatesOf(classes: Record<string, unknown>[]): Candidate[] {
  return (classes as unknown as Candidate[]).filter((c) => (c.discipline === "CS" || c.discipline === "CD") && !c.phase_of);
}

/** Ranks always; penalties when every chosen class is jumping; percentages when every one is dressage. */
export function methodAllowed(method: Method, chosen: Candidate[]): boolean {
  if (method === "ranks") return true;
  const discipline = method === "penalties" ? "CS" : "CD";
  return chosen.every((c) => c.discipline === discipline);
}

/** The chosen method when allowed, else percentages for dressage only, else ranks. */
export function effectiveMethod(method: Method, chosen: Candidate[]): Method {
  if (methodAllowed(method, chosen)) return method;
  return chosen.length > 0 && chosen.every((c) => c.discipline === "CD") ? "percentages" : "ranks";
}

/** The chosen tie-break class when it is still chosen, else the last chosen class. */
export function shownTieBreak(tieBreak: string | null, chosen: Candidate[]): string | null {
  if (tieBreak !== null && chosen.some((c) => c.id === tieBreak)) return tieBreak;
  return chosen.length > 0 ? chosen[chosen.length - 1].id : null;
}

export function needsTieBreak(method: Method, tie: PenaltiesTie): boolean {
  return method !== "penalties" || tie !== "none";
}

export interface EditorState {
  name: string;
  chosen: string[];
  method: Method;
  tie: PenaltiesTie;
  tieBreak: string | null;
}

/** The arguments of `set_combined` for the editor's state, classes in candidate order; null when it cannot be saved. */
export function saveArgs(state: EditorState, candidates: Candidate[], id?: string): Record<string, unknown> | null {
  const chosen = candidates.filter((c) => state.chosen.includes(c.id));
  const method = effectiveMethod(state.method, chosen);
  const tieBreak = shownTieBreak(state.tieBreak, chosen);
  const needed = needsTieBreak(method, state.tie);
  if (state.name.trim() === "" || chosen.length < 2 || (needed && tieBreak === null)) return null;
  return {
    ...(id !== undefined ? { id } : {}),
    name: state.name,
    classes: chosen.map((c) => c.id),
    method,
    ...(method === "penalties" ? { tie: state.tie } : {}),
    ...(needed ? { tie_break: tieBreak } : {}),
  };
}

const TIE_TEXTS: Record<string, [TextKey, TextKey]> = {
  faults: ["tie_faults_before", "tie_faults_after"],
  result: ["tie_result_before", "tie_result_after"],
  rank: ["tie_rank_before", "tie_rank_after"],
  percentage: ["tie_percent_before", "tie_percent_after"],
};

/** The tie text of a ranking: "none", or the before and after texts around the tie-break class's number. */
export function tieText(texts: Texts, ranking: Pick<CombinedRow, "tie" | "tie_break" | "classes">): string {
  if (ranking.tie === "none") return texts.t("tie_none");
  const pair = TIE_TEXTS[ranking.tie];
  if (!pair) return "";
  const number = ranking.classes.find((c) => c.id === ranking.tie_break)?.number ?? "";
  return `${texts.t(pair[0])} ${number} ${texts.t(pair[1])}`;
}

/** The method, " · ", the tie label and the tie text. */
export function describe(texts: Texts, ranking: Pick<CombinedRow, "method" | "tie" | "tie_break" | "classes">): string {
  return `${texts.t(`method_${ranking.method}`)} · ${texts.t("tie_label")} ${tieText(texts, ranking)}`;
}
