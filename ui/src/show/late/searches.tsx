// The searches of riders and horses over the show and the registry the office keeps. Each typed
// text asks the office at once; an answer that comes back after a newer text was typed is dropped,
// and a blank text shows nothing. ↓ and ↑ choose a hit; Enter takes the chosen one, else the hit
// named as typed, else the first (`enterHit`).

import { useEffect, useRef, useState, type KeyboardEvent, type ReactNode, type Ref } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { ErrorNotice, Pill } from "../../widgets/basics";
import { TextInput } from "../classes/fields";
import { enterHit, registryDate, type Hit, type Registry } from "./lateRules";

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

/**
 * The answers of the query typed last; older answers are dropped. `answered` is the query the
 * answer shown is for (an older one while the answer to the text typed last is on its way).
 */
function useLatestSearch<T>(query: string, search: (query: string) => Promise<T>): { answer: T | null; answered: string | null; error: string | null } {
  const [answer, setAnswer] = useState<{ query: string; found: T } | null>(null);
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
        setAnswer({ query, found });
        setError(null);
      },
      (failure: unknown) => {
        if (round === asked.current) setError(errorText(failure));
      },
    );
  }, [query]);
  const shown = query.trim() === "" ? null : answer;
  return { answer: shown?.found ?? null, answered: shown?.query ?? null, error };
}

/**
 * The keys of a search field over its hits: ↓ and ↑ choose among the hits shown that can be picked,
 * Enter picks what `enterHit` says. The hit taken is always one of the text typed: an Enter typed
 * while that text's answer is still on its way picks once it comes (by the same rule over that
 * answer; nothing when the text changes meanwhile), never a hit of an older text.
 */
function useHitKeys(query: string, answered: string | null, shown: readonly Hit[]) {
  const hits = shown.filter((hit) => hit.pick);
  // The hit chosen with the arrows; typing (a pick too, which clears the text) begins the choice anew.
  const [chosen, setChosen] = useState<string | null>(null);
  const [enterFor, setEnterFor] = useState<string | null>(null);
  useEffect(() => setChosen(null), [query]);
  const at = hits.findIndex((hit) => hit.key === chosen);
  const pickRef = useRef<() => void>(() => {});
  pickRef.current = () => enterHit(query, shown, at >= 0 ? hits[at].key : null)?.pick?.();
  useEffect(() => {
    if (enterFor === null) return;
    if (enterFor !== query) return setEnterFor(null);
    if (answered !== query) return;
    setEnterFor(null);
    pickRef.current();
  }, [enterFor, query, answered]);
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      if (!hits.length) return;
      event.preventDefault();
      const step = event.key === "ArrowDown" ? 1 : -1;
      const next = at < 0 ? (step === 1 ? 0 : hits.length - 1) : (at + step + hits.length) % hits.length;
      setChosen(hits[next].key);
    } else if (event.key === "Enter" && query.trim() !== "") {
      // Enter never reaches the dialog's buttons: the pick moves the focus on.
      event.preventDefault();
      if (answered === query) pickRef.current();
      else setEnterFor(query);
    }
  };
  return { chosen: at >= 0 ? hits[at].key : null, onKeyDown };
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

function ResultButton({ disabled, active, onPick, children, testId }: { disabled?: boolean; active?: boolean; onPick(): void; children: ReactNode; testId?: string }) {
  const button = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (active) button.current?.scrollIntoView?.({ block: "nearest" });
  }, [active]);
  return (
    <li>
      <button
        ref={button}
        type="button"
        disabled={disabled}
        onClick={onPick}
        data-testid={testId}
        data-active={active || undefined}
        className={`flex w-full items-start justify-between gap-2 rounded-lg px-3 py-2 text-left hover:bg-hover disabled:cursor-not-allowed disabled:opacity-60 ${active ? "bg-hover ring-2 ring-info/40 ring-inset" : ""}`}
      >
        {children}
      </button>
    </li>
  );
}

