// What the root screen hands to the screens below it: the place, moving to another place, the
// language and the account's reload. Its own module, so that the root imports the screens and the
// screens import only this type, never the root.

import type { Language } from "../i18n/language";
import type { Place } from "./place";

export interface RootApi {
  place: Place;
  go(place: Place): void;
  setLanguage(language: Language): void;
  /** Reads the account again after a sign-in or sign-out elsewhere on the page. */
  accountChanged?(): void;
}
