// The synchronisation button of the show frame, in three looks (a row of the wide sidebar, an icon
// of the folded sidebar, a button of the narrow header): the state of the show's link with the web
// service, the number of requests waiting for the owner, and the synchronisation dialog.

import { AlertTriangle, Cloud, CloudOff, HardDrive, RefreshCw } from "lucide-react";
import { useEffect, useState } from "react";
import type { Texts } from "../i18n/I18n";
import { useTexts } from "../i18n/I18n";
import { Tooltip } from "../widgets/basics";
import { SyncDialog } from "./SyncDialog";
import { SERVICE_HOST, syncState, type ShowSync, type SyncState, type SyncStatus } from "./syncLoop";

export type SyncLook = "wide" | "folded" | "narrow";

/** How long a synchronisation runs before the button says it is under way. */
export const SYNC_SHOWN_AFTER_MS = 2_000;

/** Whether `since` (milliseconds, or null) lies `after` milliseconds or more in the past, kept up to date. */
export function useLongerThan(since: number | null, after: number): boolean {
  const [, tick] = useState(0);
  useEffect(() => {
    if (since === null) return;
    const left = since + after - Date.now();
    if (left <= 0) return;
    const timer = window.setTimeout(() => tick((n) => n + 1), left);
    return () => window.clearTimeout(timer);
  }, [since, after]);
  return since !== null && Date.now() - since >= after;
}

export function syncLabel(texts: Texts, status: SyncStatus | undefined): string {
  const state = syncState(status);
  const pending = status?.pending ?? 0;
  switch (state) {
    case undefined:
      return "…";
    case "local":
      return texts.t("online_local");
    case "synced":
      return pending > 0 ? `${pending} ${texts.t("online_pending")}` : texts.t("online_synced");
    case "offline":
      return pending > 0 ? `${texts.t("online_offline")} · ${pending}` : texts.t("online_offline");
    case "signed_out":
      return texts.t("online_signed_out");
    case "no_access":
      return texts.t("online_no_access");
    case "clock":
      return texts.t("online_clock");
    case "error":
      return texts.t("online_error");
  }
}

const TONE: Record<SyncState | "none", string> = {
  none: "text-white/50",
  local: "text-white/50",
  synced: "text-white/90",
  offline: "text-warn",
  signed_out: "text-warn",
  clock: "text-warn",
  no_access: "text-danger",
  error: "text-danger",
};

export function SyncButton({ sync, look, onOpenShow }: { sync: ShowSync; look: SyncLook; onOpenShow(show: string): void }) {
  const texts = useTexts();
  const [open, setOpen] = useState(false);
  const { status } = sync;
  const state = syncState(status);
  // A synchronisation that takes long (the client waits up to 120 s) shows as under way.
  const long = useLongerThan(sync.syncingSince, SYNC_SHOWN_AFTER_MS);
  const label = long ? texts.t("online_syncing") : syncLabel(texts, status);
  const name = `${SERVICE_HOST} · ${label}`;
  const turning = long || (state === "synced" && (status?.pending ?? 0) > 0);
  const requests = status?.note?.role === "owner" ? (status.note.requests ?? 0) : 0;
  const Icon = state === "local" ? HardDrive : state === "synced" ? (turning ? RefreshCw : Cloud) : state === undefined ? Cloud : CloudOff;
  const tone = TONE[state ?? "none"];

  const badge = requests > 0 && (
    <span data-testid="sync-requests" className="ml-auto min-w-5 rounded-full bg-accent px-1.5 text-center text-[11px] leading-5 font-semibold text-white">
      {requests}
    </span>
  );

  const button = (
    <button
      type="button"
      aria-label={name}
      data-testid="sync-button"
      data-state={state ?? "none"}
      disabled={!status}
      onClick={() => setOpen(true)}
      className={
        look === "wide"
          ? `flex h-9 w-full items-center gap-3 rounded-lg px-3 text-[13px] hover:bg-white/8 ${tone}`
          : `relative flex h-9 w-9 items-center justify-center rounded-lg hover:bg-white/10 ${tone}`
      }
    >
      <Icon size={16} className={turning ? "animate-spin" : ""} />
      {look === "wide" ? (
        <>
          <span className="truncate">{label}</span>
          {badge}
        </>
      ) : (
        requests > 0 && (
          <span data-testid="sync-requests" className="absolute -top-0.5 -right-0.5 min-w-4 rounded-full bg-accent px-1 text-center text-[10px] leading-4 font-semibold text-white">
            {requests}
          </span>
        )
      )}
    </button>
  );

  // What a synchronisation could not keep or numbered anew stays beside the button until read in
  // its dialog.
  const unread = sync.notices.length;
  const noticesText = texts.t("sync_notices_short", { n: unread });
  const notices =
    unread > 0 &&
    (look === "wide" ? (
      <button
        type="button"
        data-testid="sync-notices"
        onClick={() => setOpen(true)}
        disabled={!status}
        className="flex h-9 w-full items-center gap-3 rounded-lg px-3 text-[13px] text-warn hover:bg-white/8"
      >
        <AlertTriangle size={16} />
        <span className="truncate">{noticesText}</span>
      </button>
    ) : (
      <Tooltip label={noticesText}>
        <button
          type="button"
          data-testid="sync-notices"
          aria-label={noticesText}
          onClick={() => setOpen(true)}
          disabled={!status}
          className="relative flex h-9 w-9 items-center justify-center rounded-lg text-warn hover:bg-white/10"
        >
          <AlertTriangle size={16} />
          <span className="absolute -top-0.5 -right-0.5 min-w-4 rounded-full bg-warn px-1 text-center text-[10px] leading-4 font-semibold text-white">{unread}</span>
        </button>
      </Tooltip>
    ));

  return (
    <>
      <Tooltip label={name}>{button}</Tooltip>
      {notices}
      {status && <SyncDialog open={open} onOpenChange={setOpen} sync={sync} onOpenShow={onOpenShow} />}
    </>
  );
}
