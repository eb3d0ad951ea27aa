// The dialogs of the classes screen: setting up a class that follows a model class, and the
// show's start numbers (fixed numbers and numbering the whole show).

import { useEffect, useState } from "react";
import { useChange } from "../../frame/changeContext";
import { useTexts } from "../../i18n/I18n";
import { translateMessage } from "../../i18n/messages";
import { Button, Field, Notice, Pill, Switch } from "../../widgets/basics";
import { Confirm, Dialog } from "../../widgets/Dialog";
import { namedClass, useScoringNames, type ScoringNames } from "../scoringNames";
import type { ClassRow } from "./classRows";
import { Select } from "./fields";

export interface PublishedRow {
  id: number;
  number: string;
  date: string;
  discipline: string;
  category: string;
  scoring: string;
  entries: number;
}

const UNNAMED_TABLES: Pick<ScoringNames, "label"> = { label: (row, number) => namedClass([], row, "fr", number) };

/** One set-up class per published class (the first met), shown without a trailing section letter. */
export function followingModels(rows: readonly ClassRow[], names: Pick<ScoringNames, "label"> = UNNAMED_TABLES): { value: string; label: string }[] {
  const seen = new Set<number>();
  const out: { value: string; label: string }[] = [];
  for (const row of rows) {
    if (seen.has(row.published)) continue;
    seen.add(row.published);
    out.push({ value: String(row.published), label: names.label(row, row.number.replace(/[a-z]$/, "")) });
  }
  return out;
}

export function FollowingClassDialog({ published, rows, onClose, onDone }: {
  published: PublishedRow | null;
  rows: readonly ClassRow[];
  onClose(): void;
  onDone(answer: unknown): void;
}) {
  const texts = useTexts();
  const names = useScoringNames();
  const { change } = useChange();
  const models = followingModels(rows, names);
  const [model, setModel] = useState("");
  useEffect(() => setModel(models[0]?.value ?? ""), [published?.id]); // eslint-disable-line react-hooks/exhaustive-deps
  const submit = async () => {
    if (!published || !model) return;
    // The toast says how many riders follow the model's order (the others start at the end).
    const answer = await change("set_up_following", { published: published.id, model: Number(model) }, undefined, (done) => {
      const { matched, riders } = (done ?? {}) as { matched?: unknown; riders?: unknown };
      return typeof matched === "number" && typeof riders === "number" ? texts.t("following_matched", { n: matched, m: riders }) : undefined;
    });
    onClose();
    if (answer !== false) onDone(answer);
  };
  return (
    <Dialog
      open={published !== null}
      onOpenChange={(open) => !open && onClose()}
      title={`${texts.t("following")} · ${published?.number ?? ""}`}
      description={texts.t("following_hint")}
      footer={
        <>
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={!model} onClick={() => void submit()}>
            {texts.t("set_up")}
          </Button>
        </>
      }
    >
      <Field label={texts.t("following_as")}>
        <Select value={model} onChange={(event) => setModel(event.target.value)} options={models} />
      </Field>
    </Dialog>
  );
}

const NUMBER_ORDERS = [
  ["name", "number_by_name"],
  ["horse", "number_by_horse"],
  ["start_order", "number_by_order"],
  ["winning_points", "order_points"],
  ["random", "number_random"],
] as const;

type Pending = { kind: "fixed"; fixed: boolean } | { kind: "number" };

export function ShowNumbersDialog({ open, onOpenChange, fixed, assigned, rows, fixedRefusal = null, numberRefusal = null }: {
  open: boolean;
  onOpenChange(open: boolean): void;
  fixed: boolean;
  assigned: boolean;
  rows: readonly ClassRow[];
  /** Why the office refuses the switch of fixed numbers, and numbering the whole show (a final
   * class keeps its numbers), as the show view answers it; null when it would not. */
  fixedRefusal?: string | null;
  numberRefusal?: string | null;
}) {
  const texts = useTexts();
  const fixedRefused = fixedRefusal ? translateMessage(fixedRefusal, texts.language) : null;
  const numberRefused = numberRefusal ? translateMessage(numberRefusal, texts.language) : null;
  const { change } = useChange();
  const [order, setOrder] = useState<string>("name");
  const [pending, setPending] = useState<Pending | null>(null);
  const numbered = rows.some((row) => row.numbered);
  const sent = rows.some((row) => row.start_lists_sent !== null && row.start_lists_sent !== undefined);

  const run = async (what: Pending) => {
    if (what.kind === "fixed") await change("set_fixed_numbers", { fixed: what.fixed });
    else await change("number_show", { order });
  };
  const ask = (what: Pending) => (numbered ? setPending(what) : void run(what));
  const sentWarning = sent && <p className="mt-2 text-danger">{texts.t("renumber_show_sent")}</p>;

  return (
    <>
      <Dialog
        open={open}
        onOpenChange={onOpenChange}
        title={texts.t("show_numbers")}
        description={texts.t("show_numbers_hint")}
        footer={<Button onClick={() => onOpenChange(false)}>{texts.t("close")}</Button>}
      >
        <div className="flex flex-col gap-4">
          <label className="flex items-center justify-between gap-3">
            <span className="font-medium">{texts.t("fixed_numbers")}</span>
            <Switch checked={fixed} disabled={fixedRefused !== null} label={texts.t("fixed_numbers")} onChange={(next) => ask({ kind: "fixed", fixed: next })} />
          </label>
          {fixedRefused !== null && (
            <div data-testid="fixed-numbers-refusal">
              <Notice tone="danger">{fixedRefused}</Notice>
            </div>
          )}
          {fixed && (
            <div className="flex flex-wrap items-end gap-3">
              <Field label={texts.t("number_order")}>
                <Select value={order} onChange={(event) => setOrder(event.target.value)} options={NUMBER_ORDERS.map(([value, key]) => ({ value, label: texts.t(key) }))} />
              </Field>
              <Button look="primary" disabled={numberRefused !== null} onClick={() => ask({ kind: "number" })}>
                {texts.t("number_show")}
              </Button>
              {assigned && <Pill tone="ok">{texts.t("numbers_given")}</Pill>}
            </div>
          )}
          {fixed && numberRefused !== null && (
            <div data-testid="number-show-refusal">
              <Notice tone="danger">{numberRefused}</Notice>
            </div>
          )}
        </div>
      </Dialog>
      <Confirm
        open={pending !== null}
        onOpenChange={(next) => !next && setPending(null)}
        destructive
        title={texts.t(pending?.kind === "number" ? "renumber_title" : "clear_numbers_title")}
        message={
          <>
            <p>{texts.t(pending?.kind === "number" ? "renumber_show" : "clear_numbers_text")}</p>
            {sentWarning}
          </>
        }
        confirmLabel={texts.t(pending?.kind === "number" ? "renumber_confirm" : "clear_numbers_confirm")}
        onConfirm={async () => {
          const what = pending;
          setPending(null);
          if (what) await run(what);
        }}
      />
    </>
  );
}
