// The synchronisation dialog of an open show, titled with the web service's host: for a practice
// show only why it stays here; signed out, the sign-in form; for a show not linked, putting it
// online (with the event's key when asked, or asking the owner of the show found there); for a
// linked show, its role, the note's state, the pending changes, the last synchronisation, the
// requests to the owner and the people who work on it.

import { useState, type FormEvent, type ReactNode } from "react";
import { emailProblem } from "../account/formChecks";
import { SignInForm } from "../account/SignInForm";
import { callCommand } from "../bridge";
import { errorText, useLoader } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useTexts } from "../i18n/I18n";
import { syncErrorText } from "./syncErrors";
import { Button } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import type { OnlineRequest } from "./requests";
import { OwnedByOther } from "./OwnedByOther";
import { useLookEvery } from "./polling";
import { useAction } from "./useAction";
import { SERVICE_HOST, syncState, type ShowSync, type SyncStatus } from "./syncLoop";
import { noticeText } from "./syncNotices";

interface Answer {
  ok: boolean;
  code?: string;
}

interface PutAnswer {
  outcome: string;
  remote?: string;
  owner?: string;
  request?: OnlineRequest | null;
}

function Message({ text }: { text: string | null }) {
  return text ? (
    <p className="text-[13px] text-danger" role="alert">
      {text}
    </p>
  ) : null;
}

export function SyncDialog({ open, onOpenChange, sync, onOpenShow }: { open: boolean; onOpenChange(open: boolean): void; sync: ShowSync; onOpenShow(show: string): void }) {
  const texts = useTexts();
  const status = sync.status as SyncStatus;
  const linked = !!status.remote;
  let body: ReactNode;
  if (status.training) {
    body = <p>{texts.t("training_sync_long")}</p>;
  } else if (!status.signed_in) {
    body = (
      <div className="flex flex-col gap-3">
        {linked && <p>{texts.t("online_signed_out_long")}</p>}
        <SignInForm
          done={() =>
            void sync.reload().then(() => {
              if (linked) return sync.syncNow();
            })
          }
        />
      </div>
    );
  } else if (!linked) {
    body = <PutOnlinePanel sync={sync} onOpenShow={onOpenShow} />;
  } else {
    body = <LinkedPanel sync={sync} />;
  }
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={SERVICE_HOST} width="small" focusInput={false}>
      <div className="flex flex-col gap-4 text-[14px]" data-testid="sync-dialog">
        <NoticesSection sync={sync} />
        {body}
      </div>
    </Dialog>
  );
}

// What synchronisations could not keep and the numbers they gave anew, until the user has read them.
function NoticesSection({ sync }: { sync: ShowSync }) {
  const texts = useTexts();
  if (sync.notices.length === 0) return null;
  return (
    <section className="flex flex-col gap-2 rounded-lg border border-warn/40 bg-warn/5 p-3" data-testid="sync-notices-list">
      <h3 className="font-semibold text-warn">{texts.t("sync_notices_title")}</h3>
      <ul className="flex list-disc flex-col gap-1 pl-5 text-[13px]">
        {sync.notices.map((notice, i) => (
          <li key={i}>
            {noticeText(texts, notice)}
            {sync.settled[i] && (
              <span className="text-ink-3" data-testid="sync-notice-settled">
                {" "}
                {texts.t("sync_notice_settled")}
              </span>
            )}
          </li>
        ))}
      </ul>
      <div>
        <Button onClick={sync.readNotices}>{texts.t("sync_notices_read")}</Button>
      </div>
    </section>
  );
}

