// The dialog that loads a federation event with its access key: the web service finds or makes the
// online show of the event and the show downloads into the library and opens. Signed out, it shows
// the sign-in form first. When the event's show belongs to someone else, the dialog offers to ask
// its owner for access or for the show itself, or to withdraw a pending request; once the owner
// accepts the request, the show downloads and opens.

import { useState, type FormEvent } from "react";
import { SignInForm } from "../account/SignInForm";
import { callCommand } from "../bridge";
import { useLoader } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button, Notice } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import type { OnlineRequest } from "./requests";
import { OwnedByOther } from "./OwnedByOther";
import { useAction } from "./useAction";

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
  onTraining,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  onOpen(show: string): void;
  onAccountChange(): void;
  /** Opens the settings' training tab, where the demonstration events load. */
  onTraining?(): void;
}) {
  const texts = useTexts();
  const account = useLoader(() => callCommand<{ signed_in?: boolean }>("account"), [open]);
  const [key, setKey] = useState("");
  const action = useAction();
  const { busy, message, setMessage, run } = action;
  const [owned, setOwned] = useState<KeyAnswer | null>(null);
  // The key is a demonstration event's: its show loads from the settings' training tab.
  const [training, setTraining] = useState(false);
  const signedIn = account.data?.signed_in === true;

  const close = (next: boolean) => {
    if (!next) {
      setKey("");
      setMessage(null);
      setOwned(null);
      setTraining(false);
    }
    onOpenChange(next);
  };

  const submit = (event?: FormEvent) => {
    event?.preventDefault();
    if (busy || key.trim() === "") return;
    openWithKey();
  };
  // Also once the owner accepted the request: the show is then the user's too and downloads.
  const openWithKey = () => {
    setTraining(false);
    void run(async () => {
      const answer = await callCommand<KeyAnswer>("open_with_key", { access_key: key });
      if ((answer.outcome === "made" || answer.outcome === "member") && answer.show) {
        close(false);
        onOpen(answer.show);
      } else if (answer.outcome === "owned") {
        setOwned(answer);
      } else if (answer.outcome === "signed_out") {
        account.reload();
      } else if (answer.outcome === "training") {
        setTraining(true);
        setMessage(outcomeText(texts, answer.outcome));
      } else {
        setMessage(answer.outcome === "key" ? texts.t("online_err_key_unknown") : outcomeText(texts, answer.outcome));
      }
    });
  };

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
          <OwnedByOther
            owner={owned.owner}
            request={owned.request}
            askWith={{ remote: owned.remote, access_key: key }}
            action={action}
            onRequest={(request) => setOwned((current) => current && { ...current, request })}
            onAccepted={openWithKey}
          />
        </div>
      )}
      {message && (
        <p className="mt-3 text-[13px] text-danger" role="alert">
          {message}
        </p>
      )}
      {training && onTraining && (
        <Button
          className="mt-3"
          look="primary"
          onClick={() => {
            close(false);
            onTraining();
          }}
          data-testid="open-training-tab"
        >
          {texts.t("open_training_tab")}
        </Button>
      )}
    </Dialog>
  );
}
