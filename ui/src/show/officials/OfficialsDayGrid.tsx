// One show day's officials by class: a cell per official and class whose role is typed with single
// keys (or chosen in the role popover under the selected cell). A selection is one cell, or a range
// of classes on the selected official's row; cells with judges' marks keep their role.

import { Lock, Plus, X } from "lucide-react";
import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useChange } from "../../frame/changeContext";
import { inTextField } from "../../frame/shortcuts";
import { writeStored } from "../../frame/storage";
import { useToasts } from "../../frame/toasts";
import { useTexts } from "../../i18n/I18n";
import type { Place } from "../../frame/place";
import { Button, Card, EmptyState, Initials, Pill, Tooltip } from "../../widgets/basics";
import { Confirm, Dialog } from "../../widgets/Dialog";
import { FindOfficialDialog } from "./FindOfficialDialog";
import {
  applyKey,
  cellFace,
  isPositionClass,
  isPositionJudge,
  judgeKey,
  keyWithoutRole,
  positionClash,
  positionsOf,
  rangeOf,
  wrap,
  youthCapable,
  type Cell,
  type ClassHead,
  type OfficialRow,
  type OfficialsDay,
  type RoleView,
} from "./gridKeys";

interface Selection {
  person: number;
  classId: string;
  anchor: string | null;
}

const TONES = { info: "bg-info/15 text-info", ok: "bg-ok/15 text-ok", accent: "bg-accent-soft text-accent", warn: "bg-warn/15 text-warn", plain: "bg-surface-3 text-ink-2" };

export interface OfficialsDayGridProps {
  show: string;
  day: OfficialsDay;
  roles: RoleView[];
  go(place: Place): void;
}

/** Two classes of the day share a number: their heads name the discipline too. */
function categoryText(day: OfficialsDay, head: ClassHead): string {
  const shared = day.classes.some((other) => other.id !== head.id && other.number === head.number);
  return shared ? [head.discipline, head.category].filter(Boolean).join(" · ") : head.category;
}

function allowedKey(event: KeyboardEvent): boolean {
  if (event.ctrlKey || event.metaKey || event.altKey || inTextField(event.target)) return false;
  return document.querySelector('[role="dialog"], [role="alertdialog"], [role="menu"]') === null;
}

