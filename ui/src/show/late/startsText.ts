// Where an entry starts after a late entry or a move, as its toast tells it.

import type { Texts } from "../../i18n/I18n";
import { phaseName } from "../classes/classRows";

/** A start of a new or moved entry as the office answers it. */
export interface NewStart {
  class: string;
  phase?: string | null;
  start_number: number | null;
  position: number | null;
}

/** "Épreuve 12 : N° 31, place 14", one per start joined by " · "; a phase is named after its class
 * ("Épreuve 1 Cross : N° 31, place 7"), so that an entry that starts in every phase of its class says
 * so. */
export function startsText(starts: readonly NewStart[], texts: Texts): string | undefined {
  const told = starts.map((start) => {
    const where = [start.start_number !== null ? `${texts.t("start_no")} ${start.start_number}` : "", start.position !== null ? texts.t("late_entry_place", { p: start.position }) : ""].filter(Boolean).join(", ");
    const phase = start.phase ? ` ${phaseName(texts.t, start.phase)}` : "";
    return `${texts.t("class")} ${start.class}${phase}${where ? `${texts.t("colon")}${where}` : ""}`;
  });
  return told.length ? told.join(" · ") : undefined;
}
