// The show's sending screen: where the show's sending goes and with which access key, the update
// from the federation, the registry download, what has been sent class by class with the buttons
// that send, and, for a show that sends to the simulation, what the simulation received.

import { FlaskConical, Globe, KeyRound, Send, Server } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText, useLoader } from "../../frame/loader";
import { outcomeText } from "../../frame/outcomes";
import { useTexts } from "../../i18n/I18n";
import { translateAt } from "../../i18n/messages";
import { Button, Card, CardHead, ErrorNotice, Notice, PageHead, Pill, StatTile } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import type { MainAreaProps } from "../mainAreaProps";
import { useSendAction, type SendArgs } from "./sendAction";
import { SendingCard } from "./SendingCard";
import { SimulationLog } from "./SimulationLog";
import { answerWarnings, dayOfMillis, type Connection, type RegistryState, type SendingView } from "./sendingRules";

export function SendingScreen(_: MainAreaProps) {
  const texts = useTexts();
  const { show, version } = useChange();
  const [reloads, setReloads] = useState(0);
  const [warnings, setWarnings] = useState<string[]>([]);
  const connection = useLoader(() => callCommand<Connection>("connection", { show }), [show, reloads]);
  const registry = useLoader(() => callCommand<RegistryState>("registry", {}), [reloads]);
  const sending = useLoader(() => callCommand<SendingView>("sending", { show }), [show, version]);
  const simulated = connection.data?.server === "simulation";

  // Results of a class that is not final may still change: they are checked and asked for on the
  // page's one road of sending.
  const sender = useSendAction();
  const busy = sender.busy;
  const send = (id: string, args: SendArgs) => {
    const row = args.what === "results" ? sending.data?.rows.find((r) => r.class.id === args.class) : undefined;
    return sender.send(id, args, row?.class, { started: () => setWarnings([]), sent: (answer) => answer !== false && setWarnings(answerWarnings(answer)) });
  };

  return (
    <div className="flex flex-col gap-4" data-testid="sending-screen">
      <PageHead title="Redaz Ozaruzevez" subtitle={texts.t("sending_hint")} icon={<Send size={20} />} />
      <ErrorNotice error={connection.error ?? sending.error} />
      <div className="grid gap-4 lg:grid-cols-5">
        {connection.data && (
          <div className="lg:col-span-3">
            <ConnectionCard connection={connection.data} reload={() => setReloads((n) => n + 1)} />
          </div>
        )}
        {registry.data && (
          <div className="lg:col-span-2">
            <RegistryCard registry={registry.data} reload={() => setReloads((n) => n + 1)} />
          </div>
        )}
      </div>
      {warnings.length > 0 && (
        <Notice tone="warn">
          <div className="font-semibold">{texts.t("sent_with_warnings")}</div>
          <ul className="mt-1 list-disc pl-5">
            {warnings.map((warning, i) => (
              // In the user's words when the message table knows the warning, else as it came.
              <li key={i}>{translateAt(warning, texts.language, 0) ?? warning}</li>
            ))}
          </ul>
        </Notice>
      )}
      {sending.data && <SendingCard view={sending.data} busy={busy} onSend={(id, args) => void send(id, args as SendArgs)} />}
      {sender.question}
      {simulated && <SimulationLog />}
    </div>
  );
}

const SERVER_ICONS: Record<string, typeof Server> = { simulation: FlaskConical, stage: Server, production: Globe };
const SERVER_KEYS = { simulation: "sends_simulation", stage: "sends_stage", production: "sends_production" } as const;

