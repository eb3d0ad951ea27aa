// The one road of the page that sends to the federation: the sending screen's buttons, the class
// page's header and its further actions, and the combined ranking's page all send through it, so
// each asks and refuses alike. The results of a class that is not final may still change: before
// they go, a send the office would refuse is refused in the send's own words (`send_check`) and
// asks nothing; otherwise the user confirms that they go anyway. Everything else goes at once.

import { useState, type ReactNode } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText } from "../../frame/loader";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";
import { Confirm } from "../../widgets/Dialog";

/** What is sent: `what` and its own arguments (`class`, `published` or `id`); the page adds the language. */
export type SendArgs = { what: string } & Record<string, unknown>;

/** The class whose results are sent, as far as the question needs it. */
export type SentClass = { status: string; number: string };

/** What the screen that sends does when the sending starts, and with its answer (false when it failed). */
export type SendSteps = { started?(): void; sent?(answer: unknown): void };

type Asked = { id: string; args: SendArgs; number: string; steps?: SendSteps };

export type SendAction = {
  /** The id of the sending that runs or is being checked, else null. */
  busy: string | null;
  /** Sends `args` under the id `id` (the busy button); `cls` is the class whose results go, when they do. */
  send(id: string, args: SendArgs, cls: SentClass | undefined, steps?: SendSteps): Promise<void>;
  /** The not-final question, to be rendered by the screen that sends. */
  question: ReactNode;
};

export function useSendAction(): SendAction {
  const texts = useTexts();
  const { show, change } = useChange();
  const toasts = useToasts();
  const [busy, setBusy] = useState<string | null>(null);
  const [asked, setAsked] = useState<Asked | null>(null);

  const run = async (id: string, args: SendArgs, steps?: SendSteps) => {
    setBusy(id);
    steps?.started?.();
    const answer = await change("send", { language: texts.language, ...args });
    setBusy(null);
    steps?.sent?.(answer);
  };

  const send: SendAction["send"] = async (id, args, cls, steps) => {
    if (args.what !== "results" || !cls || cls.status === "final") return run(id, args, steps);
    setBusy(id);
    try {
      await callCommand("send_check", { show, ...args });
    } catch (failure) {
      toasts.show({ text: errorText(failure), tone: "error" });
      return;
    } finally {
      setBusy(null);
    }
    setAsked({ id, args, number: cls.number, steps });
  };

  const question = (
    <Confirm
      open={asked !== null}
      onOpenChange={(open) => !open && setAsked(null)}
      title={texts.t("send_results")}
      message={asked ? texts.t("send_not_final", { c: asked.number }) : ""}
      confirmLabel={texts.t("send_results")}
      onConfirm={async () => {
        const confirmed = asked;
        setAsked(null);
        if (confirmed) await run(confirmed.id, confirmed.args, confirmed.steps);
      }}
    />
  );

  return { busy, send, question };
}
