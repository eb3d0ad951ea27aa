// Label prints: the choice of the label sheet (stored), the labels already used on the first page,
// and the editor of the user's own sheets with a preview of the A4 page.

import { Pencil } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { errorText, useLoader } from "../../frame/loader";
import { DEFAULT_LABEL_SHEET } from "../../frame/preferences";
import { readStored, writeStored } from "../../frame/storage";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button, ErrorNotice, Field, IconButton } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import { Select, TextInput } from "../classes/fields";
import type { PrintArgs } from "./printAction";

export type Align = "left" | "center" | "right";

export interface LabelSheet {
  id: string;
  name: string;
  cols: number;
  rows: number;
  width_mm: number;
  height_mm: number;
  top_mm: number;
  left_mm: number;
  gap_x_mm: number;
  gap_y_mm: number;
  padding_mm: number;
  font_pt: number;
  align: Align;
}

export const NUMBER_FIELDS = ["cols", "rows", "width_mm", "height_mm", "top_mm", "left_mm", "gap_x_mm", "gap_y_mm", "padding_mm", "font_pt"] as const;
type NumberField = (typeof NUMBER_FIELDS)[number];

const FIELD_KEYS: Record<NumberField, [TextKey, string]> = {
  cols: ["sheet_cols", ""],
  rows: ["sheet_rows", ""],
  width_mm: ["sheet_width", "mm"],
  height_mm: ["sheet_height", "mm"],
  top_mm: ["sheet_top", "mm"],
  left_mm: ["sheet_left", "mm"],
  gap_x_mm: ["sheet_gap_x", "mm"],
  gap_y_mm: ["sheet_gap_y", "mm"],
  padding_mm: ["sheet_padding", "mm"],
  font_pt: ["sheet_font", "pt"],
};

const PLUS = "+";

/** A typed number, "," read as "."; NaN when it is not one. */
export function typedNumber(text: string): number {
  const value = text.trim().replace(",", ".");
  return value === "" ? NaN : Number(value);
}

/** The labels' total width and height on the page, in millimetres. */
export function sheetExtent(sheet: Pick<LabelSheet, NumberField>): { width: number; height: number } {
  return {
    width: sheet.left_mm + sheet.cols * sheet.width_mm + (sheet.cols - 1) * sheet.gap_x_mm,
    height: sheet.top_mm + sheet.rows * sheet.height_mm + (sheet.rows - 1) * sheet.gap_y_mm,
  };
}

/** Whether the labels fit on an A4 page (half a millimetre of slack). */
export function fitsA4(sheet: Pick<LabelSheet, NumberField>): boolean {
  const { width, height } = sheetExtent(sheet);
  return width <= 210.5 && height <= 297.5;
}

/** The labels already used on the first page: a number, else 0. */
export function skipCount(text: string): number {
  const n = Number.parseInt(text.trim(), 10);
  return Number.isFinite(n) && n >= 0 ? n : 0;
}

interface SheetEntry {
  sheet: LabelSheet;
  builtin: boolean;
}

export interface LabelsDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  title: string;
  /** "kind" and, for judges and prizes, "class". */
  args: PrintArgs;
  print(args: PrintArgs): void;
}

// The labels to skip start at none each time; the sheet is the stored one.
export const LabelsDialog = freshEachOpening(LabelsBody);

function LabelsBody({ open, onOpenChange, title, args, print }: LabelsDialogProps) {
  const texts = useTexts();
  const [editing, setEditing] = useState<LabelSheet | null>(null);
  const [round, setRound] = useState(0);
  const sheets = useLoader(() => callCommand<SheetEntry[]>("label_sheets"), [round]);
  const [stored, setStored] = useState(() => readStored("label-sheet") ?? DEFAULT_LABEL_SHEET);
  const [skip, setSkip] = useState("0");
  const list = sheets.data ?? [];
  const shown = list.find((s) => s.sheet.id === stored) ?? list.find((s) => s.sheet.id === DEFAULT_LABEL_SHEET);
  const choose = (id: string) => {
    setStored(id);
    writeStored("label-sheet", id);
  };
  const ended = (saved: LabelSheet | null) => {
    setEditing(null);
    setRound((n) => n + 1);
    if (saved) choose(saved.id);
  };
  const run = () => {
    onOpenChange(false);
    print({ what: "labels", sheet: stored, skip: skipCount(skip), ...args });
  };

  return (
    <>
      <Dialog
        open={open && editing === null}
        onOpenChange={onOpenChange}
        title={title}
        width="small"
        footer={
          <>
            <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
            <Button look="primary" onClick={run} data-testid="labels-print">
              {texts.t("print")}
            </Button>
          </>
        }
      >
        <div className="flex flex-col gap-4">
          <ErrorNotice error={sheets.error} />
          <Field label={texts.t("label_sheet")}>
            <span className="flex gap-2">
              <Select
                className="flex-1"
                value={shown?.sheet.id ?? ""}
                onChange={(event) => {
                  if (event.target.value !== PLUS) return choose(event.target.value);
                  const base = shown?.sheet ?? list[0]?.sheet;
                  if (base) setEditing({ ...base, id: "", name: "" });
                }}
                options={[...list.map((s) => ({ value: s.sheet.id, label: s.sheet.name })), { value: PLUS, label: `+ ${texts.t("sheet_own_new")}` }]}
              />
              {shown && !shown.builtin && (
                <IconButton label={texts.t("sheet_own")} onClick={() => setEditing(shown.sheet)}>
                  <Pencil size={15} />
                </IconButton>
              )}
            </span>
          </Field>
          <Field label={texts.t("labels_skip")}>
            <TextInput value={skip} inputMode="numeric" onChange={(event) => setSkip(event.target.value)} className="w-24" />
          </Field>
        </div>
      </Dialog>
      {open && editing && <LabelSheetEditor sheet={editing} onEnd={ended} />}
    </>
  );
}

