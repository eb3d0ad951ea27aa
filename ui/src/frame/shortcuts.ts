// Keyboard shortcuts with Ctrl (or Command). The undo keys act on the open show unless the focus is
// in a text field; the show frame's keys (sidebar, navigation) wait while a dialog or menu is open;
// the zoom keys work on every screen.

import { useEffect } from "react";
import { stepZoom } from "./zoom";

export function inTextField(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  if (target.isContentEditable) return true;
  if (target instanceof HTMLTextAreaElement) return true;
  if (!(target instanceof HTMLInputElement)) return false;
  return !["checkbox", "radio", "button", "submit", "reset", "range", "color", "file"].includes(target.type);
}

/** An open dialog or any menu in the page. */
export function dialogOrMenuOpen(): boolean {
  return document.querySelector('[role="dialog"], [role="alertdialog"], [role="menu"], dialog[open]') !== null;
}

/**
 * A single-key shortcut acts only when the focus is not in a text field, no Ctrl, Command or Alt is
 * held and no dialog or menu is open.
 */
export function singleKeyAllowed(event: KeyboardEvent): boolean {
  return !event.ctrlKey && !event.metaKey && !event.altKey && !inTextField(event.target) && !dialogOrMenuOpen();
}

export interface ShortcutHandlers {
  undo?(): void;
  redo?(): void;
  toggleSidebar?(): void;
  navigate?(digit: number): void;
}

/** What a key press does, or null when the page leaves it to the browser. */
export function shortcutOf(event: KeyboardEvent, handlers: ShortcutHandlers): (() => void) | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  const key = event.key.toLowerCase();
  if (key === "+" || key === "=") return () => stepZoom(1);
  if (key === "-") return () => stepZoom(-1);
  if (key === "0") return () => stepZoom(0);
  if (event.altKey) return null;
  const typing = inTextField(event.target);
  if (key === "z" && !typing) return (event.shiftKey ? handlers.redo : handlers.undo) ?? null;
  if (key === "y" && event.ctrlKey && !event.metaKey && !typing) return handlers.redo ?? null;
  if (key === "b" && !event.shiftKey && handlers.toggleSidebar && !dialogOrMenuOpen()) return handlers.toggleSidebar;
  const digit = Number(key);
  if (handlers.navigate && /^[1-6]$/.test(key) && !dialogOrMenuOpen()) return () => handlers.navigate!(digit);
  return null;
}

// The handlers of the open show (none on the library); the root's one window listener reads them.
const active: { current: ShortcutHandlers } = { current: {} };

/** Makes the given handlers the current ones while the calling screen is shown. */
export function useShortcutHandlers(handlers: ShortcutHandlers): void {
  useEffect(() => {
    active.current = handlers;
    return () => {
      if (active.current === handlers) active.current = {};
    };
  }, [handlers]);
}

/** The page's one keyboard listener, installed by the root screen. */
export function useGlobalShortcuts(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const action = shortcutOf(event, active.current);
      if (!action) return;
      event.preventDefault();
      action();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);
}
