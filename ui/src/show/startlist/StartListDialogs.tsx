// The small dialogs of the start-list tab: one rider's horses rearranged, the order of the teams,
// and the qualifier whose results are carried into the class.

import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import { readFlag, writeFlag } from "../../frame/storage";
import { useTexts } from "../../i18n/I18n";
import { Button, Field, Switch } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import type { ClassRow } from "../classes/classRows";
import { ChoiceSelect } from "../classes/fields";
import { SortableList, type ItemHandle } from "../classes/sortable";
import { starters, type TeamLine, type StartListView } from "./startLines";

/** The ids with `moved` taken out and put back at `index`. */
export function movedTo<T>(ids: readonly T[], moved: T, index: number): T[] {
  const rest = ids.filter((id) => id !== moved);
  rest.splice(index, 0, moved);
  return rest;
}

function ListItem({ handle, children }: { handle: ItemHandle; children: React.ReactNode }) {
  return (
    <li ref={handle.ref} style={handle.style} className={`flex items-center gap-2 rounded-lg border border-line bg-surface px-2 py-1.5 ${handle.dragging ? "shadow-lg" : ""}`}>
      {handle.grip}
      {children}
    </li>
  );
}

// Under fixed numbers a number belongs to its pair in every class, so it never follows a place:
// the dialog offers no switch that would do nothing, and says why where it was.
export function RearrangeRiderDialog({ person, view, fixedNumbers = false, onClose }: { person: number | null; view: StartListView; fixedNumbers?: boolean; onClose(): void }) {
  const texts = useTexts();
  const { change } = useChange();
  const [followChosen, setFollow] = useState(() => readFlag("numbers-follow"));
  const follow = followChosen && !fixedNumbers;
  const own = starters(view.lines).filter((line) => line.person === person);
  const ids = own.map((line) => String(line.entry));
  return (
    <Dialog
      open={person !== null && own.length > 1}
      onOpenChange={(open) => !open && onClose()}
      title={`${texts.t("horses_of")} ${own[0]?.rider ?? ""}`}
      description={texts.t("horses_rearrange_hint")}
      footer={<Button onClick={onClose}>{texts.t("close")}</Button>}
    >
      <div className="flex flex-col gap-4">
        <ul className="flex flex-col gap-1.5">
          <SortableList
            ids={ids}
            onMove={(id, index) =>
              void change("rearrange_rider", { class: view.class.id, entries: movedTo(ids, id, index).map(Number), numbers_follow: follow })
            }
          >
            {(id, handle) => {
              const line = own.find((l) => String(l.entry) === id);
              if (!line) return null;
              return (
                <ListItem key={id} handle={handle}>
                  <span className="w-8 tabular-nums">{line.position}.</span>
                  {view.start_numbers && <span className="w-10 tabular-nums text-ink-3">{line.start_number ?? ""}</span>}
                  <span className={line.not_starting ? "line-through text-ink-3" : ""}>{line.horse}</span>
                </ListItem>
              );
            }}
          </SortableList>
        </ul>
        {fixedNumbers ? (
          <p data-testid="rearrange-numbers-fixed" className="text-[12px] text-ink-3">
            {texts.t("numbers_fixed_hint")}
          </p>
        ) : (
          <label className="flex items-center justify-between gap-3">
            <span>
              <span className="block font-medium">{texts.t("numbers_follow")}</span>
              <span className="block text-[12px] text-ink-3">{texts.t("numbers_follow_hint")}</span>
            </span>
            <Switch
              checked={follow}
              label={texts.t("numbers_follow")}
              onChange={(next) => {
                setFollow(next);
                writeFlag("numbers-follow", next);
              }}
            />
          </label>
        )}
      </div>
    </Dialog>
  );
}

export function TeamOrderDialog({ open, onOpenChange, classId, teams }: { open: boolean; onOpenChange(open: boolean): void; classId: string; teams: TeamLine[] }) {
  const texts = useTexts();
  const { change } = useChange();
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={texts.t("team_order")} description={texts.t("team_order_hint")} footer={<Button onClick={() => onOpenChange(false)}>{texts.t("close")}</Button>}>
      <ul className="flex flex-col gap-1.5">
        <SortableList ids={teams.map((team) => team.team)} onMove={(team, to) => void change("move_team", { class: classId, team, to })}>
          {(id, handle) => {
            const index = teams.findIndex((team) => team.team === id);
            const team = teams[index];
            return (
              <ListItem key={id} handle={handle}>
                <span className="w-8 tabular-nums">{index + 1}.</span>
                <span className={team?.not_starting ? "line-through text-ink-3" : ""}>{team?.name}</span>
              </ListItem>
            );
          }}
        </SortableList>
      </ul>
    </Dialog>
  );
}

export function QualifierDialog({ open, onOpenChange, row, rows }: { open: boolean; onOpenChange(open: boolean): void; row: ClassRow; rows: readonly ClassRow[] }) {
  const texts = useTexts();
  const { change } = useChange();
  const options = [
    { value: "", label: texts.t("qualifier_none") },
    ...rows.filter((other) => other.id !== row.id && other.discipline === "CS").map((other) => ({ value: other.id, label: [other.number, other.category].filter(Boolean).join(" · ") })),
  ];
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={texts.t("qualifier")} description={texts.t("carried_hint")} footer={<Button onClick={() => onOpenChange(false)}>{texts.t("close")}</Button>}>
      <Field label={texts.t("qualifier")}>
        <ChoiceSelect value={row.qualifier ?? ""} options={options} onChoose={(next) => void change("edit_class", { class: row.id, qualifier: next || null })} />
      </Field>
    </Dialog>
  );
}
