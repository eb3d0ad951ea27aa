// The settings tab of a class: its name, scoring table or programme, day and time, and below them
// the class's details.

import { useEffect, useState, type FormEvent } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, Field, Notice } from "../../widgets/basics";
import { ClassDetailsForm, type ClassDetails } from "./ClassDetailsForm";
import type { ClassRow } from "./classRows";
import { TextInput } from "./fields";
import { DayPicker, ProgrammePicker, ScoringTablePicker } from "./pickers";
import { useScoringNames } from "../scoringNames";

export function ClassSettingsTab({ row }: { row: ClassRow }) {
  const texts = useTexts();
  const names = useScoringNames();
  const { show, version, change } = useChange();
  const details = useLoader(() => callCommand<ClassDetails>("class_details", { show, class: row.id }), [show, row.id, version]);
  const final = row.status === "final";
  const [name, setName] = useState(row.name);
  const [date, setDate] = useState(row.date);
  const [time, setTime] = useState(row.time);
  const [table, setTable] = useState<string | null>(null);
  const [programme, setProgramme] = useState<string | null>(null);
  useEffect(() => {
    setName(row.name);
    setDate(row.date);
    setTime(row.time);
  }, [row.name, row.date, row.time]);
  useEffect(() => {
    setTable(null);
    setProgramme(null);
  }, [row.id]);

  const d = details.data;
  const tableChanged = table !== null && table !== (d?.scoring_table ?? null);
  const programmeChanged = programme !== null && programme !== (d?.programme ?? null);
  const changed = name.trim() !== row.name || date !== row.date || time !== row.time || tableChanged || programmeChanged;
  const canSave = !final && changed;

  const save = async (event?: FormEvent) => {
    event?.preventDefault();
    if (!canSave) return;
    const answer = await change("edit_class", {
      class: row.id,
      name: name.trim(),
      time,
      ...(date !== row.date ? { date } : {}),
      ...(tableChanged ? { scoring_table: table } : {}),
      ...(programmeChanged ? { programme } : {}),
    });
    if (answer !== false) {
      setTable(null);
      setProgramme(null);
    }
  };
  const emptyTitle = row.name === "" ? names.title(row) : [row.category, names.scoring(row.scoring)].filter(Boolean).join(" · ");

  return (
    <div className="flex flex-col gap-6" data-testid="class-settings">
      {final && (
        <Notice>
          <span className="font-semibold">{texts.t("status_final")}</span> · {texts.t("final_locked")}
        </Notice>
      )}
      <ErrorNotice error={details.error} />
      <form onSubmit={(event) => void save(event)} className="grid gap-4 md:grid-cols-2">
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
          <Button type="submit" look="primary" disabled={!canSave} data-testid="save-class">
            {texts.t("save")}
          </Button>
        </div>
      </form>
      {!final && <ClassDetailsForm key={row.id} classId={row.id} />}
    </div>
  );
}
