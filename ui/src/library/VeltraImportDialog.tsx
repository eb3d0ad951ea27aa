// Taking shows over from a Veltra export: the file is read for its events; a file of one event
// is imported at once as it ended, a file of several opens the choice of the events to import.
// An event whose access key differs from one already stored here is never imported at once: the
// choice asks whether the stored keys give way to the file's. When an import left something out
// of the file, raised a count to the values its class holds, or kept a stored key, what it says is
// shown before the show opens.

import { useState } from "react";
import { callCommand, openFile } from "../bridge";
import { useTexts } from "../i18n/I18n";
import { translateAt } from "../i18n/messages";
import { Button, Notice } from "../widgets/basics";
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
  /** Another access key than the file's is stored for the event on this computer. */
  key_differs?: boolean;
}

interface Choice {
  path: string;
  events: VeltraEvent[];
  /** The chosen event ids in the order they are imported. */
  chosen: string[];
  /** Whether the file's access keys replace those already stored. */
  replaceKeys: boolean;
}

/** One show made by an import, with what the import said of it. */
interface Imported {
  show: string;
  number: string;
  notes: string[];
  /** Each count of a class the import raised to the values the class holds. */
  held: string[];
  keyKept: boolean;
}

interface ImportAnswer {
  show: string;
  notes?: string[];
  held?: string[];
  access_key?: "stored" | "kept";
}

async function importEvent(path: string, event: VeltraEvent, replaceKeys: boolean): Promise<Imported> {
  const args = { path, event: event.id, mode: "ended", ...(replaceKeys ? { replace_key: true } : {}) };
  const answer = await callCommand<ImportAnswer>("import_veltra", args);
  return { show: answer.show, number: event.number, notes: answer.notes ?? [], held: answer.held ?? [], keyKept: answer.access_key === "kept" };
}

/**
 * The Veltra entry of the import menu: `start` reads a file and imports or opens the choice;
 * `dialog` is the choice dialog to render. `act` runs an action with the screen's busy flag and
 * error; `numbersHere` are the event numbers of the shows already in the library.
 */
export function useVeltraImport(act: (action: () => Promise<void>) => Promise<void>, numbersHere: Set<string>, openShow: (show: string) => void, reload: () => void) {
  const texts = useTexts();
  const [choice, setChoice] = useState<Choice | null>(null);
  const [outcome, setOutcome] = useState<Imported[] | null>(null);

  // With nothing to tell, one new show opens and several reload the library.
  const finish = (made: Imported[]) => {
    if (made.some((show) => show.notes.length > 0 || show.held.length > 0 || show.keyKept)) setOutcome(made);
    else if (made.length === 1) openShow(made[0].show);
    else reload();
  };

  const closeOutcome = () => {
    const made = outcome ?? [];
    setOutcome(null);
    if (made.length === 1) openShow(made[0].show);
    else reload();
  };

  const start = () =>
    act(async () => {
      const path = await openFile(["txt"], texts.t("veltra_file"));
      if (path === null) return;
      const events = await callCommand<VeltraEvent[]>("veltra_events", { path });
      if (events.length === 1 && !events[0].key_differs) {
        finish([await importEvent(path, events[0], false)]);
        return;
      }
      setChoice({ path, events, chosen: events.filter((event) => !numbersHere.has(event.number)).map((event) => event.id), replaceKeys: false });
    });

  const toggle = (id: string, on: boolean) =>
    setChoice((current) => current && { ...current, chosen: on ? [...current.chosen.filter((c) => c !== id), id] : current.chosen.filter((c) => c !== id) });

  const importChosen = () =>
    act(async () => {
      if (!choice) return;
      // A failure stops at the failing event and keeps the dialog open with its choice.
      const made: Imported[] = [];
      for (const id of choice.chosen) {
        const event = choice.events.find((candidate) => candidate.id === id);
        if (event) made.push(await importEvent(choice.path, event, choice.replaceKeys));
      }
      setChoice(null);
      finish(made);
    });

  const count = choice?.chosen.length ?? 0;
  const several = (choice?.events.length ?? 0) > 1;
  const dialog = (
    <>
      <Dialog
        open={choice !== null}
        onOpenChange={(open) => !open && setChoice(null)}
        title={texts.t(several ? "which_events" : "import_veltra")}
        description={texts.t(several ? "which_events_hint" : "which_event_hint")}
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
            ...(event.key_differs ? [texts.t("veltra_key_differs")] : []),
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
        {choice?.events.some((event) => event.key_differs) && (
          <div className="mt-3 border-t border-line pt-3" data-testid="veltra-replace-keys">
            <CheckboxRow
              checked={choice.replaceKeys}
              onChange={(on) => setChoice((current) => current && { ...current, replaceKeys: on })}
              label={texts.t("veltra_replace_keys")}
              hint={texts.t("veltra_replace_keys_hint")}
            />
          </div>
        )}
      </Dialog>
      <Dialog
        open={outcome !== null}
        onOpenChange={(open) => !open && closeOutcome()}
        title={texts.t("veltra_taken_over")}
        description={texts.t("veltra_taken_over_hint")}
        footer={
          <Button look="primary" onClick={closeOutcome} data-testid="veltra-outcome-close">
            {texts.t(outcome?.length === 1 ? "open" : "close")}
          </Button>
        }
      >
        <div className="flex flex-col gap-3" data-testid="veltra-outcome">
          {outcome?.map((made) => (
            <section key={made.show} className="flex flex-col gap-1.5">
              <h3 className="font-semibold">{made.number || made.show}</h3>
              {made.keyKept && <Notice tone="warn">{texts.t("veltra_key_kept")}</Notice>}
              {made.held.map((note, i) => (
                <p key={i}>{translateAt(note, texts.language, 0) ?? note}</p>
              ))}
              {made.notes.length > 0 && (
                <>
                  <p className="text-ink-2">{texts.t("veltra_left_out")}</p>
                  <ul className="list-disc pl-5">
                    {made.notes.map((note, i) => (
                      // A note no table knows is shown as the program wrote it, so nothing is hidden.
                      <li key={i}>{translateAt(note, texts.language, 0) ?? note}</li>
                    ))}
                  </ul>
                </>
              )}
            </section>
          ))}
        </div>
      </Dialog>
    </>
  );

  return { start, dialog };
}
