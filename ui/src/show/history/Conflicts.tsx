// The conflicts of a show: the changes two computers made to the same thing while one was offline.
// The indicator counts the unseen ones (a toast when their number grows), the dialog shows each
// with the kept and the replaced version, and puts the other version back or acknowledges them.

import { AlertTriangle } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { LOCALES } from "../../i18n/language";
import { SETTING_KEYS, setAsideSentence, setAsideText } from "../../i18n/setAside";
import { Button, Tooltip } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { authorName } from "./historyRules";

export interface ChangeBy {
  author: string;
  here: boolean;
  millis: number;
}

export interface ConflictItem {
  field: string | null;
  rider: string | null;
  kept: string | null;
  replaced: string | null;
  /** The named entry's start number in the class, empty without one. */
  number?: string;
  /** The named entry was removed since (its rider and horse as it stood), or the show never held it. */
  removed?: boolean;
  /** Of a change set aside: which setting (its path), judge's letter or official's role it names. */
  which?: string;
}

export interface ConflictView {
  id: string;
  kind: string;
  class_label: string;
  kept: ChangeBy | null;
  replaced: ChangeBy | null;
  items: ConflictItem[];
  count: number;
  restorable: boolean;
  /** The other version was put back since: the kept side is that change, the replaced side the version the collision had kept. */
  restored?: boolean;
  seen: boolean;
  /** Nothing is left to review: a pair entered twice starts only once now, or the change a final class set aside was made again since. */
  settled?: boolean;
}

/** The class settings of a class conflict, named as every card names them. */
export const FIELD_KEYS = SETTING_KEYS;

const EXPLAINED: Record<string, TextKey> = {
  order: "conflict_order_text",
  numbers: "conflict_numbers_text",
  duplicates: "conflict_duplicates_text",
  class_gone: "conflict_class_gone_text",
  late_final: "conflict_late_final_text",
  final_kept: "conflict_final_kept_text",
  entry_twice: "conflict_entry_twice_text",
  pair_twice: "conflict_pair_twice_text",
};

/**
 * The words of a card's two sides where "kept" and "replaced" would not say it: a final class keeps
 * what was finalised, by whoever finalised it, and does not take the other change; a pair entered
 * twice keeps both entries, the card naming who entered the second.
 */
const SIDES: Record<string, { kept: TextKey; replaced: TextKey }> = {
  final_kept: { kept: "conflict_finalised_by", replaced: "conflict_not_taken_by" },
  late_final: { kept: "conflict_finalised_by", replaced: "conflict_not_taken_by" },
  pair_twice: { kept: "conflict_entered_by", replaced: "conflict_replaced" },
};

/** The kinds whose items name a change set aside: its part under `field`, the value it would have set under `replaced`. */
const SET_ASIDE = new Set(["final_kept", "late_final"]);
/** What a final class kept that is named by its own name: a scoring table, a programme. */
const KEPT_BY_NAME = new Set(["scoring_table", "programme"]);

/** The kinds whose card keeps the newer of two versions and can put the other back. */
const TWO_VERSIONS = new Set(["result", "class", "order", "numbers"]);

/** The dialog's introduction, fitting the kinds of the cards it shows. */
export function conflictsIntro(conflicts: ConflictView[]): TextKey {
  const twoVersions = conflicts.filter((c) => TWO_VERSIONS.has(c.kind)).length;
  if (twoVersions === conflicts.length) return "conflicts_intro";
  return twoVersions === 0 ? "conflicts_intro_others" : "conflicts_intro_mixed";
}

/** Whether a conflict is still to review: not acknowledged, and not settled since. */
export function toReview(conflict: ConflictView): boolean {
  return !conflict.seen && !conflict.settled;
}

/**
 * An entry as every card names it, whatever the kind: its start number (bold), its rider and horse,
 * and, removed since, the word saying so. `rider` is the name the item gives (for an entry left
 * out, the kept entry's name stands in the kept column).
 */
export function ConflictEntry({ item, rider = item.rider }: { item: ConflictItem; rider?: string | null }) {
  const texts = useTexts();
  const removed = texts.t("conflict_entry_removed");
  return (
    <span data-testid="conflict-entry">
      {item.number && (
        <>
          <span className="font-semibold">{item.number}</span>{" "}
        </>
      )}
      {item.removed ? (rider ? `${rider} (${removed})` : removed) : rider}
    </span>
  );
}

