// The searchable choice list: a button showing the chosen option; opening it shows a search field
// and the options. Texts are compared lower-cased and without diacritics, and an option is shown
// when every word of the search occurs in its label and detail. Up and Down move the highlight,
// Enter chooses.

import { Popover } from "radix-ui";
import { Check, ChevronsUpDown } from "lucide-react";
import { useMemo, useState, type KeyboardEvent } from "react";

export interface SearchOption<T> {
  value: T;
  label: string;
  detail?: string;
}

/** Lower case with diacritics removed (canonical decomposition, combining marks dropped). */
export function searchForm(text: string): string {
  return text.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase();
}

/** The options in which every word of the search occurs. */
export function matchingOptions<T>(options: readonly SearchOption<T>[], search: string): SearchOption<T>[] {
  const words = searchForm(search).split(/\s+/).filter(Boolean);
  if (!words.length) return [...options];
  return options.filter((option) => {
    const haystack = searchForm(option.detail ? `${option.label} ${option.detail}` : option.label);
    return words.every((word) => haystack.includes(word));
  });
}

export interface SearchSelectProps<T> {
  options: readonly SearchOption<T>[];
  value: T | null;
  onChange(value: T): void;
  searchPlaceholder: string;
  emptyText: string;
  label?: string;
  disabled?: boolean;
}

export function SearchSelect<T>({ options, value, onChange, searchPlaceholder, emptyText, label, disabled }: SearchSelectProps<T>) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const [highlight, setHighlight] = useState(0);
  const shown = useMemo(() => matchingOptions(options, search), [options, search]);
  const chosen = options.find((option) => option.value === value);

  const openChange = (next: boolean) => {
    setOpen(next);
    if (next) {
      setSearch("");
      setHighlight(Math.max(0, options.findIndex((option) => option.value === value)));
    }
  };

  const choose = (option: SearchOption<T> | undefined) => {
    if (!option) return;
    setOpen(false);
    if (option.value !== value) onChange(option.value);
  };

  const onKey = (event: KeyboardEvent) => {
    if (event.key === "ArrowDown") setHighlight((n) => Math.min(shown.length - 1, n + 1));
    else if (event.key === "ArrowUp") setHighlight((n) => Math.max(0, n - 1));
    else if (event.key === "Enter") choose(shown[highlight]);
    else return;
    event.preventDefault();
  };

  return (
    <Popover.Root open={open} onOpenChange={openChange}>
      <Popover.Trigger asChild>
        <button
          type="button"
          disabled={disabled}
          aria-label={label}
          className="flex h-9 w-full items-center gap-2 rounded-md border border-line-strong bg-surface px-3 text-left disabled:opacity-50"
        >
          <span className="min-w-0 flex-1 truncate">
            {chosen ? (
              <>
                {chosen.label}
                {chosen.detail && <span className="text-ink-3"> · {chosen.detail}</span>}
              </>
            ) : (
              "—"
            )}
          </span>
          <ChevronsUpDown size={14} className="text-ink-4" />
        </button>
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          align="start"
          sideOffset={4}
          role="menu"
          className="z-50 w-[var(--radix-popover-trigger-width)] min-w-64 rounded-xl border border-line bg-surface p-1 shadow-lg"
        >
          <input
            autoFocus
            value={search}
            placeholder={searchPlaceholder}
            onChange={(event) => {
              setSearch(event.target.value);
              setHighlight(0);
            }}
            onKeyDown={onKey}
            className="mb-1 h-9 w-full rounded-md border border-line bg-surface-2 px-3 outline-none focus:border-accent"
          />
          <ul role="listbox" className="max-h-72 overflow-y-auto">
            {shown.length === 0 && <li className="px-3 py-2 text-ink-3">{emptyText}</li>}
            {shown.map((option, index) => (
              <li
                key={index}
                role="option"
                aria-selected={index === highlight}
                onMouseEnter={() => setHighlight(index)}
                onClick={() => choose(option)}
                className={`flex cursor-default items-center gap-2 rounded-lg px-3 py-2 ${index === highlight ? "bg-hover" : ""}`}
              >
                <span className="w-4">{option.value === value && <Check size={14} />}</span>
                <span className="min-w-0 flex-1 truncate">
                  {option.label}
                  {option.detail && <span className="text-ink-3"> · {option.detail}</span>}
                </span>
              </li>
            ))}
          </ul>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
