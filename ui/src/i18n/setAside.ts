// How the page words a change the office did not take (a final class kept it out, or another
// computer's removal): one part of what it would have done, as the office names it (`what`, and
// `to`, the value it would have set). Every card of the conflicts screen and every notice of a
// synchronisation or an import words it here, so that the user knows what to redo.

import { fieldLabel } from "../show/entry/entryRules";
import type { TextKey } from "./dictionaries";
import type { Texts } from "./I18n";

/** One part of a change set aside, as the office answers it: `field` says which setting, judge's letter or role. */
export interface SetAsidePart {
  what: string;
  to?: string | null;
  field?: string | null;
}

/** A class's settings as the cards name them, by their path in the class's form; any other setting `conflict_field_other`. */
export const SETTING_KEYS: Record<string, TextKey> = {
  name: "class_name",
  date: "class_day",
  time_text: "time",
  scoring_table: "scoring_label",
  programme: "programme",
  sponsor: "sponsor_labels",
  position: "conflict_field_position",
  teams: "conflict_field_teams",
  official: "official",
  "options.placed_count": "placed_count",
  "options.max_starters": "max_starters",
  "options.ideal_time": "ideal_time",
  "options.max_time": "max_time",
};

const WORDS: Record<string, TextKey> = {
  not_starting: "set_aside_not_starting",
  starting: "set_aside_starting",
  hors_concours: "set_aside_hors_concours",
  in_competition: "set_aside_in_competition",
  horse: "set_aside_horse",
  rider: "set_aside_rider",
  published: "set_aside_published",
  stage: "set_aside_stage",
  horse_phases: "set_aside_horse_phases",
  start_number: "set_aside_start_number",
  team: "set_aside_team",
  removal: "set_aside_removal",
  entry: "set_aside_entry",
  result: "set_aside_result",
  marks: "set_aside_marks",
  rank: "set_aside_rank",
  penalty: "set_aside_penalty",
  start_list: "set_aside_start_list",
  class: "set_aside_class",
  change: "set_aside_change",
  late_entry: "set_aside_late_entry",
  judge: "set_aside_judge",
  judge_removal: "set_aside_judge_removal",
  official: "set_aside_official",
  official_removal: "set_aside_official_removal",
  scoring_table: "set_aside_scoring_table",
  programme: "set_aside_programme",
  class_removed: "set_aside_class_removed",
  sections: "set_aside_sections",
};

/** The parts that name someone or something by `field` and then give the value after a colon: "Juge E : Adrian Häfliger". */
const NAMED_THEN_VALUE = new Set(["judge", "judge_removal", "official", "official_removal"]);

/** The parts whose words hold the value they would have set. */
const NAMING_THE_VALUE = new Set(["horse", "rider", "published", "stage", "team", "scoring_table", "programme", "sections"]);

/** The values of a result as the office lists them ("sekunden 61, fehler_1 4", a line out as "out"
 * and its reason), each field by the label the results entry gives it. */
function resultValues(texts: Texts, values: string): string {
  const say = (key: string) => texts.t(key as TextKey);
  return values
    .split(", ")
    .map((piece) => {
      const at = piece.indexOf(" ");
      if (at <= 0) return piece;
      const field = piece.slice(0, at);
      const label = field === "out" ? texts.t("out") : fieldLabel(field, { fields: [field], points: false, two_phase: false, faults_in_seconds: false }, say);
      return `${label} ${piece.slice(at + 1)}`;
    })
    .join(", ");
}

/** "le changement de cheval pour BETA", "« Ne part pas »", "le résultat (Secondes 61)", "Classés : 3", "Juge E : Adrian Häfliger" in the user's language. */
export function setAsideText(texts: Texts, part: SetAsidePart): string {
  // A setting by its label and the value it would have set: "Classés : 3".
  if (part.what === "setting") return `${texts.t(SETTING_KEYS[part.field ?? ""] ?? "conflict_field_other")}${texts.t("colon")}${part.to ?? ""}`;
  if (NAMED_THEN_VALUE.has(part.what)) {
    const named = texts.t(WORDS[part.what], { field: part.field ?? "" }).trim();
    return part.to ? `${named}${texts.t("colon")}${part.to}` : named;
  }
  const to = part.what === "result" && part.to ? resultValues(texts, part.to) : (part.to ?? "");
  const text = texts.t(WORDS[part.what] ?? "set_aside_change", { to });
  return to && !NAMING_THE_VALUE.has(part.what) ? `${text} (${to})` : text;
}

/** The parts joined, the first letter raised, to open a sentence. */
export function setAsideSentence(texts: Texts, parts: SetAsidePart[]): string {
  const text = parts.map((part) => setAsideText(texts, part)).join(", ");
  return text.charAt(0).toUpperCase() + text.slice(1);
}
