// The loader every screen uses for a view command: it calls when created, whenever one of its
// values changes and on reload; it keeps the previous answer until the next one arrives, and drops
// answers that come after the values changed again or after the screen closed.

import { useCallback, useEffect, useRef, useState } from "react";

export interface Loader<T> {
  data: T | undefined;
  error: string | undefined;
  reload(): void;
}

export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function useLoader<T>(load: () => Promise<T>, values: readonly unknown[]): Loader<T> {
  const [data, setData] = useState<T | undefined>(undefined);
  const [error, setError] = useState<string | undefined>(undefined);
  const [round, setRound] = useState(0);
  const loadRef = useRef(load);
  loadRef.current = load;

  useEffect(() => {
    let current = true;
    setError(undefined);
    loadRef.current().then(
      (answer) => {
        if (current) setData(answer);
      },
      (failure: unknown) => {
        if (current) setError(errorText(failure));
      },
    );
    return () => {
      current = false;
    };
    // The caller's values decide when to load again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [...values, round]);

  const reload = useCallback(() => setRound((n) => n + 1), []);
  return { data, error, reload };
}