/** The field a search is typed in; it has the focus when its dialog opens. */
function SearchField({ label, query, onQuery, onKeyDown, inputRef, testId }: { label: string; query: string; onQuery(query: string): void; onKeyDown(event: KeyboardEvent<HTMLInputElement>): void; inputRef?: Ref<HTMLInputElement>; testId: string }) {
  return <TextInput ref={inputRef} data-autofocus value={query} placeholder={label} aria-label={label} onChange={(event) => onQuery(event.target.value)} onKeyDown={onKeyDown} data-testid={testId} />;
}

export function RiderSearch({ onPick, registryLine = true, inputRef }: { onPick(pick: RiderPick): void; registryLine?: boolean; inputRef?: Ref<HTMLInputElement> }) {
  const texts = useTexts();
  const { show } = useChange();
  const [query, setQuery] = useState("");
  const { answer, answered, error } = useLatestSearch(query, (q) => callCommand<{ found: RiderFound[]; registry: Registry }>("find_riders", { show, query: q }));
  const take = (rider: RiderFound) => {
    onPick({ person: rider.person, label: rider.name, guest: rider.guest });
    setQuery("");
  };
  const hits: Hit[] = (answer?.found ?? []).map((rider) => ({ key: String(rider.person), name: rider.name, pick: () => take(rider) }));
  const keys = useHitKeys(query, answered, hits);
  return (
    <div className="flex flex-col gap-2">
      <SearchField label={texts.t("search_rider")} query={query} onQuery={setQuery} onKeyDown={keys.onKeyDown} inputRef={inputRef} testId="rider-search" />
      <ErrorNotice error={error} />
      {answer && answer.found.length > 0 && (
        <ul className="flex max-h-64 flex-col overflow-y-auto rounded-lg border border-line">
          {answer.found.map((rider) => (
            <ResultButton key={rider.person} testId={`rider-${rider.person}`} active={keys.chosen === String(rider.person)} onPick={() => take(rider)}>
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
  const { answer, answered, error } = useLatestSearch(query, (q) =>
    callCommand<{ found: HorseFound[]; guest: boolean; year: number | null; registry: Registry }>("find_horses", { show, query: q, ...(entry !== undefined ? { entry } : {}) }),
  );
  const guestName = query.trim().toUpperCase();
  const guestAllowed = guest ?? answer?.guest ?? false;
  const take = (pick: HorsePick) => {
    onPick(pick);
    setQuery("");
  };
  // A horse whose fee is not paid cannot be picked, by the keys either. The guest horse has no name
  // of its own among the hits: a horse named as typed is the one typed.
  const hits: Hit[] = (answer?.found ?? []).map((horse) => ({ key: String(horse.horse), name: horse.name, pick: horse.paid ? () => take({ horse: horse.horse, label: horse.name }) : undefined }));
  if (guestAllowed && guestName !== "") hits.push({ key: "guest", pick: () => take({ guest: guestName }) });
  const keys = useHitKeys(query, answered, hits);
  return (
    <div className="flex flex-col gap-2">
      <SearchField label={texts.t("search_horse")} query={query} onQuery={setQuery} onKeyDown={keys.onKeyDown} inputRef={inputRef} testId="horse-search" />
      <ErrorNotice error={error} />
      {((answer !== null && answer.found.length > 0) || (guestAllowed && guestName !== "")) && (
        <ul className="flex max-h-64 flex-col overflow-y-auto rounded-lg border border-line">
          {answer?.found.map((horse) => (
            <ResultButton key={horse.horse} testId={`horse-${horse.horse}`} disabled={!horse.paid} active={keys.chosen === String(horse.horse)} onPick={() => take({ horse: horse.horse, label: horse.name })}>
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
            <ResultButton testId="guest-horse" active={keys.chosen === "guest"} onPick={() => take({ guest: guestName })}>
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
