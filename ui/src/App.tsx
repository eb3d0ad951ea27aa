// The page's root: theme and tooltips around the root screen, which holds the place (from the
// address fragment), the language, the account, the toasts and the page's one keyboard listener,
// and shows the welcome screen while nobody is signed in, else the library, the archives or an
// open show.

import { Tooltip } from "radix-ui";
import { useCallback, useEffect, useRef, useState } from "react";
import type { AccountAnswer } from "./account/AccountButton";
import { WelcomeScreen } from "./account/WelcomeScreen";
import { callCommand, setMessageTranslator } from "./bridge";
import { mayLeave } from "./frame/leaving";
import { useLoader } from "./frame/loader";
import { formatPlace, parsePlace, type Place } from "./frame/place";
import type { RootApi } from "./frame/rootApi";
import { useGlobalShortcuts } from "./frame/shortcuts";
import { writeStored } from "./frame/storage";
import { ThemeProvider } from "./frame/theme";
import { ScreenBoundary } from "./frame/ScreenBoundary";
import { ToastProvider } from "./frame/toasts";
import { applyZoom, readZoom } from "./frame/zoom";
import { LanguageProvider } from "./i18n/I18n";
import { readLanguage, type Language } from "./i18n/language";
import { translateMessage } from "./i18n/messages";
import { LibraryScreen } from "./library/LibraryScreen";
import { ShowScreen } from "./show/ShowScreen";
import { ErrorNotice } from "./widgets/basics";

setMessageTranslator((message) => translateMessage(message));

function RootScreen() {
  const [place, setPlace] = useState<Place>(() => parsePlace(window.location.hash));
  const [language, setLanguageState] = useState<Language>(readLanguage);
  const account = useLoader(() => callCommand<AccountAnswer>("account"), []);
  // The address of the place shown: a screen that asks before it is left puts it back meanwhile.
  const shown = useRef(window.location.hash);

  useEffect(() => {
    const onHash = () => {
      const next = window.location.hash;
      const to = parsePlace(next);
      if (next !== shown.current && !mayLeave(() => (window.location.hash = next), to)) {
        window.history.replaceState(window.history.state, "", shown.current || "#/");
        return;
      }
      shown.current = next;
      setPlace(to);
    };
    window.addEventListener("hashchange", onHash);
    // The address may have changed between the first render, which read it, and now: its
    // change event came before anyone listened.
    onHash();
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

  const root: RootApi = { place, go, setLanguage, accountChanged: account.reload };
  // Nothing but the account's failure shows until the account is known.
  let screen;
  if (!account.data) screen = account.error ? <div className="p-8"><ErrorNotice error={account.error} /></div> : null;
  else if (!account.data.signed_in) screen = <WelcomeScreen server={account.data.server} done={account.reload} onLanguage={setLanguage} />;
  else if (place.show !== undefined) screen = <ShowScreen key={place.show} root={root} show={place.show} />;
  else screen = <LibraryScreen root={root} archives={!!place.archives} />;
  return (
    <LanguageProvider language={language}>
      <ToastProvider>
        <ScreenBoundary reset={formatPlace(place)} onBack={() => go({ view: "classes" })}>
          {screen}
        </ScreenBoundary>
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
