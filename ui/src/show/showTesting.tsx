// Test rendering of a show's screens: the tooltip, language, toast and change providers around
// them, for the show "s" in French unless a language is named, with the show's scoring tables
// when given.

import { render } from "@testing-library/react";
import { Tooltip } from "radix-ui";
import type { ReactNode } from "react";
import { ChangeProvider } from "../frame/changeContext";
import { ToastProvider } from "../frame/toasts";
import { LanguageProvider } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import { ScoringNamesProvider, type ScoringTableName } from "./scoringNames";

export function renderInShow(children: ReactNode, language: Language = "fr", tables?: readonly ScoringTableName[]) {
  return render(
    <Tooltip.Provider>
      <LanguageProvider language={language}>
        <ToastProvider>
          <ChangeProvider show="s">
            <ScoringNamesProvider tables={tables}>{children}</ScoringNamesProvider>
          </ChangeProvider>
        </ToastProvider>
      </LanguageProvider>
    </Tooltip.Provider>,
  );
}
