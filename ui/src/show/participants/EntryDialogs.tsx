// The dialogs of one entry opened from the participant dialog: the office note, the level, the move
// to another class, and which horses drive which phases. Each closes once its edit succeeded.

import { useState, type ReactNode } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { translateMessage } from "../../i18n/messages";
import { Button, ErrorNotice, Field, Notice } from "../../widgets/basics";
import { CheckboxRow } from "../../widgets/choices";
import { Confirm, Dialog } from "../../widgets/Dialog";
import { ResultsDropped } from "../../widgets/entryQuestions";
import { Select, TextInput } from "../classes/fields";
import { compareNumbers, type PublishedClass } from "../late/lateRules";
import { startsText, type NewStart } from "../late/startsText";
import { drivingPhaseName, levelValue, togglePhase, type EntryRow } from "./participantRules";

export type EntryDialogKind = "note" | "level" | "move" | "phases";

interface EntryDialogProps {
  row: EntryRow;
  onClose(): void;
}

function useEdit(row: EntryRow, onClose: () => void) {
  const { change } = useChange();
  const [busy, setBusy] = useState(false);
  return {
    busy,
    send: async (command: string, args: Record<string, unknown>, note?: (answer: unknown) => string | undefined) => {
      setBusy(true);
      const answer = await change(command, args, row.rider, note);
      setBusy(false);
      if (answer !== false) onClose();
    },
  };
}

function EntryDialogFrame({ row, title, onClose, footer, children }: EntryDialogProps & { title: string; footer: ReactNode; children: ReactNode }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()} title={title} description={[row.class_number, row.horse].filter(Boolean).join(" · ")} width="small" footer={footer}>
      {children}
    </Dialog>
  );
}

