// The settings tab of a class: its name, scoring table or programme, day and time, and below them
// the class's details. The tab keeps what is typed in one way: "save" and "apply" both store every
// field typed on the tab (the general settings first, then the details), and leaving the tab, the
// class or the show stores what was typed and not yet stored. Values that cannot be stored (a
// placed count of 2.5, an ideal time of 1:75) are never dropped without a word: leaving asks first,
// and leaving anyway stores the rest. A driving count chosen (obstacles, rounds) stores the tab at
// once, so that a count the office refuses is said beside its select while it is on screen; the
// select then shows the count the class keeps, and the refusal goes once another count is chosen.

import { useEffect, useRef, useState, type FormEvent } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLeaveGuard } from "../../frame/leaving";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button, ErrorNotice, Field, Notice } from "../../widgets/basics";
import { Confirm } from "../../widgets/Dialog";
import { ClassDetailsForm, detailsArgs, initialState, sameDetails, unstorable, withStoredCounts, type ClassDetails, type DetailsState } from "./ClassDetailsForm";
import type { ClassRow } from "./classRows";
import { TextInput } from "./fields";
import { DayPicker, ProgrammePicker, ScoringTablePicker } from "./pickers";
import { useScoringNames } from "../scoringNames";

/** The label of each field that may hold a text that cannot be stored (driving fields name themselves). */
const UNSTORABLE_LABELS: Record<string, TextKey> = {
  date: "class_day",
  placed_count: "placed_count",
  max_starters: "max_starters",
  ideal_time: "ideal_time",
  max_time: "max_time",
  levels: "pub_levels",
};

/**
 * A field that follows a value of the class row: it takes the row's new value when it still shows
 * the row's old one, and keeps what was typed otherwise (a row reloaded after one field was stored
 * must not undo the typing in another).
 */
function useFollowing(rowValue: string): [string, (next: string) => void] {
  const [value, setValue] = useState(rowValue);
  const [followed, setFollowed] = useState(rowValue);
  if (followed !== rowValue) {
    setFollowed(rowValue);
    if (value.trim() === followed.trim()) setValue(rowValue);
  }
  return [value, setValue];
}

