// The synchronisation of an open show with the web service: the show's status from `sync_status`
// when the screen opens, then, while the show is linked, a `sync` at once and every 20 seconds,
// and one 1.5 seconds after the last local edit (a newer edit restarts the delay). Every answer
// replaces the status; one that pulled operations refreshes the show's views. Failures (among
// them the office's "busy" refusal of a second synchronisation) leave the last status in place.

import { useCallback, useEffect, useRef, useState } from "react";
import { callCommand } from "../bridge";
import { useChange } from "../frame/changeContext";
import { keepNotices, readAllNotices, readNotices, settledNotices, type LostNotice, type RenumberedNotice, type SyncNotice } from "./syncNotices";

export const SYNC_EVERY_MS = 20_000;
export const SYNC_AFTER_EDIT_MS = 1_500;

/** The fixed host name of the web service, shown on the button and in the texts. */
export const SERVICE_HOST = "corvano.app";

export interface SyncNote {
  status: "synced" | "offline" | "signed_out" | "no_access" | "clock" | "error" | "local";
  last_ok?: number | null;
  error?: string | null;
  clock_ahead?: number | null;
  role?: string | null;
  owner?: string | null;
  requests?: number | null;
  pushed?: number | null;
  pulled?: number | null;
  /** Each count of a class that the pulled operations set and the show holds otherwise (English, as the office writes it). */
  held?: string[] | null;
  /** How many operations that came did not apply (English, as an import says it). */
  not_applied?: string | null;
  /** What they could not keep, named. */
  lost?: LostNotice[] | null;
  /** Each start number the merge gave anew. */
  renumbered?: RenumberedNotice[] | null;
}

export interface SyncStatus {
  server: string;
  signed_in: boolean;
  remote?: string | null;
  pending: number;
  needs_key: boolean;
  training: boolean;
  note?: SyncNote | null;
}

export type SyncState = "local" | "synced" | "offline" | "signed_out" | "no_access" | "clock" | "error";

/** The state the button shows: none before the first answer, "local" for a show not linked. */
export function syncState(status: SyncStatus | undefined): SyncState | undefined {
  if (!status) return undefined;
  if (!status.remote) return "local";
  const noted = status.note?.status;
  return noted && noted !== "local" ? noted : "synced";
}

export interface ShowSync {
  show: string;
  status: SyncStatus | undefined;
  /** A `sync` of this show is on its way. */
  syncing: boolean;
  /** Since when (milliseconds) synchronisations have been under way without a pause; null when none is. */
  syncingSince: number | null;
  /** Reads the status again (`sync_status`). */
  reload(): Promise<void>;
  /** Synchronises now (`sync`). */
  syncNow(): Promise<void>;
  /** What synchronisations could not keep or numbered anew, kept until read. */
  notices: SyncNotice[];
  /** For each notice, whether a later change has made it untrue: it reads as settled. */
  settled: boolean[];
  /** Marks the notices read: they are shown no more. */
  readNotices(): void;
}

export function useShowSync(show: string): ShowSync {
  const { changed, version, refresh } = useChange();
  const [status, setStatus] = useState<SyncStatus | undefined>(undefined);
  const [running, setRunning] = useState(0);
  const [since, setSince] = useState<number | null>(null);
  const [notices, setNotices] = useState<SyncNotice[]>(() => readNotices(show).unread);
  const open = useRef(true);
  const linked = useRef(false);
  linked.current = !!status?.remote;

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  const reload = useCallback(async () => {
    try {
      const answer = await callCommand<SyncStatus>("sync_status", { show });
      if (open.current) setStatus(answer);
    } catch {
      // The status keeps its last value.
    }
  }, [show]);

  const syncNow = useCallback(async () => {
    setRunning((n) => n + 1);
    // The first of overlapping synchronisations sets the start; a hanging one (the client waits up
    // to 120 s) shows for how long.
    setSince((now) => now ?? Date.now());
    try {
        const answer = await callCommand<SyncStatus>("sync", { show });
      if (!open.current) return;
      setStatus(answer);
      if (answer.note?.pulled) refresh();
    } catch {
      // Offline, busy or failing: the next round tries again.
    } finally {
      if (open.current) setRunning((n) => n - 1);
    }
  }, [show, refresh]);

  useEffect(() => {
    if (running === 0) setSince(null);
  }, [running]);

  // Every note that tells something lost or numbered anew adds it to the show's unread notices
  // (each once), which stay until read, whatever the next notes say.
  const note = status?.note;
  useEffect(() => {
    setNotices(keepNotices(show, note));
  }, [show, note]);

  // Each notice is asked again whenever they change and after every edit, undo, redo or pull (they
  // move `version`): a later change may have made it untrue.
  const [settled, setSettled] = useState<boolean[]>([]);
  useEffect(() => {
    let current = true;
    if (notices.length === 0) {
      setSettled([]);
      return;
    }
    settledNotices(show, notices).then(
      (answer) => {
        if (current) setSettled(answer);
      },
      () => {
        // The notices stand as they were.
      },
    );
    return () => {
      current = false;
    };
  }, [show, notices, version]);

  const markRead = useCallback(() => {
    readAllNotices(show);
    setNotices([]);
  }, [show]);

  useEffect(() => {
    void reload();
  }, [reload]);

  const remote = status?.remote ?? null;
  useEffect(() => {
    if (!remote) return;
    void syncNow();
    const timer = setInterval(() => void syncNow(), SYNC_EVERY_MS);
    return () => clearInterval(timer);
  }, [remote, syncNow]);

  const seen = useRef(changed);
  useEffect(() => {
    if (changed === seen.current) return;
    seen.current = changed;
    if (!linked.current) return;
    // The show may have been unlinked during the delay.
    const timer = setTimeout(() => {
      if (linked.current) void syncNow();
    }, SYNC_AFTER_EDIT_MS);
    return () => clearTimeout(timer);
  }, [changed, syncNow]);

  return { show, status, syncing: running > 0, syncingSince: running > 0 ? since : null, reload, syncNow, notices, settled, readNotices: markRead };
}
