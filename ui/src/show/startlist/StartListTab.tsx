// The start-list tab of a class: the toolbar (draw, numbers, sections, the organise menu), the
// division advice, the entries left off the list and the list itself.

import { Hash, ListOrdered, Shuffle, SlidersHorizontal, Split } from "lucide-react";
import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import type { Place } from "../../frame/place";
import { useTexts } from "../../i18n/I18n";
import { Button, EmptyState, Notice, Tooltip } from "../../widgets/basics";
import { Confirm } from "../../widgets/Dialog";
import { Menu, MenuItem } from "../../widgets/Menu";
import { divisionReason, siblingSections, type ClassRow } from "../classes/classRows";
import { layoutHint, offeredKinds, layoutKind } from "./layout";
import { LayoutDialog, ReorderDialog } from "./OrderDialogs";
import { SectionsDialog } from "./SectionsDialog";
import { QualifierDialog } from "./StartListDialogs";
import { starters, type StartListView } from "./startLines";
import { StartListTable } from "./StartListTable";

const RESULT_TABLES = ["CS", "CROSS", "GE", "HI", "DE", "OF"];

export interface StartListTabProps {
  show: string;
  view: StartListView;
  /** Every class row of the show, in the show view's order. */
  rows: readonly ClassRow[];
  go(place: Place): void;
  onRider?(entry: number): void;
  highlight?: number;
  /** The show's numbers are fixed for the whole show: no class is numbered on its own. */
  fixedNumbers?: boolean;
}

type Sections = { rule?: string; parts?: number } | null;

