// The change context of an open show: every edit of the show goes through `change`, which sends
// the command, shows the toast with the edit's label and its undo action, and moves `version` so
// every view of the show reloads. `changed` counts the show's own edits, undos and redos since the
// screen opened (the synchronisation watches it).
//
// Edits, undos and redos go to the program one after the other, in the order they were made: the
// program runs calls side by side, and two marks typed in quick succession for the same movement
// must not arrive the wrong way round.
//
// An undo or redo that would take away an entry holding results (a late entry another office gave a
// result since) is asked first with the removal's own question; once confirmed it is sent again with
// `confirmed`, and the office removes the results with the entry.
//
// An edit of one entry (a result, a mark, a status, a move) names it: its toast says whose value
// changed, and so do the toasts that undo and redo it. The program's undo history outlives the
// screen (it is kept across a reload), so this screen adds its own words to a step only while its
// own list of steps agrees with the label the program answers; whom and where the office names
// (`touched`) comes with every step's undo and redo, whatever screen made it.

import { createContext, useCallback, useContext, useMemo, useRef, useState, type ReactNode } from "react";
import { callCommand } from "../bridge";
import { useTexts, type Texts } from "../i18n/I18n";
import { translateMessage } from "../i18n/messages";
import { errorText } from "./loader";
import { useToasts } from "./toasts";
import { keys } from "../i18n/keys";
import { RemoveEntryConfirm, type EntryAtStake } from "../widgets/entryQuestions";

export type Call = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

export interface ChangeContextValue {
  show: string;
  version: number;
  changed: number;
  refresh(): void;
  /** `who` names the entry the edit changes (start number and rider), for its toasts; `note` adds
   * what the user should know of the answer to the toast (nothing when it answers undefined);
   * `refused`, when given, is told a refusal in place of its toast (a screen that says it where the
   * edit was made). */
  change(command: string, args?: Record<string, unknown>, who?: string, note?: (answer: unknown) => string | undefined, refused?: (text: string) => void): Promise<unknown>;
  undo(): Promise<void>;
  redo(): Promise<void>;
  /** The show's classes (id and number), by which an undo on another screen names the class. */
  knowClasses(classes: readonly { id: string; number: string }[]): void;
}

const UNDO_KEYS = keys("Mod+Z");
const REDO_KEYS = keys("Mod+Shift+Z");

const ChangeContext = createContext<ChangeContextValue | null>(null);

function field(answer: unknown, key: string): unknown {
  return answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>)[key] : undefined;
}

/** An undo step of this screen: its label, whom it changed, the number of the class it changed
 * and the place of the page where it was made. */
interface NamedStep {
  label: string;
  who?: string;
  cls?: string;
  place: string;
}

/** Names the office gives in each language ({de, fr, it}): a role, a scoring table or programme. */
type NamedInEach = Partial<Record<"de" | "fr" | "it", string>>;

/** Whom and where an edit changed, as the office answers it (`touched`), with what was done when
 * the command's label alone does not say it (`change`: an entry marked not starting, …); the roles
 * and definitions it names in each language, and `show` for a show-wide edit (with the counts of
 * the starters and classes it numbered, when it numbered any). */
interface Touched {
  riders: string[];
  horses: string[];
  teams: string[];
  officials: string[];
  roles: NamedInEach[];
  definitions: NamedInEach[];
  rankings: string[];
  classes: string[];
  change?: string;
  show?: { classes?: number; starters?: number };
}

function touchedOf(answer: unknown): Touched | undefined {
  const touched = field(answer, "touched");
  if (touched === null || typeof touched !== "object") return undefined;
  const value = (key: string) => (touched as Record<string, unknown>)[key];
  const list = (key: string) => {
    const found = value(key);
    return Array.isArray(found) ? found.filter((one): one is string => typeof one === "string" && one !== "") : [];
  };
  const named = (key: string) => {
    const found = value(key);
    return Array.isArray(found) ? found.filter((one): one is NamedInEach => one !== null && typeof one === "object") : [];
  };
  const change = value("change");
  const show = value("show");
  const count = (key: string) => {
    const n = show !== null && typeof show === "object" ? (show as Record<string, unknown>)[key] : undefined;
    return typeof n === "number" ? n : undefined;
  };
  return {
    riders: list("riders"),
    horses: list("horses"),
    teams: list("teams"),
    officials: list("officials"),
    roles: named("roles"),
    definitions: named("definitions"),
    rankings: list("rankings"),
    classes: list("classes"),
    ...(typeof change === "string" && change !== "" ? { change } : {}),
    ...(show !== null && typeof show === "object" ? { show: { classes: count("classes"), starters: count("starters") } } : {}),
  };
}