/** An entry and the change of it that a final class did not take: "37 Justine Maillard · TANGO III : le changement de cheval pour IRIS DE LA ROCHE". */
export function SetAsideItem({ item }: { item: ConflictItem }) {
  const texts = useTexts();
  const named = !!item.rider || !!item.removed;
  if (!item.field) return <ConflictEntry item={item} />;
  const part = { what: item.field, to: item.replaced, field: item.which };
  return (
    <span data-testid="conflict-set-aside">
      {named ? (
        <>
          <ConflictEntry item={item} />
          {texts.t("colon")}
          {setAsideText(texts, part)}
        </>
      ) : (
        setAsideSentence(texts, [part])
      )}
    </span>
  );
}

/** Whether the number of unseen conflicts grew since the previous answer. */
export function grew(previous: number, now: number): boolean {
  return now > previous;
}

/** The list of the office's answer {conflicts, unseen}. */
export function conflictList(answer: unknown): ConflictView[] {
  if (Array.isArray(answer)) return answer as ConflictView[];
  const list = answer !== null && typeof answer === "object" ? (answer as { conflicts?: unknown }).conflicts : undefined;
  return Array.isArray(list) ? (list as ConflictView[]) : [];
}

/**
 * The show's unseen conflicts and the toast when their number grows. They are asked for when the
 * show opens, at every version of the show (an edit here, or a synchronisation that pulled other
 * computers' operations, which refreshes the views), and on `reload` (restore, acknowledge). The
 * office answers from the state's conflict records, reading again only the operations they name.
 */
