// The user's online shows that are not yet on this computer, and the user's own requests to the
// owners of shows, shown in the library (shows not archived, with the requests) and in the archives
// (the archived ones). A show downloads into the library and opens; a pending request can be
// withdrawn. Nothing shows while the list can't be had (signed out, offline).

import { CloudDownload } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../bridge";
import { errorText, useLoader } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button } from "../widgets/basics";
import { requestKindKey, requestStatusKey, requestStatusLook, withdrawRequest, type OnlineRequest } from "./requests";

export interface OnlineShow {
  id: string;
  name?: string;
  local?: string | null;
  archived?: boolean;
  role?: string;
  owner?: string;
}

interface OnlineShowsAnswer {
  ok: boolean;
  code?: string;
  shows?: OnlineShow[];
  requests?: OnlineRequest[];
}

export function OnlineShows({
  archives,
  account,
  onOpen,
}: {
  archives: boolean;
  /** Changes whenever the account may have changed: the list loads again. */
  account: unknown;
  onOpen(show: string): void;
}) {
  const texts = useTexts();
  const online = useLoader(() => callCommand<OnlineShowsAnswer>("online_shows"), [account]);
  const [downloading, setDownloading] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const answer = online.data;
  if (!answer?.ok) return null;
  const shows = (answer.shows ?? []).filter((show) => !show.local && !!show.archived === archives);
  const requests = archives ? [] : (answer.requests ?? []).filter((request) => request.status !== "withdrawn").slice(0, 5);
  if (shows.length === 0 && requests.length === 0) return null;

  const download = async (show: OnlineShow) => {
    setError(null);
    setDownloading(show.id);
    try {
      const result = await callCommand<{ ok: boolean; code?: string; show?: string }>("download_show", { remote: show.id });
      if (result.ok && result.show) onOpen(result.show);
      else setError(outcomeText(texts, result.code));
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setDownloading(null);
    }
  };

  const withdraw = async (request: OnlineRequest) => {
    setError(null);
    try {
      await withdrawRequest(texts, request);
    } catch (failure) {
      setError(errorText(failure));
    }
    // Taken back or answered first by the owner: the list shows how the request stands now.
    online.reload();
  };

  const role = (show: OnlineShow) =>
    show.role === "owner"
      ? texts.t("online_role_owner")
      : `${texts.t("online_role_collaborator")}${show.owner ? ` · ${show.owner}` : ""}`;

  return (
    <section className="flex flex-col gap-3 rounded-lg border border-line bg-surface p-4" data-testid="online-shows">
      <h2 className="font-semibold">{texts.t("online_on_server")}</h2>
      {shows.map((show) => (
        <div key={show.id} className="flex flex-wrap items-center gap-3" data-testid="online-show">
          <div className="min-w-0 flex-1">
            <div className="truncate font-medium">{show.name ?? show.id}</div>
            <div className="text-[13px] text-ink-3">
              {texts.t("online_not_here")} · {role(show)}
            </div>
          </div>
          <Button icon={<CloudDownload size={16} />} busy={downloading === show.id} disabled={downloading !== null} onClick={() => download(show)}>
            {texts.t("online_download")}
          </Button>
        </div>
      ))}
      {requests.length > 0 && (
        <div className="flex flex-col gap-1.5" data-testid="online-requests">
          <h3 className="text-[13px] font-semibold text-ink-2">{texts.t("online_my_requests")}</h3>
          {requests.map((request) => (
            <div key={request.id} className="flex flex-wrap items-center gap-2 text-[13px]">
              <span className="font-medium">{request.show_name}</span>
              <span className="text-ink-3">{texts.t(requestKindKey(request.kind))}</span>
              <span className={requestStatusLook(request.status)}>
                · {texts.t(requestStatusKey(request.status))}
              </span>
              {request.status === "pending" && (
                <button type="button" className="text-accent underline-offset-2 hover:underline" onClick={() => withdraw(request)}>
                  {texts.t("online_withdraw")}
                </button>
              )}
            </div>
          ))}
        </div>
      )}
      {error && (
        <p className="text-[13px] text-danger" role="alert">
          {error}
        </p>
      )}
    </section>
  );
}