export function StartListTab({ show, view, rows, go, onRider, highlight, fixedNumbers = false }: StartListTabProps) {
  const texts = useTexts();
  const { change } = useChange();
  const cls = view.class;
  const row = rows.find((r) => r.id === cls.id) ?? cls;
  const editable = cls.status !== "final";
  const lines = starters(view.lines);
  const hasStarters = lines.length > 0;
  const teams = view.lines.some((line) => line.kind === "team");
  const siblings = siblingSections(row, rows);
  const [renumber, setRenumber] = useState(false);
  const [sections, setSections] = useState<Sections>(null);
  const [dialog, setDialog] = useState<"order" | "layout" | "qualifier" | null>(null);
  const notStarting = lines.filter((line) => line.not_starting).length;
  const hint = layoutHint(offeredKinds(cls.discipline, cls.phase, layoutKind(view.setup.layout)));
  const qualifier = rows.find((r) => r.id === view.qualifier);
  const number = () => void change("number", { class: cls.id, first: 1 });
  const sectionLinks = siblings.length ? [row, ...siblings].sort((a, b) => a.number.localeCompare(b.number)) : [];
  const open = (id: string) => go({ show, view: "classes", class: id });

  return (
    <div className="flex flex-col gap-4" data-testid="start-list-tab">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <div className="flex flex-wrap items-center gap-2">
          {editable && cls.results === 0 && hasStarters && (
            <>
              <Button icon={<Shuffle size={16} />} onClick={() => void change("draw", { class: cls.id })} data-testid="draw">
                {texts.t("draw")}
              </Button>
              {fixedNumbers ? (
                // The office refuses to number one class under fixed numbers: the button says why
                // instead of asking a question that ends in that refusal.
                <Tooltip label={texts.t("numbers_fixed_hint")}>
                  <span tabIndex={0} className="rounded-md outline-none focus-visible:ring-2 focus-visible:ring-info/30" data-testid="numbers-fixed">
                    <Button icon={<Hash size={16} />} disabled data-testid="numbers">
                      {texts.t("numbers")}
                    </Button>
                  </span>
                </Tooltip>
              ) : (
                <Button icon={<Hash size={16} />} onClick={() => (row.numbered ? setRenumber(true) : number())} data-testid="numbers">
                  {texts.t("numbers")}
                </Button>
              )}
            </>
          )}
          {editable && hasStarters && !teams && (
            <Tooltip label={texts.t("sections_hint")}>
              <Button icon={<Split size={16} />} onClick={() => setSections({})} data-testid="sections">
                {texts.t(siblings.length ? "sections_change" : "sections_open")}
              </Button>
            </Tooltip>
          )}
          {editable && hasStarters && (
            <Menu
              align="start"
              trigger={
                <Button icon={<SlidersHorizontal size={16} />} data-testid="organise">
                  {texts.t("organise")}
                </Button>
              }
            >
              {!teams && <MenuItem icon={<ListOrdered size={15} />} label={texts.t("order")} hint={texts.t("order_hint")} onSelect={() => setDialog("order")} />}
              <MenuItem label={texts.t("layout")} hint={texts.t(hint)} onSelect={() => setDialog("layout")} />
              {RESULT_TABLES.includes(cls.discipline) && (
                <MenuItem
                  label={`${texts.t("qualifier")}…`}
                  hint={qualifier ? `${texts.t("qualifier")}${texts.t("colon")}${qualifier.number}` : texts.t("carried_hint")}
                  onSelect={() => setDialog("qualifier")}
                />
              )}
              {RESULT_TABLES.includes(cls.discipline) && view.qualifier !== null && (
                <MenuItem label={texts.t("reverse_order")} onSelect={() => void change("reverse_order", { class: cls.id })} />
              )}
            </Menu>
          )}
        </div>
        <div className="flex flex-wrap items-center gap-1 text-[13px] text-ink-3" data-testid="start-list-summary">
          <span>{texts.counted(lines.length, "entered_count")}</span>
          {notStarting > 0 && (
            <span>
              · {notStarting} {texts.t("not_starting")}
            </span>
          )}
          {sectionLinks.length > 0 && (
            <>
              <span>· {texts.t("sections")}</span>
              {sectionLinks.map((section) => (
                <button
                  key={section.id}
                  type="button"
                  aria-current={section.id === cls.id ? "page" : undefined}
                  onClick={() => open(section.id)}
                  className={`rounded px-1.5 font-medium ${section.id === cls.id ? "bg-accent-soft text-accent" : "hover:bg-hover"}`}
                >
                  {section.number}
                </button>
              ))}
            </>
          )}
        </div>
      </div>

      {row.divide_into !== null && row.divide_into !== undefined && (
        <Notice tone={row.must_divide ? "warn" : "info"}>
          <div className="flex flex-wrap items-center justify-between gap-3">
            <div>
              <div className="font-semibold">{texts.counted(row.starters, "entries")}</div>
              <div>{texts.t(divisionReason(row))}</div>
            </div>
            {editable && cls.results === 0 && (
              <Button look="primary" small onClick={() => setSections({ rule: "balanced", parts: row.divide_into ?? 2 })}>
                {texts.t("divide_into", { n: row.divide_into ?? 2 })}
              </Button>
            )}
          </div>
        </Notice>
      )}

      <UnplacedBox view={view} siblings={siblings} editable={editable} />

      {hasStarters ? (
        <StartListTable view={view} siblings={siblings} onRider={onRider} highlight={highlight} fixedNumbers={fixedNumbers} />
      ) : (
        <EmptyState title={texts.t("no_starters")}>{texts.t("no_starters_hint")}</EmptyState>
      )}

      <Confirm
        open={renumber}
        onOpenChange={setRenumber}
        destructive
        title={texts.t("renumber_title")}
        message={
          <>
            <p>{texts.t("renumber_class", { class: cls.number })}</p>
            {row.start_lists_sent !== null && row.start_lists_sent !== undefined && (
              <p className="mt-2 text-danger">{texts.t("renumber_sent", { date: texts.dateTime(row.start_lists_sent) })}</p>
            )}
          </>
        }
        confirmLabel={texts.t("renumber_confirm")}
        onConfirm={() => {
          setRenumber(false);
          number();
        }}
      />
      <SectionsDialog
        open={sections !== null}
        onOpenChange={(next) => !next && setSections(null)}
        published={row.published}
        title={texts.t(siblings.length ? "sections_change" : "sections_open")}
        rule={sections?.rule}
        parts={sections?.parts}
        divisionReason={row.divide_into !== null && row.divide_into !== undefined ? texts.t(divisionReason(row)) : undefined}
        onApplied={open}
      />
      <ReorderDialog open={dialog === "order"} onOpenChange={(next) => !next && setDialog(null)} view={view} rows={rows} />
      <LayoutDialog open={dialog === "layout"} onOpenChange={(next) => !next && setDialog(null)} view={view} />
      <QualifierDialog open={dialog === "qualifier"} onOpenChange={(next) => !next && setDialog(null)} row={{ ...row, qualifier: view.qualifier }} rows={rows} />
    </div>
  );
}

export function UnplacedBox({ view, siblings, editable }: { view: StartListView; siblings: ClassRow[]; editable: boolean }) {
  const texts = useTexts();
  const { change } = useChange();
  if (!view.unplaced.length) return null;
  const max = view.class.max_starters;
  const targets = [view.class, ...siblings];
  return (
    <Notice tone="warn">
      <div className="flex flex-col gap-2" data-testid="unplaced">
        <div>
          <div className="font-semibold">
            {view.unplaced.length} {texts.t("unplaced")}
          </div>
          <div>{max !== null && max !== undefined ? texts.countText(max, "unplaced_max") : texts.t("unplaced_hint")}</div>
        </div>
        <ul className="flex flex-col gap-1 text-ink">
          {view.unplaced.map((entry) => (
            <li key={entry.entry} className="flex flex-wrap items-center gap-2">
              <span className="flex-1">{[entry.rider, entry.horse].filter(Boolean).join(" · ")}</span>
              {editable &&
                targets.map((target) => (
                  <Button key={target.id} small onClick={() => void change("place_entry", { entry: entry.entry, class: target.id })}>
                    + {siblings.length ? target.number : texts.t("to_the_list")}
                  </Button>
                ))}
            </li>
          ))}
        </ul>
      </div>
    </Notice>
  );
}
