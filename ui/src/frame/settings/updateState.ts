// The update state of the whole page, shared by the library header's prompt and every update panel:
// the last check's answer, whether a check runs or failed, and the installation's progress. Every
// change notifies all the screens that watch it.

import { useSyncExternalStore } from "react";
import { checkForUpdate, inShell, installUpdate, type UpdateCheck, type UpdateProgress } from "../../bridge";
import { errorText } from "../loader";

export interface Installing {
  done?: number;
  total?: number | null;
  installing?: boolean;
}

export interface UpdateState {
  state: UpdateCheck | null;
  checking: boolean;
  failed: string | null;
  installing: Installing | null;
  installFailed: string | null;
}

export const AUTO_CHECK_MILLIS = 3000;

let current: UpdateState = { state: null, checking: false, failed: null, installing: null, installFailed: null };
let autoChecked = false;
const watchers = new Set<() => void>();

function set(patch: Partial<UpdateState>) {
  current = { ...current, ...patch };
  for (const watcher of watchers) watcher();
}

export function updateState(): UpdateState {
  return current;
}

export function subscribeUpdates(watcher: () => void): () => void {
  watchers.add(watcher);
  return () => watchers.delete(watcher);
}

export function useUpdateState(): UpdateState {
  return useSyncExternalStore(subscribeUpdates, updateState);
}

/** Asks the shell for a newer version; outside the shell there is nothing to check. */
export async function checkUpdates(check: () => Promise<UpdateCheck | null> = checkForUpdate): Promise<void> {
  set({ checking: true, failed: null });
  try {
    const answer = await check();
    if (answer) set({ state: answer });
  } catch (failure) {
    set({ failed: errorText(failure) });
  } finally {
    set({ checking: false });
  }
}

/** The automatic check after start: at most once per page life. */
export function autoCheckOnce(check?: () => Promise<UpdateCheck | null>): void {
  if (autoChecked || !inShell) return;
  autoChecked = true;
  void checkUpdates(check);
}

/** Downloads and installs the waiting version; the shell then restarts the program. */
export async function startInstall(install: (progress: (payload: UpdateProgress) => void) => Promise<void> = installUpdate): Promise<void> {
  set({ installing: {}, installFailed: null });
  try {
    await install((payload) => set({ installing: { ...(current.installing ?? {}), ...payload } }));
  } catch (failure) {
    set({ installing: null, installFailed: errorText(failure) });
  }
}

/** The percentage of the download: rounded, at most 100; null while done or total is unknown. */
export function percentOf(progress: Installing | null): number | null {
  if (!progress || typeof progress.done !== "number" || typeof progress.total !== "number" || progress.total <= 0) return null;
  return Math.min(100, Math.round((progress.done * 100) / progress.total));
}

/** The width of the progress bar in percent: full while installing, else the percentage, or 5. */
export function barWidth(progress: Installing | null): number {
  if (progress?.installing) return 100;
  return percentOf(progress) ?? 5;
}

/** For tests: the state as at page start. */
export function resetUpdateState(): void {
  current = { state: null, checking: false, failed: null, installing: null, installFailed: null };
  autoChecked = false;
  for (const watcher of watchers) watcher();
}
