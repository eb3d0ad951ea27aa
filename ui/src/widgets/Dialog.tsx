// The modal dialog and the confirmation built on it. A dialog focuses its first autofocus element,
// else its first enabled plain input, else itself, without scrolling; Escape and a click outside
// close it; on narrow screens it rises from the bottom as a sheet.

import { Dialog as RadixDialog } from "radix-ui";
import { X } from "lucide-react";
import { useRef, useState, type ComponentType, type ReactNode } from "react";
import { useTexts } from "../i18n/I18n";
import { Button, KeyHint, Tooltip } from "./basics";

export type DialogWidth = "small" | "medium" | "large" | "xlarge" | "full";

const WIDTHS: Record<DialogWidth, string> = {
  small: "md:max-w-sm",
  medium: "md:max-w-lg",
  large: "md:max-w-3xl",
  xlarge: "md:max-w-5xl",
  full: "md:max-w-[calc(100vw-4rem)]",
};

/** A title given as text loses one trailing "…" or "...". */
export function dialogTitle(title: string): string {
  return title.replace(/(…|\.\.\.)$/, "");
}

const PLAIN_INPUT =
  'input:not([type="hidden"]):not([type="checkbox"]):not([type="radio"]):not([type="button"]):not([type="submit"]):not(:disabled)';

/**
 * A dialog whose state lives in `Body` starts afresh each time it opens: while the dialog is
 * closed `Body` is not mounted, so nothing typed or chosen in it outlives an Escape, a click
 * outside or its close button (a search above all, which the next typing would extend). What a
 * dialog keeps on purpose from one opening to the next (a stored preference) it reads again when
 * `Body` mounts; what it keeps for the next step after its own action it keeps only while it
 * stays open.
 */
export function freshEachOpening<P extends { open: boolean }>(Body: ComponentType<P>): (props: P) => ReactNode {
  return function FreshEachOpening(props: P) {
    return props.open ? <Body {...props} /> : null;
  };
}

export interface DialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  title: ReactNode;
  description?: ReactNode;
  width?: DialogWidth;
  /** Focus the first plain input when no element is marked for autofocus (on by default). */
  focusInput?: boolean;
  children?: ReactNode;
  footer?: ReactNode;
}

export function Dialog({ open, onOpenChange, title, description, width = "medium", focusInput = true, children, footer }: DialogProps) {
  const texts = useTexts();
  const contentRef = useRef<HTMLDivElement>(null);
  return (
    <RadixDialog.Root open={open} onOpenChange={onOpenChange}>
      <RadixDialog.Portal>
        <RadixDialog.Overlay className="fixed inset-0 z-40 bg-[rgb(0_0_0/0.4)]" />
        <RadixDialog.Content
          ref={contentRef}
          {...(description ? {} : { "aria-describedby": undefined })}
          onOpenAutoFocus={(event) => {
            event.preventDefault();
            const content = contentRef.current;
            if (!content) return;
            const target =
              content.querySelector<HTMLElement>("[data-autofocus]") ??
              (focusInput ? content.querySelector<HTMLElement>(PLAIN_INPUT) : null) ??
              content;
            target.focus({ preventScroll: true });
          }}
          className={`fixed inset-x-0 bottom-0 z-50 flex max-h-[92vh] flex-col rounded-t-2xl bg-surface text-ink shadow-xl outline-none md:inset-x-auto md:top-1/2 md:left-1/2 md:bottom-auto md:w-[calc(100vw-2rem)] md:-translate-x-1/2 md:-translate-y-1/2 md:rounded-2xl ${WIDTHS[width]}`}
          tabIndex={-1}
        >
          <header className="flex items-start justify-between gap-3 border-b border-line px-5 py-4">
            <div className="min-w-0">
              <RadixDialog.Title className="text-base font-semibold">
                {typeof title === "string" ? dialogTitle(title) : title}
              </RadixDialog.Title>
              {description && <RadixDialog.Description className="mt-1 text-ink-3">{description}</RadixDialog.Description>}
            </div>
            <Tooltip label={texts.t("close")} keys="Esc">
              <RadixDialog.Close asChild>
                <button type="button" aria-label={texts.t("close")} className="rounded-md p-1 text-ink-3 hover:bg-hover">
                  <X size={18} />
                </button>
              </RadixDialog.Close>
            </Tooltip>
          </header>
          <div className="min-h-0 flex-1 overflow-y-auto px-5 py-4">{children}</div>
          {footer && <footer className="flex flex-wrap justify-end gap-2 border-t border-line px-5 py-3">{footer}</footer>}
        </RadixDialog.Content>
      </RadixDialog.Portal>
    </RadixDialog.Root>
  );
}

export { KeyHint };

export interface ConfirmProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  title: string;
  message: ReactNode;
  confirmLabel: string;
  destructive?: boolean;
  /** When given, a reason is asked with this placeholder and handed to the action, trimmed. */
  reasonPlaceholder?: string;
  onConfirm(reason?: string): Promise<unknown> | unknown;
}

// A reason typed and left with Escape is not the next confirmation's.
export const Confirm = freshEachOpening(ConfirmBody);

function ConfirmBody({ open, onOpenChange, title, message, confirmLabel, destructive, reasonPlaceholder, onConfirm }: ConfirmProps) {
  const texts = useTexts();
  const [reason, setReason] = useState("");
  const [busy, setBusy] = useState(false);
  const asks = reasonPlaceholder !== undefined;
  const blocked = asks && reason.trim() === "";

  const run = async () => {
    if (blocked || busy) return;
    setBusy(true);
    try {
      await onConfirm(asks ? reason.trim() : undefined);
    } finally {
      setBusy(false);
      setReason("");
    }
  };

  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={title}
      width="small"
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button look={destructive ? "danger" : "primary"} busy={busy} disabled={blocked} onClick={run} data-testid="confirm">
            {confirmLabel}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-3">
        <div className="text-ink-2">{message}</div>
        {asks && (
          <input
            value={reason}
            placeholder={reasonPlaceholder}
            onChange={(event) => setReason(event.target.value)}
            onKeyDown={(event) => {
              if (event.key === "Enter") {
                event.preventDefault();
                void run();
              }
            }}
            className="h-9 rounded-md border border-line-strong bg-surface px-3"
          />
        )}
      </div>
    </Dialog>
  );
}
