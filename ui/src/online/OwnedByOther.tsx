// What the online dialogs show when the show already belongs to someone else on the web service:
// the owner's name, then either the user's pending request with a way to withdraw it, or the two
// ways to ask the owner (access, or the show itself). `askWith` holds the arguments of `ask_owner`
// besides the kind; the request made or withdrawn goes back through `onRequest`.

import { callCommand } from "../bridge";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button } from "../widgets/basics";
import type { OnlineRequest } from "./OnlineShows";
import type { useAction } from "./useAction";

type AskKind = "access" | "ownership";

export function OwnedByOther({
  owner,
  request,
  askWith,
  action,
  onRequest,
}: {
  owner: string | undefined;
  request: OnlineRequest | null | undefined;
  askWith: Record<string, unknown>;
  action: ReturnType<typeof useAction>;
  onRequest(request: OnlineRequest | null): void;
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
  return (
    <>
      <p>
        <strong>{owner}</strong> {texts.t("online_owned")}
      </p>
      {pending ? (
        <div className="flex flex-wrap items-center gap-2">
          <span>
            {texts.t("online_waiting")} ({texts.t(pending.kind === "ownership" ? "online_ask_ownership" : "online_ask_access")})
          </span>
          <Button disabled={busy} onClick={() => onWithdraw(pending)}>
            {texts.t("online_withdraw")}
          </Button>
        </div>
      ) : (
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
