// What the online dialogs show when the show already belongs to someone else on the web service:
// the owner's name, then either the user's pending request with a way to withdraw it, or the two
// ways to ask the owner (access, or the show itself). `askWith` holds the arguments of `ask_owner`
// besides the kind; the request made or withdrawn goes back through `onRequest`.
//
// While the request is pending the dialog asks the web service every few seconds whether the owner
// answered it (the user's own requests of `online_shows`), and hands the answered request to
// `onAnswered` once: the dialog then goes on by itself (an accepted request opens the show) instead
// of waiting until the user closes it and starts again. A request answered "refused" (or withdrawn
// on another computer) shows its state above the two ways to ask again.

import { useEffect, useRef } from "react";
import { callCommand } from "../bridge";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button } from "../widgets/basics";
import type { OnlineRequest } from "./OnlineShows";
import type { useAction } from "./useAction";

type AskKind = "access" | "ownership";

/** How long a dialog waiting on a request waits between two looks at the user's requests. */
export const REQUEST_LOOK_MS = 4_000;

const kindKey = (request: OnlineRequest) => (request.kind === "ownership" ? "online_ask_ownership" : "online_ask_access");
const STATUS_KEYS = { accepted: "online_status_accepted", refused: "online_status_refused", withdrawn: "online_status_withdrawn" } as const;

/** Looks at the user's requests until the pending one has another status, then hands it on once. */
function useAnswerOf(pending: OnlineRequest | null, onAnswered: (request: OnlineRequest) => void) {
  const answered = useRef(onAnswered);
  answered.current = onAnswered;
  const id = pending?.id;
  useEffect(() => {
    if (id === undefined) return;
    let stopped = false;
    let timer: number | undefined;
    const look = async () => {
      try {
        const answer = await callCommand<{ ok: boolean; requests?: OnlineRequest[] }>("online_shows");
        const now = answer.ok ? answer.requests?.find((request) => request.id === id) : undefined;
        if (!stopped && now?.status && now.status !== "pending") {
          stopped = true;
          answered.current(now);
        }
      } catch {
        // Offline or signed out for a moment: the next look asks again.
      }
      if (!stopped) timer = window.setTimeout(() => void look(), REQUEST_LOOK_MS);
    };
    timer = window.setTimeout(() => void look(), REQUEST_LOOK_MS);
    return () => {
      stopped = true;
      window.clearTimeout(timer);
    };
  }, [id]);
}

export function OwnedByOther({
  owner,
  request,
  askWith,
  action,
  onRequest,
  onAccepted,
}: {
  owner: string | undefined;
  request: OnlineRequest | null | undefined;
  askWith: Record<string, unknown>;
  action: ReturnType<typeof useAction>;
  onRequest(request: OnlineRequest | null): void;
  /** The owner accepted the pending request: the dialog goes on to the show. */
  onAccepted(): void;
}) {
  const texts = useTexts();
  const { busy, run, setMessage } = action;
  const onAsk = (kind: AskKind) =>
    void run(async () => {
      const answer = await callCommand<{ ok: boolean; code?: string; request?: OnlineRequest }>("ask_owner", { ...askWith, kind });
      if (answer.ok) onRequest(answer.request ?? null);
      else setMessage(outcomeText(texts, answer.code));
    });
  const onWithdraw = (request: OnlineRequest) =>
    void run(async () => {
      await callCommand("withdraw_request", { id: request.id });
      onRequest(null);
    });
  const pending = request?.status === "pending" ? request : null;
  useAnswerOf(pending, (answered) => {
    // The kind is the asked one even when the list gives none.
    const known = { ...pending, ...answered };
    onRequest(known);
    if (known.status === "accepted") onAccepted();
  });
  const answered = request && !pending && request.status && request.status in STATUS_KEYS ? request : null;
  return (
    <>
      <p>
        <strong>{owner}</strong> {texts.t("online_owned")}
      </p>
      {answered && (
        <p className={answered.status === "accepted" ? "text-ok" : "text-danger"} data-testid="request-answered">
          {texts.t(kindKey(answered))} · {texts.t(STATUS_KEYS[answered.status as keyof typeof STATUS_KEYS])}
        </p>
      )}
      {pending ? (
        <div className="flex flex-wrap items-center gap-2">
          <span>
            {texts.t("online_waiting")} ({texts.t(kindKey(pending))})
          </span>
          <Button disabled={busy} onClick={() => onWithdraw(pending)}>
            {texts.t("online_withdraw")}
          </Button>
        </div>
      ) : answered?.status === "accepted" ? null : (
        <div className="flex flex-wrap gap-2">
          <Button disabled={busy} onClick={() => onAsk("access")}>
            {texts.t("online_ask_access")}
          </Button>
          <Button disabled={busy} onClick={() => onAsk("ownership")}>
            {texts.t("online_ask_ownership")}
          </Button>
        </div>
      )}
    </>
  );
}
