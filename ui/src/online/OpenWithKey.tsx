// The dialog that loads a federation event with its access key: the web service finds or makes the
// online show of the event and the show downloads into the library and opens. Signed out, it shows
// the sign-in form first. When the event's show belongs to someone else, the dialog offers to ask
// its owner for access or for the show itself, or to withdraw a pending request.

import { useState, type FormEvent } from "react";
import { SignInForm } from "../account/SignInForm";
import { callCommand } from "../bridge";
import { errorText, useLoader } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button, Notice } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import type { OnlineRequest } from "./OnlineShows";

interface KeyAnswer {
  outcome: string;
  show?: string;
  remote?: string;
  owner?: string;
  request?: OnlineRequest | null;
  error?: string;
}

export function OpenWithKey({
  open,
  onOpenChange,
  onOpen,
  onAccountChange,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  onOpen(show: string): void;
  onAccountChange(): void;
}) {
  const texts = useTexts();
  const account = useLoader(() => callCommand<{ signed_in?: boolean }>("account"), [open]);
  const [key, setKey] = useState("");
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const [owned, setOwned] = useState<KeyAnswer | null>(null);
  const signedIn = account.data?.signed_in === true;

  const close = (next: boolean) => {
    if (!next) {
      setKey("");
      setMessage(null);
      setOwned(null);
    }
    onOpenChange(next);
  };

  const run = async (action: () => Promise<void>) => {
    setBusy(true);
    setMessage(null);
    try {
      await action();
    } catch (failure) {
      setMessage(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (busy || key.trim() === "") return;
    void run(async () => {
      const answer = await callCommand<KeyAnswer>("open_with_key", { access_key: key });
      if ((answer.outcome === "made" || answer.outcome === "member") && answer.show) {
        close(false);
        onOpen(answer.show);
      } else if (answer.outcome === "owned") {
        setOwned(answer);
      } else if (answer.outcome === "signed_out") {
        account.reload();
      } else {
        setMessage(answer.outcome === "key" ? texts.t("online_err_key_unknown") : outcomeText(texts, answer.outcome));
      }
    });
  };

  const ask = (kind: "access" | "ownership") =>
    run(async () => {
      const answer = await callCommand<{ ok: boolean; code?: string; request?: OnlineRequest }>("ask_owner", {
        remote: owned?.remote,
        kind,
        access_key: key,
      });
      if (answer.ok) setOwned((current) => current && { ...current, request: answer.request ?? null });
      else setMessage(outcomeText(texts, answer.code));
    });

  const withdraw = (request: OnlineRequest) =>
    run(async () => {
      await callCommand("withdraw_request", { id: request.id });
      setOwned((current) => current && { ...current, request: null });
    });

  const pending = owned?.request?.status === "pending" ? owned.request : null;

  return (
    <Dialog
      open={open}
      onOpenChange={close}
      title={texts.t("open_key_title")}
      description={texts.t(signedIn ? "open_key_intro" : "open_key_sign_in")}
      width="small"
      footer={
        signedIn && !owned ? (
          <>
            <Button onClick={() => close(false)}>{texts.t("cancel")}</Button>
            <Button look="primary" busy={busy} disabled={busy || key.trim() === ""} onClick={() => submit()}>
              {texts.t("open_key_go")}
            </Button>
          </>
        ) : undefined
      }
    >
      {account.data && !signedIn && (
        <SignInForm
          done={() => {
            account.reload();
            onAccountChange();
          }}
        />
      )}
      {signedIn && !owned && (
        <form onSubmit={submit} className="flex flex-col gap-3" data-testid="open-key-form">
          <input
            className="h-9 w-full rounded-md border border-line-strong bg-surface px-3 font-mono"
            aria-label={texts.t("online_key")}
            placeholder={texts.t("online_key")}
            spellCheck={false}
            autoComplete="off"
            autoCapitalize="off"
            value={key}
            onChange={(event) => setKey(event.target.value)}
          />
          {busy && <Notice tone="info">{texts.t("open_key_waiting")}</Notice>}
        </form>
      )}
      {owned && (
        <div className="flex flex-col gap-3" data-testid="open-key-owned">
          <p>
            <strong>{owned.owner}</strong> {texts.t("online_owned")}
          </p>
          {pending ? (
            <div className="flex flex-wrap items-center gap-2">
              <span>
                {texts.t("online_waiting")} ({texts.t(pending.kind === "ownership" ? "online_ask_ownership" : "online_ask_access")})
              </span>
              <Button disabled={busy} onClick={() => withdraw(pending)}>
                {texts.t("online_withdraw")}
              </Button>
            </div>
          ) : (
            <div className="flex flex-wrap gap-2">
              <Button disabled={busy} onClick={() => ask("access")}>
                {texts.t("online_ask_access")}
              </Button>
              <Button disabled={busy} onClick={() => ask("ownership")}>
                {texts.t("online_ask_ownership")}
              </Button>
            </div>
          )}
        </div>
      )}
      {message && (
        <p className="mt-3 text-[13px] text-danger" role="alert">
          {message}
        </p>
      )}
    </Dialog>
  );
}
