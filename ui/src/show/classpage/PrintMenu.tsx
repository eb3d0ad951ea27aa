// The print menu of a class page: the start lists, the ranking, the judges' sheets, the control and
// style sheets, the start and team cards, the entries and the labels, as the class's discipline and
// state call for them. Items ending in "…" open a dialog first.

import { Printer } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button } from "../../widgets/basics";
import { Menu, MenuItem, MenuLabel, MenuSeparator } from "../../widgets/Menu";
import type { ClassRow } from "../classes/classRows";
import { LabelsDialog } from "../prints/LabelsDialog";
import { usePrintAction, type PrintArgs } from "../prints/printAction";
import { StartCardsDialog, type CardItem } from "../prints/StartCardsDialog";
import type { StartLine } from "../startlist/startLines";

const RESULT_TABLES = ["CS", "CROSS", "GE", "HI", "DE", "OF"];
const DRIVING_PHASES = ["HI", "DE", "GE"];

export interface PrintFacts {
  discipline: string;
  scoring: string;
  overall: boolean;
  hasResults: boolean;
  teams: boolean;
  /** Whether the class's prizes are set; false disables the prize labels and says why. */
  prizes?: boolean;
  /** The prizes are still being asked: the prize labels wait for the answer. */
  prizesPending?: boolean;
}

export type PrintItem = (
  | { key: string; label: string; args: PrintArgs; group?: "start_list" }
  | { key: string; label: string; dialog: "start_cards" | "team_cards" | "labels_judges" | "labels_prizes" }
) & { hint?: string; disabled?: boolean };

type Say = (key: TextKey) => string;

/** The items of the print menu of a class, in menu order. */
export function printItems(row: Pick<ClassRow, "id" | "published">, facts: PrintFacts, say: Say): PrintItem[] {
  const cls = row.id;
  const { discipline, overall, hasResults } = facts;
  const resultTable = RESULT_TABLES.includes(discipline);
  const dressage = discipline === "CD";
  const items: PrintItem[] = [];
  if (!overall) items.push({ key: "full", label: say("print_full"), args: { what: "start_list", class: cls }, group: "start_list" });
  if (!overall && resultTable) items.push({ key: "pedigree", label: say("print_pedigree"), args: { what: "start_list", class: cls, pedigree: true }, group: "start_list" });
  if (!overall) {
    items.push({ key: "lite", label: say("print_lite"), args: { what: "start_list", class: cls, variant: "lite" }, group: "start_list" });
    items.push({ key: "judges", label: say("print_for_judges"), args: { what: "start_list", class: cls, variant: "judges" }, group: "start_list" });
  }
  if (hasResults || overall) items.push({ key: "ranking", label: say(overall ? "overall" : "ranking"), args: { what: "ranking", class: cls } });
  if (dressage && hasResults) items.push({ key: "by_judge", label: say("print_ranking_by_judge"), args: { what: "ranking", class: cls, by_judge: true } });
  if (dressage) {
    items.push({ key: "sheets", label: `${say("print_judge_sheets")} · ${say("judge_sheets_all")}`, args: { what: "judge_sheets", class: cls } });
    items.push({ key: "memo", label: `${say("print_judge_sheets")} · ${say("judge_sheets_memo")}`, args: { what: "judge_sheets", class: cls, memo: true } });
    items.push({ key: "labels_judges", label: `${say("labels_judges")}…`, dialog: "labels_judges" });
  }
  if (DRIVING_PHASES.includes(discipline)) items.push({ key: "control", label: say("print_control_sheets"), args: { what: "control_sheets", class: cls } });
  if (!overall && !["OF", "MT", ...DRIVING_PHASES].includes(discipline)) items.push({ key: "cards", label: `${say("print_start_cards")}…`, dialog: "start_cards" });
  if (facts.teams && resultTable) items.push({ key: "team_cards", label: `${say("print_team_cards")}…`, dialog: "team_cards" });
  if (resultTable && /styl|stil/i.test(facts.scoring)) items.push({ key: "style", label: say("print_style_sheets"), args: { what: "style_sheets", class: cls } });
  items.push({ key: "entries", label: say("print_entries"), args: { what: "entries", published: row.published } });
  if (hasResults) {
    const none = facts.prizes === false;
    items.push({
      key: "labels_prizes",
      label: `${say("labels_prizes")}…`,
      dialog: "labels_prizes",
      ...(none ? { hint: say("labels_prizes_none"), disabled: true } : facts.prizesPending ? { disabled: true } : {}),
    });
  }
  return items;
}