function PutOnlinePanel({ sync, onOpenShow }: { sync: ShowSync; onOpenShow(show: string): void }) {
  const texts = useTexts();
  const status = sync.status as SyncStatus;
  const action = useAction();
  const { busy, message, setMessage, run } = action;
  const [keyShown, setKeyShown] = useState(false);
  const [key, setKey] = useState("");
  const [kept, setKept] = useState<PutAnswer | null>(null);

  const put = (event?: FormEvent) => {
    event?.preventDefault();
    if (busy || (keyShown && key.trim() === "")) return;
    void run(async () => {
      const answer = await callCommand<PutAnswer>("put_online", { show: sync.show, access_key: key === "" ? null : key });
      if (answer.outcome === "made" || answer.outcome === "linked") {
        await sync.reload();
      } else if (answer.outcome === "need_key") {
        setKeyShown(true);
      } else if (answer.outcome === "key") {
        setKeyShown(true);
        setMessage(outcomeText(texts, "key"));
      } else if (["offline", "too_many", "signed_out", "error"].includes(answer.outcome)) {
        setMessage(outcomeText(texts, answer.outcome));
      } else {
        setKept(answer);
      }
    });
  };

  const download = () =>
    run(async () => {
      const answer = await callCommand<Answer & { show?: string }>("download_show", { remote: kept?.remote });
      if (answer.ok && answer.show) onOpenShow(answer.show);
      else setMessage(outcomeText(texts, answer.code));
    });

  if (kept?.outcome === "member") {
    return (
      <div className="flex flex-col gap-3" data-testid="put-member">
        <p>{texts.t("online_member")}</p>
        <div>
          <Button look="primary" busy={busy} disabled={busy} onClick={() => void download()}>
            {texts.t("online_download")}
          </Button>
        </div>
        <Message text={message} />
      </div>
    );
  }
  if (kept?.outcome === "owned") {
    return (
      <div className="flex flex-col gap-3" data-testid="put-owned">
        <OwnedByOther
          owner={kept.owner}
          request={kept.request}
          askWith={{ show: sync.show, remote: kept.remote }}
          action={action}
          onRequest={(request) => setKept((current) => current && { ...current, request })}
          onAccepted={() => put()}
        />
        <Message text={message} />
      </div>
    );
  }
  return (
    <form className="flex flex-col gap-3" onSubmit={put} data-testid="put-online">
      <p>{texts.t(status.needs_key ? "online_put_hint" : "online_rehearsal_hint")}</p>
      {keyShown && (
        <input
          className="h-9 w-full rounded-md border border-line-strong bg-surface px-3 font-mono"
          aria-label={texts.t("online_key")}
          placeholder={texts.t("online_key")}
          spellCheck={false}
          autoComplete="off"
          autoFocus
          value={key}
          onChange={(event) => setKey(event.target.value)}
        />
      )}
      <Message text={message} />
      <div>
        <Button look="primary" type="submit" busy={busy} disabled={busy || (keyShown && key.trim() === "")}>
          {texts.t("online_put")}
        </Button>
      </div>
    </form>
  );
}

function LinkedPanel({ sync }: { sync: ShowSync }) {
  const texts = useTexts();
  const status = sync.status as SyncStatus;
  const note = status.note;
  const state = syncState(status);
  const owner = note?.role === "owner";
  const { busy, message, run } = useAction();
  // Counts the owner's answers to requests: an accepted one brings a new member, whom the people
  // section shows at once.
  const [answers, setAnswers] = useState(0);

  const unlink = () =>
    run(async () => {
      await callCommand("unlink_show", { show: sync.show });
      await sync.reload();
    });

  const stateText =
    state === "offline" ? (
      <p>{texts.t("online_offline_long")}</p>
    ) : state === "signed_out" ? (
      <p>{texts.t("online_signed_out_long")}</p>
    ) : state === "clock" ? (
      <p className="text-warn">{texts.t("online_clock_long")}</p>
    ) : state === "no_access" ? (
      <p className="font-semibold text-danger">{texts.t("online_no_access_long")}</p>
    ) : state === "error" && note?.error ? (
      <p className="text-danger" data-testid="sync-error">
        {syncErrorText(note.error, texts)}
      </p>
    ) : null;

  return (
    <div className="flex flex-col gap-3" data-testid="sync-linked">
      <p className="font-medium">
        {owner
          ? texts.t("online_role_owner")
          : note?.owner
            ? `${texts.t("online_role_collaborator")} · ${texts.t("online_role_owner")}${texts.t("colon")}${note.owner}`
            : texts.t("online_role_collaborator")}
      </p>
      {stateText}
      {status.pending > 0 && (
        <p>
          <strong>{status.pending}</strong> {texts.t("online_pending_long")}
        </p>
      )}
      {sync.syncingSince !== null && (
        <p className="text-[13px] text-info" data-testid="sync-under-way">
          {texts.t("online_syncing_since", { time: texts.dateTime(sync.syncingSince) })}
        </p>
      )}
      {note?.last_ok ? (
        <p className="text-[13px] text-ink-3">
          {texts.t("online_last_sync")}
          {texts.t("colon")}
          {texts.dateTime(note.last_ok)}
        </p>
      ) : null}
      <div className="flex flex-wrap gap-2">
        <Button busy={sync.syncing} disabled={sync.syncing} onClick={() => void sync.syncNow()}>
          {texts.t("online_sync_now")}
        </Button>
        {state === "no_access" && (
          <Button look="danger" disabled={busy} onClick={() => void unlink()}>
            {texts.t("online_unlink")}
          </Button>
        )}
      </div>
      <Message text={message} />
      {owner && <RequestsSection sync={sync} onAnswered={() => setAnswers((n) => n + 1)} />}
      {note?.role && state !== "no_access" && <PeopleSection sync={sync} owner={owner} answers={answers} />}
    </div>
  );
}

