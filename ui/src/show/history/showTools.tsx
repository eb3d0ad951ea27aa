// The show frame's tools beside the navigation: the conflicts indicator with its dialog, and, when
// the developer mode was on as the show screen opened, the reference-data editor.

import { useState, type ReactNode } from "react";
import { ReferenceDataDialog } from "../../frame/settings/ReferenceDataDialog";
import { readDeveloper } from "../../i18n/language";
import { ConflictsDialog, ConflictsIndicator, useConflicts } from "./Conflicts";

export interface ShowTools {
  /** The indicator, as a wide row or a compact square; nothing without a conflict to review. */
  conflicts(compact: boolean): ReactNode;
  /** Opens the reference data; absent without the developer mode. */
  reference?: () => void;
  dialogs: ReactNode;
}

export function useShowTools(show: string): ShowTools {
  const [conflictsOpen, setConflictsOpen] = useState(false);
  const [referenceOpen, setReferenceOpen] = useState(false);
  const [developer] = useState(readDeveloper);
  const { unseen, open, reload } = useConflicts(show, () => setConflictsOpen(true));
  return {
    conflicts: (compact) => <ConflictsIndicator count={open} compact={compact} onOpen={() => setConflictsOpen(true)} />,
    reference: developer ? () => setReferenceOpen(true) : undefined,
    dialogs: (
      <>
        <ConflictsDialog open={conflictsOpen} onOpenChange={setConflictsOpen} show={show} conflicts={unseen} reload={reload} />
        {developer && <ReferenceDataDialog open={referenceOpen} onOpenChange={setReferenceOpen} show={show} />}
      </>
    ),
  };
}
