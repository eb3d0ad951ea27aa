// The look every few seconds of an online dialog that waits on what happens on another computer:
// the asker's dialog on the owner's answer, the owner's dialog on the requests people make and take
// back. The first look comes a pause after the wait starts and each next one a pause after the last
// one ended, so looks never pile up behind a slow web service; a look that fails (offline for a
// moment) is followed by the next one. The wait runs while `waitingOn` is set, starts again when it
// changes, and ends when the dialog closes or when `seen` says the look found what it waited for;
// nothing is handed to `seen` after that.

import { useEffect, useRef } from "react";

/** How long a dialog waits between two looks. */
export const LOOK_EVERY_MS = 4_000;

export function useLookEvery<T>(
  look: () => Promise<T> | T,
  seen: ((answer: T) => boolean | void) | null,
  waitingOn: unknown,
  every: number = LOOK_EVERY_MS,
) {
  const latest = useRef({ look, seen });
  latest.current = { look, seen };
  const waiting = waitingOn !== null && waitingOn !== undefined && waitingOn !== false;
  useEffect(() => {
    if (!waiting) return;
    let stopped = false;
    let timer: number | undefined;
    const round = async () => {
      try {
        const answer = await latest.current.look();
        if (!stopped && latest.current.seen?.(answer) === true) stopped = true;
      } catch {
        // The next look asks again.
      }
      if (!stopped) timer = window.setTimeout(() => void round(), every);
    };
    timer = window.setTimeout(() => void round(), every);
    return () => {
      stopped = true;
      window.clearTimeout(timer);
    };
  }, [waiting, waitingOn, every]);
}
