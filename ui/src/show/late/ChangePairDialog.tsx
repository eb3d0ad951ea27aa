// A pair's new horse or a rider's replacement rider: the search of the new one, then, when the
// pair has several entries, the choice of the entries that change (final classes never do).

import { ArrowRight } from "lucide-react";
import { useMemo, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts, type Texts } from "../../i18n/I18n";
import { Button, Notice, Pill } from "../../widgets/basics";
import { CheckboxRow } from "../../widgets/choices";
import { Confirm, Dialog } from "../../widgets/Dialog";
import { ResultsDropped } from "../../widgets/entryQuestions";
import { useFinalRefusal } from "../participants/EntryDialogs";
import { initiallyChecked, sortPair, type PairEntry, type PublishedClass } from "./lateRules";
import { HorseSearch, RiderSearch, type HorsePick, type RiderPick } from "./searches";

export type PairKind = "horse" | "rider";
export type Pick = HorsePick | RiderPick;

/** The arguments of the change of these entries to the pick. */
function changeArgs(kind: PairKind, entries: number[], pick: Pick): [string, Record<string, unknown>] {
  if (kind === "rider") return ["change_rider", { entries, rider: { person: (pick as RiderPick).person } }];
  const horse = pick as HorsePick;
  return ["change_horse", { entries, ...("guest" in horse ? { guest: horse.guest } : { horse: horse.horse }) }];
}

/** Whom the change names in its toast: the old rider or horse replaced by the new one, and for a
 * new horse also the rider who rides it. */
function changedWho(kind: PairKind, from: PairEntry, pick: Pick, texts: Texts): string {
  const replaced = texts.t("pair_replaced", { old: kind === "horse" ? from.horse : from.rider, new: pickName(kind, pick, texts) });
  return kind === "horse" ? `${from.rider}${texts.t("colon")}${replaced}` : replaced;
}

// A rider pick carries a "guest" flag too: only a horse pick can be a guest horse by name.
function pickName(kind: PairKind, pick: Pick, texts: Texts): string {
  const horse = pick as HorsePick;
  return kind === "horse" && "guest" in horse ? `${texts.t("guest_as")} ${horse.guest}` : (pick as { label: string }).label;
}

export interface ChangePairDialogProps {
  kind: PairKind;
  /** The entry the change starts from. */
  from: PairEntry;
  /** The entries concerned. */
  pair: PairEntry[];
  onClose(): void;
}

/** Before a new horse or rider reaches entries with a result or a judge's sheet, the user confirms,
 * told which entries they are and that their results then count for the new one. */
function ResultsConfirm({ kind, entries, pick, onCancel, onConfirm }: { kind: PairKind; entries: PairEntry[]; pick: Pick | null; onCancel(): void; onConfirm(): Promise<unknown> }) {
  const texts = useTexts();
  const to = pick ? pickName(kind, pick, texts) : undefined;
  return (
    <Confirm
      open={pick !== null}
      onOpenChange={(open) => !open && onCancel()}
      destructive
      title={texts.t(kind === "horse" ? "change_horse" : "change_rider_label")}
      message={
        <div className="flex flex-col gap-2" data-testid="ridden-confirm">
          {entries.map((entry) => (
            <div key={entry.id}>
              <ResultsDropped row={entry} to={to} note={kind === "horse" ? "entry_result_new_horse" : "entry_result_new_rider"} />
            </div>
          ))}
        </div>
      }
      confirmLabel={entries.length === 1 ? texts.t("change_in_one") : texts.t("change_in_many", { n: entries.length })}
      onConfirm={onConfirm}
    />
  );
}

/** The refusals that hold every entry of the pair (each final class's once), or null when one
 * entry at least may change. */
function usePairRefusals(pair: readonly PairEntry[]): string[] | null {
  const refusalOf = useFinalRefusal();
  const refusals = pair.map(refusalOf);
  if (!refusals.length || refusals.some((refusal) => refusal === null)) return null;
  return [...new Set(refusals as string[])];
}

export function ChangePairDialog({ kind, from, pair, onClose }: ChangePairDialogProps) {
  const texts = useTexts();
  const { change } = useChange();
  const [pick, setPick] = useState<Pick | null>(null);
  const [asking, setAsking] = useState<Pick | null>(null);
  // Final classes hold every entry: the dialog says so at once, before anything is searched or asked.
  const refusals = usePairRefusals(pair);

  const send = async (next: Pick) => {
    const [command, args] = changeArgs(kind, [from.id], next);
    if ((await change(command, args, changedWho(kind, from, next, texts))) !== false) onClose();
  };
  const picked = async (next: Pick) => {
    if (pair.length > 1) return setPick(next);
    if (from.ridden) return setAsking(next);
    await send(next);
  };

  if (pick) return <ChangeEntriesDialog kind={kind} from={from} pair={pair} pick={pick} onClose={onClose} />;
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()} title={texts.t(kind === "horse" ? "change_horse_of" : "change_rider_all")} description={kind === "horse" ? from.horse : from.rider}>
      <div className="flex flex-col gap-3" data-testid="change-pair">
        {refusals ? (
          <div className="flex flex-col gap-2" data-testid="pair-refusal">
            {refusals.map((refusal) => (
              <Notice key={refusal} tone="danger">
                {refusal}
              </Notice>
            ))}
          </div>
        ) : kind === "horse" ? (
          <HorseSearch entry={from.id} onPick={(p) => void picked(p)} />
        ) : (
          <>
            <p className="text-ink-3">{texts.t("change_rider_hint")}</p>
            <RiderSearch onPick={(p) => void picked(p)} />
          </>
        )}
      </div>
      <ResultsConfirm kind={kind} entries={[from]} pick={asking} onCancel={() => setAsking(null)} onConfirm={() => (asking ? send(asking) : Promise.resolve())} />
    </Dialog>
  );
}

