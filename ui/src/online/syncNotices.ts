// What a synchronisation (or the download of a show) could not keep, and the start numbers its
// merge gave anew, as the office names them in the note: kept on this computer for each show until
// the user has read them, so that a result lost or a number changed never goes by unseen while the
// next synchronisation replaces the note.

import type { TextKey } from "../i18n/dictionaries";
import type { Texts } from "../i18n/I18n";
import { callCommand } from "../bridge";
import { readStored, writeStored } from "../frame/storage";
import { setAsideSentence, type SetAsidePart } from "../i18n/setAside";

/** Something the operations that came could not apply: what, of which rider in which class, and why. */
export interface LostNotice {
  what: string;
  class?: string | null;
  start_number?: number | null;
  rider?: string | null;
  horse?: string | null;
  why: string;
  /** What the change would have done (not starting, the new horse…), where its kind alone does not say it. */
  changes?: SetAsidePart[] | null;
  /** What the notice is about, for the office to tell whether a later change has settled it: the refused operations of the change it names… */
  operations?: string[] | null;
  /** …or the result kept for an entry removed. */
  result?: { class_id: string; entry: number; marks: boolean } | null;
}

/** A start number the merge gave anew, in the class the entry now starts in: `from` is the number it showed here before, none when it had none. */
export interface RenumberedNotice {
  class: string;
  rider: string;
  horse: string;
  from?: number | null;
  to: number;
}

export type SyncNotice = { lost: LostNotice } | { renumbered: RenumberedNotice };

interface Stored {
  unread: SyncNotice[];
  /** The notices already read, so that a note answered again does not bring them back. */
  read: string[];
}

/** How many read notices are remembered per show. */
const READ_KEPT = 200;

function storageKey(show: string): string {
  return `sync-notices:${show}`;
}

function signature(notice: SyncNotice): string {
  return JSON.stringify(notice);
}

export function readNotices(show: string): Stored {
  try {
    const stored = JSON.parse(readStored(storageKey(show)) ?? "null") as Stored | null;
    if (stored && Array.isArray(stored.unread) && Array.isArray(stored.read)) return stored;
  } catch {
    // An unreadable entry starts again empty.
  }
  return { unread: [], read: [] };
}

function writeNotices(show: string, stored: Stored): void {
  writeStored(storageKey(show), stored.unread.length || stored.read.length ? JSON.stringify(stored) : null);
}

/** The notices of a note added to the show's unread ones, each once; answers them all. */
export function keepNotices(show: string, note: { lost?: LostNotice[] | null; renumbered?: RenumberedNotice[] | null } | null | undefined): SyncNotice[] {
  const stored = readNotices(show);
  const incoming: SyncNotice[] = [...(note?.lost ?? []).map((lost) => ({ lost })), ...(note?.renumbered ?? []).map((renumbered) => ({ renumbered }))];
  const known = new Set([...stored.read, ...stored.unread.map(signature)]);
  const fresh = incoming.filter((notice) => {
    const key = signature(notice);
    if (known.has(key)) return false;
    known.add(key);
    return true;
  });
  if (fresh.length === 0) return stored.unread;
  const next = { unread: [...stored.unread, ...fresh], read: stored.read };
  writeNotices(show, next);
  return next.unread;
}

/** Marks every unread notice of the show as read. */
export function readAllNotices(show: string): void {
  const stored = readNotices(show);
  const read = [...stored.read, ...stored.unread.map(signature)].slice(-READ_KEPT);
  writeNotices(show, { unread: [], read });
}

/**
 * Whether each notice has been made untrue by a later change (an undo that brought the entry and
 * its result back, a change made again), as the office tells it (`notices_settled`); a numbering
 * anew is never settled.
 */
export async function settledNotices(show: string, notices: SyncNotice[]): Promise<boolean[]> {
  const lost = notices.flatMap((notice) => ("lost" in notice ? [notice.lost] : []));
  if (lost.length === 0) return notices.map(() => false);
  const answer = await callCommand<{ settled: boolean[] }>("notices_settled", { show, notices: lost });
  let next = 0;
  return notices.map((notice) => ("lost" in notice ? answer.settled[next++] === true : false));
}

const WHAT: Record<string, TextKey> = {
  result: "sync_lost_result",
  marks: "sync_lost_marks",
  rank: "sync_lost_rank",
  penalty: "sync_lost_penalty",
  entry_edit: "sync_lost_entry_edit",
  entry: "sync_lost_entry",
  removal: "sync_lost_removal",
  start_list: "sync_lost_start_list",
  class: "sync_lost_class",
};

const WHY: Record<string, TextKey> = {
  entry_removed: "sync_why_entry_removed",
  entry_removed_here: "sync_why_entry_removed_here",
  class_final: "sync_why_class_final",
  class_removed: "sync_why_class_removed",
};

function pair(rider: string | null | undefined, horse: string | null | undefined): string {
  return [rider, horse].filter((part) => !!part).join(" / ");
}

/** "Le résultat · N° 12 Rider 2 / Horse 12 · épreuve 3 : non repris, …" in the user's language. */
export function lostText(texts: Texts, notice: LostNotice): string {
  const who = [notice.start_number != null ? texts.t("sync_number", { n: notice.start_number }) : "", pair(notice.rider, notice.horse)].filter((part) => part).join(" ");
  const what = notice.changes?.length ? setAsideSentence(texts, notice.changes) : texts.t(WHAT[notice.what] ?? "sync_lost_change");
  const parts = [what, who, notice.class ? texts.t("sync_class", { n: notice.class }) : ""].filter((part) => part);
  return `${parts.join(" · ")}${texts.t("colon")}${texts.t(WHY[notice.why] ?? "sync_why_other")}`;
}

/** "Rider 2 / BETA, épreuve 1 : le N° 13 est devenu le N° 14" (or "a reçu le N° 14" when it had none) in the user's language. */
export function renumberedText(texts: Texts, notice: RenumberedNotice): string {
  const words = { pair: pair(notice.rider, notice.horse), class: notice.class, to: notice.to };
  return notice.from != null ? texts.t("sync_renumbered", { ...words, from: notice.from }) : texts.t("sync_numbered", words);
}

export function noticeText(texts: Texts, notice: SyncNotice): string {
  return "lost" in notice ? lostText(texts, notice.lost) : renumberedText(texts, notice.renumbered);
}
