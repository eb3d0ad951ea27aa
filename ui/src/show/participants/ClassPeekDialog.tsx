// A class's start list over the participants screen, with the entry that led there highlighted and
// a link to the class page.

import { ArrowRight } from "lucide-react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { Button } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { siblingSections, type ClassRow } from "../classes/classRows";
import { useScoringNames } from "../scoringNames";
import { LoadingRows } from "../classes/fields";
import type { StartListView } from "../startlist/startLines";
import { StartListTable } from "../startlist/StartListTable";

export interface ClassPeekDialogProps {
  classId: string;
  rows: readonly ClassRow[];
  highlight?: number;
  onClose(): void;
  onOpenClass(classId: string, entry?: number): void;
}

export function ClassPeekDialog({ classId, rows, highlight, onClose, onOpenClass }: ClassPeekDialogProps) {
  const texts = useTexts();
  const names = useScoringNames();
  const { show, version } = useChange();
  const list = useLoader(() => callCommand<StartListView>("start_list", { show, class: classId }), [show, classId, version]);
  const row = list.data?.class ?? rows.find((r) => r.id === classId);
  const title = row ? names.label(row) : classId;
  const description = row ? [row.time, row.category, texts.counted(row.starters, "entered_count")].filter(Boolean).join(" · ") : undefined;
  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onClose()}
      title={title}
      description={description}
      width="xlarge"
      focusInput={false}
      footer={
        <Button look="ghost" icon={<ArrowRight size={15} />} onClick={() => onOpenClass(classId, highlight)} data-testid="open-class">
          {texts.t("open_class")}
        </Button>
      }
    >
      <div data-testid="class-peek">{list.data && row ? <StartListTable view={list.data} siblings={siblingSections(row, rows)} highlight={highlight} /> : <LoadingRows error={list.error} rows={8} height="h-9" />}</div>
    </Dialog>
  );
}
