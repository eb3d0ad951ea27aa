// What the show screen hands to the main area of a view. Its own module, so that the list of main
// areas imports the screens and the screens import only this type, never the list.

import type { Place } from "../frame/place";
import type { ShowView } from "./types";

export interface MainAreaProps {
  place: Place;
  view: ShowView;
  /** The classes of all days of the show view, in the view's order. */
  classes: Record<string, unknown>[];
  go(place: Place): void;
}
