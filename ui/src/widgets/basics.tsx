// Small shared pieces of the page: buttons, pills, notices, empty states, cards, page heads, fields,
// segmented choices, switches, key hints, statistic tiles and initials badges.

import { Switch as RadixSwitch, Tooltip as RadixTooltip } from "radix-ui";
import { AlertTriangle, Info, Loader2, OctagonAlert } from "lucide-react";
import { forwardRef, useId, type ButtonHTMLAttributes, type ReactNode } from "react";

type ButtonLook = "primary" | "secondary" | "ghost" | "danger";

const LOOKS: Record<ButtonLook, string> = {
  primary: "bg-accent text-on-accent hover:bg-accent-strong",
  secondary: "border border-line-strong bg-surface text-ink hover:bg-hover",
  ghost: "text-ink-2 hover:bg-hover",
  danger: "bg-danger text-white hover:opacity-90",
};

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  look?: ButtonLook;
  busy?: boolean;
  icon?: ReactNode;
  small?: boolean;
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { look = "secondary", busy, icon, small, className = "", children, disabled, ...rest },
  ref,
) {
  return (
    <button
      ref={ref}
      type="button"
      disabled={disabled || busy}
      aria-busy={busy || undefined}
      className={`inline-flex items-center justify-center gap-2 rounded-md font-medium whitespace-nowrap transition-colors disabled:cursor-not-allowed disabled:opacity-50 ${small ? "h-8 px-2.5 text-[13px]" : "h-9 px-3.5"} ${LOOKS[look]} ${className}`}
      {...rest}
    >
      {busy ? <Loader2 size={16} className="animate-spin" /> : icon}
      {children}
    </button>
  );
});

/** A button with only an icon: its label is its tooltip and accessible name. */
export const IconButton = forwardRef<HTMLButtonElement, ButtonProps & { label: string; keys?: string }>(function IconButton(
  { label, keys, className = "", ...rest },
  ref,
) {
  return (
    <Tooltip label={label} keys={keys}>
      <Button ref={ref} look="ghost" aria-label={label} className={`!px-2 ${className}`} {...rest} />
    </Tooltip>
  );
});

export function Tooltip({ label, keys, children }: { label: string; keys?: string; children: ReactNode }) {
  return (
    <RadixTooltip.Root>
      <RadixTooltip.Trigger asChild>{children}</RadixTooltip.Trigger>
      <RadixTooltip.Portal>
        <RadixTooltip.Content
          sideOffset={6}
          className="z-[60] flex items-center gap-2 rounded-md bg-nav px-2 py-1 text-[12px] text-white shadow-md"
        >
          {label}
          {keys && <KeyHint keys={keys} dark />}
        </RadixTooltip.Content>
      </RadixTooltip.Portal>
    </RadixTooltip.Root>
  );
}

export function KeyHint({ keys, dark }: { keys: string; dark?: boolean }) {
  return (
    <kbd
      className={`rounded border px-1 font-sans text-[11px] ${dark ? "border-white/25 text-white/80" : "border-line-strong text-ink-3"}`}
    >
      {keys}
    </kbd>
  );
}

export type PillTone = "neutral" | "ok" | "warn" | "danger" | "info" | "accent" | "brand";

const PILL_TONES: Record<PillTone, string> = {
  neutral: "bg-surface-3 text-ink-2",
  ok: "bg-ok/15 text-ok",
  warn: "bg-warn/15 text-warn",
  danger: "bg-danger/15 text-danger",
  info: "bg-info/15 text-info",
  accent: "bg-accent-soft text-accent",
  brand: "bg-nav text-white",
};

export function Pill({ tone = "neutral", children }: { tone?: PillTone; children: ReactNode }) {
  return (
    <span className={`inline-flex h-5 items-center rounded-full px-2 text-[11px] font-semibold tracking-wide ${PILL_TONES[tone]}`}>
      {children}
    </span>
  );
}

type NoticeTone = "info" | "warn" | "danger";

const NOTICE_TONES: Record<NoticeTone, string> = {
  info: "border-info/30 bg-info/10 text-info",
  warn: "border-warn/30 bg-warn/10 text-warn",
  danger: "border-danger/30 bg-danger/10 text-danger",
};

const NOTICE_ICONS: Record<NoticeTone, ReactNode> = {
  info: <Info size={16} />,
  warn: <AlertTriangle size={16} />,
  danger: <OctagonAlert size={16} />,
};

export function Notice({ tone = "info", children }: { tone?: NoticeTone; children: ReactNode }) {
  return (
    <div role={tone === "danger" ? "alert" : "note"} className={`flex items-start gap-2 rounded-lg border px-3 py-2 ${NOTICE_TONES[tone]}`}>
      <span className="mt-0.5 shrink-0">{NOTICE_ICONS[tone]}</span>
      <div className="min-w-0 flex-1 break-words">{children}</div>
    </div>
  );
}

/** The danger notice of a loader's or an action's error; nothing without an error. */
export function ErrorNotice({ error }: { error?: string | null }) {
  if (!error) return null;
  return (
    <div data-testid="error-notice">
      <Notice tone="danger">{error}</Notice>
    </div>
  );
}

