// The sign-in form of the web service, shared by the account dialog and the online dialogs: sign
// in, create an account, or ask for a link when the password is forgotten. Success is reported
// through `done`; every other outcome shows as its text in the form's message line.

import { useRef, useState, type FormEvent } from "react";
import { callCommand } from "../bridge";
import { errorText } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { Button, Field } from "../widgets/basics";
import { accountFormProblem, PASSWORD_MIN } from "./formChecks";

type Mode = "in" | "up" | "forgot";

const INPUT = "h-9 w-full rounded-md border border-line-strong bg-surface px-3";

export function SignInForm({ done }: { done(): void }) {
  const texts = useTexts();
  const [mode, setMode] = useState<Mode>("in");
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [message, setMessage] = useState<{ text: string; ok: boolean } | null>(null);
  const [busy, setBusy] = useState(false);
  const [invalid, setInvalid] = useState<"name" | "email" | "password" | null>(null);
  const fields = { name: useRef<HTMLInputElement>(null), email: useRef<HTMLInputElement>(null), password: useRef<HTMLInputElement>(null) };

  const switchTo = (next: Mode) => {
    setMode(next);
    setMessage(null);
    setInvalid(null);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    const problem = accountFormProblem({ mode, name, email, password });
    setInvalid(problem?.field ?? null);
    if (problem) {
      setMessage({ text: texts.t(problem.text), ok: false });
      fields[problem.field].current?.focus();
      return;
    }
    setBusy(true);
    setMessage(null);
    try {
      if (mode === "forgot") {
        const answer = await callCommand<{ ok: boolean; code?: string }>("forgot_password", { email, language: texts.language });
        setMessage(answer.ok ? { text: texts.t("online_link_sent"), ok: true } : { text: outcomeText(texts, answer.code), ok: false });
      } else {
        const answer =
          mode === "in"
            ? await callCommand<{ ok: boolean; code?: string }>("sign_in", { email, password })
            : await callCommand<{ ok: boolean; code?: string }>("sign_up", { name, email, password, language: texts.language });
        if (answer.ok) {
          done();
        } else {
          const wrong = mode === "in" && answer.code === "signed_out";
          setMessage({ text: wrong ? texts.t("online_err_wrong") : outcomeText(texts, answer.code), ok: false });
        }
      }
    } catch (failure) {
      setMessage({ text: errorText(failure), ok: false });
    } finally {
      setBusy(false);
    }
  };

  const tab = (which: Mode, label: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={mode === which}
      onClick={() => switchTo(which)}
      className={`h-8 flex-1 rounded-md text-[13px] font-medium ${mode === which ? "bg-surface text-ink shadow-sm" : "text-ink-3 hover:text-ink"}`}
    >
      {label}
    </button>
  );

  return (
    <form className="flex flex-col gap-3" onSubmit={submit} noValidate data-testid="sign-in-form">
      <p className="text-[13px] text-ink-3">{texts.t("online_why")}</p>
      <div role="tablist" className="flex gap-1 rounded-lg bg-hover p-1">
        {tab("in", texts.t("online_sign_in"))}
        {tab("up", texts.t("online_sign_up"))}
      </div>
      {mode === "up" && (
        <Field label={texts.t("online_name")}>
          <input ref={fields.name} className={INPUT} required aria-invalid={invalid === "name" || undefined} autoComplete="name" value={name} onChange={(e) => setName(e.target.value)} />
        </Field>
      )}
      <Field label={texts.t("online_email")}>
        <input
          ref={fields.email}
          className={INPUT}
          type="email"
          required
          aria-invalid={invalid === "email" || undefined}
          autoComplete="email"
          value={email}
          onChange={(e) => setEmail(e.target.value)}
        />
      </Field>
      {mode !== "forgot" && (
        <Field label={texts.t("online_password")} hint={mode === "up" ? texts.t("online_password_hint") : undefined}>
          <input
            className={INPUT}
            ref={fields.password}
            type="password"
            required
            aria-invalid={invalid === "password" || undefined}
            minLength={mode === "up" ? PASSWORD_MIN : undefined}
            autoComplete={mode === "up" ? "new-password" : "current-password"}
            value={password}
            onChange={(e) => setPassword(e.target.value)}
          />
        </Field>
      )}
      {message && (
        <p className={`text-[13px] ${message.ok ? "text-ok" : "text-danger"}`} role={message.ok ? "status" : "alert"}>
          {message.text}
        </p>
      )}
      <div className="flex items-center justify-between gap-2">
        {mode === "in" ? (
          <button type="button" className="text-[13px] text-accent hover:underline" onClick={() => switchTo("forgot")}>
            {texts.t("online_forgot")}
          </button>
        ) : (
          <span />
        )}
        <Button look="primary" type="submit" busy={busy} disabled={busy}>
          {texts.t(mode === "in" ? "online_sign_in" : mode === "up" ? "online_sign_up" : "online_send_link")}
        </Button>
      </div>
    </form>
  );
}
