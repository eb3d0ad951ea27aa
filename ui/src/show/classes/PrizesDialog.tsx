// The prize money of a published class: one amount and one prize in kind per rank (at most 30
// ranks), the scale computed from a first prize and a minimum where the rules give one.

import { useEffect, useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText, useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, Field } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import { LoadingRows, TextInput } from "./fields";
import { amountValue, isAmount, prizeRows } from "./settingsRules";

interface Prizes {
  minimum: string;
  amounts: string[];
  natural: string[];
}

interface PrizesAnswer {
  set: boolean;
  fee: string | null;
  scale: boolean;
  prizes: Prizes | null;
}

export interface PrizesDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  published: number;
  number: string;
  placedCount: number;
}

export const PrizesDialog = freshEachOpening(PrizesBody);

/** The arguments of `set_prizes` for the rows shown. */
export function prizesArgs(published: number, minimum: string, amounts: readonly string[], natural: readonly string[], rows: number) {
  return {
    published,
    prizes: {
      minimum: amountValue(minimum),
      amounts: Array.from({ length: rows }, (_, i) => amountValue(amounts[i] ?? "")),
      natural: Array.from({ length: rows }, (_, i) => natural[i] ?? ""),
    },
  };
}

function PrizesBody({ open, onOpenChange, published, number, placedCount }: PrizesDialogProps) {
  const texts = useTexts();
  const { show, change } = useChange();
  const loaded = useLoader(() => callCommand<PrizesAnswer>("prizes", { show, published }), [show, published]);
  const [ranks, setRanks] = useState("");
  const [first, setFirst] = useState("");
  const [minimum, setMinimum] = useState("");
  const [amounts, setAmounts] = useState<string[]>([]);
  const [natural, setNatural] = useState<string[]>([]);
  const [error, setError] = useState<string | null>(null);
  // The fields start from the stored prizes once they arrive; a ranking reloaded meanwhile (its
  // placed count changing) leaves what is typed alone.
  const placed = useRef(placedCount);
  placed.current = placedCount;
  useEffect(() => {
    if (!loaded.data) return;
    const p = loaded.data.prizes ?? { minimum: "", amounts: [], natural: [] };
    setRanks(String(p.amounts.length ? p.amounts.length : Math.max(placed.current, 3)));
    setFirst(p.amounts[0] ?? "");
    setMinimum(p.minimum);
    setAmounts([...p.amounts]);
    setNatural([...p.natural]);
  }, [loaded.data]);

  const rows = prizeRows(ranks);
  const valid = isAmount(minimum) && Array.from({ length: rows }, (_, i) => isAmount(amounts[i] ?? "")).every(Boolean);
  const canCompute = first.trim() !== "" && isAmount(first) && isAmount(minimum);
  const data = loaded.data;

  const compute = async () => {
    try {
      const answer = await callCommand<string[]>("prize_scale", { show, first: first.trim().replace(",", "."), minimum: minimum.trim().replace(",", "."), ranks: rows });
      setAmounts(answer);
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  };
  const save = async (prizes: unknown) => {
    const answer = await change("set_prizes", prizes === null ? { published, prizes: null } : (prizes as Record<string, unknown>));
    if (answer !== false) onOpenChange(false);
  };
  const edit = (list: string[], i: number, value: string) => {
    const copy = [...list];
    while (copy.length <= i) copy.push("");
    copy[i] = value;
    return copy;
  };

  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={`${texts.t("prizes").replace(/…$/, "")} · ${number}`}
      footer={
        data && (
          <>
            {data.set && (
              <Button look="danger" className="mr-auto" onClick={() => void save(null)}>
                {texts.t("prize_none")}
              </Button>
            )}
            <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
            <Button look="primary" disabled={!valid} onClick={() => void save(prizesArgs(published, minimum, amounts, natural, rows))} data-testid="save-prizes">
              {texts.t("save")}
            </Button>
          </>
        )
      }
    >
      {!data ? (
        <LoadingRows error={loaded.error} rows={5} height="h-9" />
      ) : (
        <div className="flex flex-col gap-4">
          <ErrorNotice error={error} />
          {data.scale ? (
            <div className="flex flex-col gap-3 rounded-lg border border-line bg-surface-2 p-3">
              <div className="flex flex-wrap items-end gap-3">
                <Field label={texts.t("prize_first")}>
                  <TextInput value={first} inputMode="decimal" invalid={!isAmount(first)} onChange={(event) => setFirst(event.target.value)} className="w-28" />
                </Field>
                <Field label={texts.t("prize_minimum")}>
                  <TextInput value={minimum} inputMode="decimal" invalid={!isAmount(minimum)} onChange={(event) => setMinimum(event.target.value)} className="w-28" />
                </Field>
                <Field label={texts.t("prize_ranks")}>
                  <TextInput value={ranks} inputMode="numeric" onChange={(event) => setRanks(event.target.value)} className="w-20" data-testid="prize-ranks" />
                </Field>
                <Button disabled={!canCompute} onClick={() => void compute()}>
                  {texts.t("prize_compute")}
                </Button>
              </div>
              <p className="text-[12px] text-ink-3">
                {texts.t("prize_rule")}
                {data.fee ? ` ${texts.t("prize_fee")} ${data.fee}.` : ""}
              </p>
            </div>
          ) : (
            <Field label={texts.t("prize_ranks")}>
              <TextInput value={ranks} inputMode="numeric" onChange={(event) => setRanks(event.target.value)} className="w-20" data-testid="prize-ranks" />
            </Field>
          )}
          <ol className="flex flex-col gap-1.5">
            {Array.from({ length: rows }, (_, i) => (
              <li key={i} className="flex items-center gap-2" data-testid="prize-row">
                <span className="w-8 text-right tabular-nums text-ink-3">{i + 1}.</span>
                <TextInput value={amounts[i] ?? ""} inputMode="decimal" invalid={!isAmount(amounts[i] ?? "")} onChange={(event) => setAmounts(edit(amounts, i, event.target.value))} className="w-28" />
                <TextInput value={natural[i] ?? ""} placeholder={texts.t("prize_natural")} onChange={(event) => setNatural(edit(natural, i, event.target.value))} className="flex-1" />
              </li>
            ))}
          </ol>
        </div>
      )}
    </Dialog>
  );
}