export function ChangeEntriesDialog({ kind, from, pair, pick, onClose }: ChangePairDialogProps & { pick: Pick }) {
  const texts = useTexts();
  const { show, change } = useChange();
  const published = useLoader(() => callCommand<PublishedClass[]>("published", { show }), [show]);
  const dates = useMemo(() => new Map((published.data ?? []).map((c) => [c.id, c.date])), [published.data]);
  const entries = useMemo(() => sortPair(pair, (id) => dates.get(id)), [pair, dates]);
  const selectable = entries.filter((e) => !e.locked);
  const [checked, setChecked] = useState<number[]>(() => initiallyChecked(pair, from.id));
  const [busy, setBusy] = useState(false);

  const horses = new Set(pair.map((e) => e.horse)).size;
  const oldName = kind === "horse" ? from.horse : from.rider;
  const newName = pickName(kind, pick, texts);
  const allState = checked.length === 0 ? false : checked.length === selectable.length ? true : "mixed";
  const toggle = (id: number, on: boolean) => setChecked((now) => (on ? [...now, id] : now.filter((one) => one !== id)));

  const [asking, setAsking] = useState(false);
  const chosen = entries.filter((e) => checked.includes(e.id));
  const ridden = chosen.filter((e) => e.ridden);

  const run = async () => {
    if (!checked.length) return;
    setBusy(true);
    const [command, args] = changeArgs(kind, chosen.map((e) => e.id), pick);
    const answer = await change(command, args, changedWho(kind, from, pick, texts));
    setBusy(false);
    if (answer !== false) onClose();
  };

  return (
    <Dialog
      open
      onOpenChange={(open) => !open && onClose()}
      title={texts.t(kind === "horse" ? "change_horse" : "change_rider_label")}
      footer={
        <>
          <Button onClick={onClose}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={!checked.length} busy={busy} onClick={() => (ridden.length ? setAsking(true) : void run())} data-testid="change-entries">
            {checked.length === 1 ? texts.t("change_in_one") : texts.t("change_in_many", { n: checked.length })}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3" data-testid="change-entries-dialog">
        <div className="flex items-center gap-2 rounded-lg bg-surface-2 px-3 py-2">
          <span className="text-ink-3 line-through">{oldName}</span>
          <ArrowRight size={15} className="text-ink-4" />
          <span className="font-semibold">{newName}</span>
        </div>
        <h3 className="font-semibold">{texts.t("pair_which")}</h3>
        <p className="-mt-2 text-ink-3">{kind === "rider" && horses > 1 ? texts.t("rider_which_hint", { n: pair.length }) : texts.t("pair_which_hint", { n: pair.length })}</p>
        <div className="flex flex-col rounded-lg border border-line">
          <CheckboxRow
            checked={allState}
            onChange={(on) => setChecked(on ? selectable.map((e) => e.id) : [])}
            label={
              <span className="flex justify-between gap-2 font-medium">
                {texts.t("pair_all")}
                <span className="tabular-nums text-ink-3">{`${checked.length}/${selectable.length}`}</span>
              </span>
            }
          />
          {entries.map((e) => (
            <div key={e.id} className="border-t border-line" data-testid={`pair-entry-${e.id}`}>
              <CheckboxRow
                checked={checked.includes(e.id)}
                disabled={e.locked}
                onChange={(on) => toggle(e.id, on)}
                label={
                  <span className="flex items-start gap-3">
                    <span className="rounded-md bg-surface-3 px-2 font-semibold tabular-nums">{e.class_number}</span>
                    <span className="min-w-0 flex-1">
                      <span className="block">{[e.discipline, e.category].filter(Boolean).join(" · ")}</span>
                      <span className="block text-[12px] text-ink-3">
                        {[horses > 1 ? e.horse : "", [texts.shortDate(e.starts[0]?.date), e.starts[0]?.time].filter(Boolean).join(" ")].filter(Boolean).join(" · ")}
                      </span>
                    </span>
                    <span className="flex flex-wrap gap-1">
                      {e.id === from.id && <Pill tone="accent">{texts.t("this_entry")}</Pill>}
                      {e.locked ? <Pill tone="neutral">{texts.t("status_final")}</Pill> : e.ridden && <Pill tone="warn">{texts.t("ridden")}</Pill>}
                      {e.not_starting && <Pill tone="warn">{texts.t("not_starting")}</Pill>}
                      {e.fed_status === "abgemeldet" && <Pill tone="danger">{texts.t("withdrawn")}</Pill>}
                    </span>
                  </span>
                }
              />
            </div>
          ))}
        </div>
      </div>
      <ResultsConfirm kind={kind} entries={ridden} pick={asking ? pick : null} onCancel={() => setAsking(false)} onConfirm={run} />
    </Dialog>
  );
}
