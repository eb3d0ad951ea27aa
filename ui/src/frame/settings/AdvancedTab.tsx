// The advanced settings: the developer mode (stored at once) and the office's error log since the
// program started, the first 50 shown, all of them copied.

import { Check, Copy } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useTexts } from "../../i18n/I18n";
import { readDeveloper } from "../../i18n/language";
import { Button, Field, Switch } from "../../widgets/basics";
import { useLoader } from "../loader";
import { writeFlag } from "../storage";

export interface ErrorEntry {
  millis: number;
  command: string;
  show: string | null;
  error: string;
  args: unknown;
}

export const SHOWN_ERRORS = 50;

/** One line per entry: the ISO date and time, the command, the show in brackets, ": " and the error. */
export function errorLogText(entries: ErrorEntry[]): string {
  return entries.map((e) => `${new Date(e.millis).toISOString()} ${e.command}${e.show ? ` (${e.show})` : ""}: ${e.error}`).join("\n");
}

export function AdvancedTab() {
  const texts = useTexts();
  const [developer, setDeveloper] = useState(readDeveloper);
  const [copied, setCopied] = useState(false);
  // Asked each time the tab is shown: the tab's content mounts anew.
  const log = useLoader(() => callCommand<ErrorEntry[]>("error_log", {}).catch(() => []), []);
  const entries = log.data ?? [];

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(errorLogText(entries));
      setCopied(true);
    } catch {
      // A refused clipboard is ignored.
    }
  };

  return (
    <div className="flex flex-col gap-5">
      <Field group label={texts.t("developer_mode")} hint={texts.t("developer_mode_hint")}>
        <Switch
          checked={developer}
          label={texts.t("developer_mode")}
          onChange={(on) => {
            setDeveloper(on);
            writeFlag("developer", on);
          }}
        />
      </Field>
      <section className="flex flex-col gap-2" data-testid="error-log">
        <div className="flex items-center justify-between">
          <h3 className="font-semibold">{texts.t("error_log")}</h3>
          {entries.length > 0 && (
            <Button small icon={copied ? <Check size={14} /> : <Copy size={14} />} onClick={() => void copy()} data-testid="error-log-copy">
              {texts.t("copy")}
            </Button>
          )}
        </div>
        {log.data && entries.length === 0 && <p className="text-ink-3">{texts.t("error_log_empty")}</p>}
        {entries.slice(0, SHOWN_ERRORS).map((entry, index) => (
          <div key={index} className="rounded-lg border border-line bg-surface-2 px-3 py-2 text-[13px]" data-testid="error-entry">
            <div className="text-ink-3">{[texts.dateTime(entry.millis), entry.command, entry.show].filter(Boolean).join(" · ")}</div>
            <div className="break-words">{entry.error}</div>
          </div>
        ))}
      </section>
    </div>
  );
}
