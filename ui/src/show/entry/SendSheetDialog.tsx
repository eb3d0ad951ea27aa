// Sends a judge's sheet to another rider or judge; when the target has a sheet already the two are
// swapped.

import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import { useTexts } from "../../i18n/I18n";
import { Button, Field, Notice } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { Select } from "../classes/fields";
import { whoOf, type Judge, type SheetRider } from "./sheetsModel";

export interface SendSheetDialogProps {
  classId: string;
  riders: SheetRider[];
  judges: Judge[];
  from: { rider: SheetRider; judge: Judge };
  onClose(): void;
}

export function SendSheetDialog({ classId, riders, judges, from, onClose }: SendSheetDialogProps) {
  const texts = useTexts();
  const { change } = useChange();
  const [entry, setEntry] = useState(from.rider.entry);
  const [judge, setJudge] = useState(from.judge.assignment);
  const label = (r: SheetRider) => `${r.start_number ?? r.position ?? ""} ${r.rider}`.trim();
  const target = riders.find((r) => r.entry === entry);
  const isSource = entry === from.rider.entry && judge === from.judge.assignment;
  const swap = !isSource && target?.sheets[judge] !== undefined;

  const send = async () => {
    const answer = await change("move_sheet", { class: classId, from: { entry: from.rider.entry, judge: from.judge.assignment }, to: { entry, judge } }, whoOf(from.rider));
    if (answer !== false) onClose();
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onClose()}
      title={texts.t("send_sheet")}
      description={`${from.judge.letter} · ${label(from.rider)}`}
      width="small"
      footer={
        <>
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={isSource} onClick={() => void send()}>
            {texts.t(swap ? "swap" : "send")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <Field label={texts.t("rider")}>
          <Select
            value={String(entry)}
            onChange={(event) => setEntry(Number(event.target.value))}
            options={riders.filter((r) => r.team === undefined).map((r) => ({ value: String(r.entry), label: label(r) }))}
          />
        </Field>
        <Field label={texts.t("judge")}>
          <Select value={judge} onChange={(event) => setJudge(event.target.value)} options={judges.map((j) => ({ value: j.assignment, label: `${j.letter} ${j.name}` }))} />
        </Field>
        {swap && <Notice tone="warn">{texts.t("swap_note")}</Notice>}
      </div>
    </Dialog>
  );
}
