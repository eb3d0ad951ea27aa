// The settings dialog of the library header and the show frame: the general preferences, the
// practice and demonstration shows, the updates and the advanced settings (developer mode, error log). Its tab stays
// while the screen that holds it stays open.

import { useEffect, useState } from "react";
import type { RootApi } from "./rootApi";
import { inShell } from "../bridge";
import { useTexts } from "../i18n/I18n";
import { Field, Segmented } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import { Tabs } from "../widgets/Tabs";
import { AccentPicker, LanguageButtons, ZoomControl } from "./controls";
import { AdvancedTab } from "./settings/AdvancedTab";
import { TrainingTab } from "./settings/TrainingTab";
import { UpdatePanel } from "./settings/UpdatePanel";
import { THEME_CHOICES, useTheme } from "./theme";
import { ZOOM_KEYS } from "../i18n/keys";

export type SettingsTab = "general" | "training" | "updates" | "advanced";

/** The dialog opens on `startTab` when given (the open-with-key dialog sends a demonstration key's
 * user to the training tab), else on the tab last shown. */
export function SettingsDialog({
  open,
  onOpenChange,
  root,
  startTab,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  root: RootApi;
  startTab?: SettingsTab;
}) {
  const texts = useTexts();
  const [tab, setTab] = useState<SettingsTab>("general");
  useEffect(() => {
    if (open && startTab) setTab(startTab);
  }, [open, startTab]);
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
