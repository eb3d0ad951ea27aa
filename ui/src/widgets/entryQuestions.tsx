// What the page asks before an edit takes an entry's results away, wherever the edit starts: the
// entry named (and what it becomes), then what happens to its results; and the removal of entries,
// asked the same way from the entry's menu and before an undo that takes a late entry back.

import { useTexts } from "../i18n/I18n";
import type { TextKey } from "../i18n/dictionaries";
import { Confirm } from "./Dialog";

/** What a question names of an entry (a row of the participants view). */
export interface EntryAtStake {
  rider: string;
  horse: string;
  class_number: string;
  /** The entry has a result or a judge's sheet. */
  ridden: boolean;
}

/** What a confirmation says before an edit reaches an entry's results: the entry (and what it
 * becomes), then, when it has a result or a sheet, what happens to them (`note`: deleted unless
 * said otherwise). */
export function ResultsDropped({ row, to, note = "entry_results_dropped" }: { row: EntryAtStake; to?: string; note?: TextKey }) {
  const texts = useTexts();
  return (
    <>
      <p>{`${[row.rider, row.horse, row.class_number].filter(Boolean).join(" · ")}${to ? ` → ${to}` : ""}`}</p>
      {row.ridden && <p className="mt-2 font-medium text-danger">{texts.t(note)}</p>}
    </>
  );
}

/** The question before entries are removed with their results: asked while `entries` holds any. */
export function RemoveEntryConfirm({ entries, onCancel, onConfirm }: { entries: readonly EntryAtStake[]; onCancel(): void; onConfirm(): Promise<unknown> | unknown }) {
  const texts = useTexts();
  return (
    <Confirm
      open={entries.length > 0}
      onOpenChange={(open) => !open && onCancel()}
      destructive
      title={texts.t("remove_entry")}
      message={
        <div className="flex flex-col gap-2" data-testid="remove-entry-question">
          {entries.map((row, i) => (
            <div key={i}>
              <ResultsDropped row={row} />
            </div>
          ))}
        </div>
      }
      confirmLabel={texts.t("remove_entry")}
      onConfirm={onConfirm}
    />
  );
}
