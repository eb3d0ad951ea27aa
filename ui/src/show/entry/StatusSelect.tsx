// The status of a starter (in the class, or a reason for not finishing). It changes only by a
// deliberate choice: the button opens the list (click, Enter or Space), the list opens on the status
// now set, and a status is taken when it is clicked or confirmed with Enter. On the closed button the
// arrow keys move through the table as they do from a field, so a quick ↓ never sets a status.

import { ChevronDown } from "lucide-react";
import { DropdownMenu } from "radix-ui";
import { useCallback } from "react";
import { useTexts, type Texts } from "../../i18n/I18n";

export interface StatusOption {
  value: string;
  label: string;
}

/** The statuses a starter can have, the same words in every entry: in the class once the class
 * holds something of the line (a value, a mark, a status), "—" before, then the class's reasons for
 * not finishing. A starter whose values put it out (over a time limit) has no reason set but is not
 * in the class: its first status says what put it out, the word its ranking, the overall and the
 * prints show. */
export function statusOptions(texts: Texts, reasons: readonly { code: number; name: string }[], hasResult: boolean, overTimeLimit = false): StatusOption[] {
  const first = overTimeLimit ? texts.t("over_maximum") : hasResult ? texts.t("in_class") : "—";
  return [{ value: "", label: first }, ...reasons.map((r) => ({ value: String(r.code), label: texts.reason(r.name) }))];
}

export interface StatusSelectProps {
  /** "" for in the class, else the reason code as text. */
  value: string;
  options: readonly StatusOption[];
  disabled?: boolean;
  choose(value: string): void;
  /** Where ↓ (1) and ↑ (-1) go from the closed button. */
  move(step: 1 | -1): void;
  register?(element: HTMLElement | null): void;
  /**
   * A button as wide as its column, for a table row: the status in small letters on up to three
   * lines and no arrow, its whole text also its tooltip.
   */
  compact?: boolean;
  /** The starter is out though no reason is set (its values put it out): shown in the warning colour. */
  out?: boolean;
}

const LOOK = {
  wide: { button: "h-9 min-w-28 justify-between gap-1 px-2 text-left", text: "truncate" },
  compact: { button: "min-h-9 w-full justify-center px-0.5 py-0.5 text-[11px] leading-tight", text: "line-clamp-3 text-center [overflow-wrap:anywhere]" },
} as const;

export function StatusSelect({ value, options, disabled, choose, move, register, compact, out }: StatusSelectProps) {
  const texts = useTexts();
  // The list opens on the status now set, however it was opened: once the menu has put the focus
  // on its content (or first item), the item of the current status takes it.
  const focusOnOpen = useCallback((item: HTMLDivElement | null) => {
    if (item) window.setTimeout(() => item.focus(), 0);
  }, []);
  const current = options.find((option) => option.value === value) ?? options[0];
  const look = LOOK[compact ? "compact" : "wide"];
  return (
    <DropdownMenu.Root>
      <DropdownMenu.Trigger asChild disabled={disabled}>
        <button
          ref={register}
          type="button"
          aria-label={`${texts.t("status_col")}${texts.t("colon")}${current?.label ?? ""}`}
          title={compact ? current?.label : undefined}
          data-testid="status"
          className={`flex ${look.button} items-center rounded-md border border-line-strong bg-surface outline-none focus-visible:border-info focus-visible:ring-2 focus-visible:ring-info/30 disabled:opacity-50 ${value !== "" || out ? "text-warn" : ""}`}
          onKeyDown={(event) => {
            if (event.key !== "ArrowDown" && event.key !== "ArrowUp") return;
            // Left to Radix, ↓ would open the list; Alt with an arrow belongs to the screen.
            event.preventDefault();
            if (!event.altKey) move(event.key === "ArrowDown" ? 1 : -1);
          }}
        >
          <span className={look.text}>{current?.label}</span>
          {!compact && <ChevronDown size={14} className="shrink-0 text-ink-3" />}
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          align="start"
          sideOffset={4}
          collisionPadding={8}
          className="z-50 max-h-[var(--radix-dropdown-menu-content-available-height)] min-w-40 overflow-y-auto rounded-xl border border-line bg-surface p-1 text-ink shadow-lg"
        >
          <DropdownMenu.RadioGroup value={value} onValueChange={(next) => next !== value && choose(next)}>
            {options.map((option) => (
              <DropdownMenu.RadioItem
                key={option.value}
                value={option.value}
                ref={option.value === value ? focusOnOpen : undefined}
                className="flex cursor-default items-center gap-2 rounded-lg px-2.5 py-1.5 outline-none select-none data-[highlighted]:bg-hover data-[state=checked]:font-semibold"
              >
                {option.label}
              </DropdownMenu.RadioItem>
            ))}
          </DropdownMenu.RadioGroup>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
