// Screens that hold typed values not yet stored are asked before the page leaves them. A screen
// that can store what was typed does so itself as it goes (when it closes); one holding values that
// cannot be stored answers false, asks the user, and calls `leave` once the user chose to go on.
// The root asks before it follows a new address, a screen with tabs before it changes its tab.

import { useEffect, useRef } from "react";
import type { Place } from "./place";

/** Answers whether the page may leave now; `to` is the new place, absent when only a tab changes. */
export type LeaveGuard = (leave: () => void, to?: Place) => boolean;

const guards = new Set<{ current: LeaveGuard }>();

/** Registers the screen's guard while it is shown. */
export function useLeaveGuard(guard: LeaveGuard): void {
  const ref = useRef(guard);
  ref.current = guard;
  useEffect(() => {
    guards.add(ref);
    return () => {
      guards.delete(ref);
    };
  }, []);
}

/** Whether every shown screen lets the page leave now; when one asks first, `leave` runs once the
 * user chose to go on. */
export function mayLeave(leave: () => void, to?: Place): boolean {
  for (const guard of [...guards]) if (!guard.current(leave, to)) return false;
  return true;
}
