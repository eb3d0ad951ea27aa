// The archives by year: the first four characters of each archived show's first event day (an
// empty year for a show without event), latest year first, the shows of a year in list order.

import type { ShowSummary } from "../show/types";

export interface YearGroup {
  year: string;
  shows: ShowSummary[];
}

export function archivedByYear(shows: readonly ShowSummary[]): YearGroup[] {
  const groups = new Map<string, ShowSummary[]>();
  for (const show of shows) {
    if (!show.archived) continue;
    const year = show.event?.from?.slice(0, 4) ?? "";
    const group = groups.get(year);
    if (group) group.push(show);
    else groups.set(year, [show]);
  }
  return [...groups.keys()]
    .sort((a, b) => (a < b ? 1 : a > b ? -1 : 0))
    .map((year) => ({ year, shows: groups.get(year)! }));
}
