import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import { ScreenBoundary } from "./ScreenBoundary";

let broken = true;

function Screen() {
  if (broken) throw new Error("unknown class 12");
  return <span data-testid="screen">the screen</span>;
}

function Page({ language, reset, onBack }: { language: Language; reset: string; onBack(): void }) {
  return (
    <LanguageProvider language={language}>
      <span data-testid="frame">the frame</span>
      <ScreenBoundary reset={reset} onBack={onBack}>
        <Screen />
      </ScreenBoundary>
    </LanguageProvider>
  );
}

describe("a screen that fails while drawing", () => {
  it.each([
    ["fr", "Cet écran n’a pas pu s’afficher", "Épreuve 12 inconnue", "Retour"],
    ["de", "Diese Ansicht konnte nicht angezeigt werden", "Unbekannte Prüfung 12", "Zurück"],
    ["it", "Questa schermata non ha potuto essere mostrata", "Gara 12 sconosciuta", "Indietro"],
  ] as const)("shows its fault in %s with a way back, and the frame stays", (language, fault, message, back) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    broken = true;
    const onBack = vi.fn();
    const { rerender } = render(<Page language={language} reset="a" onBack={onBack} />);
    expect(screen.getByTestId("frame").textContent).toBe("the frame");
    const shown = screen.getByTestId("screen-fault").textContent ?? "";
    expect(shown).toContain(fault);
    expect(shown).toContain(message);
    fireEvent.click(screen.getByText(back));
    expect(onBack).toHaveBeenCalledOnce();
    // Elsewhere, the screen is drawn afresh.
    broken = false;
    rerender(<Page language={language} reset="b" onBack={onBack} />);
    expect(screen.getByTestId("screen").textContent).toBe("the screen");
  });
});
