// The preference controls that the library header, the show frame and the settings dialog share:
// language buttons, the theme button, the accent picker and the zoom control.

import { Check, Minus, Monitor, Moon, Plus, Sun } from "lucide-react";
import { useTexts } from "../i18n/I18n";
import { LANGUAGE_NAMES, LANGUAGES, type Language } from "../i18n/language";
import { IconButton, Tooltip } from "../widgets/basics";
import { ACCENT_SWATCHES, ACCENTS, nextThemeChoice, useTheme } from "./theme";
import { stepZoom, ZOOM_STEPS } from "./zoom";
import { useZoom } from "./zoom";
import { ZOOM_KEYS } from "../i18n/keys";

export function LanguageButtons({ onChange, dark }: { onChange(language: Language): void; dark?: boolean }) {
  const { language } = useTexts();
  return (
    <div className="flex items-center gap-0.5" role="group" aria-label={LANGUAGE_NAMES[language]}>
      {LANGUAGES.map((code) => (
        <Tooltip key={code} label={LANGUAGE_NAMES[code]}>
          <button
            type="button"
            lang={code}
            aria-label={LANGUAGE_NAMES[code]}
            aria-pressed={code === language}
            data-language={code}
            onClick={() => onChange(code)}
            className={`h-7 min-w-8 rounded-md px-1.5 text-[12px] font-semibold uppercase ${
              code === language
                ? dark
                  ? "bg-white/15 text-white"
                  : "bg-accent-soft text-accent"
                : dark
                  ? "text-white/60 hover:bg-white/10 hover:text-white"
                  : "text-ink-3 hover:bg-hover"
            }`}
          >
            {code}
          </button>
        </Tooltip>
      ))}
    </div>
  );
}

const THEME_ICONS = { system: Monitor, light: Sun, dark: Moon } as const;

/** Cycles system, light, dark; its label names the current choice. */
export function ThemeButton({ dark }: { dark?: boolean }) {
  const texts = useTexts();
  const theme = useTheme();
  const Icon = THEME_ICONS[theme.choice];
  const label = `${texts.t("theme")}${texts.t("colon")}${texts.t(`theme_${theme.choice}`)}`;
  return (
    <IconButton
      label={label}
      data-testid="theme-button"
      onClick={() => theme.choose(nextThemeChoice(theme.choice))}
      icon={<Icon size={16} />}
      className={dark ? "!text-white/70 hover:!bg-white/10 hover:!text-white" : ""}
    />
  );
}

export function AccentPicker() {
  const texts = useTexts();
  const theme = useTheme();
  return (
    <div className="flex flex-col gap-2">
      <span className="text-ink-2">{texts.t(`accent_${theme.accent}`)}</span>
      <div className="flex gap-2" role="radiogroup" aria-label={texts.t("accent")}>
        {ACCENTS.map((accent) => (
          <Tooltip key={accent} label={texts.t(`accent_${accent}`)}>
            <button
              type="button"
              role="radio"
              aria-checked={accent === theme.accent}
              aria-label={texts.t(`accent_${accent}`)}
              onClick={() => theme.chooseAccent(accent)}
              style={{ backgroundColor: ACCENT_SWATCHES[accent] }}
              className={`flex h-7 w-7 items-center justify-center rounded-full text-white ${accent === theme.accent ? "ring-2 ring-ink ring-offset-2 ring-offset-surface" : ""}`}
            >
              {accent === theme.accent && <Check size={14} />}
            </button>
          </Tooltip>
        ))}
      </div>
    </div>
  );
}

export function ZoomControl() {
  const zoom = useZoom();
  return (
    <Tooltip label={ZOOM_KEYS}>
      <div className="inline-flex items-center rounded-lg border border-line bg-surface" data-testid="zoom">
        <button type="button" aria-label="−" disabled={zoom <= ZOOM_STEPS[0]} onClick={() => stepZoom(-1)} className="p-2 text-ink-2 disabled:opacity-40">
          <Minus size={14} />
        </button>
        <button type="button" onClick={() => stepZoom(0)} className="min-w-16 px-2 text-center tabular-nums">
          {Math.round(zoom * 100)} %
        </button>
        <button
          type="button"
          aria-label="+"
          disabled={zoom >= ZOOM_STEPS[ZOOM_STEPS.length - 1]}
          onClick={() => stepZoom(1)}
          className="p-2 text-ink-2 disabled:opacity-40"
        >
          <Plus size={14} />
        </button>
      </div>
    </Tooltip>
  );
}
