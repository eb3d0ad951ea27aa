// The searches of riders and horses over the show and the registry the office keeps. Each typed
// text asks the office at once; an answer that comes back after a newer text was typed is dropped,
// and a blank text shows nothing.

import { useEffect, useRef, useState, type ReactNode, type Ref } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { ErrorNotice, Pill } from "../../widgets/basics";
import { TextInput } from "../classes/fields";
import { registryDate, type Registry } from "./lateRules";

export interface RiderFound {
  person: number;
  name: string;
  town: string;
  club: string;
  guest: boolean;
  in_show: boolean;
}

export interface HorseFound {
  horse: number;
  name: string;
  detail: string;
  paid: boolean;
  in_show: boolean;
}

export interface RiderPick {
  person: number;
  label: string;
  guest: boolean;
}

export type HorsePick = { horse: number; label: string } | { guest: string };

/** The answers of the query typed last; older answers are dropped. */
function useLatestSearch<T>(query: string, search: (query: string) => Promise<T>): { answer: T | null; error: string | null } {
  const [answer, setAnswer] = useState<T | null>(null);
  const [error, setError] = useState<string | null>(null);
  const asked = useRef(0);
  const searchRef = useRef(search);
  searchRef.current = search;
  useEffect(() => {
    const round = ++asked.current;
    if (query.trim() === "") {
      setAnswer(null);
      setError(null);
      return;
    }
    searchRef.current(query).then(
      (found) => {
        if (round !== asked.current) return;
        setAnswer(found);
        setError(null);
      },
      (failure: unknown) => {
        if (round === asked.current) setError(errorText(failure));
      },
    );
  }, [query]);
  return { answer: query.trim() === "" ? null : answer, error };
}

export function RegistryLine({ registry }: { registry: Registry | undefined }) {
  const texts = useTexts();
  if (!registry) return null;
  const counts =
    registry.persons === 0 && registry.horses === 0
      ? texts.t("registry_none")
      : texts.t("registry_counts", { p: texts.count(registry.persons), h: texts.count(registry.horses), d: registryDate(registry, texts.language) });
  return (
    <p className="text-[12px] text-ink-3" data-testid="registry-line">
      {`${texts.t("registry")}${texts.t("colon")}${counts}${registry.simulated ? ` (${texts.t("registry_simulated")})` : ""}`}
    </p>
  );
}

function ResultButton({ disabled, onPick, children, testId }: { disabled?: boolean; onPick(): void; children: ReactNode; testId?: string }) {
  return (
    <li>
      <button
        type="button"
        disabled={disabled}
        onClick={onPick}
        data-testid={testId}
        className="flex w-full items-start justify-between gap-2 rounded-lg px-3 py-2 text-left hover:bg-hover disabled:cursor-not-allowed disabled:opacity-60"
      >
        {children}
      </button>
    </li>
  );
}

export function RiderSearch({ onPick, registryLine = true }: { onPick(pick: RiderPick): void; registryLine?: boolean }) {
  const texts = useTexts();
  const { show } = useChange();
  const [query, setQuery] = useState("");
  const { answer, error } = useLatestSearch(query, (q) => callCommand<{ found: RiderFound[]; registry: Registry }>("find_riders", { show, query: q }));
  return (
    <div className="flex flex-col gap-2">
      <TextInput data-autofocus value={query} placeholder={texts.t("search_rider")} aria-label={texts.t("search_rider")} onChange={(event) => setQuery(event.target.value)} data-testid="rider-search" />
      <ErrorNotice error={error} />
      {answer && answer.found.length > 0 && (
        <ul className="flex max-h-64 flex-col overflow-y-auto rounded-lg border border-line">
          {answer.found.map((rider) => (
            <ResultButton
              key={rider.person}
              testId={`rider-${rider.person}`}
              onPick={() => {
                onPick({ person: rider.person, label: rider.name, guest: rider.guest });
                setQuery("");
              }}
            >
              <span className="min-w-0">
                <span className="block font-medium">{rider.name}</span>
                <span className="block text-[12px] text-ink-3">{[String(rider.person), rider.town, rider.club].filter(Boolean).join(" · ")}</span>
              </span>
              {!rider.in_show && <Pill tone="info">{texts.t("from_registry")}</Pill>}
            </ResultButton>
          ))}
        </ul>
      )}
      {registryLine && <RegistryLine registry={answer?.registry} />}
    </div>
  );
}

export interface HorseSearchProps {
  onPick(pick: HorsePick): void;
  /** The entry whose horse is changed. */
  entry?: number;
  /** Whether a guest horse may be entered; the answer's own flag when not given. */
  guest?: boolean;
  registryLine?: boolean;
  /** The search field, for a caller that moves the focus there. */
  inputRef?: Ref<HTMLInputElement>;
}

export function HorseSearch({ onPick, entry, guest, registryLine = true, inputRef }: HorseSearchProps) {
  const texts = useTexts();
  const { show } = useChange();
  const [query, setQuery] = useState("");
  const { answer, error } = useLatestSearch(query, (q) =>
    callCommand<{ found: HorseFound[]; guest: boolean; year: number | null; registry: Registry }>("find_horses", { show, query: q, ...(entry !== undefined ? { entry } : {}) }),
  );
  const guestName = query.trim().toUpperCase();
  const guestAllowed = guest ?? answer?.guest ?? false;
  return (
    <div className="flex flex-col gap-2">
      <TextInput ref={inputRef} data-autofocus value={query} placeholder={texts.t("search_horse")} aria-label={texts.t("search_horse")} onChange={(event) => setQuery(event.target.value)} data-testid="horse-search" />
      <ErrorNotice error={error} />
      {((answer !== null && answer.found.length > 0) || (guestAllowed && guestName !== "")) && (
        <ul className="flex max-h-64 flex-col overflow-y-auto rounded-lg border border-line">
          {answer?.found.map((horse) => (
            <ResultButton
              key={horse.horse}
              testId={`horse-${horse.horse}`}
              disabled={!horse.paid}
              onPick={() => {
                onPick({ horse: horse.horse, label: horse.name });
                setQuery("");
              }}
            >
              <span className="min-w-0">
                <span className="block font-medium">{horse.name}</span>
                <span className="block text-[12px] text-ink-3">{[String(horse.horse), horse.detail].filter(Boolean).join(" · ")}</span>
              </span>
              <span className="flex shrink-0 gap-1">
                {!horse.paid && <Pill tone="warn">{texts.t("not_paid", { y: answer.year ?? "" })}</Pill>}
                {!horse.in_show && <Pill tone="info">{texts.t("from_registry")}</Pill>}
              </span>
            </ResultButton>
          ))}
          {guestAllowed && guestName !== "" && (
            <ResultButton
              testId="guest-horse"
              onPick={() => {
                onPick({ guest: guestName });
                setQuery("");
              }}
            >
              <span className="font-medium">{`${texts.t("guest_as")} ${guestName}`}</span>
              <Pill tone="accent">{texts.t("guest_horse_label")}</Pill>
            </ResultButton>
          )}
        </ul>
      )}
      {registryLine && <RegistryLine registry={answer?.registry} />}
    </div>
  );
}
