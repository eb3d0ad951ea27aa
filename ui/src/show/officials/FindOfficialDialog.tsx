// The search of an official to add: the office answers the candidates of the typed text (late
// answers of older queries are dropped); the arrows move the highlight, Enter picks it. Each opening
// starts with an empty search.

import { useEffect, useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { errorText } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { ErrorNotice, Initials, Pill } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import { TextInput } from "../classes/fields";

export interface Candidate {
  person: number;
  name: string;
  town: string | null;
  titles: { de: string; fr: string; it: string }[];
}

export interface FindOfficialDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  show: string;
  /** The persons already shown, marked "already listed". */
  listed: ReadonlySet<number>;
  onPick(candidate: Candidate): void;
}

export const FindOfficialDialog = freshEachOpening(FindOfficialBody);

function FindOfficialBody({ open, onOpenChange, show, listed, onPick }: FindOfficialDialogProps) {
  const texts = useTexts();
  const [query, setQuery] = useState("");
  const [found, setFound] = useState<Candidate[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [highlight, setHighlight] = useState(0);
  const asked = useRef(0);
  const listRef = useRef<HTMLUListElement>(null);

  useEffect(() => {
    if (query.trim() === "") {
      asked.current++;
      setFound(null);
      return;
    }
    const round = ++asked.current;
    callCommand<Candidate[]>("find_officials", { show, query }).then(
      (answer) => {
        if (round !== asked.current) return;
        setFound(answer);
        setError(null);
        setHighlight(0);
      },
      (failure: unknown) => {
        if (round === asked.current) setError(errorText(failure));
      },
    );
  }, [query, show]);

  useEffect(() => {
    listRef.current?.children[highlight]?.scrollIntoView?.({ block: "nearest" });
  }, [highlight]);

  const pick = (candidate: Candidate) => {
    setQuery("");
    onOpenChange(false);
    onPick(candidate);
  };

  const onKeyDown = (event: React.KeyboardEvent) => {
    const list = found ?? [];
    if (event.key === "ArrowDown" && list.length > 0) {
      event.preventDefault();
      setHighlight((n) => Math.min(n + 1, list.length - 1));
    } else if (event.key === "ArrowUp" && list.length > 0) {
      event.preventDefault();
      setHighlight((n) => Math.max(n - 1, 0));
    } else if (event.key === "Enter" && list[highlight]) {
      event.preventDefault();
      pick(list[highlight]);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={texts.t("add_official_title")} description={texts.t("find_official_hint")}>
      <div className="flex flex-col gap-3">
        <TextInput
          value={query}
          placeholder={texts.t("find_official_placeholder")}
          onChange={(event) => setQuery(event.target.value)}
          onKeyDown={onKeyDown}
          data-testid="find-official"
        />
        <ErrorNotice error={error} />
        {found && found.length === 0 && <p className="text-ink-3">{texts.t("no_official_found")}</p>}
        {found && found.length > 0 && (
          <ul ref={listRef} role="listbox" className="flex max-h-80 flex-col overflow-y-auto">
            {found.map((candidate, index) => (
              <li
                key={candidate.person}
                role="option"
                aria-selected={index === highlight}
                onMouseMove={() => setHighlight(index)}
                onClick={() => pick(candidate)}
                className={`flex cursor-pointer items-center gap-3 rounded-lg px-3 py-2 ${index === highlight ? "bg-hover" : ""}`}
              >
                <Initials name={candidate.name} />
                <div className="min-w-0 flex-1">
                  <div className="font-medium">{[candidate.name, candidate.town].filter(Boolean).join(" · ")}</div>
                  <div className="line-clamp-2 text-[12px] text-ink-3">{candidate.titles.map((title) => title[texts.language]).join(" · ")}</div>
                </div>
                {listed.has(candidate.person) && <Pill>{texts.t("already_listed")}</Pill>}
              </li>
            ))}
          </ul>
        )}
      </div>
    </Dialog>
  );
}