interface ShowRequest {
  id: number;
  kind: "access" | "ownership";
  person: { name: string; email: string };
}

// The requests to the owner follow what the askers do while the dialog is open: a new request shows
// within seconds, and one taken back goes (answering it anyway is refused as already answered).
// What an answer brings back belongs to the request it answers: it reads in that request's row; a
// request that has gone meanwhile (taken back) keeps a row of its own, without buttons, for its
// message, until the requests move on (a request not listed when it was answered shows) or the
// owner answers another. So no message ever reads under another request.
interface Answered {
  request: ShowRequest;
  text: string;
  /** The requests listed when it was answered. */
  listed: number[];
}

function RequestLine({ request, children }: { request: ShowRequest; children?: ReactNode }) {
  const texts = useTexts();
  return (
    <div>
      <strong>{request.person.name}</strong> <span className="text-ink-3">{request.person.email}</span> ·{" "}
      {texts.t(request.kind === "ownership" ? "online_wants_ownership" : "online_wants_access")}
      {children}
    </div>
  );
}

function RequestsSection({ sync, onAnswered }: { sync: ShowSync; onAnswered(): void }) {
  const texts = useTexts();
  const requests = useLoader(() => callCommand<{ ok: boolean; requests?: ShowRequest[] }>("show_requests", { show: sync.show }), [sync.show]);
  useLookEvery(requests.reload, null, sync.show);
  const [busy, setBusy] = useState(false);
  const [answered, setAnswered] = useState<Answered | null>(null);
  const list = requests.data?.ok ? (requests.data.requests ?? []) : [];

  const answerRequest = async (request: ShowRequest, accept: boolean, stay: boolean | null) => {
    const listed = list.map((r) => r.id);
    setBusy(true);
    setAnswered(null);
    try {
      const answer = await callCommand<Answer>("answer_request", { show: sync.show, id: request.id, accept, stay });
      if (!answer.ok) setAnswered({ request, text: outcomeText(texts, answer.code), listed });
    } catch (failure) {
      setAnswered({ request, text: errorText(failure), listed });
    } finally {
      setBusy(false);
      requests.reload();
      onAnswered();
      void sync.syncNow();
    }
  };

  const movedOn = answered !== null && list.some((r) => !answered.listed.includes(r.id));
  const message = answered !== null && !movedOn ? answered : null;
  const gone = message !== null && !list.some((r) => r.id === message.request.id) ? message : null;
  if (list.length === 0 && gone === null) return null;
  return (
    <section className="flex flex-col gap-2 border-t border-line pt-3" data-testid="sync-requests-section">
      <h3 className="font-semibold">{texts.t("online_requests")}</h3>
      {gone && (
        <div className="flex flex-col gap-1.5 text-ink-3" data-testid="sync-request-answered">
          <RequestLine request={gone.request} />
          <Message text={gone.text} />
        </div>
      )}
      {list.map((request) => (
        <div key={request.id} className="flex flex-col gap-1.5" data-testid="sync-request">
          <RequestLine request={request} />
          <div className="flex flex-wrap gap-2">
            {request.kind === "ownership" ? (
              <>
                <Button disabled={busy} onClick={() => void answerRequest(request, true, true)}>
                  {texts.t("online_accept_stay")}
                </Button>
                <Button disabled={busy} onClick={() => void answerRequest(request, true, false)}>
                  {texts.t("online_accept_leave")}
                </Button>
              </>
            ) : (
              <Button disabled={busy} onClick={() => void answerRequest(request, true, null)}>
                {texts.t("online_accept")}
              </Button>
            )}
            <Button disabled={busy} onClick={() => void answerRequest(request, false, null)}>
              {texts.t("online_refuse")}
            </Button>
          </div>
          {message?.request.id === request.id && <Message text={message.text} />}
        </div>
      ))}
    </section>
  );
}

