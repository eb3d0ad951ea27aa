// The show-wide prints and exports: the timetable, participants and entries, each day's start lists,
// the address labels and the letters, and the Excel lists.

import { CalendarDays, FileSpreadsheet, ListOrdered, Mail, Printer, Sheet, Tag, Users, type LucideIcon } from "lucide-react";
import { useState } from "react";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { PageHead } from "../../widgets/basics";
import type { MainAreaProps } from "../mainAreaProps";
import type { ShowView } from "../types";
import { useExcelExportAction } from "./excelAction";
import { LabelsDialog } from "./LabelsDialog";
import { LettersDialog } from "./LettersDialog";
import { usePrintAction } from "./printAction";

type Tone = "info" | "accent" | "warn" | "ok";

const TONES: Record<Tone, string> = {
  info: "bg-info/15 text-info",
  accent: "bg-accent-soft text-accent",
  warn: "bg-warn/15 text-warn",
  ok: "bg-ok/15 text-ok",
};

/** The days with classes that have starters, and those classes' ids. */
export function dayStartLists(view: Pick<ShowView, "days">): { date: string; classes: string[] }[] {
  return view.days
    .map((day) => ({ date: day.date, classes: day.classes.filter((c) => Number(c.starters) > 0).map((c) => String(c.id)) }))
    .filter((day) => day.classes.length > 0);
}

interface PrintCard {
  id: string;
  icon: LucideIcon;
  title: string;
  hint: string;
  verb: TextKey;
  run(): void;
}

function Section({ title, hint, tone, cards }: { title: string; hint?: string; tone: Tone; cards: PrintCard[] }) {
  const texts = useTexts();
  return (
    <section className="mb-6">
      <h2 className="font-semibold text-ink">{title}</h2>
      {hint && <p className="text-[13px] text-ink-3">{hint}</p>}
      <div className="mt-3 grid gap-3 sm:grid-cols-2 xl:grid-cols-3">
        {cards.map((card) => {
          const Icon = card.icon;
          return (
            <button
              key={card.id}
              type="button"
              onClick={card.run}
              data-testid={`print-${card.id}`}
              className="flex flex-col gap-2 rounded-xl border border-line bg-surface p-4 text-left shadow-sm transition hover:-translate-y-0.5 hover:shadow-md"
            >
              <span className={`w-fit rounded-lg p-2 ${TONES[tone]}`}>
                <Icon size={18} />
              </span>
              <span className="font-semibold">{card.title}</span>
              <span className="flex-1 text-[13px] text-ink-3">{card.hint}</span>
              <span className="inline-flex items-center gap-1.5 text-[13px] font-medium text-accent">
                {card.verb === "export_menu" ? <FileSpreadsheet size={14} /> : <Printer size={14} />}
                {texts.t(card.verb)}
              </span>
            </button>
          );
        })}
      </div>
    </section>
  );
}

export function PrintsScreen({ place, view }: MainAreaProps) {
  const show = place.show ?? view.id;
  const texts = useTexts();
  const print = usePrintAction(show);
  const exportExcel = useExcelExportAction(show);
  const [labels, setLabels] = useState(false);
  const [letters, setLetters] = useState(false);
  const days = dayStartLists(view);

  const card = (id: string, icon: LucideIcon, title: TextKey, hint: TextKey, verb: TextKey, run: () => void): PrintCard => ({
    id,
    icon,
    title: texts.t(title),
    hint: texts.t(hint),
    verb,
    run,
  });

  return (
    <div data-testid="prints-screen">
      <PageHead icon={<Printer size={20} />} title={texts.t("prints_tab")} subtitle={texts.t("prints_hint")} />
      <Section
        title={texts.t("prints_show")}
        tone="info"
        cards={[
          card("schedule", CalendarDays, "print_schedule", "print_schedule_hint", "print", () => void print({ what: "schedule" })),
          card("participants", Users, "participants", "print_participants_hint", "print", () => void print({ what: "participants" })),
          card("entries", ListOrdered, "print_entries", "print_entries_hint", "print", () => void print({ what: "entries" })),
        ]}
      />
      {days.length > 0 && (
        <Section
          title={texts.t("print_day_start_lists")}
          hint={texts.t("print_day_start_lists_hint")}
          tone="accent"
          cards={days.map((day) => ({
            id: `day-${day.date}`,
            icon: ListOrdered,
            title: texts.longDate(day.date),
            hint: texts.counted(day.classes.length, "classes_selected"),
            verb: "print",
            run: () => void print({ what: "start_list", classes: day.classes }),
          }))}
        />
      )}
      <Section
        title={texts.t("prints_post")}
        tone="warn"
        cards={[
          card("labels", Tag, "labels_addresses", "labels_addresses_hint", "labels_choose", () => setLabels(true)),
          card("letters", Mail, "letters", "letters_hint", "letters_write", () => setLetters(true)),
        ]}
      />
      <Section
        title="Excel"
        hint={texts.t("excel_hint")}
        tone="ok"
        cards={[
          card("excel-participants", Sheet, "participants", "excel_participants_hint", "export_menu", () => void exportExcel({ what: "participants" }, texts.t("participants"))),
          card("excel-entries", Sheet, "entries_label", "excel_entries_hint", "export_menu", () => void exportExcel({ what: "entries" }, texts.t("entries_label"))),
        ]}
      />
      <LabelsDialog open={labels} onOpenChange={setLabels} title={texts.t("labels_addresses")} args={{ kind: "addresses" }} print={(args) => void print(args)} />
      <LettersDialog open={letters} onOpenChange={setLetters} show={show} print={(args) => void print(args)} />
    </div>
  );
}