export function useConflicts(show: string, onSee: () => void) {
  const texts = useTexts();
  const toasts = useToasts();
  const { version } = useChange();
  const answer = useLoader(() => callCommand<unknown>("conflicts", { show }), [show, version]);
  const { reload } = answer;
  const [unseen, setUnseen] = useState<ConflictView[]>([]);
  const [open, setOpen] = useState(0);
  const previous = useRef(0);
  const seeRef = useRef(onSee);
  seeRef.current = onSee;
  const textsRef = useRef(texts);
  textsRef.current = texts;

  useEffect(() => {
    if (answer.data === undefined) return;
    // The dialog shows every unseen conflict, a settled one saying so; the count and the toast
    // count only those still to review.
    const now = conflictList(answer.data).filter((c) => !c.seen);
    const count = now.filter(toReview).length;
    if (grew(previous.current, count)) {
      const t = textsRef.current;
      toasts.show({
        text: count === 1 ? t.t("conflicts_one") : t.t("conflicts_many", { n: count }),
        tone: "info",
        action: { label: t.t("conflicts_see"), onClick: () => seeRef.current() },
      });
    }
    previous.current = count;
    setUnseen(now);
    setOpen(count);
    // The toast road is stable for the screen's life.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [answer.data]);

  return { unseen, open, reload };
}

/** The indicator: nothing without unseen conflicts; a wide row, or a square with the number. */
export function ConflictsIndicator({ count, compact, onOpen }: { count: number; compact: boolean; onOpen(): void }) {
  const texts = useTexts();
  if (count === 0) return null;
  const long = count === 1 ? texts.t("conflicts_one") : texts.t("conflicts_many", { n: count });
  if (compact) {
    return (
      <Tooltip label={long}>
        <button type="button" aria-label={long} onClick={onOpen} data-testid="conflicts-indicator" className="relative flex h-9 w-9 items-center justify-center rounded-md bg-warn text-white">
          <AlertTriangle size={16} />
          <span className="absolute -top-1 -right-1 rounded-full bg-danger px-1 text-[10px] font-semibold">{count}</span>
        </button>
      </Tooltip>
    );
  }
  return (
    <button type="button" onClick={onOpen} data-testid="conflicts-indicator" className="flex w-full items-center gap-2 rounded-lg bg-warn/20 px-3 py-2 text-left text-[13px] font-medium text-warn">
      <AlertTriangle size={16} />
      {texts.t("conflicts_short", { n: count })}
    </button>
  );
}

export function ConflictsDialog({ open, onOpenChange, show, conflicts, reload }: { open: boolean; onOpenChange(open: boolean): void; show: string; conflicts: ConflictView[]; reload(): void }) {
  const texts = useTexts();
  const [busy, setBusy] = useState(false);
  const acknowledge = async () => {
    setBusy(true);
    try {
      await callCommand("acknowledge_conflicts", { show, ids: conflicts.map((c) => c.id) });
    } catch {
      // The conflicts then stay unseen and the indicator stays.
    } finally {
      setBusy(false);
      reload();
      onOpenChange(false);
    }
  };
  return (
    <Dialog
      open={open && conflicts.length > 0}
      onOpenChange={onOpenChange}
      title={texts.t("conflicts_title")}
      description={texts.t(conflictsIntro(conflicts))}
      width="large"
      focusInput={false}
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("later")}</Button>
          <Button look="primary" busy={busy} onClick={() => void acknowledge()} data-testid="conflicts-ok">
            {texts.t("conflicts_ok")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        {conflicts.map((conflict) => (
          <ConflictCard key={conflict.id} conflict={conflict} reload={reload} />
        ))}
      </div>
    </Dialog>
  );
}

function ConflictCard({ conflict, reload }: { conflict: ConflictView; reload(): void }) {
  const texts = useTexts();
  const { change } = useChange();
  const [restoring, setRestoring] = useState(false);
  const when = (millis: number) => new Date(millis).toLocaleString(LOCALES[texts.language], { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" });
  const by = (key: TextKey, who: ChangeBy | null) =>
    who && (
      <div className="text-[13px]">
        <span className="text-ink-3">{texts.t(key)}</span> {authorName(who.author, texts)}
        {who.here ? ` (${texts.t("conflict_here")})` : ""} · {when(who.millis)}
      </div>
    );
  const table = conflict.kind === "class" || conflict.kind === "numbers" || conflict.kind === "entry_twice";
  const sides = SIDES[conflict.kind] ?? { kept: "conflict_kept", replaced: "conflict_replaced" };
  const restore = async () => {
    setRestoring(true);
    await change("restore_conflict", { id: conflict.id });
    reload();
  };
  return (
    <section className="rounded-lg border border-line p-3" data-testid="conflict-card">
      <h3 className="font-semibold">
        {texts.t(`conflict_${conflict.kind}` as TextKey)} <span className="font-normal text-ink-3">{conflict.class_label}</span>
      </h3>
      {(conflict.kept || conflict.replaced) && (
        <div className="mt-1">
          {by(sides.kept, conflict.kept)}
          {by(sides.replaced, conflict.replaced)}
        </div>
      )}
      {conflict.settled ? (
        <p className="mt-2 text-[13px] text-ink-2" data-testid="conflict-settled">
          {texts.t(conflict.kind === "pair_twice" ? "conflict_pair_twice_settled" : "conflict_set_aside_settled")}
        </p>
      ) : (
        EXPLAINED[conflict.kind] && <p className="mt-2 text-[13px] text-ink-2">{texts.t(EXPLAINED[conflict.kind])}</p>
      )}
      {conflict.restored && conflict.kept && (
        <p className="mt-2 text-[13px] text-ink-2" data-testid="conflict-restored">
          {texts.t("conflict_restored_text", { who: authorName(conflict.kept.author, texts) + (conflict.kept.here ? ` (${texts.t("conflict_here")})` : "") })}
        </p>
      )}
      {conflict.items.length > 0 &&
        (table ? (
          <table className="mt-2 w-full text-[13px]">
            <thead className="text-left text-ink-3">
              <tr>
                <th />
                <th>{texts.t("conflict_kept")}</th>
                <th>{texts.t("conflict_replaced")}</th>
              </tr>
            </thead>
            <tbody>
              {conflict.items.map((item, i) => (
                <tr key={i}>
                  <td className="pr-3 text-ink-3">
                    {conflict.kind === "class" ? texts.t(FIELD_KEYS[item.field ?? ""] ?? "conflict_field_other") : conflict.kind === "entry_twice" ? item.field : <ConflictEntry item={item} />}
                  </td>
                  <td className="pr-3 font-semibold">{conflict.kind === "entry_twice" ? <ConflictEntry item={item} /> : item.kept || "—"}</td>
                  <td className="text-ink-3 line-through">{item.replaced || "—"}</td>
                </tr>
              ))}
            </tbody>
          </table>
        ) : (
          <ul className="mt-2 text-[13px]">
            {conflict.items.map((item, i) => (
              <li key={i}>
                {conflict.kind === "final_kept" && KEPT_BY_NAME.has(item.field ?? "") && FIELD_KEYS[item.field ?? ""] ? (
                  <span data-testid="conflict-definition">
                    {texts.t(FIELD_KEYS[item.field ?? ""])} <span className="font-semibold">{item.kept}</span>
                  </span>
                ) : SET_ASIDE.has(conflict.kind) ? (
                  <SetAsideItem item={item} />
                ) : (
                  <ConflictEntry item={item} />
                )}
              </li>
            ))}
          </ul>
        ))}
      {conflict.count > conflict.items.length && <p className="mt-1 text-[13px] text-ink-3">{texts.countText(conflict.count - conflict.items.length, "conflict_others")}</p>}
      {conflict.restorable && conflict.replaced && (
        <Button small className="mt-2" disabled={restoring} onClick={() => void restore()} data-testid="conflict-restore">
          {conflict.replaced.here ? texts.t("conflict_restore_mine") : texts.t("conflict_restore_theirs", { who: authorName(conflict.replaced.author, texts) })}
        </Button>
      )}
    </section>
  );
}
