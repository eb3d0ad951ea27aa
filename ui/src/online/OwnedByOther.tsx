// What the online dialogs show when the show already belongs to someone else on the web service:
// the owner's name, then either the user's pending request with a way to withdraw it, or the two
// ways to ask the owner (access, or the show itself). `askWith` holds the arguments of `ask_owner`
// besides the kind; the request made or withdrawn goes back through `onRequest`.
//
// While the request is pending the dialog asks the web service every few seconds whether the owner
// answered it (the user's own requests of `online_shows`), and hands the answered request to
// `onRequest` once: the dialog then goes on by itself (an accepted request opens the show) instead
// of waiting until the user closes it and starts again. A request answered "refused", or withdrawn
// (here or on another computer), shows its state above the two ways to ask again.

import { callCommand } from "../bridge";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button } from "../widgets/basics";
import { useLookEvery } from "./polling";
import { requestEnded, requestKindKey, requestStatusKey, requestStatusLook, withdrawRequest, type OnlineRequest } from "./requests";
import type { useAction } from "./useAction";

type AskKind = "access" | "ownership";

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
  // Taken back, the request shows as withdrawn above the ways to ask again; one the owner answered
  // first stays pending with the refusal's text, until the next look brings the answer.
  const onWithdraw = (request: OnlineRequest) =>
    void run(async () => {
      onRequest(await withdrawRequest(texts, request));
    });
  const pending = request?.status === "pending" ? request : null;
  useLookEvery(
    () => callCommand<{ ok: boolean; requests?: OnlineRequest[] }>("online_shows"),
    (answer) => {
      const now = answer.ok && pending ? answer.requests?.find((each) => each.id === pending.id) : undefined;
      if (!now?.status || now.status === "pending") return false;
      // The kind is the asked one even when the list gives none.
      const known = { ...pending, ...now };
      onRequest(known);
      if (known.status === "accepted") onAccepted();
      return true;
    },
    pending?.id,
  );
  const answered = request && !pending && requestEnded(request.status) ? request : null;
  return (
    <>
      <p>
        <strong>{owner}</strong> {texts.t("online_owned")}
      </p>
      {answered && (
        <p className={requestStatusLook(answered.status)} data-testid="request-answered">
          {texts.t(requestKindKey(answered.kind))} · {texts.t(requestStatusKey(answered.status))}
        </p>
      )}
      {pending ? (
        <div className="flex flex-wrap items-center gap-2">
          <span>
            {texts.t("online_waiting")} ({texts.t(requestKindKey(pending.kind))})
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