function ConnectionCard({ connection, reload }: { connection: Connection; reload(): void }) {
  const texts = useTexts();
  const { show, refresh } = useChange();
  const [error, setError] = useState<string | null>(null);
  const [keyOpen, setKeyOpen] = useState(false);
  const [updating, setUpdating] = useState(false);
  const [updated, setUpdated] = useState<string | null>(null);

  if (connection.training) {
    return (
      <Card>
        <CardHead title={texts.t("access_key")} />
        <div className="p-4">
          <Notice>
            <div className="font-semibold">{texts.t("srv_simulation")}</div>
            {texts.t("training_sending")}
          </Notice>
        </div>
      </Card>
    );
  }

  const server = connection.server ?? undefined;
  const ServerIcon = (server && SERVER_ICONS[server]) || Server;
  const where = connection.rehearsal ? "sends_rehearsal" : connection.online ? "sends_online" : "sends_here";
  const serverText =
    server && Object.hasOwn(SERVER_KEYS, server) ? texts.t(SERVER_KEYS[server as keyof typeof SERVER_KEYS]) : texts.t("online_offline_long");

  const update = async () => {
    setUpdating(true);
    setError(null);
    try {
      const answer = await callCommand<{ ok: boolean; code?: string; added?: number }>("update_from_fed", { show });
      if (!answer.ok) {
        setError(answer.code === "key" ? texts.t("online_err_key_unknown") : outcomeText(texts, answer.code ?? "error"));
      } else {
        setUpdated(answer.added ? texts.t("fed_update_done", { n: answer.added }) : texts.t("fed_update_none"));
        refresh();
      }
    } catch (failure) {
      setError(errorText(failure));
    }
    setUpdating(false);
  };

  return (
    <Card>
      <CardHead title={texts.t("access_key")} />
      <div className="flex flex-col gap-4 p-4">
        {error && (
          <p role="alert" className="text-danger">
            {error}
          </p>
        )}
        <p className="flex items-start gap-2 text-ink-2">
          <ServerIcon size={16} className="mt-0.5 shrink-0" />
          <span>{`${texts.t(where)} ${serverText}`}</span>
        </p>
        {connection.online && (
          <div className="flex flex-wrap items-center justify-between gap-3">
            <div className="min-w-0">
              <div className="font-medium">{texts.t("fed_update")}</div>
              <div className={updated ? "text-ok" : "text-ink-3"}>{updated ?? texts.t("fed_update_hint")}</div>
            </div>
            <Button busy={updating} onClick={() => void update()}>
              {texts.t("fed_update_go")}
            </Button>
          </div>
        )}
        <div className="flex flex-wrap items-center justify-between gap-3">
          <div className="flex items-center gap-2">
            <KeyRound size={16} className="text-ink-3" />
            <span className="font-medium">{texts.t("access_key")}</span>
            {connection.has_key ? (
              <>
                <span className="font-mono" data-testid="key-end">{`•••${connection.key_end ?? ""}`}</span>
                <Pill tone="ok">{texts.t("key_saved")}</Pill>
              </>
            ) : (
              <Pill tone="warn">{texts.t("no_key")}</Pill>
            )}
          </div>
          <Button look={connection.has_key ? "secondary" : "primary"} onClick={() => setKeyOpen(true)}>
            {texts.t(connection.has_key ? "key_change" : "key_enter")}
          </Button>
        </div>
      </div>
      <KeyDialog
        open={keyOpen}
        onOpenChange={setKeyOpen}
        connection={connection}
        onDone={() => {
          setError(null);
          reload();
        }}
        onError={setError}
      />
    </Card>
  );
}

// An access key typed and left with Escape is not kept for the next opening.
const KeyDialog = freshEachOpening(KeyDialogBody);

function KeyDialogBody({
  open,
  onOpenChange,
  connection,
  onDone,
  onError,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  connection: Connection;
  onDone(): void;
  onError(error: string): void;
}) {
  const texts = useTexts();
  const { show } = useChange();
  const [typed, setTyped] = useState("");

  const save = async (key: string | null) => {
    try {
      await callCommand("set_connection", { show, access_key: key });
      setTyped("");
      onOpenChange(false);
      onDone();
    } catch (failure) {
      onError(errorText(failure));
    }
  };

  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={texts.t("access_key")}
      description={texts.t("access_key_hint")}
      footer={
        <>
          {connection.has_key && (
            <Button look="danger" onClick={() => void save(null)} className="mr-auto">
              {texts.t("key_forget")}
            </Button>
          )}
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={typed.trim() === ""} onClick={() => void save(typed)}>
            {texts.t("save")}
          </Button>
        </>
      }
    >
      <input
        type="password"
        aria-label={texts.t("access_key")}
        autoComplete="off"
        spellCheck={false}
        data-1p-ignore
        data-lpignore="true"
        className="h-9 w-full rounded-md border border-line-strong bg-surface px-3 font-mono"
        placeholder={connection.has_key ? `•••${connection.key_end ?? ""}` : "•••"}
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter" && typed.trim() !== "") void save(typed);
        }}
      />
    </Dialog>
  );
}

function RegistryCard({ registry, reload }: { registry: RegistryState; reload(): void }) {
  const texts = useTexts();
  const { show } = useChange();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const downloaded = registry.persons !== 0 || registry.horses !== 0;
  const at = registry.persons_at ?? registry.horses_at;

  const download = async () => {
    setBusy(true);
    setError(null);
    try {
      await callCommand("registry_download", { show });
      reload();
    } catch (failure) {
      setError(errorText(failure));
    }
    setBusy(false);
  };

  return (
    <Card>
      <CardHead title={texts.t("registry")} />
      <div className="flex flex-col gap-3 p-4">
        <p className="text-ink-3">{texts.t("registry_hint")}</p>
        {error && (
          <p role="alert" className="text-danger">
            {error}
          </p>
        )}
        {downloaded ? (
          <div className="grid grid-cols-2 gap-2">
            <StatTile label={texts.t("riders")} value={texts.count(registry.persons)} />
            <StatTile label={texts.t("horses")} value={texts.count(registry.horses)} />
          </div>
        ) : (
          <Notice>{texts.t("registry_none")}</Notice>
        )}
        <div className="flex flex-wrap items-center justify-between gap-2">
          <span className="text-[13px] text-ink-3">
            {at ? texts.t("registry_at", { d: texts.shortDate(dayOfMillis(at)) }) : ""}
            {downloaded && registry.simulated ? ` · ${texts.t("registry_simulated")}` : ""}
          </span>
          <Button look={downloaded ? "secondary" : "primary"} busy={busy} onClick={() => void download()}>
            {texts.t(busy ? "registry_loading" : downloaded ? "registry_update" : "registry_download")}
          </Button>
        </div>
      </div>
    </Card>
  );
}