/** A name the office gives in each language, in the user's (else in any it gives). */
function inLanguage(names: NamedInEach, language: string): string {
  return names[language as keyof NamedInEach] ?? names.fr ?? names.de ?? names.it ?? "";
}

/** A show-wide edit said as such: the starters and classes it numbered, else the whole show. */
function showWide(texts: Pick<TextsLike, "t" | "counted">, show: Touched["show"]): string {
  if (!show) return "";
  if (show.starters !== undefined && show.classes !== undefined) return `${texts.counted(show.starters, "starters")} · ${texts.counted(show.classes, "numbered_classes")}`;
  return texts.t("touched_show");
}

/** The texts the naming reads. */
type TextsLike = Pick<Texts, "language" | "t" | "counted">;

function escaped(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}

/** Whom an edit changed: the caller's words, then the definitions, combined rankings, officials with their
 * roles, teams, riders and horses the office names that those words leave out, and a show-wide edit's reach,
 * then the class or classes that neither they nor the toast's note name already. */
function namedWho(texts: TextsLike, who: string | undefined, touched: Touched | undefined, told?: string): string | undefined {
  if (!touched) return who;
  const said = [who ?? "", told ?? ""].join(" ");
  const inMine = (names: NamedInEach[]) => names.map((one) => inLanguage(one, texts.language)).filter(Boolean);
  const people = [...inMine(touched.definitions), ...touched.rankings, ...touched.officials, ...inMine(touched.roles), ...touched.teams, ...touched.riders, ...touched.horses, showWide(texts, touched.show)].filter((name) => name !== "" && !(who ?? "").includes(name));
  const classWord = texts.t("class");
  const unnamed = touched.classes.filter((number) => !new RegExp(`${escaped(classWord)} ${escaped(number)}(?![0-9])`).test(said));
  const classes = unnamed.length === 0 ? "" : unnamed.length === 1 ? `${classWord} ${unnamed[0]}` : `${texts.t("classes")} ${unnamed.join(", ")}`;
  return [who ?? "", ...people, classes].filter(Boolean).join(" · ") || undefined;
}

/** The change label followed by whom it changed. */
function labelFor(change: string, who: string | undefined): string {
  return who ? `${change} · ${who}` : change;
}

/** The change label of a step: what the office says was done, else the step's label. */
function changeWords(texts: { change(label: string): string }, label: string, touched: Touched | undefined): string {
  return texts.change(touched?.change ?? label);
}

