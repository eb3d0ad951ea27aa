// The account button of the library header and its dialog: who is signed in to the web service and
// on which server, the automatic archiving of the online shows, and signing out; the sign-in form
// when nobody is signed in. A sign-in or sign-out is reported through `onChange`.

import { UserRound } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../bridge";
import { errorText, useLoader } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button, Switch } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import { SignInForm } from "./SignInForm";

export interface AccountAnswer {
  signed_in: boolean;
  server: string;
  account?: { id: number; name: string; email: string; language: string; server: string };
}

interface AccountSettings {
  ok: boolean;
  code?: string;
  account?: { archive_after_weeks?: number | null };
}

function AutoArchive() {
  const texts = useTexts();
  const settings = useLoader(() => callCommand<AccountSettings>("account_settings"), []);
  const [typed, setTyped] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const answer = settings.data;
  if (!answer) return null;
  if (!answer.ok) {
    return (
      <p className="text-[13px] text-ink-3">
        {texts.t("archive_auto")} · {outcomeText(texts, answer.code)}
      </p>
    );
  }
  const stored = answer.account?.archive_after_weeks ?? null;

  const save = async (weeks: number | null) => {
    setError(null);
    try {
      const result = await callCommand<{ ok: boolean; code?: string }>("set_account_settings", { archive_after_weeks: weeks });
      if (result.ok) {
        setTyped(null);
        settings.reload();
      } else {
        setError(outcomeText(texts, result.code));
      }
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const commit = () => {
    if (typed === null) return;
    const weeks = /^\d+$/.test(typed.trim()) ? Number(typed.trim()) : NaN;
    if (Number.isInteger(weeks) && weeks >= 1 && weeks <= 104 && weeks !== stored) void save(weeks);
    else setTyped(null);
  };

  return (
    <div className="flex flex-col gap-2" data-testid="auto-archive">
      <div className="flex items-center gap-3">
        <Switch checked={stored !== null} onChange={(on) => void save(on ? 4 : null)} label={texts.t("archive_auto")} />
        <div>
          <div className="font-medium">{texts.t("archive_auto")}</div>
          <div className="text-[12px] text-ink-3">{texts.t("archive_auto_hint")}</div>
        </div>
      </div>
      {stored !== null && (
        <label className="flex items-center gap-2 text-[13px]">
          <input
            className="h-8 w-16 rounded-md border border-line-strong bg-surface px-2 tabular-nums"
            inputMode="numeric"
            aria-label={texts.t("archive_weeks_after")}
            value={typed ?? String(stored)}
            onChange={(e) => setTyped(e.target.value)}
            onBlur={commit}
            onKeyDown={(e) => e.key === "Enter" && commit()}
          />
          {texts.t("archive_weeks_after")}
        </label>
      )}
      {error && (
        <p className="text-[13px] text-danger" role="alert">
          {error}
        </p>
      )}
    </div>
  );
}

export function AccountButton({ onChange }: { onChange(): void }) {
  const texts = useTexts();
  const [open, setOpen] = useState(false);
  const account = useLoader(() => callCommand<AccountAnswer>("account"), [open]);
  const [error, setError] = useState<string | null>(null);
  const info = account.data;
  const name = info?.signed_in ? (info.account?.name ?? "") : "";

  const changed = () => {
    account.reload();
    onChange();
  };

  const signOut = async () => {
    setError(null);
    try {
      await callCommand("sign_out");
      changed();
    } catch (failure) {
      setError(errorText(failure));
      account.reload();
    }
  };

  return (
    <>
      <button
        type="button"
        onClick={() => setOpen(true)}
        data-testid="account-button"
        className="inline-flex h-9 max-w-[220px] items-center gap-2 rounded-md px-2 text-white/80 hover:bg-white/10 hover:text-white"
      >
        {info?.signed_in ? (
          <>
            <span className="grid h-6 w-6 shrink-0 place-items-center rounded-full bg-accent text-[12px] font-semibold text-white">
              {name.slice(0, 1).toUpperCase()}
            </span>
            <span className="truncate">{name}</span>
          </>
        ) : (
          <>
            <UserRound size={16} />
            <span className="truncate">{texts.t("online_sign_in")}</span>
          </>
        )}
      </button>
      <Dialog open={open} onOpenChange={setOpen} title={texts.t("online_account")} width="small">
        {info?.signed_in ? (
          <div className="flex flex-col gap-4" data-testid="account-dialog">
            <div>
              <div className="font-semibold">{info.account?.name}</div>
              <div className="text-ink-3">{info.account?.email}</div>
              <div className="text-[13px] text-ink-3">
                {texts.t("online_server")}
                {texts.t("colon")}
                {info.server}
              </div>
            </div>
            <AutoArchive />
            {error && (
              <p className="text-[13px] text-danger" role="alert">
                {error}
              </p>
            )}
            <div className="flex justify-end">
              <Button onClick={signOut}>{texts.t("online_sign_out")}</Button>
            </div>
          </div>
        ) : (
          <SignInForm done={changed} />
        )}
      </Dialog>
    </>
  );
}