export function EmptyState({ icon, title, children, action }: { icon?: ReactNode; title: string; children?: ReactNode; action?: ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-3 rounded-xl border border-dashed border-line-strong bg-surface px-6 py-12 text-center">
      {icon && <div className="text-ink-4">{icon}</div>}
      <h2 className="text-base font-semibold text-ink">{title}</h2>
      {children && <div className="max-w-md text-ink-3">{children}</div>}
      {action}
    </div>
  );
}

export function Card({ className = "", children }: { className?: string; children: ReactNode }) {
  return <section className={`rounded-xl border border-line bg-surface shadow-sm ${className}`}>{children}</section>;
}

export function CardHead({ title, actions }: { title: ReactNode; actions?: ReactNode }) {
  return (
    <header className="flex items-center justify-between gap-3 border-b border-line px-4 py-3">
      <h3 className="font-semibold text-ink">{title}</h3>
      {actions}
    </header>
  );
}

export function PageHead({ title, subtitle, icon, actions }: { title: ReactNode; subtitle?: ReactNode; icon?: ReactNode; actions?: ReactNode }) {
  return (
    <header className="mb-5 flex flex-wrap items-end justify-between gap-3">
      <div className="flex min-w-0 items-center gap-3">
        {icon && <div className="rounded-lg bg-accent-soft p-2 text-accent">{icon}</div>}
        <div className="min-w-0">
          <h1 className="text-2xl font-semibold tracking-tight text-ink">{title}</h1>
          {subtitle && <p className="text-ink-3">{subtitle}</p>}
        </div>
      </div>
      {actions && <div className="flex items-center gap-2">{actions}</div>}
    </header>
  );
}

export function StatTile({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="rounded-lg border border-line bg-surface-2 px-3 py-2">
      <div className="text-[12px] text-ink-3">{label}</div>
      <div className="text-lg font-semibold tabular-nums text-ink">{value}</div>
    </div>
  );
}

function upperFirst(text: string): string {
  return text.charAt(0).toLocaleUpperCase() + text.slice(1);
}

/** A labelled field; several controls are announced as a group under the label. */
export function Field({ label, hint, group, children }: { label: string; hint?: ReactNode; group?: boolean; children: ReactNode }) {
  const id = useId();
  const hintId = hint ? `${id}-hint` : undefined;
  if (group) {
    return (
      <div role="group" aria-labelledby={`${id}-label`} aria-describedby={hintId} className="flex flex-col gap-1.5">
        <span id={`${id}-label`} className="text-[13px] font-medium text-ink-2">
          {upperFirst(label)}
        </span>
        {children}
        {hint && <span id={hintId} className="text-[12px] text-ink-3">{hint}</span>}
      </div>
    );
  }
  return (
    <label className="flex flex-col gap-1.5">
      <span className="text-[13px] font-medium text-ink-2">{upperFirst(label)}</span>
      {children}
      {hint && <span className="text-[12px] text-ink-3">{hint}</span>}
    </label>
  );
}

export interface SegmentedOption<T extends string> {
  value: T;
  label: string;
}

export function Segmented<T extends string>({ value, options, onChange, label }: { value: T; options: SegmentedOption<T>[]; onChange(value: T): void; label: string }) {
  return (
    <div role="radiogroup" aria-label={label} className="inline-flex self-start rounded-lg border border-line bg-surface-3 p-0.5">
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="radio"
          aria-checked={option.value === value}
          onClick={() => onChange(option.value)}
          className={`rounded-md px-3 py-1 text-[13px] font-medium ${option.value === value ? "bg-surface text-ink shadow-sm" : "text-ink-3 hover:text-ink"}`}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

export function Switch({ checked, onChange, label, disabled = false }: { checked: boolean; onChange(checked: boolean): void; label: string; disabled?: boolean }) {
  return (
    <RadixSwitch.Root
      checked={checked}
      disabled={disabled}
      onCheckedChange={onChange}
      aria-label={label}
      className="relative h-5 w-9 shrink-0 rounded-full bg-line-strong transition-colors disabled:opacity-50 data-[state=checked]:bg-accent"
    >
      <RadixSwitch.Thumb className="block h-4 w-4 translate-x-0.5 rounded-full bg-white shadow transition-transform data-[state=checked]:translate-x-[18px]" />
    </RadixSwitch.Root>
  );
}

/** The colour of an initials badge: a hash of the name (h = h × 31 + code, unsigned 32 bits) modulo 4. */
export function initialsColour(name: string): number {
  let hash = 0;
  for (let i = 0; i < name.length; i++) hash = (Math.imul(hash, 31) + name.charCodeAt(i)) >>> 0;
  return hash % 4;
}

/** The first letters of the first two words with a letter (split at spaces and hyphens), or "?". */
export function initialsOf(name: string): string {
  const words = name.split(/[\s-]+/).filter((word) => /\p{L}/u.test(word));
  const letters = words.slice(0, 2).map((word) => (word.match(/\p{L}/u) as RegExpMatchArray)[0].toLocaleUpperCase());
  return letters.length ? letters.join("") : "?";
}

const INITIALS_COLOURS = ["bg-accent-soft text-accent", "bg-info/15 text-info", "bg-ok/15 text-ok", "bg-warn/15 text-warn"];

export function Initials({ name }: { name: string }) {
  return (
    <span
      aria-hidden
      className={`inline-flex h-8 w-8 shrink-0 items-center justify-center rounded-full text-[12px] font-semibold ${INITIALS_COLOURS[initialsColour(name)]}`}
    >
      {initialsOf(name)}
    </span>
  );
}
