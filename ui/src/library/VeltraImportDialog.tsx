// Taking shows over from a Veltra export: the file is read for its events; a file of one event
// is imported at once as it ended, a file of several opens the choice of the events to import.

import { useState } from "react";
import { callCommand, openFile } from "../bridge";
import { useTexts } from "../i18n/I18n";
import { Button } from "../widgets/basics";
import { CheckboxRow } from "../widgets/choices";
import { Dialog } from "../widgets/Dialog";

export interface VeltraEvent {
  id: string;
  number: string;
  title: string;
  from: string;
  to: string;
  entries: number;
  results: number;
}

interface Choice {
  path: string;
  events: VeltraEvent[];
  /** The chosen event ids in the order they are imported. */
  chosen: string[];
}

const importEvent = (path: string, event: string) =>
  callCommand<{ show: string }>("import_veltra", { path, event, mode: "ended" }).then((answer) => answer.show);

/**
 * The Veltra entry of the import menu: `start` reads a file and imports or opens the choice;
 * `dialog` is the choice dialog to render. `act` runs an action with the screen's busy flag and
 * error; `numbersHere` are the event numbers of the shows already in the library.
 */
export function useVeltraImport(act: (action: () => Promise<void>) => Promise<void>, numbersHere: Set<string>, openShow: (show: string) => void, reload: () => void) {
  const texts = useTexts();
  const [choice, setChoice] = useState<Choice | null>(null);

  const start = () =>
    act(async () => {
      const path = await openFile(["txt"], texts.t("veltra_file"));
      if (path === null) return;
      const events = await callCommand<VeltraEvent[]>("veltra_events", { path });
      if (events.length === 1) {
        openShow(await importEvent(path, events[0].id));
        return;
      }
      setChoice({ path, events, chosen: events.filter((event) => !numbersHere.has(event.number)).map((event) => event.id) });
    });

  const toggle = (id: string, on: boolean) =>
    setChoice((current) => current && { ...current, chosen: on ? [...current.chosen.filter((c) => c !== id), id] : current.chosen.filter((c) => c !== id) });

  const importChosen = () =>
    act(async () => {
      if (!choice) return;
      // A failure stops at the failing event and keeps the dialog open with its choice.
      const made: string[] = [];
      for (const id of choice.chosen) made.push(await importEvent(choice.path, id));
      setChoice(null);
      if (made.length === 1) openShow(made[0]);
      else reload();
    });

  const count = choice?.chosen.length ?? 0;
  const dialog = (
    <Dialog
      open={choice !== null}
      onOpenChange={(open) => !open && setChoice(null)}
      title={texts.t("which_events")}
      description={texts.t("which_events_hint")}
      footer={
        <>
          <Button onClick={() => setChoice(null)}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={count === 0} onClick={importChosen} data-testid="veltra-import-chosen">
            {count > 1 ? `${texts.t("import")} (${count})` : texts.t("import")}
          </Button>
        </>
      }
    >
      {choice?.events.map((event) => {
        const parts = [
          texts.dateRange(event.from, event.to),
          texts.counted(event.entries, "entries"),
          texts.counted(event.results, "results"),
          ...(numbersHere.has(event.number) ? [texts.t("already_here")] : []),
        ];
        return (
          <CheckboxRow
            key={event.id}
            checked={choice.chosen.includes(event.id)}
            onChange={(on) => toggle(event.id, on)}
            label={`${event.number} ${event.title}`}
            hint={parts.join(" · ")}
          />
        );
      })}
    </Dialog>
  );

  return { start, dialog };
}