type Texts = Record<NumberField, string>;

function textsOf(sheet: LabelSheet): Texts {
  return Object.fromEntries(NUMBER_FIELDS.map((f) => [f, String(sheet[f])])) as Texts;
}

export const PREVIEW_SCALE = 0.85;
export const MOST_PREVIEW_LABELS = 600;

/** The labels of the preview in pixels of the A4 page drawn at 0.85 px/mm, row by row, at most 600. */
export function previewLabels(sheet: Pick<LabelSheet, NumberField>): { left: number; top: number; width: number; height: number }[] {
  const labels: { left: number; top: number; width: number; height: number }[] = [];
  for (let r = 0; r < sheet.rows && labels.length < MOST_PREVIEW_LABELS; r++) {
    for (let c = 0; c < sheet.cols && labels.length < MOST_PREVIEW_LABELS; c++) {
      labels.push({
        left: (sheet.left_mm + c * (sheet.width_mm + sheet.gap_x_mm)) * PREVIEW_SCALE,
        top: (sheet.top_mm + r * (sheet.height_mm + sheet.gap_y_mm)) * PREVIEW_SCALE,
        width: sheet.width_mm * PREVIEW_SCALE,
        height: sheet.height_mm * PREVIEW_SCALE,
      });
    }
  }
  return labels;
}

export function LabelSheetEditor({ sheet, onEnd }: { sheet: LabelSheet; onEnd(saved: LabelSheet | null): void }) {
  const texts = useTexts();
  const [values, setValues] = useState<Texts>(() => textsOf(sheet));
  const [name, setName] = useState(sheet.name);
  const [align, setAlign] = useState<Align>(sheet.align);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const own = sheet.id.startsWith("own-");
  const numbers = Object.fromEntries(NUMBER_FIELDS.map((f) => [f, typedNumber(values[f])])) as Record<NumberField, number>;
  const valid = NUMBER_FIELDS.every((f) => Number.isFinite(numbers[f])) && name.trim() !== "";
  const fits = valid && fitsA4(numbers);
  const extent = sheetExtent(numbers);
  const sent: LabelSheet = { ...sheet, ...numbers, name, align, id: own ? sheet.id : "" };

  const act = async (command: string, args: Record<string, unknown>, saved: (answer: unknown) => LabelSheet | null) => {
    setBusy(true);
    setError(null);
    try {
      const answer = await callCommand(command, args);
      onEnd(saved(answer));
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const labels = valid ? previewLabels(numbers) : [];
  const mm = (value: number) => `${value * PREVIEW_SCALE}px`;

  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onEnd(null)}
      title={texts.t("sheet_own")}
      width="xlarge"
      footer={
        <>
          {own && (
            <Button look="danger" disabled={busy} onClick={() => void act("remove_label_sheet", { id: sheet.id }, () => null)}>
              {texts.t("sheet_remove")}
            </Button>
          )}
          <Button onClick={() => onEnd(null)}>{texts.t("cancel")}</Button>
          <Button look="primary" busy={busy} disabled={!fits} onClick={() => void act("save_label_sheet", { sheet: sent }, (answer) => answer as LabelSheet)} data-testid="sheet-save">
            {texts.t("sheet_save")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4 md:flex-row">
        <div className="grid flex-1 grid-cols-2 gap-3 self-start">
          <div className="col-span-2">
            <Field label={texts.t("sheet_name")}>
              <TextInput value={name} onChange={(event) => setName(event.target.value)} />
            </Field>
          </div>
          {NUMBER_FIELDS.map((f) => (
            <Field key={f} label={`${texts.t(FIELD_KEYS[f][0])}${FIELD_KEYS[f][1] ? ` (${FIELD_KEYS[f][1]})` : ""}`}>
              <TextInput value={values[f]} inputMode="decimal" invalid={!Number.isFinite(numbers[f])} onChange={(event) => setValues({ ...values, [f]: event.target.value })} />
            </Field>
          ))}
          <Field label={texts.t("sheet_align")}>
            <Select
              value={align}
              onChange={(event) => setAlign(event.target.value as Align)}
              options={(["left", "center", "right"] as const).map((a) => ({ value: a, label: texts.t(`sheet_align_${a}`) }))}
            />
          </Field>
          {error && (
            <div className="col-span-2">
              <ErrorNotice error={error} />
            </div>
          )}
        </div>
        <div className="flex flex-col items-center gap-2">
          <div className="relative overflow-hidden border border-line-strong bg-white" style={{ width: mm(210), height: mm(297) }} aria-hidden>
            {labels.map((l, i) => (
              <div
                key={i}
                className="absolute overflow-hidden border border-dashed border-ink-4 text-[#0d1b2a]"
                data-testid="preview-label"
                style={{ left: `${l.left}px`, top: `${l.top}px`, width: `${l.width}px`, height: `${l.height}px`, padding: mm(numbers.padding_mm), textAlign: align, fontSize: `${numbers.font_pt * 0.5}px` }}
              >
                <div className="font-semibold">Anna Muster</div>
                <div>Rue du Moulin 4</div>
              </div>
            ))}
          </div>
          <span className="text-[12px] text-ink-3" data-testid="sheet-extent">
            {`${Math.round(extent.width)} × ${Math.round(extent.height)} mm`}
            {valid && !fits && <span className="text-accent">{` · ${texts.t("sheet_too_big")}`}</span>}
          </span>
        </div>
      </div>
    </Dialog>
  );
}
