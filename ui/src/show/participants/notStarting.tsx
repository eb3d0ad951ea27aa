// The not-starting toggle of an entry, wherever it is drawn (participants, start lists): an entry
// with a result or a judge's sheet is asked about first.

import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import { useTexts } from "../../i18n/I18n";
import { Confirm } from "../../widgets/Dialog";
import { ResultsDropped } from "../../widgets/entryQuestions";
import type { EntryRow } from "./participantRules";

/** What the not-starting toggle needs of an entry, and what its confirmation names. */
export type NotStartingEntry = Pick<EntryRow, "id" | "not_starting" | "rider" | "horse" | "class_number" | "ridden">;

/** The not-starting toggle of entries: an entry with a result or a judge's sheet leaves its
 * ranking when it does not start, so the user confirms first, told which entry it is. Render
 * `confirmation` beside whatever calls `toggle`. */
export function useNotStarting() {
  const texts = useTexts();
  const { change } = useChange();
  const [asking, setAsking] = useState<NotStartingEntry | null>(null);
  const send = (row: NotStartingEntry) => change("edit_entry", { entry: row.id, not_starting: !row.not_starting });
  const toggle = (row: NotStartingEntry) => (!row.not_starting && row.ridden ? setAsking(row) : void send(row));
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
  return { toggle, confirmation };
}