export function ChangeProvider({ show, call = callCommand, children }: { show: string; call?: Call; children: ReactNode }) {
  const texts = useTexts();
  const toasts = useToasts();
  const [version, setVersion] = useState(0);
  const [changed, setChanged] = useState(0);
  const textsRef = useRef(texts);
  textsRef.current = texts;
  const queue = useRef<Promise<unknown>>(Promise.resolve());
  const steps = useRef<{ undo: NamedStep[]; redo: NamedStep[] }>({ undo: [], redo: [] });

  // Takes the step that an undo (or redo) answered off its list onto the other one, and answers
  // whom it changed; a label the list does not expect empties both lists.
  const stepTaken = useCallback((which: "undo" | "redo", label: unknown): NamedStep | undefined => {
    const from = steps.current[which];
    const top = from[from.length - 1];
    if (typeof label !== "string" || top?.label !== label) {
      steps.current = { undo: [], redo: [] };
      return undefined;
    }
    from.pop();
    steps.current[which === "undo" ? "redo" : "undo"].push(top);
    return top;
  }, []);
  const classNumbers = useRef(new Map<string, string>());
  const knowClasses = useCallback((classes: readonly { id: string; number: string }[]) => {
    classNumbers.current = new Map(classes.map((c) => [c.id, c.number]));
  }, []);

  // Sends a call once every earlier edit of this screen has answered.
  const inTurn = useCallback(
    (command: string, args: Record<string, unknown>) => {
      const answer = queue.current.then(() => call(command, args));
      queue.current = answer.catch(() => undefined);
      return answer;
    },
    [call],
  );

  const moved = useCallback(() => {
    setVersion((n) => n + 1);
    setChanged((n) => n + 1);
  }, []);

  const refresh = useCallback(() => setVersion((n) => n + 1), []);

  // undo and redo refer to each other through their toasts' actions.
  const stepRef = useRef<(which: "undo" | "redo") => Promise<void>>(async () => {});

  const actionOf = useCallback((which: "undo" | "redo") => {
    const t = textsRef.current;
    const keys = which === "undo" ? UNDO_KEYS : REDO_KEYS;
    return { label: `${t.t(which)} ${keys}`, title: keys, onClick: () => void stepRef.current(which) };
  }, []);

  // An undo or redo that would take away an entry holding results waits for the removal's question.
  const [asking, setAsking] = useState<{ which: "undo" | "redo"; entries: EntryAtStake[] } | null>(null);

  const step = useCallback(
    async (which: "undo" | "redo", confirmed?: readonly EntryAtStake[]) => {
      const t = textsRef.current;
      try {
        const answer = await inTurn(which, confirmed ? { show, confirmed: true } : { show });
        const entries = field(answer, "entries");
        if (field(answer, "confirm") === "remove_entry" && Array.isArray(entries)) {
          setAsking({ which, entries: entries as EntryAtStake[] });
          return;
        }
        moved();
        const label = field(answer, which === "undo" ? "undone" : "redone");
        const taken = stepTaken(which, label);
        const touched = touchedOf(answer);
        // Taken back from another screen, a step of a class names the class too.
        const elsewhere = taken?.cls !== undefined && taken.place !== window.location.hash;
        // A step asked about names the entries it took, whatever screen made it.
        const asked = confirmed?.map((row) => [row.rider, row.horse, `${t.t("class")} ${row.class_number}`].filter(Boolean).join(" · ")).join(", ");
        // Any other step is named as the office names whom and where its edit touched.
        const who = [taken?.who ?? asked ?? namedWho(t, undefined, touched), elsewhere ? `${t.t("class")} ${taken.cls}` : ""].filter(Boolean).join(" · ") || undefined;
        toasts.show({
          text: `${t.t(which === "undo" ? "undone" : "redone")}${t.t("colon")}${typeof label === "string" ? labelFor(changeWords(t, label, touched), who) : ""}`,
          action: actionOf(which === "undo" ? "redo" : "undo"),
        });
      } catch (failure) {
        // Nothing left to take back is said as such; any other refusal (a count that would leave
        // out values stored since) in the office's words.
        const text = errorText(failure).trim();
        const nothing = `nothing to ${which}`;
        if (text === nothing || text === translateMessage(nothing, t.language)) {
          toasts.show({ text: t.t(which === "undo" ? "nothing_to_undo" : "nothing_to_redo"), tone: "info" });
        } else {
          toasts.show({ text, tone: "error" });
        }
      }
    },
    [inTurn, show, moved, toasts, actionOf, stepTaken],
  );
  stepRef.current = step;

  const change = useCallback(
    async (command: string, args: Record<string, unknown> = {}, who?: string, note?: (answer: unknown) => string | undefined, refused?: (text: string) => void) => {
      const t = textsRef.current;
      let answer: unknown;
      try {
        answer = await inTurn(command, { show, ...args });
      } catch (failure) {
        if (refused) refused(errorText(failure));
        else toasts.show({ text: errorText(failure), tone: "error" });
        return false;
      }
      if (field(answer, "unchanged")) return answer;
      moved();
      const undo = field(answer, "undo");
      const told = note?.(answer);
      // The office names the riders, horses and classes an edit of entries touched.
      const touched = touchedOf(answer);
      const named = namedWho(t, who, touched, told);
      // The program keeps at most 100 steps.
      const cls = typeof args.class === "string" && !touched?.classes.length ? classNumbers.current.get(args.class) : undefined;
      if (typeof undo === "string") steps.current = { undo: [...steps.current.undo, { label: undo, who: namedWho(t, who, touched), cls, place: window.location.hash }].slice(-100), redo: [] };
      toasts.show({
        text: `${t.t("done")}${t.t("colon")}${labelFor(changeWords(t, typeof undo === "string" ? undo : command, touched), named)}${told ? ` — ${told}` : ""}`,
        action: typeof undo === "string" ? actionOf("undo") : undefined,
      });
      return answer;
    },
    [inTurn, show, moved, toasts, actionOf],
  );

  const undo = useCallback(() => step("undo"), [step]);
  const redo = useCallback(() => step("redo"), [step]);

  const value = useMemo(
    () => ({ show, version, changed, refresh, change, undo, redo, knowClasses }),
    [show, version, changed, refresh, change, undo, redo, knowClasses],
  );
  return (
    <ChangeContext.Provider value={value}>
      {children}
      <RemoveEntryConfirm
        entries={asking?.entries ?? []}
        onCancel={() => setAsking(null)}
        onConfirm={async () => {
          if (!asking) return;
          setAsking(null);
          await step(asking.which, asking.entries);
        }}
      />
    </ChangeContext.Provider>
  );
}

export function useChange(): ChangeContextValue {
  const value = useContext(ChangeContext);
  if (!value) throw new Error("useChange outside a show");
  return value;
}

/** The change context when a show is open, else null (the undo keys work only in a show). */
export function useOptionalChange(): ChangeContextValue | null {
  return useContext(ChangeContext);
}
