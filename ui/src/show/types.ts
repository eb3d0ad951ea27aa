// The parts of the office's view answers that the frame and the library read.

export interface EventView {
  id: number;
  number: string;
  title: string[];
  place: string;
  from: string;
  to: string;
  organiser?: string;
  disciplines: string[];
  /** The show gives its start numbers once for the whole show, not class by class. */
  fixed_numbers?: boolean;
  numbers_assigned?: boolean;
}

export interface ShowSummary {
  id: string;
  event: EventView | null;
  entries: number;
  classes: number;
  results: number;
  rehearsal?: boolean;
  training?: boolean;
  archived?: boolean;
  online?: boolean;
  role?: string | null;
}

export interface ShowDay {
  date: string;
  classes: Record<string, unknown>[];
}

export interface ShowView {
  id: string;
  event: EventView | null;
  days: ShowDay[];
  entries: number;
  riders: number;
  horses: number;
  [key: string]: unknown;
}

/** The event number, else the show name. */
export function showNumber(show: { id: string; event: EventView | null }): string {
  return show.event?.number || show.id;
}

/** The event's first title, else the show name. */
export function showTitle(show: { id: string; event: EventView | null }): string {
  return show.event?.title?.[0] || show.id;
}