/** The starters that start, for the start cards: start number and rider, the horse as detail. */
export function startCardItems(lines: readonly StartLine[]): CardItem[] {
  return lines.flatMap((line) =>
    line.kind === "starter" && !line.not_starting ? [{ id: line.entry, label: [line.start_number === null ? "" : String(line.start_number), line.rider].filter(Boolean).join(" · "), detail: line.horse }] : [],
  );
}

/** One item per team line: its place and name, the riders of the lines after it as detail. */
export function teamCardItems(lines: readonly StartLine[]): CardItem[] {
  const items: CardItem[] = [];
  const riders: string[][] = [];
  for (const line of lines) {
    if (line.kind === "team") {
      items.push({ id: line.team, label: `${items.length + 1} · ${line.name}`, detail: "" });
      riders.push([]);
    } else if (line.kind === "starter" && riders.length) {
      riders[riders.length - 1].push(line.rider);
    }
  }
  return items.map((item, i) => ({ ...item, detail: riders[i].join(" · ") }));
}

export interface PrintMenuProps {
  show: string;
  row: ClassRow;
  facts: PrintFacts;
  lines: readonly StartLine[];
}

export function PrintMenu({ show, row, facts, lines }: PrintMenuProps) {
  const texts = useTexts();
  const { version } = useChange();
  const print = usePrintAction(show);
  const [dialog, setDialog] = useState<"start_cards" | "team_cards" | "labels_judges" | "labels_prizes" | null>(null);
  // Prize labels need the class's prizes: the menu asks whether they are set.
  const prizes = useLoader(
    () => (facts.hasResults ? callCommand<{ set: boolean }>("prizes", { show, published: row.published }) : Promise.resolve(undefined)),
    [show, row.published, facts.hasResults, version],
  );
  const items = printItems(row, { ...facts, prizes: prizes.data?.set, prizesPending: prizes.data === undefined && prizes.error === undefined }, texts.t);
  const grouped = items.filter((item) => "group" in item && item.group);
  const rest = items.filter((item) => !("group" in item && item.group));
  const run = (item: PrintItem) => ("args" in item ? void print(item.args) : setDialog(item.dialog));
  const labels = dialog === "labels_judges" || dialog === "labels_prizes";

  return (
    <>
      <Menu
        trigger={
          <Button icon={<Printer size={16} />} data-testid="print-menu">
            {texts.t("print")}
          </Button>
        }
      >
        {grouped.length > 0 && <MenuLabel>{texts.t("start_list")}</MenuLabel>}
        {grouped.map((item) => (
          <MenuItem key={item.key} label={item.label} onSelect={() => run(item)} />
        ))}
        {grouped.length > 0 && <MenuSeparator />}
        {rest.map((item) => (
          <MenuItem key={item.key} label={item.label} hint={item.hint} disabled={item.disabled} onSelect={() => run(item)} />
        ))}
      </Menu>
      <StartCardsDialog open={dialog === "start_cards"} onOpenChange={(open) => !open && setDialog(null)} classId={row.id} items={startCardItems(lines)} print={print} />
      <StartCardsDialog open={dialog === "team_cards"} onOpenChange={(open) => !open && setDialog(null)} classId={row.id} items={teamCardItems(lines)} teams print={print} />
      <LabelsDialog
        open={labels}
        onOpenChange={(open) => !open && setDialog(null)}
        title={texts.t(dialog === "labels_prizes" ? "labels_prizes" : "labels_judges")}
        args={{ kind: dialog === "labels_prizes" ? "prizes" : "judges", class: row.id }}
        print={print}
      />
    </>
  );
}
