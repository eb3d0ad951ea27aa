// The loader every screen uses for a view command: it calls when created, whenever one of its
// values changes and on reload; it keeps the previous answer until the next one arrives, and drops
// answers that come after the values changed again or after the screen closed.
//
// A loader has at most one call under way. Values that change while it runs (every edit moves the
// show's version, and a secretary types a mark a second) only ask for one more call once it has
// answered, with the values as they are then: answers nobody would see are never asked for, so the
// window's calls do not queue up behind the show while marks are typed.

import { useCallback, useEffect, useRef, useState } from "react";

export interface Loader<T> {
  data: T | undefined;
  error: string | undefined;
  reload(): void;
}

export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

interface Calls {
  /** Counts the times the values changed; an answer counts only for the latest. */
  wanted: number;
  running: boolean;
  open: boolean;
}

export function useLoader<T>(load: () => Promise<T>, values: readonly unknown[]): Loader<T> {
  const [data, setData] = useState<T | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const [round, setRound] = useState(0);
  const loadRef = useRef(load);
  loadRef.current = load;
  const calls = useRef<Calls>({ wanted: 0, running: false, open: true });

  useEffect(() => {
    const state = calls.current;
    state.open = true;
    return () => {
      state.open = false;
    };
  }, []);

  useEffect(() => {
    const state = calls.current;
    state.wanted += 1;
    setError(undefined);
    if (state.running) return;
    const start = () => {
      const ticket = state.wanted;
      state.running = true;
      const finish = (apply: () => void) => {
        state.running = false;
        if (!state.open) return;
        if (ticket === state.wanted) apply();
        else start();
      };
      let pending: Promise<T>;
      try {
        pending = loadRef.current();
      } catch (failure) {
        pending = Promise.reject(failure);
      }
      pending.then(
        (answer) => finish(() => setData(answer)),
        (failure: unknown) => finish(() => setError(errorText(failure))),
      );
    };
    start();
    // The caller's values decide when to load again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [...values, round]);

  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { data, error, reload };
}
