// The page's root: theme and tooltips around the root screen, which holds the place (from the
// address fragment), the language, the toasts and the page's one keyboard listener, and shows the
// library, the archives or an open show.

import { Tooltip } from "radix-ui";
import { useCallback, useEffect, useState } from "react";
import { setMessageTranslator } from "./bridge";
import { formatPlace, parsePlace, type Place } from "./frame/place";
import { useGlobalShortcuts } from "./frame/shortcuts";
import { writeStored } from "./frame/storage";
import { ThemeProvider } from "./frame/theme";
import { ToastProvider } from "./frame/toasts";
import { applyZoom, readZoom } from "./frame/zoom";
import { LanguageProvider } from "./i18n/I18n";
import { readLanguage, type Language } from "./i18n/language";
import { translateMessage } from "./i18n/messages";
import { LibraryScreen } from "./library/LibraryScreen";
import { ShowScreen } from "./show/ShowScreen";

setMessageTranslator((message) => translateMessage(message));

export interface RootApi {
  place: Place;
  go(place: Place): void;
  setLanguage(language: Language): void;
}

function RootScreen() {
  const [place, setPlace] = useState<Place>(() => parsePlace(window.location.hash));
  const [language, setLanguageState] = useState<Language>(readLanguage);

  useEffect(() => {
    const onHash = () => setPlace(parsePlace(window.location.hash));
    window.addEventListener("hashchange", onHash);
    return () => window.removeEventListener("hashchange", onHash);
  }, []);

  useEffect(() => {
    document.documentElement.lang = language;
  }, [language]);

  useGlobalShortcuts();

  const go = useCallback((next: Place) => {
    window.location.hash = formatPlace(next);
  }, []);
  const setLanguage = useCallback((next: Language) => {
    writeStored("language", next);
    setLanguageState(next);
  }, []);

  const root: RootApi = { place, go, setLanguage };
  return (
    <LanguageProvider language={language}>
      <ToastProvider>
        {place.show !== undefined ? <ShowScreen key={place.show} root={root} show={place.show} /> : <LibraryScreen root={root} archives={!!place.archives} />}
      </ToastProvider>
    </LanguageProvider>
  );
}

export default function App() {
  useState(() => applyZoom(readZoom()));
  return (
    <ThemeProvider>
      <Tooltip.Provider delayDuration={350} skipDelayDuration={200}>
        <RootScreen />
      </Tooltip.Provider>
    </ThemeProvider>
  );
}
