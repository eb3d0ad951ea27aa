// The pickers of the class settings: the scoring table, the dressage programme and the day.

import { CalendarDays } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { IconButton } from "../../widgets/basics";
import { SearchSelect } from "../../widgets/SearchSelect";
import { Select, TextInput } from "./fields";

export interface ScoringTable {
  id: string;
  code: string;
  name: string;
  name_fr?: string;
  name_it?: string;
}

export function ScoringTablePicker({ tables, value, onChange, disabled }: { tables: readonly ScoringTable[]; value: string | null; onChange(id: string): void; disabled?: boolean }) {
  const texts = useTexts();
  const name = (table: ScoringTable) => (texts.language === "fr" ? table.name_fr : texts.language === "it" ? table.name_it : undefined) || table.name;
  return (
    <SearchSelect
      options={tables.map((table) => ({ value: table.id, label: table.code, detail: name(table) }))}
      value={value}
      onChange={onChange}
      disabled={disabled}
      searchPlaceholder={texts.t("search_scoring")}
      emptyText={texts.t("no_match")}
    />
  );
}

interface Programme {
  id: string;
  name: string;
  title: string;
  titel: string;
  titolo: string;
}

export function ProgrammePicker({ classId, value, onChange, disabled }: { classId: string; value: string | null; onChange(id: string): void; disabled?: boolean }) {
  const texts = useTexts();
  const { show } = useChange();
  const programmes = useLoader(() => callCommand<Programme[]>("programmes", { show, class: classId }), [show, classId]);
  const detail = (p: Programme) => (texts.language === "de" ? p.titel : texts.language === "it" ? p.titolo || p.titel : p.title);
  return (
    <SearchSelect
      options={(programmes.data ?? []).map((p) => ({ value: p.id, label: p.name, detail: detail(p) }))}
      // The office answers programme ids as numbers and the chosen one may come as text: compared as text.
      value={(programmes.data ?? []).find((p) => String(p.id) === String(value))?.id ?? null}
      onChange={onChange}
      disabled={disabled}
      searchPlaceholder={texts.t("search_programme")}
      emptyText={texts.t("no_match")}
    />
  );
}

const OTHER = "\u0000other";

/** The days of the show offered for a class, with the value among them. */
export function dayOptions(value: string, days: readonly string[]): string[] {
  return days.includes(value) || !value ? [...days] : [...days, value].sort();
}

export function DayPicker({ value, days, planned, disabled, onChange }: { value: string; days: readonly string[]; planned: readonly string[]; disabled?: boolean; onChange(date: string): void }) {
  const texts = useTexts();
  const [typing, setTyping] = useState(false);
  const options = dayOptions(value, days);
  return (
    <div className="flex flex-col gap-1">
      {typing ? (
        <div className="flex items-center gap-1">
          <TextInput type="date" value={value} disabled={disabled} onChange={(event) => onChange(event.target.value)} />
          <IconButton label={texts.t("show_days")} onClick={() => setTyping(false)} icon={<CalendarDays size={16} />} />
        </div>
      ) : (
        <Select
          value={value}
          disabled={disabled}
          onChange={(event) => (event.target.value === OTHER ? setTyping(true) : onChange(event.target.value))}
          options={[...options.map((day) => ({ value: day, label: texts.longDate(day) })), { value: OTHER, label: texts.t("other_day") }]}
        />
      )}
      {planned.length > 0 && !planned.includes(value) && <span className="text-[12px] text-warn">{texts.t("day_not_planned")}</span>}
    </div>
  );
}