export function OfficialsDayGrid({ show, day, roles, go }: OfficialsDayGridProps) {
  const texts = useTexts();
  const toasts = useToasts();
  const { change } = useChange();
  const [added, setAdded] = useState<OfficialRow[]>([]);
  const [selection, setSelection] = useState<Selection | null>(null);
  const [popover, setPopover] = useState(false);
  const [finding, setFinding] = useState(false);
  const [removing, setRemoving] = useState<OfficialRow | null>(null);

  const rows = useMemo(() => [...day.rows, ...added.filter((extra) => !day.rows.some((row) => row.person === extra.person))], [day.rows, added]);
  const classes = day.classes;
  const roleName = (code: string) => roles.find((role) => role.code === code)?.[texts.language] ?? code;

  const selectedRow = selection ? rows.find((row) => row.person === selection.person) : undefined;
  const selectedIndex = selection ? classes.findIndex((head) => head.id === selection.classId) : -1;
  const chosen = useMemo(() => {
    if (!selection || selectedIndex < 0) return [];
    if (selection.anchor === null) return [classes[selectedIndex]];
    return rangeOf(classes, classes.findIndex((head) => head.id === selection.anchor), selectedIndex);
  }, [selection, selectedIndex, classes]);

  // Applies a key to the selection; answers whether the key gives a role.
  const apply = async (key: string): Promise<boolean> => {
    if (!selection) return false;
    const outcome = applyKey(key, chosen, selectedRow);
    if (!outcome.consumed) return false;
    if (outcome.kept.length > 0) {
      toasts.show({ text: outcome.kept.map((number) => texts.t("marks_keep_role", { c: number })).join(" "), tone: "info" });
    }
    if (outcome.send.length === 0) return true;
    setPopover(false);
    if (chosen.length === 1) {
      const [one] = outcome.send;
      await change("set_role", { class: one.class, person: selection.person, role: one.role, letter: one.letter });
    } else {
      await change("set_roles", { person: selection.person, roles: outcome.send });
    }
    return true;
  };
  const applyRef = useRef(apply);
  applyRef.current = apply;

  const move = (classStep: number, rowStep: number) => {
    if (!selection) return;
    const rowIndex = rows.findIndex((row) => row.person === selection.person);
    const nextRow = rows[wrap(rowIndex, rowStep, rows.length)];
    const nextClass = classes[wrap(selectedIndex, classStep, classes.length)];
    setSelection({ person: nextRow.person, classId: nextClass.id, anchor: null });
    setPopover(false);
  };

  const extend = (step: number) => {
    if (!selection) return;
    const next = selectedIndex + step;
    if (next < 0 || next >= classes.length) return;
    setSelection({ ...selection, classId: classes[next].id, anchor: selection.anchor ?? selection.classId });
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!selection || !allowedKey(event)) return;
      const handled = () => event.preventDefault();
      if (event.shiftKey && event.key === "ArrowRight") return handled(), extend(1);
      if (event.shiftKey && event.key === "ArrowLeft") return handled(), extend(-1);
      if (event.key === "ArrowRight" || (event.key === "Tab" && !event.shiftKey)) return handled(), move(1, 0);
      if (event.key === "ArrowLeft" || event.key === "Tab") return handled(), move(-1, 0);
      if (event.key === "ArrowDown") return handled(), move(0, 1);
      if (event.key === "ArrowUp") return handled(), move(0, -1);
      if (event.key === "Enter") return handled(), setPopover((open) => !open);
      if (event.key === "Escape") {
        handled();
        if (popover) setPopover(false);
        else if (selection.anchor !== null) setSelection({ ...selection, anchor: null });
        else setSelection(null);
        return;
      }
      if (!applyKey(event.key, chosen, selectedRow).consumed) {
        // A key of the grid that gives no role in the chosen classes (a judge's letter on a class
        // made of phases) says so instead of being lost; any other key is left to the page.
        const missed = keyWithoutRole(event.key, classes);
        if (missed === null) return;
        handled();
        const numbers = [...new Set(chosen.map((head) => head.number))].join(", ");
        toasts.show({ text: texts.t(missed === "position" && !chosen.every(isPositionClass) ? "key_no_role_position" : "key_no_role", { key: event.key.toUpperCase(), c: numbers }), tone: "info" });
        return;
      }
      handled();
      void applyRef.current(event.key);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  const click = (row: OfficialRow, head: ClassHead, shift: boolean) => {
    if (shift && selection && selection.person === row.person && selection.anchor === null && selection.classId !== head.id) {
      setSelection({ person: row.person, classId: head.id, anchor: selection.classId });
      return;
    }
    if (selection && selection.person === row.person && selection.classId === head.id && selection.anchor === null) {
      setPopover((open) => !open);
      return;
    }
    setSelection({ person: row.person, classId: head.id, anchor: null });
    setPopover(true);
  };

  const picked = (person: number, name: string, town: string | null) => {
    if (!rows.some((row) => row.person === person)) setAdded((list) => [...list, { person, name, town, cells: {} }]);
    if (classes[0]) setSelection({ person, classId: classes[0].id, anchor: null });
  };

  const removeOfficial = async (row: OfficialRow) => {
    const withCells = Object.keys(row.cells);
    if (withCells.length > 0) {
      const answer = await change("set_roles", { person: row.person, roles: withCells.map((id) => ({ class: id })) });
      if (answer === false) return;
    }
    setAdded((list) => list.filter((extra) => extra.person !== row.person));
    if (selection?.person === row.person) setSelection(null);
    setRemoving(null);
  };

  const listed = new Set(rows.map((row) => row.person));
  const findDialog = (
    <FindOfficialDialog open={finding} onOpenChange={setFinding} show={show} listed={listed} onPick={(candidate) => picked(candidate.person, candidate.name, candidate.town)} />
  );
  const addButton = (
    <Button small icon={<Plus size={15} />} onClick={() => setFinding(true)} data-testid="add-official">
      {texts.t("add_official_short")}
    </Button>
  );

  if (rows.length === 0) {
    return (
      <>
        <EmptyState title={texts.t("officials_empty_day")} action={addButton}>
          {texts.t("officials_empty_day_hint")}
        </EmptyState>
        {findDialog}
      </>
    );
  }

  const faceOf = (cell: Cell) => cellFace(cell, texts.language);
  const inChosen = (row: OfficialRow, head: ClassHead) => selection?.person === row.person && chosen.some((c) => c.id === head.id);

  return (
    <Card>
      <header className="flex flex-wrap items-center justify-between gap-3 border-b border-line px-4 py-3">
        <div>
          <h3 className="font-semibold">{texts.longDate(day.date)}</h3>
          <p className="text-[12px] text-ink-3">{[texts.counted(rows.length, "officials_count"), texts.counted(classes.length, "classes_selected")].join(" · ")}</p>
        </div>
        {addButton}
      </header>
      <div className="overflow-x-auto">
        <table className="border-separate border-spacing-0" data-testid="officials-grid">
          <thead>
            <tr>
              <th className="sticky left-0 z-10 bg-surface px-3 py-2 text-left text-[12px] font-medium text-ink-3">{texts.t("official")}</th>
              {classes.map((head) => (
                <th key={head.id} className="min-w-16 px-1 py-2 text-center text-[12px] font-medium">
                  <Tooltip label={head.scoring ?? head.number}>
                    <div className={head.locked ? "opacity-60" : ""}>
                      <div className="flex items-center justify-center gap-1 font-semibold text-ink">
                        {head.locked && <Lock size={11} />}
                        {head.number}
                      </div>
                      <div className="truncate text-ink-3">{categoryText(day, head)}</div>
                      {head.time && <div className="tabular-nums text-ink-4">{head.time}</div>}
                    </div>
                  </Tooltip>
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.person} className="group">
                <td className="sticky left-0 z-10 border-t border-line bg-surface px-3 py-1.5">
                  <div className="flex items-center gap-2">
                    <Initials name={row.name} />
                    <div className="min-w-0 flex-1">
                      <div className="truncate font-medium">{row.name}</div>
                      {row.town && <div className="truncate text-[12px] text-ink-3">{row.town}</div>}
                    </div>
                    <button
                      type="button"
                      aria-label={texts.t("remove_official_day")}
                      title={texts.t("remove_official_day")}
                      className="invisible rounded p-1 text-ink-3 group-hover:visible hover:bg-hover"
                      onClick={() => setRemoving(row)}
                    >
                      <X size={14} />
                    </button>
                  </div>
                </td>
                {classes.map((head) => {
                  const cell = row.cells[head.id];
                  const face = cell && faceOf(cell);
                  const clash = cell && isPositionJudge(cell.role) && positionClash(rows, row.person, head.id);
                  const selected = inChosen(row, head);
                  const current = selection?.person === row.person && selection.classId === head.id;
                  return (
                    <td key={head.id} className={`relative border-t border-line p-1 text-center ${head.locked ? "opacity-50" : ""}`}>
                      <button
                        type="button"
                        title={cell ? roleName(cell.role) : undefined}
                        data-testid={`cell-${row.person}-${head.id}`}
                        data-selected={selected || undefined}
                        onClick={(event) => click(row, head, event.shiftKey)}
                        className={`relative h-8 w-full min-w-12 rounded-md text-[13px] font-semibold ${face ? (clash ? "bg-danger/15 text-danger" : TONES[face.tone]) : "hover:bg-hover"} ${selected ? "ring-2 ring-accent" : ""}`}
                      >
                        {face?.text}
                        {cell?.marked && <span aria-label={texts.t("marks_entered")} className="absolute top-1 right-1 h-1.5 w-1.5 rounded-full bg-warn" />}
                      </button>
                      {current && popover && selectedRow && (
                        <RolePopover
                          anchor={`cell-${row.person}-${head.id}`}
                          row={selectedRow}
                          classes={chosen}
                          onKey={(key) => void apply(key)}
                          onWholeDay={() => setSelection({ person: row.person, classId: classes[classes.length - 1].id, anchor: classes[0].id })}
                          openResults={() => openResults(go, show, head.id)}
                        />
                      )}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {findDialog}
      {removing && <RemoveOfficial row={removing} classes={classes} show={show} go={go} onClose={() => setRemoving(null)} onRemove={() => void removeOfficial(removing)} />}
    </Card>
  );
}

function openResults(go: (place: Place) => void, show: string, classId: string) {
  writeStored("class-tab", "entry");
  go({ show, view: "classes", class: classId });
}

interface RolePopoverProps {
  /** The test id of the cell the popover belongs to. */
  anchor: string;
  row: OfficialRow;
  classes: ClassHead[];
  onKey(key: string): void;
  onWholeDay(): void;
  openResults(): void;
}

const POPOVER_WIDTH = 240;

/** Floats its content above the page under the anchor (above it when there is no room below), kept
 * inside the window, so that the grid's scrolling card never cuts it; it follows the anchor when the
 * page or the grid scrolls. */
function FloatingUnder({ anchor, children, ...rest }: { anchor: string; children: ReactNode } & React.HTMLAttributes<HTMLDivElement>) {
  const box = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);
  useLayoutEffect(() => {
    const follow = () => {
      const target = document.querySelector(`[data-testid="${anchor}"]`);
      if (!target || !box.current) return;
      const cell = target.getBoundingClientRect();
      const height = box.current.offsetHeight;
      const below = cell.bottom + 4;
      const top = below + height > window.innerHeight - 8 && cell.top - 4 - height >= 8 ? cell.top - 4 - height : below;
      const left = Math.max(8, Math.min(cell.left, window.innerWidth - POPOVER_WIDTH - 8));
      setPlace((now) => (now && now.top === top && now.left === left ? now : { top, left }));
    };
    follow();
    window.addEventListener("resize", follow);
    window.addEventListener("scroll", follow, true);
    return () => {
      window.removeEventListener("resize", follow);
      window.removeEventListener("scroll", follow, true);
    };
  });
  return createPortal(
    <div ref={box} {...rest} style={{ position: "fixed", top: place?.top ?? -9999, left: place?.left ?? 0, width: POPOVER_WIDTH }}>
      {children}
    </div>,
    document.body,
  );
}

function RolePopover({ anchor, row, classes, onKey, onWholeDay, openResults }: RolePopoverProps) {
  const texts = useTexts();
  const single = classes.length === 1 ? classes[0] : null;
  const cell = single ? row.cells[single.id] : undefined;
  const marked = !!cell?.marked;
  const head = single
    ? [single.number, single.category, single.time].filter(Boolean).join(" · ")
    : texts.counted(classes.length, "classes_selected");
  const button = (key: string, label: string, legend: string, options: { checked?: boolean; disabled?: boolean } = {}) => (
    <button
      key={key + legend}
      type="button"
      disabled={options.disabled}
      aria-pressed={options.checked}
      onClick={() => onKey(key)}
      className={`flex items-center gap-2 rounded-md px-2 py-1 text-left text-[13px] disabled:opacity-40 ${options.checked ? "bg-accent-soft text-accent" : "hover:bg-hover"}`}
    >
      <kbd className="min-w-6 rounded border border-line px-1 text-center font-semibold">{label}</kbd>
      <span>{texts.t(legend as never)}</span>
    </button>
  );
  const role = cell?.role;
  const offRole = (code: string) => marked && role !== code;
  const position = classes.every(isPositionClass);
  return (
    <FloatingUnder
      anchor={anchor}
      role="group"
      aria-label={row.name}
      data-testid="role-popover"
      onMouseDown={(event) => event.preventDefault()}
      className="z-40 flex flex-col gap-1 rounded-lg border border-line bg-surface p-2 text-left shadow-lg"
    >
      <div className="px-1 font-semibold">{row.name}</div>
      <div className="px-1 text-[12px] text-ink-3">{head}</div>
      {single && marked && !single.locked && (
        <div className="rounded-md bg-warn/10 px-2 py-1 text-[12px] text-warn">
          {texts.t("marks_entered")}{" "}
          <button type="button" className="underline" onClick={openResults}>
            {texts.t("open_results")}
          </button>
        </div>
      )}
      {single?.locked ? (
        <Pill>{texts.t("status_final")}</Pill>
      ) : position ? (
        <>
          <div className="px-1 text-[12px] text-ink-3">{texts.t(single?.driving ? "legend_position_driving" : "legend_position")}</div>
          <div className="flex flex-wrap gap-1 px-1">
            {positionsOf(single ?? classes[0]).map((letter) => (
              <button
                key={letter}
                type="button"
                aria-pressed={isPositionJudge(role) && cell?.letter === letter}
                onClick={() => onKey(letter)}
                className={`h-7 w-7 rounded-md border border-line font-semibold ${isPositionJudge(role) && cell?.letter === letter ? "bg-info text-white" : "hover:bg-hover"}`}
              >
                {letter}
              </button>
            ))}
          </div>
          {(single ? youthCapable(single) : classes.every(youthCapable)) &&
            button("T", "T", "legend_youth", { checked: role === "DRITdj", disabled: single ? !isPositionJudge(role) || marked : false })}
          {button("A", "A", "legend_warmup", { checked: role === "A", disabled: offRole("A") })}
        </>
      ) : (
        <>
          {button("P", "P", "legend_president", { checked: role === "P", disabled: offRole("P") })}
          {button(judgeKey(texts.language), texts.t("judge_key"), "legend_judge", { checked: role === "R", disabled: offRole("R") })}
          {button("S", "S", "legend_style", { checked: role === "co-style", disabled: offRole("co-style") })}
          {button("W", "W", "legend_water", { checked: role === "RW", disabled: offRole("RW") })}
          {button("A", "A", "legend_warmup", { checked: role === "A", disabled: offRole("A") })}
        </>
      )}
      {button("Backspace", "⌫", "legend_remove", { disabled: single ? single.locked || !cell || marked : false })}
      {single && (
        <Tooltip label={texts.t("whole_day_hint")}>
          <button type="button" onClick={onWholeDay} className="rounded-md px-2 py-1 text-left text-[13px] text-accent hover:bg-hover">
            {texts.t("whole_day")}
          </button>
        </Tooltip>
      )}
    </FloatingUnder>
  );
}

interface RemoveOfficialProps {
  row: OfficialRow;
  classes: ClassHead[];
  show: string;
  go(place: Place): void;
  onClose(): void;
  onRemove(): void;
}

function RemoveOfficial({ row, classes, show, go, onClose, onRemove }: RemoveOfficialProps) {
  const texts = useTexts();
  const withCells = classes.filter((head) => row.cells[head.id]);
  const marked = withCells.filter((head) => row.cells[head.id].marked);
  // The roles of a final class are kept until it is reopened: removing the official is refused
  // there, so it is said at once, never after the question.
  const final = withCells.filter((head) => head.locked && !row.cells[head.id].marked);
  const face = (head: ClassHead) => cellFace(row.cells[head.id], texts.language).text;
  const label = (head: ClassHead) => [head.discipline, head.category].filter(Boolean).join(" · ");
  if (marked.length > 0 || final.length > 0) {
    return (
      <Dialog open onOpenChange={(open) => !open && onClose()} title={texts.t("cannot_remove_official", { name: row.name })} footer={<Button onClick={onClose}>{texts.t("close")}</Button>}>
        {final.length > 0 && (
          <>
            <p className="mb-3 text-warn">{texts.t("final_locked")}</p>
            <ul className="mb-3 flex flex-col gap-1" data-testid="final-roles">
              {final.map((head) => (
                <li key={head.id} className="flex items-center gap-2">
                  <span className="font-semibold">{head.number}</span>
                  <span className="flex-1 text-ink-3">{label(head)}</span>
                  <Pill tone="info">{face(head)}</Pill>
                  <Pill>{texts.t("status_final")}</Pill>
                </li>
              ))}
            </ul>
          </>
        )}
        {marked.length > 0 && <p className="mb-3 text-warn">{texts.t("marks_tied")}</p>}
        <ul className="flex flex-col gap-1">
          {marked.map((head) => (
            <li key={head.id} className="flex items-center gap-2">
              <span className="font-semibold">{head.number}</span>
              <span className="flex-1 text-ink-3">{label(head)}</span>
              <Pill tone="info">{face(head)}</Pill>
              <Button small look="ghost" onClick={() => (onClose(), openResults(go, show, head.id))}>
                {texts.t("open_results")}
              </Button>
            </li>
          ))}
        </ul>
      </Dialog>
    );
  }
  return (
    <Confirm
      open
      onOpenChange={(open) => !open && onClose()}
      title={texts.t("remove_official_title", { name: row.name })}
      destructive
      confirmLabel={texts.t("remove")}
      message={
        withCells.length === 0 ? (
          texts.t("remove_official_none")
        ) : (
          <div className="flex flex-col gap-2">
            <span>{texts.t("remove_official_roles")}</span>
            <span className="flex flex-wrap gap-1">
              {withCells.map((head) => (
                <Pill key={head.id} tone="info">{`${head.number} ${face(head)}`}</Pill>
              ))}
            </span>
          </div>
        )
      }
      onConfirm={onRemove}
    />
  );
}
