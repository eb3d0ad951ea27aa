// The toast area: at most one toast at a time, a new one replacing the old. Toasts other than errors
// and busy ones close 6 seconds after they appeared; error toasts are announced as alerts. The
// toast's buttons are clicked, never reached by Tab: moving on from the last field of a screen must
// not put the focus on "undo", where the next Enter would take back what was just typed (the undo
// and redo keys work from anywhere). A toast that belongs to its screen goes when the place changes.

import { X } from "lucide-react";
import { createContext, useCallback, useContext, useEffect, useLayoutEffect, useMemo, useState, type ReactNode } from "react";
import { useTexts } from "../i18n/I18n";
import { revealFocusedIfShown } from "./reveal";

export type ToastTone = "info" | "error" | "busy";

export interface ToastAction {
  label: string;
  title?: string;
  onClick(): void;
}

export interface Toast {
  text: string;
  tone?: ToastTone;
  icon?: ReactNode;
  action?: ToastAction;
  /** The toast belongs to the screen it was shown on: it goes when the page moves to another place. */
  here?: boolean;
}

interface ShownToast extends Toast {
  id: number;
}

export const TOAST_MILLIS = 6000;

interface ToastApi {
  show(toast: Toast): void;
  clear(): void;
}

const ToastContext = createContext<ToastApi | null>(null);

export function ToastProvider({ children }: { children: ReactNode }) {
  const [toast, setToast] = useState<ShownToast | null>(null);
  const show = useCallback((next: Toast) => setToast({ ...next, id: Date.now() + Math.random() }), []);
  const clear = useCallback(() => setToast(null), []);

  useEffect(() => {
    if (!toast || toast.tone === "error" || toast.tone === "busy") return;
    const timer = window.setTimeout(() => setToast((now) => (now?.id === toast.id ? null : now)), TOAST_MILLIS);
    return () => window.clearTimeout(timer);
  }, [toast]);

  useEffect(() => {
    if (!toast?.here) return;
    const leave = () => setToast((now) => (now?.id === toast.id ? null : now));
    window.addEventListener("hashchange", leave);
    return () => window.removeEventListener("hashchange", leave);
  }, [toast]);

  const api = useMemo(() => ({ show, clear }), [show, clear]);
  return (
    <ToastContext.Provider value={api}>
      {children}
      <ToastArea toast={toast} onClose={clear} />
    </ToastContext.Provider>
  );
}

export function useToasts(): ToastApi {
  const api = useContext(ToastContext);
  if (!api) throw new Error("useToasts outside ToastProvider");
  return api;
}

const TONE_CLASS: Record<string, string> = {
  success: "border-l-ok",
  info: "border-l-info",
  error: "border-l-danger",
  busy: "border-l-accent",
};

function ToastArea({ toast, onClose }: { toast: ShownToast | null; onClose(): void }) {
  const texts = useTexts();
  // The field being typed into moves clear of a toast that comes over it.
  useLayoutEffect(() => revealFocusedIfShown(), [toast]);
  // Above the narrow frame's bottom bar; low in the window from the wide frame's width (lg, 1,024 px).
  return (
    <div className="pointer-events-none fixed inset-x-0 bottom-20 z-50 flex justify-center px-3 lg:bottom-6">
      {toast && (
        <div
          key={toast.id}
          data-covers="bottom"
          role={toast.tone === "error" ? "alert" : "status"}
          data-testid="toast"
          data-tone={toast.tone ?? "success"}
          className={`pointer-events-auto flex max-w-xl items-center gap-3 rounded-lg border border-line border-l-4 bg-surface px-4 py-3 text-ink shadow-lg ${TONE_CLASS[toast.tone ?? "success"]}`}
        >
          {toast.icon}
          <span className="min-w-0 flex-1 break-words">{toast.text}</span>
          {toast.action && (
            <button
              type="button"
              tabIndex={-1}
              data-testid="toast-action"
              title={toast.action.title}
              onClick={toast.action.onClick}
              className="rounded-md px-2 py-1 font-medium text-accent hover:bg-hover"
            >
              {toast.action.label}
            </button>
          )}
          <button
            type="button"
            tabIndex={-1}
            aria-label={texts.t("close")}
            title={texts.t("close")}
            onClick={onClose}
            className="rounded-md p-1 text-ink-3 hover:bg-hover"
          >
            <X size={16} />
          </button>
        </div>
      )}
    </div>
  );
}