export function ClassSettingsTab({ row }: { row: ClassRow }) {
  const texts = useTexts();
  const names = useScoringNames();
  const { show, version, change } = useChange();
  const details = useLoader(() => callCommand<ClassDetails>("class_details", { show, class: row.id }), [show, row.id, version]);
  const final = row.status === "final";
  const [name, setName] = useFollowing(row.name);
  const [date, setDate] = useFollowing(row.date);
  const [time, setTime] = useFollowing(row.time);
  const [table, setTable] = useState<string | null>(null);
  const [programme, setProgramme] = useState<string | null>(null);
  // What is typed in the details, and what of it was stored last.
  const [draft, setDraft] = useState<DetailsState | null>(null);
  const [stored, setStored] = useState<DetailsState | null>(null);
  const [asking, setAsking] = useState<(() => void) | null>(null);
  // The details form starts from the first answer and keeps to it: a reload never overwrites what
  // is typed (the class is the same for the tab's whole life).
  const [shape, setShape] = useState<ClassDetails | null>(null);
  useEffect(() => {
    if (!details.data || shape !== null) return;
    const state = initialState(details.data);
    setShape(details.data);
    setDraft(state);
    setStored(state);
  }, [details.data, shape]);

  const d = details.data;
  const tableChanged = table !== null && table !== (d?.scoring_table ?? null);
  const programmeChanged = programme !== null && programme !== (d?.programme ?? null);
  const generalChanged = name.trim() !== row.name || date !== row.date || time.trim() !== row.time || tableChanged || programmeChanged;
  const detailsChanged = draft !== null && stored !== null && !sameDetails(draft, stored);
  const showsDetails = !final && shape !== null && draft !== null;
  const badOf = (typed: DetailsState | null) => [...(/^\d{4}-\d{2}-\d{2}$/.test(date) ? [] : ["date"]), ...(showsDetails && typed !== null ? unstorable(shape, typed) : [])];
  const bad = badOf(draft);
  const pending = !final && (generalChanged || (showsDetails && detailsChanged));
  // The refusal of the count chosen last; a choice counts only while no later one was made.
  const [countRefusal, setCountRefusal] = useState<{ key: string; text: string } | null>(null);
  const countChoices = useRef(0);

  /**
   * Stores what was typed (`typed`, the details as they are now unless given): the general settings
   * when they changed, then the details (when they changed, or always for "apply"). Nothing is
   * stored while a field holds what cannot be, unless `leaveOut` is set: then the rest is. An edit
   * that fails stops there (its error stays shown, as a toast or told to `refused`).
   */
  const store = async ({ details: always = false, leaveOut = false, typed = draft, refused }: { details?: boolean; leaveOut?: boolean; typed?: DetailsState | null; refused?: (text: string) => void } = {}) => {
    const bad = badOf(typed);
    if (final || (bad.length > 0 && !leaveOut)) return;
    if (generalChanged) {
      const answer = await change("edit_class", {
        class: row.id,
        name: name.trim(),
        time: time.trim(),
        ...(date !== row.date && !bad.includes("date") ? { date } : {}),
        ...(tableChanged ? { scoring_table: table } : {}),
        ...(programmeChanged ? { programme } : {}),
      });
      if (answer === false) return;
      setTable(null);
      setProgramme(null);
    }
    if (showsDetails && typed !== null && (always || (stored !== null && !sameDetails(typed, stored)))) await storeDetails(typed, bad, refused);
  };

  /** Stores the details `sent` (but the keys of `leaveOut`); a refusal puts the counts back as stored. */
  const storeDetails = async (sent: DetailsState, leaveOut: readonly string[], refused?: (text: string) => void) => {
    if (shape === null) return;
    const answer = await change("set_class_details", detailsArgs(row.id, shape, sent, leaveOut), undefined, undefined, refused);
    if (answer !== false) setStored(sent);
    else if (stored !== null) setDraft((now) => (now === null ? now : withStoredCounts(now, stored, sent)));
  };

  const chooseCount = (key: string, count: number) => {
    if (draft === null || stored === null || final) return;
    const typed = { ...draft, driving: { ...draft.driving, [key]: count } };
    setDraft(typed);
    setCountRefusal(null);
    const choice = ++countChoices.current;
    const refused = (text: string) => choice === countChoices.current && setCountRefusal({ key, text });
    // While another field holds what cannot be stored, the count is stored alone, over what is stored.
    if (badOf(typed).length > 0) void storeDetails({ ...stored, driving: { ...stored.driving, [key]: count } }, [], refused);
    else void store({ details: true, typed, refused });
  };

  // Leaving with values that cannot be stored asks first; leaving otherwise stores what is typed
  // as the tab closes (below).
  const leaving = useRef(false);
  useLeaveGuard((leave, to) => {
    if (to && to.show === show && to.view === "classes" && to.class === row.id) return true;
    if (!pending || bad.length === 0 || leaving.current) return true;
    setAsking(() => leave);
    return false;
  });
  const onClose = useRef<() => void>(() => {});
  onClose.current = () => {
    if (pending && (bad.length === 0 || leaving.current)) void store({ leaveOut: true });
  };
  useEffect(() => () => onClose.current(), []);

  const save = (event?: FormEvent) => {
    event?.preventDefault();
    void store();
  };
  const canStore = !final && bad.length === 0;
  const unstorableNames = [
    ...new Set(bad.flatMap((key) => (key === "driving" ? (draft?.drivingUnread ?? []).map((k) => texts.t(`drv_${k.split(":")[0]}` as TextKey)) : [texts.t(UNSTORABLE_LABELS[key])]))),
  ];
  const emptyTitle = row.name === "" ? names.title(row) : [row.category, names.scoring(row.scoring)].filter(Boolean).join(" · ");

  return (
    <div className="flex flex-col gap-6" data-testid="class-settings">
      {final && (
        <Notice>
          <span className="font-semibold">{texts.t("status_final")}</span> · {texts.t("final_locked")}
        </Notice>
      )}
      <ErrorNotice error={details.error} />
      <form onSubmit={save} className="grid gap-4 md:grid-cols-2">
        <Field label={texts.t("class_name")} hint={name.trim() === "" ? texts.t("class_name_empty", { title: emptyTitle }) : texts.t("class_name_hint")}>
          <TextInput value={name} disabled={final} placeholder={texts.t("class_name_placeholder")} onChange={(event) => setName(event.target.value)} data-testid="class-name" />
        </Field>
        <Field label={texts.t("class_category")}>
          <TextInput value={[row.discipline, row.category].filter(Boolean).join(" · ")} readOnly disabled />
        </Field>
        {d && d.scoring_tables.length > 0 ? (
          <Field label={texts.t("pub_scoring_table")} hint={d.has_results ? texts.t("pub_scoring_locked") : undefined} group>
            <ScoringTablePicker tables={d.scoring_tables} value={table ?? d.scoring_table} disabled={final || d.has_results} onChange={setTable} />
          </Field>
        ) : d?.uses_programme ? (
          <Field label={texts.t("programme")} hint={d.programme_locked ? texts.t("programme_locked") : undefined} group>
            <ProgrammePicker classId={row.id} value={programme ?? d.programme} disabled={final || d.programme_locked} onChange={setProgramme} />
          </Field>
        ) : (
          row.scoring && (
            <Field label={texts.t("pub_scoring_table")}>
              <TextInput value={row.scoring} readOnly disabled />
            </Field>
          )
        )}
        <Field label={texts.t("class_day")} group>
          <DayPicker value={date} days={d?.days ?? [row.date]} planned={d?.planned_days ?? []} disabled={final} onChange={setDate} />
        </Field>
        <Field label={texts.t("time")}>
          <TextInput whole value={time} disabled={final} placeholder="08h00" onChange={(event) => setTime(event.target.value)} data-testid="class-time" />
        </Field>
        <div className="flex items-end">
          <Button type="submit" look="primary" disabled={!canStore || !pending} data-testid="save-class">
            {texts.t("save")}
          </Button>
        </div>
      </form>
      {showsDetails && (
        <ClassDetailsForm
          details={shape}
          state={draft}
          update={(next) => setDraft((now) => (now === null ? now : next(now)))}
          onCount={chooseCount}
          countRefusal={countRefusal}
          onApply={() => void store({ details: true })}
          applicable={canStore}
        />
      )}
      <Confirm
        open={asking !== null}
        onOpenChange={(open) => !open && setAsking(null)}
        title={texts.t("unstored_title")}
        message={texts.t("unstored_ask", { fields: unstorableNames.join(", ") })}
        confirmLabel={texts.t("unstored_leave")}
        destructive
        onConfirm={() => {
          const leave = asking;
          setAsking(null);
          leaving.current = true;
          leave?.();
        }}
      />
    </div>
  );
}
