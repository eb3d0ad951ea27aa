// Theme and accent colour: the choice is stored, the resolved theme follows the system's colour
// scheme while the choice is "system", and both are kept on the document element as data-theme and
// data-accent, which the style sheet turns into the colour tokens.

import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { useMediaQuery } from "./media";
import { readChoice, writeStored } from "./storage";

export const THEME_CHOICES = ["system", "light", "dark"] as const;
export type ThemeChoice = (typeof THEME_CHOICES)[number];
export type ResolvedTheme = "light" | "dark";

export const ACCENTS = ["corail", "petrole", "bordeaux", "laiton", "cobalt"] as const;
export type Accent = (typeof ACCENTS)[number];

export const ACCENT_SWATCHES: Record<Accent, string> = {
  corail: "#e5484d",
  petrole: "#0b7179",
  bordeaux: "#9b2743",
  laiton: "#8c6214",
  cobalt: "#2d52cc",
};

export interface ThemeState {
  choice: ThemeChoice;
  resolved: ResolvedTheme;
  accent: Accent;
  choose(choice: ThemeChoice): void;
  chooseAccent(accent: Accent): void;
}

const DARK_QUERY = "(prefers-color-scheme: dark)";

/** The next choice of the theme button: system, light, dark, system. */
export function nextThemeChoice(choice: ThemeChoice): ThemeChoice {
  return THEME_CHOICES[(THEME_CHOICES.indexOf(choice) + 1) % THEME_CHOICES.length];
}

const ThemeContext = createContext<ThemeState | null>(null);

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [choice, setChoice] = useState<ThemeChoice>(() => readChoice("theme", THEME_CHOICES, "system"));
  const [accent, setAccent] = useState<Accent>(() => readChoice("accent", ACCENTS, "corail"));
  const dark = useMediaQuery(DARK_QUERY);

  const resolved: ResolvedTheme = choice === "system" ? (dark ? "dark" : "light") : choice;

  useEffect(() => {
    document.documentElement.dataset.theme = resolved;
    document.documentElement.dataset.accent = accent;
  }, [resolved, accent]);

  const choose = useCallback((next: ThemeChoice) => {
    writeStored("theme", next);
    setChoice(next);
  }, []);
  const chooseAccent = useCallback((next: Accent) => {
    writeStored("accent", next);
    setAccent(next);
  }, []);

  const value = useMemo(() => ({ choice, resolved, accent, choose, chooseAccent }), [choice, resolved, accent, choose, chooseAccent]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

export function useTheme(): ThemeState {
  const theme = useContext(ThemeContext);
  if (!theme) throw new Error("useTheme outside ThemeProvider");
  return theme;
}