export function NoteDialog({ row, onClose }: EntryDialogProps) {
  const texts = useTexts();
  const [text, setText] = useState(row.comment);
  const { busy, send } = useEdit(row, onClose);
  const save = (comment: string) => void send("edit_entry_details", { entry: row.id, comment });
  const hasNote = row.comment.trim() !== "";
  return (
    <EntryDialogFrame
      row={row}
      onClose={onClose}
      title={texts.t(hasNote ? "col_note" : "note_add")}
      footer={
        <>
          {hasNote && (
            <Button look="danger" disabled={busy} onClick={() => save("")}>
              {texts.t("note_clear")}
            </Button>
          )}
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" busy={busy} disabled={text.trim() === row.comment.trim()} onClick={() => save(text.trim())} data-testid="note-save">
            {texts.t("save")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        <textarea data-autofocus rows={3} value={text} aria-label={texts.t("col_note")} onChange={(event) => setText(event.target.value)} className="rounded-md border border-line-strong bg-surface px-3 py-2" />
        {row.remark && <p className="text-[12px] text-ink-3">{`${texts.t("remark_rider")}${texts.t("colon")}${row.remark}`}</p>}
      </div>
    </EntryDialogFrame>
  );
}

export function LevelDialog({ row, onClose }: EntryDialogProps) {
  const texts = useTexts();
  const [text, setText] = useState(row.stage ? String(row.stage) : "");
  const { busy, send } = useEdit(row, onClose);
  const level = levelValue(text);
  return (
    <EntryDialogFrame
      row={row}
      onClose={onClose}
      title={texts.t("level_of_entry")}
      footer={
        <>
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" busy={busy} disabled={level === null} onClick={() => void send("edit_entry_details", { entry: row.id, stage: level })} data-testid="level-save">
            {texts.t("save")}
          </Button>
        </>
      }
    >
      <Field label={texts.t("level_label")}>
        <TextInput value={text} invalid={level === null} inputMode="numeric" onChange={(event) => setText(event.target.value)} className="w-24" />
      </Field>
    </EntryDialogFrame>
  );
}

/** An entry with a result or a judge's sheet leaves its class only once the user confirmed that they go. */
export function MoveDialog({ row, onClose }: EntryDialogProps) {
  const texts = useTexts();
  const { show } = useChange();
  const published = useLoader(() => callCommand<PublishedClass[]>("published", { show }), [show]);
  const [target, setTarget] = useState("");
  const [asking, setAsking] = useState(false);
  const { busy, send } = useEdit(row, onClose);
  const classes = (published.data ?? []).filter((c) => c.discipline === row.discipline && !c.teams && c.id !== row.published).sort((a, b) => compareNumbers(a.number, b.number));
  const move = () => send("move_to_class", { entry: row.id, published: Number(target) }, (done) => startsText((done as { starts?: NewStart[] } | null)?.starts ?? [], texts));
  const to = classes.find((c) => String(c.id) === target);
  // A final class holds the entry: the move is refused before anything is asked.
  const refusal = useFinalRefusal()(row);
  return (
    <EntryDialogFrame
      row={row}
      onClose={onClose}
      title={texts.t("move_to_class")}
      footer={
        <>
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" busy={busy} disabled={target === "" || refusal !== null} onClick={() => (row.ridden ? setAsking(true) : void move())} data-testid="move-save">
            {texts.t("move")}
          </Button>
        </>
      }
    >
      <ErrorNotice error={published.error} />
      {refusal !== null && <Notice tone="danger">{refusal}</Notice>}
      <Field label={texts.t("class")} hint={texts.t("move_to_class_hint")}>
        <Select value={target} onChange={(event) => setTarget(event.target.value)} options={[{ value: "", label: "—" }, ...classes.map((c) => ({ value: String(c.id), label: [c.number, c.category].filter(Boolean).join(" · ") }))]} />
      </Field>
      <Confirm
        open={asking}
        onOpenChange={setAsking}
        destructive
        title={texts.t("move_to_class")}
        message={<ResultsDropped row={row} to={to ? [to.number, to.category].filter(Boolean).join(" · ") : undefined} />}
        confirmLabel={texts.t("move")}
        onConfirm={move}
      />
    </EntryDialogFrame>
  );
}

/** The office's refusal of an edit of what an entry's ranking reads, in the page's language; null
 * when no final class holds the entry. Every control of such an entry says it before it acts or
 * asks anything about the entry's results. */
export function useFinalRefusal(): (row: Partial<Pick<EntryRow, "final_refusal">>) => string | null {
  const texts = useTexts();
  return (row) => (row.final_refusal ? translateMessage(row.final_refusal, texts.language) : null);
}

export function PhasesDialog({ row, onClose }: EntryDialogProps) {
  const texts = useTexts();
  const { change } = useChange();
  const say = texts.t;
  return (
    <EntryDialogFrame row={row} onClose={onClose} title={texts.t("horses_by_phase")} footer={<Button onClick={onClose}>{texts.t("close")}</Button>}>
      <table className="w-full text-sm">
        <thead>
          <tr className="text-left text-ink-3">
            <th className="px-1" />
            {row.driving_phases.map((code) => (
              <th key={code} className="px-1 text-center">
                {drivingPhaseName(code, say)}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {row.driving_horses.map((horse, index) => (
            <tr key={index} className="border-t border-line">
              <td className="px-1 py-1 font-medium">{horse.name}</td>
              {row.driving_phases.map((code) => (
                <td key={code} className="px-1 text-center">
                  <CheckboxRow
                    checked={horse.phases.includes(code)}
                    label={<span className="sr-only">{`${horse.name} · ${drivingPhaseName(code, say)}`}</span>}
                    onChange={() => void change("set_horse_phases", { entry: row.id, horse: index, phases: togglePhase(horse.phases, code) })}
                  />
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </EntryDialogFrame>
  );
}

export function EntryDialog({ kind, row, onClose }: EntryDialogProps & { kind: EntryDialogKind }) {
  if (kind === "note") return <NoteDialog row={row} onClose={onClose} />;
  if (kind === "level") return <LevelDialog row={row} onClose={onClose} />;
  if (kind === "move") return <MoveDialog row={row} onClose={onClose} />;
  return <PhasesDialog row={row} onClose={onClose} />;
}
