// The dialogs that rebuild a start list: a new start order and the layout of the list.

import { Trash2 } from "lucide-react";
import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import { useTexts } from "../../i18n/I18n";
import { Button, Field, Notice, Segmented, Switch } from "../../widgets/basics";
import { SelectableCard } from "../../widgets/choices";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import type { ClassRow } from "../classes/classRows";
import { useScoringNames } from "../scoringNames";
import { Select, TextInput } from "../classes/fields";
import { blockCount, breakValid, formOf, formValid, layoutHint, offeredKinds, readCount, readTime, setupOf, type LayoutForm, type LayoutKind } from "./layout";
import { starters, type StartListView } from "./startLines";

type OrderCard = "sort" | "follow" | "ranking" | "from";

interface ReorderDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  view: StartListView;
  rows: readonly ClassRow[];
}

// Each opening starts from the defaults: the first other class, the first ranked one, the second starter.
export const ReorderDialog = freshEachOpening(ReorderBody);

function ReorderBody({ open, onOpenChange, view, rows }: ReorderDialogProps) {
  const texts = useTexts();
  const names = useScoringNames();
  const { change } = useChange();
  const others = rows.filter((row) => row.id !== view.class.id);
  const ranked = others.filter((row) => row.results > 0);
  const lines = starters(view.lines);
  const [card, setCard] = useState<OrderCard>("sort");
  const [by, setBy] = useState("name");
  const [descending, setDescending] = useState(false);
  const [follow, setFollow] = useState(() => others[0]?.id ?? "");
  const [reverse, setReverse] = useState(true);
  const [ranking, setRanking] = useState(() => ranked[0]?.id ?? "");
  const [from, setFrom] = useState(() => {
    const second = view.lines[1];
    return second?.kind === "starter" ? String(second.entry) : "";
  });
  const label = (row: ClassRow) => names.label(row);
  const ready = card === "sort" || (card === "follow" && follow) || (card === "ranking" && ranking) || (card === "from" && from);
  const apply = async () => {
    const order =
      card === "sort"
        ? { by, descending }
        : card === "follow"
          ? { by: "follow", other: follow, descending: reverse }
          : card === "ranking"
            ? { by: "ranking", other: ranking }
            : { by: "from", entry: Number(from) };
    const answer = await change("reorder", { class: view.class.id, ...order });
    if (answer !== false) onOpenChange(false);
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={texts.t("order")}
      description={texts.t("order_hint")}
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={!ready} onClick={() => void apply()} data-testid="apply">
            {texts.t("apply")}
          </Button>
        </>
      }
    >
      <div role="radiogroup" className="flex flex-col gap-2">
        <SelectableCard selected={card === "sort"} onSelect={() => setCard("sort")} title={texts.t("order_sort")}>
          <div className="flex flex-wrap gap-2">
            <Select value={by} onChange={(event) => setBy(event.target.value)} options={[{ value: "name", label: texts.t("order_name") }, { value: "horse", label: texts.t("order_horse") }, { value: "winning_points", label: texts.t("order_points") }]} />
            <Select value={descending ? "1" : "0"} onChange={(event) => setDescending(event.target.value === "1")} options={[{ value: "0", label: texts.t("ascending") }, { value: "1", label: texts.t("descending") }]} />
          </div>
        </SelectableCard>
        {others.length > 0 && (
          <SelectableCard selected={card === "follow"} onSelect={() => setCard("follow")} title={texts.t("order_follow")}>
            <p className="mb-2 text-[12px] text-ink-3">{texts.t("order_follow_hint")}</p>
            <div className="flex flex-wrap gap-2">
              <Select value={follow} onChange={(event) => setFollow(event.target.value)} options={others.map((row) => ({ value: row.id, label: label(row) }))} />
              <Segmented value={reverse ? "reverse" : "same"} label={texts.t("order_follow")} onChange={(value) => setReverse(value === "reverse")} options={[{ value: "reverse", label: texts.t("order_reverse") }, { value: "same", label: texts.t("order_same") }]} />
            </div>
          </SelectableCard>
        )}
        {ranked.length > 0 && (
          <SelectableCard selected={card === "ranking"} onSelect={() => setCard("ranking")} title={texts.t("order_ranking")}>
            <p className="mb-2 text-[12px] text-ink-3">{texts.t("order_ranking_hint")}</p>
            <Select value={ranking} onChange={(event) => setRanking(event.target.value)} options={ranked.map((row) => ({ value: row.id, label: label(row) }))} />
          </SelectableCard>
        )}
        {lines.length > 1 && (
          <SelectableCard selected={card === "from"} onSelect={() => setCard("from")} title={texts.t("order_from")}>
            <p className="mb-2 text-[12px] text-ink-3">{texts.t("order_from_hint")}</p>
            <Select
              value={from}
              onChange={(event) => setFrom(event.target.value)}
              options={[
                ...(from === "" ? [{ value: "", label: "—" }] : []),
                ...lines.map((line) => ({
                  value: String(line.entry),
                  label: `${line.position}. ${view.start_numbers && line.start_number !== null ? `${line.start_number} · ` : ""}${line.rider} – ${line.horse}`,
                })),
              ]}
            />
          </SelectableCard>
        )}
      </div>
    </Dialog>
  );
}

const KIND_KEYS = { Plain: "layout_plain", Blocks: "layout_blocks", StartTimes: "layout_times" } as const;

// A fresh form, the list's own layout, each time the dialog opens.
export const LayoutDialog = freshEachOpening(LayoutBody);

