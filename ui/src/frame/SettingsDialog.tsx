// The settings dialog of the library header and the show frame: the general preferences, the
// practice show, the updates and the advanced settings (developer mode, error log). Its tab stays
// while the screen that holds it stays open.

import { GraduationCap } from "lucide-react";
import { useState } from "react";
import type { RootApi } from "./rootApi";
import { callCommand, inShell } from "../bridge";
import { useTexts } from "../i18n/I18n";
import { Button, Field, Segmented } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import { Tabs } from "../widgets/Tabs";
import { AccentPicker, LanguageButtons, ZoomControl } from "./controls";
import { AdvancedTab } from "./settings/AdvancedTab";
import { UpdatePanel } from "./settings/UpdatePanel";
import { errorText } from "./loader";
import { THEME_CHOICES, useTheme } from "./theme";
import { ZOOM_KEYS } from "../i18n/keys";

type SettingsTab = "general" | "training" | "updates" | "advanced";

export function SettingsDialog({ open, onOpenChange, root }: { open: boolean; onOpenChange(open: boolean): void; root: RootApi }) {
  const texts = useTexts();
  const [tab, setTab] = useState<SettingsTab>("general");
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={texts.t("settings")} width="large" focusInput={false}>
      <Tabs<SettingsTab>
        sticky
        value={tab}
        onChange={setTab}
        items={[
          { value: "general", label: texts.t("settings_general"), content: <GeneralTab root={root} /> },
          { value: "training", label: texts.t("training_tab"), content: <TrainingTab root={root} onDone={() => onOpenChange(false)} /> },
          {
            value: "updates",
            label: texts.t("updates"),
            content: (
              <div className="flex flex-col gap-4">
                <UpdatePanel />
                <p className="text-[13px] text-ink-3">{texts.t(inShell ? "updates_desktop" : "updates_browser")}</p>
              </div>
            ),
          },
          { value: "advanced", label: texts.t("settings_advanced"), content: <AdvancedTab /> },
        ]}
      />
    </Dialog>
  );
}

function GeneralTab({ root }: { root: RootApi }) {
  const texts = useTexts();
  const theme = useTheme();
  return (
    <div className="flex flex-col gap-5">
      <Field group label={texts.t("language")}>
        <LanguageButtons onChange={root.setLanguage} />
      </Field>
      <Field group label={texts.t("theme")} hint={texts.t("theme_hint")}>
        <Segmented
          label={texts.t("theme")}
          value={theme.choice}
          onChange={theme.choose}
          options={THEME_CHOICES.map((choice) => ({ value: choice, label: texts.t(`theme_${choice}`) }))}
        />
      </Field>
      <Field group label={texts.t("accent")} hint={texts.t("accent_hint")}>
        <AccentPicker />
      </Field>
      <Field group label={texts.t("zoom")} hint={ZOOM_KEYS}>
        <div>
          <ZoomControl />
        </div>
      </Field>
    </div>
  );
}

function TrainingTab({ root, onDone }: { root: RootApi; onDone(): void }) {
  const texts = useTexts();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const createPractice = async () => {
    setBusy(true);
    setError(null);
    try {
      const answer = await callCommand<{ show: string }>("create_practice", { language: texts.language });
      onDone();
      root.go({ show: answer.show, view: "classes" });
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="flex flex-col gap-4">
      <p className="text-ink-2">{texts.t("training_intro")}</p>
      {error && (
        <p role="alert" className="text-danger">
          {error}
        </p>
      )}
      <div className="flex items-center gap-4 rounded-xl border border-line bg-surface-2 p-4">
        <div className="rounded-lg bg-accent-soft p-2 text-accent">
          <GraduationCap size={20} />
        </div>
        <div className="min-w-0 flex-1">
          <div className="font-semibold">{texts.t("practice_title")}</div>
          <div className="text-ink-3">{texts.t("practice_hint")}</div>
        </div>
        <Button look="primary" busy={busy} onClick={createPractice} data-testid="create-practice">
          {texts.t("practice_create")}
        </Button>
      </div>
    </div>
  );
}
