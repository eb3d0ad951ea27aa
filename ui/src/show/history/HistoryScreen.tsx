// The history of a show: every change, newest first, grouped into day cards, with who made it and
// on which computer; the search is sent to the office as typed.

import { CircleCheck, Download, History, LayoutList, Settings, ShieldCheck, SlidersHorizontal, Trophy, RotateCcw, Send, User, Users } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText } from "../../frame/loader";
import { useMinWidth } from "../../frame/media";
import { useTexts } from "../../i18n/I18n";
import { LOCALES } from "../../i18n/language";
import { Card, EmptyState, ErrorNotice, KeyHint, PageHead } from "../../widgets/basics";
import { TextInput } from "../classes/fields";
import type { MainAreaProps } from "../mainAreaProps";
import { authorText, groupByDay, kindLook, timeOf, type HistoryLine, type KindIcon, type KindTone } from "./historyRules";
import { keys } from "../../i18n/keys";

const ICONS: Record<KindIcon, typeof History> = {
  download: Download,
  send: Send,
  check: CircleCheck,
  reopen: RotateCcw,
  results: SlidersHorizontal,
  startlist: LayoutList,
  officials: ShieldCheck,
  team: Users,
  combined: Trophy,
  person: User,
  settings: Settings,
};

const TONES: Record<KindTone, string> = {
  info: "bg-info/15 text-info",
  ok: "bg-ok/15 text-ok",
  warn: "bg-warn/15 text-warn",
  accent: "bg-accent-soft text-accent",
  neutral: "bg-surface-3 text-ink-3",
};

export const HISTORY_LIMIT = 400;

export function HistoryScreen({ place }: MainAreaProps) {
  const show = place.show ?? "";
  const texts = useTexts();
  const wide = useMinWidth(768);
  const { version } = useChange();
  const [query, setQuery] = useState("");
  const [lines, setLines] = useState<HistoryLine[] | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const asked = useRef(0);

  useEffect(() => {
    const round = ++asked.current;
    callCommand<HistoryLine[]>("history", { show, language: texts.language, query, limit: HISTORY_LIMIT }).then(
      (answer) => {
        if (round !== asked.current) return;
        setLines(answer);
        setError(undefined);
      },
      (failure: unknown) => {
        if (round === asked.current) setError(errorText(failure));
      },
    );
  }, [show, texts.language, query, version]);

  const full = (millis: number) =>
    new Date(millis).toLocaleString(LOCALES[texts.language], { weekday: "long", day: "numeric", month: "long", year: "numeric", hour: "2-digit", minute: "2-digit", second: "2-digit" });

  return (
    <div data-testid="history-screen">
      <PageHead
        icon={<History size={20} />}
        title={texts.t("history")}
        subtitle={
          <span className="inline-flex items-center gap-1.5">
            {texts.t("history_note")} <KeyHint keys={keys("Mod+Z")} />
          </span>
        }
      />
      <TextInput value={query} placeholder={texts.t("history_search")} onChange={(event) => setQuery(event.target.value)} className="mb-4 max-w-md" data-testid="history-search" />
      <ErrorNotice error={error} />
      {lines && lines.length === 0 && <EmptyState icon={<History size={28} />} title={texts.t("nothing_found")} />}
      <div className="flex flex-col gap-4">
        {lines &&
          groupByDay(lines, texts.language).map((group, index) => (
            <Card key={index}>
              <header className="border-b border-line px-4 py-2.5 font-semibold" data-testid="history-day">
                {group.title}
              </header>
              <ul className="divide-y divide-line">
                {group.lines.map((line, i) => {
                  const look = kindLook(line.kind);
                  const Icon = ICONS[look.icon];
                  return (
                    <li key={i} title={full(line.millis)} className="flex items-center gap-3 px-4 py-2" data-kind={line.kind}>
                      <span className="w-11 shrink-0 text-[12px] tabular-nums text-ink-3">{timeOf(line.millis, texts.language)}</span>
                      <span className={`flex h-7 w-7 shrink-0 items-center justify-center rounded-full ${TONES[look.tone]}`} data-icon={look.icon}>
                        <Icon size={14} />
                      </span>
                      <span className="min-w-0 flex-1">{line.text}</span>
                      {line.count > 1 && <span className="rounded-full bg-surface-3 px-2 text-[11px] font-semibold text-ink-2">{`×${line.count}`}</span>}
                      {wide && <span className="shrink-0 text-[12px] text-ink-3">{authorText(line, texts)}</span>}
                    </li>
                  );
                })}
              </ul>
            </Card>
          ))}
      </div>
    </div>
  );
}