function LayoutBody({ open, onOpenChange, view }: { open: boolean; onOpenChange(open: boolean): void; view: StartListView }) {
  const texts = useTexts();
  const { change } = useChange();
  const [form, setForm] = useState<LayoutForm>(() => formOf(view.setup, view.programme_minutes));
  const current = formOf(view.setup, view.programme_minutes).kind;
  const kinds = offeredKinds(view.class.discipline, view.class.phase, current);
  const lines = starters(view.lines);
  const notStarting = lines.filter((line) => line.not_starting).length;
  const blocks = blockCount(lines.length, notStarting, readCount(form.size) ?? 1, form.blocksMoveUp);
  const set = (patch: Partial<LayoutForm>) => setForm((now) => ({ ...now, ...patch }));
  const valid = formValid(form);
  const apply = async () => {
    const answer = await change("set_layout", { class: view.class.id, setup: setupOf(form, blocks, texts.t("ground_care")) });
    if (answer !== false) onOpenChange(false);
  };
  const typedMinutes = readCount(form.minutes);

  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={texts.t("layout")}
      description={texts.t(layoutHint(kinds))}
      width="large"
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={!valid} onClick={() => void apply()} data-testid="apply">
            {texts.t("apply")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        {kinds.length > 1 && (
          <Segmented<LayoutKind> value={form.kind} label={texts.t("layout")} onChange={(kind) => set({ kind })} options={kinds.map((kind) => ({ value: kind, label: texts.t(KIND_KEYS[kind]) }))} />
        )}
        {form.kind === "Blocks" && (
          <div className="flex flex-col gap-3">
            <Field label={texts.t("per_block")}>
              <TextInput value={form.size} invalid={readCount(form.size) === null} inputMode="numeric" onChange={(event) => set({ size: event.target.value })} className="w-24" />
            </Field>
            <Field label={texts.t("block_titles")} group>
              <div className="grid gap-2 sm:grid-cols-2">
                {Array.from({ length: blocks }, (_, i) => (
                  <TextInput
                    key={i}
                    data-testid="block-heading"
                    placeholder={String(i + 1)}
                    value={form.headings[i] ?? ""}
                    onChange={(event) => {
                      const headings = [...form.headings];
                      while (headings.length < i) headings.push("");
                      headings[i] = event.target.value;
                      set({ headings });
                    }}
                  />
                ))}
              </div>
            </Field>
            <label className="flex items-center justify-between gap-3">
              <span>{texts.t("move_up_blocks")}</span>
              <Switch checked={form.blocksMoveUp} label={texts.t("move_up_blocks")} onChange={(blocksMoveUp) => set({ blocksMoveUp })} />
            </label>
          </div>
        )}
        {form.kind === "StartTimes" && (
          <div className="flex flex-col gap-3">
            <div className="flex flex-wrap items-end gap-3">
              <Field label={texts.t("first_start")}>
                <TextInput whole value={form.first} invalid={readTime(form.first) === null} onChange={(event) => set({ first: event.target.value })} className="w-24" data-testid="first-start" />
              </Field>
              <Field label={texts.t("interval_min")}>
                <TextInput value={form.minutes} invalid={typedMinutes === null} inputMode="numeric" onChange={(event) => set({ minutes: event.target.value })} className="w-24" data-testid="interval" />
              </Field>
              {view.programme_minutes !== null && view.programme_minutes !== typedMinutes && (
                <Button small onClick={() => set({ minutes: String(view.programme_minutes) })}>
                  {texts.countText(view.programme_minutes, "every_test")}
                </Button>
              )}
            </div>
            {view.programme_time && (
              <p className="text-[13px] text-ink-3">
                {texts.t("programme_lasts")} {view.programme_time}
              </p>
            )}
            <Field label={texts.t("breaks")} group>
              <div className="flex flex-col gap-2">
                {form.breaks.map((pause, i) => {
                  const bad = !breakValid(pause);
                  const edit = (patch: Partial<typeof pause>) => set({ breaks: form.breaks.map((b, j) => (j === i ? { ...b, ...patch } : b)) });
                  return (
                    <div key={i} className="flex items-center gap-2" data-testid="break" data-invalid={bad || undefined}>
                      <TextInput whole value={pause.from} invalid={bad} onChange={(event) => edit({ from: event.target.value })} className="w-24" />
                      <span>–</span>
                      <TextInput whole value={pause.to} invalid={bad} onChange={(event) => edit({ to: event.target.value })} className="w-24" />
                      <Button small look="ghost" aria-label={texts.t("remove")} onClick={() => set({ breaks: form.breaks.filter((_, j) => j !== i) })}>
                        <Trash2 size={14} />
                      </Button>
                    </div>
                  );
                })}
                <Button small className="self-start" onClick={() => set({ breaks: [...form.breaks, { from: "10:00", to: "10:30" }] })}>
                  {texts.t("add_break").replace(/^\+ /, "")}
                </Button>
              </div>
            </Field>
            <label className="flex items-center justify-between gap-3">
              <span>{texts.t("move_up_times")}</span>
              <Switch checked={form.timesMoveUp} label={texts.t("move_up_times")} onChange={(timesMoveUp) => set({ timesMoveUp })} />
            </label>
          </div>
        )}
        {form.kind !== "StartTimes" && (
          <Field label={texts.t("line_after")} group>
            <div className="flex gap-2">
              <TextInput value={form.lineCount} inputMode="numeric" aria-label={texts.t("line_after")} onChange={(event) => set({ lineCount: event.target.value })} className="w-20" />
              <TextInput value={form.lineText} placeholder={texts.t("ground_care")} onChange={(event) => set({ lineText: event.target.value })} className="flex-1" />
            </div>
          </Field>
        )}
        {!view.start_numbers && (
          <Notice>{texts.t("layout_note")}</Notice>
        )}
      </div>
    </Dialog>
  );
}
