// The not-starting and hors-concours toggles of an entry, wherever they are drawn (participants,
// start lists): an entry that a final class holds is refused at once, with the office's reason; an
// entry with a result or a judge's sheet is asked about first.

import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";
import { Confirm } from "../../widgets/Dialog";
import { ResultsDropped } from "../../widgets/entryQuestions";
import { useFinalRefusal } from "./EntryDialogs";
import type { EntryRow } from "./participantRules";

/** What the toggles need of an entry, and what the confirmation names, with the refusal the view
 * answers for it (the participants' rows, the start list's lines). */
export type NotStartingEntry = Pick<EntryRow, "id" | "not_starting" | "rider" | "horse" | "class_number" | "ridden"> & Partial<Pick<EntryRow, "final_refusal">>;

/** The toggles of entries: an entry of a final class is refused at once (an error toast with the
 * reason, nothing asked nor sent); an entry with a result or a judge's sheet leaves its ranking
 * when it does not start, so the user confirms first, told which entry it is. Render
 * `confirmation` beside whatever calls `toggle`. */
export function useNotStarting() {
  const texts = useTexts();
  const toasts = useToasts();
  const refusalOf = useFinalRefusal();
  const { change } = useChange();
  const [asking, setAsking] = useState<NotStartingEntry | null>(null);
  const send = (row: NotStartingEntry) => change("edit_entry", { entry: row.id, not_starting: !row.not_starting });
  const refused = (row: NotStartingEntry) => {
    const refusal = refusalOf(row);
    if (refusal !== null) toasts.show({ text: refusal, tone: "error" });
    return refusal !== null;
  };
  const toggle = (row: NotStartingEntry) => {
    if (refused(row)) return;
    if (!row.not_starting && row.ridden) setAsking(row);
    else void send(row);
  };
  const toggleHorsConcours = (row: NotStartingEntry & Pick<EntryRow, "hors_concours">) => {
    if (!refused(row)) void change("edit_entry", { entry: row.id, hors_concours: !row.hors_concours });
  };
  // A click in the confirmation must not reach the row it is drawn in (React passes it up there).
  const confirmation = (
    <span className="contents" onClick={(event) => event.stopPropagation()}>
      <Confirm
      open={asking !== null}
      onOpenChange={(open) => !open && setAsking(null)}
      destructive
      title={texts.t("not_starting_long")}
      message={asking ? <ResultsDropped row={asking} note="entry_result_unranked" /> : ""}
      confirmLabel={texts.t("not_starting_long")}
      onConfirm={async () => {
        if (asking && (await send(asking)) !== false) setAsking(null);
      }}
      />
    </span>
  );
  return { toggle, toggleHorsConcours, refusalOf, confirmation };
}
