// The settings' training tab: the practice show, made on this computer, and the federation's two
// demonstration events (eventing, driving), loaded through the web service for the signed-in
// account. One row works at a time: its button turns busy and the others wait, a demonstration row
// says that the service is preparing it; a failure shows above the rows.

import { CarFront, GraduationCap, Trophy } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { RootApi } from "../rootApi";
import { callCommand } from "../../bridge";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/fr";
import { Button, Notice } from "../../widgets/basics";
import { errorText } from "../loader";

type TrainingRow = "practice" | "demo" | "demo_driving";

export function TrainingTab({ root, onDone }: { root: RootApi; onDone(): void }) {
  const texts = useTexts();
  const [busy, setBusy] = useState<TrainingRow | null>(null);
  const [error, setError] = useState<string | null>(null);

  const make = async (row: TrainingRow, command: string, args: Record<string, unknown>) => {
    setBusy(row);
    setError(null);
    try {
      const answer = await callCommand<{ show: string }>(command, args);
      onDone();
      root.go({ show: answer.show, view: "classes" });
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(null);
    }
  };

  const row = (id: TrainingRow, icon: ReactNode, title: TextKey, hint: TextKey, button: TextKey, run: () => void) => (
    <div className="flex flex-col gap-3 rounded-xl border border-line bg-surface-2 p-4" data-testid={`training-${id}`}>
      <div className="flex flex-wrap items-center gap-4">
        <div className="rounded-lg bg-accent-soft p-2 text-accent">{icon}</div>
        <div className="min-w-0 flex-1">
          <div className="font-semibold">{texts.t(title)}</div>
          <div className="text-ink-3">{texts.t(hint)}</div>
        </div>
        <Button look="primary" busy={busy === id} disabled={busy !== null && busy !== id} onClick={run} data-testid={`create-${id}`}>
          {texts.t(button)}
        </Button>
      </div>
      {busy === id && id !== "practice" && <Notice tone="info">{texts.t("demo_waiting")}</Notice>}
    </div>
  );

  return (
    <div className="flex flex-col gap-4">
      <p className="text-ink-2">{texts.t("training_intro")}</p>
      {error && (
        <p role="alert" className="text-danger" data-testid="training-error">
          {error}
        </p>
      )}
      {row("practice", <GraduationCap size={20} />, "practice_title", "practice_hint", "practice_create", () =>
        void make("practice", "create_practice", { language: texts.language }),
      )}
      {row("demo", <Trophy size={20} />, "demo_title", "demo_hint", "demo_download", () => void make("demo", "load_demo", { driving: false }))}
      {row("demo_driving", <CarFront size={20} />, "demo_driving_title", "demo_driving_hint", "demo_download", () =>
        void make("demo_driving", "load_demo", { driving: true }),
      )}
    </div>
  );
}
