// Media queries followed live: the phone width and the system colour scheme.

import { useEffect, useState } from "react";

/** Whether the page is at most `max` pixels wide, following resizes. */
export function useMaxWidth(max: number): boolean {
  return useMediaQuery(`(max-width: ${max}px)`);
}

export function useMinWidth(min: number): boolean {
  return useMediaQuery(`(min-width: ${min}px)`);
}


export function useMediaQuery(query: string): boolean {
  const [matches, setMatches] = useState(() => {
    try {
      return window.matchMedia(query).matches;
    } catch {
      return false;
    }
  });
  useEffect(() => {
    let list: MediaQueryList;
    try {
      list = window.matchMedia(query);
    } catch {
      return;
    }
    const update = () => setMatches(list.matches);
    update();
    list.addEventListener("change", update);
    return () => list.removeEventListener("change", update);
  }, [query]);
  return matches;
}

/** Narrow screens: 767 px or less. */
export function useNarrow(): boolean {
  return useMaxWidth(767);
}
