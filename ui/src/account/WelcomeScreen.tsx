// The screen shown while nobody is signed in: the program is used with an account on the web
// service, so it offers only the sign-in form (sign in, create an account, forgotten password),
// with the theme and language controls in its band and the server address under the card.

import { LanguageButtons, ThemeButton } from "../frame/controls";
import { Wordmark } from "../frame/Wordmark";
import { useTexts } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import { SignInForm } from "./SignInForm";

export function WelcomeScreen({ server, done, onLanguage }: { server: string; done(): void; onLanguage(language: Language): void }) {
  const texts = useTexts();
  return (
    <div className="min-h-screen bg-bg text-ink" data-testid="welcome-screen">
      <header className="bg-nav text-white">
        <div className="mx-auto flex h-16 max-w-[1400px] items-center gap-2 px-4 md:px-8">
          <Wordmark />
          <span className="flex-1" />
          <ThemeButton dark />
          <LanguageButtons onChange={onLanguage} dark />
        </div>
      </header>
      <main className="mx-auto flex max-w-[440px] flex-col gap-4 px-4 py-12">
        <div>
          <h1 className="text-2xl font-semibold">{texts.t("welcome_title")}</h1>
          <p className="mt-1 text-ink-3">{texts.t("welcome_hint")}</p>
        </div>
        <div className="rounded-xl border border-line bg-surface p-5 shadow-sm">
          <SignInForm done={done} />
        </div>
        <p className="text-center text-[12px] text-ink-3" data-testid="welcome-server">
          {server}
        </p>
      </main>
    </div>
  );
}