interface Person {
  id: number;
  name: string;
  email: string;
  role: string;
}

function PeopleSection({ sync, owner, answers }: { sync: ShowSync; owner: boolean; answers: number }) {
  const texts = useTexts();
  const people = useLoader(() => callCommand<{ ok: boolean; people?: Person[] }>("show_people", { show: sync.show }), [sync.show, answers]);
  const account = useLoader(() => callCommand<{ account?: { id: number } }>("account"), []);
  const { busy, message, setMessage, run } = useAction();
  const [email, setEmail] = useState("");
  const me = account.data?.account?.id;

  const remove = (person: Person) =>
    run(async () => {
      const answer = await callCommand<Answer>("remove_person", { show: sync.show, user: person.id });
      if (!answer.ok) {
        setMessage(outcomeText(texts, answer.code));
      } else if (person.id === me) {
        await callCommand("unlink_show", { show: sync.show });
        await sync.reload();
      } else {
        people.reload();
        void sync.syncNow();
      }
    });

  const add = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    const problem = emailProblem(email);
    if (problem) {
      setMessage(texts.t(problem));
      return;
    }
    void run(async () => {
      const answer = await callCommand<Answer>("add_person", { show: sync.show, email });
      if (answer.ok) {
        setEmail("");
        people.reload();
      } else {
        setMessage(outcomeText(texts, answer.code));
      }
    });
  };

  const list = people.data?.ok ? (people.data.people ?? []) : [];
  return (
    <section className="flex flex-col gap-2 border-t border-line pt-3" data-testid="sync-people">
      <h3 className="font-semibold">{texts.t("online_people")}</h3>
      {list.map((person) => {
        const isOwner = person.role === "owner";
        const action = isOwner ? null : person.id === me ? "online_leave" : owner ? "online_remove" : null;
        return (
          <div key={person.id} className="flex items-center gap-2" data-testid="sync-person">
            <div className="min-w-0 flex-1">
              <div className="truncate">{person.name}</div>
              <div className="truncate text-[12px] text-ink-3">
                {person.email} · {texts.t(isOwner ? "online_role_owner" : "online_role_collaborator")}
              </div>
            </div>
            {action && (
              <Button disabled={busy} onClick={() => void remove(person)}>
                {texts.t(action)}
              </Button>
            )}
          </div>
        );
      })}
      {owner && (
        <form className="flex items-end gap-2" onSubmit={add} noValidate data-testid="sync-add-person">
          <label className="flex min-w-0 flex-1 flex-col gap-1 text-[13px]">
            {texts.t("online_add_person")}
            <input
              type="email"
              required
              className="h-9 w-full rounded-md border border-line-strong bg-surface px-3"
              value={email}
              onChange={(event) => setEmail(event.target.value)}
            />
          </label>
          <Button type="submit" disabled={busy}>
            {texts.t("online_add")}
          </Button>
        </form>
      )}
      <Message text={message} />
    </section>
  );
}
