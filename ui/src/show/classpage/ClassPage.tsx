// The screen of one set-up class: its header with the actions that fit the class's state
// (finalise, reopen), the tabs start list, entry, ranking and settings with their keys, or for a
// class made of phases the overall panel. The start list and the ranking reload on every version of
// the change context.

import { ArrowLeft, Coins, Keyboard, MoreHorizontal } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { mayLeave } from "../../frame/leaving";
import { useLoader } from "../../frame/loader";
import { dialogOrMenuOpen, inTextField } from "../../frame/shortcuts";
import { readChoice, writeStored } from "../../frame/storage";
import { DrivenProvider, useDriven, useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, IconButton, KeyHint, PageHead, Pill } from "../../widgets/basics";
import { Confirm, Dialog } from "../../widgets/Dialog";
import { Menu, MenuItem } from "../../widgets/Menu";
import { Tabs } from "../../widgets/Tabs";
import { asRows, type ClassRow } from "../classes/classRows";
import { ClassesScreen, StatusBadge } from "../classes/ClassesScreen";
import { ClassSettingsTab } from "../classes/ClassSettingsTab";
import { LoadingRows } from "../classes/fields";
import { PrizesDialog } from "../classes/PrizesDialog";
import { MultitestEntry } from "../entry/MultitestEntry";
import { ResultsEntry } from "../entry/ResultsEntry";
import { SheetsEntry } from "../entry/SheetsEntry";
import type { MainAreaProps } from "../mainAreaProps";
import { StartListTab } from "../startlist/StartListTab";
import type { StartListView } from "../startlist/startLines";
import { LoadedParticipantDialog } from "../participants/ParticipantDialog";
import { OverallPanel } from "./OverallPanel";
import { useExcelExportAction } from "../prints/excelAction";
import { useSendAction } from "../sending/sendAction";
import { PrintMenu } from "./PrintMenu";
import { useScoringNames } from "../scoringNames";
import { STARTERS_NAMED, starterNamed, type RankingView, type StarterWithoutResult } from "./rankingRules";
import { RankingTable } from "./RankingTable";
import { keys as keyNames } from "../../i18n/keys";

/** The main area of the show view "classes": the classes screen, or with a class its class page. */
export function ClassesArea({ place, view, classes, go }: MainAreaProps) {
  const show = place.show ?? view.id;
  if (place.class === undefined) return <ClassesScreen show={show} view={view} go={go} />;
  return <ClassPage key={place.class} show={show} classId={place.class} rows={asRows(classes)} go={go} highlight={place.entry} fixedNumbers={Boolean(view.event?.fixed_numbers)} />;
}

export type EntryMode = "sheets" | "results" | "multitest" | null;

const RESULT_DISCIPLINES = ["CS", "CROSS", "GE", "HI", "DE", "OF"];

/** The entry mode of a discipline: judges' sheets for dressage, results for the result-table disciplines, multitest. */
export function entryModeOf(discipline: string): EntryMode {
  if (discipline === "CD") return "sheets";
  if (RESULT_DISCIPLINES.includes(discipline)) return "results";
  if (discipline === "MT") return "multitest";
  return null;
}

const TABS = ["list", "entry", "ranking", "settings"] as const;
type ClassTab = (typeof TABS)[number];

/** The tab shown first: the list when an entry is highlighted, else the stored one (the list for an entry tab without an entry mode; kept while the mode is not known yet). */
export function initialTab(stored: ClassTab, mode: EntryMode | undefined, highlight: boolean): ClassTab {
  if (highlight) return "list";
  return stored === "entry" && mode === null ? "list" : stored;
}

type SendFacts = Pick<ClassRow, "results" | "results_sent" | "results_changed">;

/** The label of sending a class's results: "resend" once they were sent. */
export function resultsSendLabel(row: SendFacts): "resend" | "send_results" {
  return row.results_sent !== null ? "resend" : "send_results";
}

/** A final class's results are due to be sent while they were never sent or changed since. */
export function resultsSendDue(row: SendFacts): boolean {
  return row.results > 0 && (row.results_sent === null || row.results_changed);
}

const KEY_TABS: Record<string, ClassTab> = { s: "list", e: "entry", r: "ranking", d: "settings" };

/** The results of a class: a class made of phases has those of its phases. */
export function classResults(row: ClassRow, rows: readonly ClassRow[]): number {
  if (row.phases.length === 0) return row.results;
  return row.phases.reduce((sum, id) => sum + (rows.find((r) => r.id === id)?.results ?? 0), 0);
}

/** The tab of a class made of phases that a key opens: R its overall result, D its settings. */
export function overallKeyTab(key: string): "ranking" | "settings" | null {
  return key === "r" ? "ranking" : key === "d" ? "settings" : null;
}

/** A driven class: a combined driving class, or one of its phases. Its competitors are drivers. */
export function classIsDriven(row: Pick<ClassRow, "discipline" | "phase_of"> | undefined, rows: readonly Pick<ClassRow, "id" | "discipline">[]): boolean {
  if (!row) return false;
  if (row.phase_of) return rows.find((r) => r.id === row.phase_of)?.discipline === "CA";
  return row.discipline === "CA";
}

/** `fixedNumbers`: the show numbers its entries once for the whole show, never a class on its own. */
type ClassPageProps = { show: string; classId: string; rows: ClassRow[]; go: MainAreaProps["go"]; highlight?: number; fixedNumbers?: boolean };

export function ClassPage(props: ClassPageProps) {
  const driven = useDriven() || classIsDriven(props.rows.find((r) => r.id === props.classId), props.rows);
  return (
    <DrivenProvider driven={driven}>
      <ClassPageBody {...props} />
    </DrivenProvider>
  );
}

function ClassPageBody({ show, classId, rows, go, highlight, fixedNumbers }: ClassPageProps) {
  const texts = useTexts();
  const names = useScoringNames();
  const { version, change } = useChange();
  const list = useLoader(() => callCommand<StartListView>("start_list", { show, class: classId }), [show, classId, version]);
  const rankingLoader = useLoader(() => callCommand<RankingView>("ranking", { show, class: classId }), [show, classId, version]);
  // A ranking that fails no longer holds: the previous answer is not shown under its error.
  const ranking = { ...rankingLoader, data: rankingLoader.error === undefined ? rankingLoader.data : undefined };
  const row = useMemo(() => (list.data?.class as ClassRow | undefined) ?? rows.find((r) => r.id === classId), [rows, classId, list.data]);
  const mode = entryModeOf(row?.discipline ?? "");
  // A class made of phases (an eventing class or a driving combination) is its overall result.
  const overall = row !== undefined && row.phases.length > 0;
  // The class row may come only with the start list: until then the entry mode is not known.
  const [tab, setTab] = useState<ClassTab>(() => initialTab(readChoice("class-tab", ["entry", "ranking", "settings"] as const, "list" as ClassTab), row ? mode : undefined, highlight !== undefined));
  const [prizes, setPrizes] = useState(false);
  const [reopening, setReopening] = useState(false);
  // The starters the finalisation names while it asks; none while it does not.
  const [finalising, setUnresulted] = useState<StarterWithoutResult[] | null>(null);
  const [keys, setKeys] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [removing, setRemoving] = useState(false);
  const [rider, setRider] = useState<number | null>(null);
  // A class made of phases opens on its overall result; D shows its own settings.
  const [overallTab, setOverallTab] = useState<"ranking" | "settings">("ranking");
  const exportExcel = useExcelExportAction(show);
  const sender = useSendAction();
  const shownTab = tab === "entry" && mode === null ? "list" : tab;

  // A tab left with typed values not yet stored may ask first (the settings tab).
  const choose = (next: ClassTab) => {
    if (next === "entry" && mode === null) return;
    const open = () => {
      setTab(next);
      writeStored("class-tab", next);
    };
    if (next === shownTab || mayLeave(open)) open();
  };
  const chooseOverall = (next: "ranking" | "settings") => {
    if (next === overallTab || mayLeave(() => setOverallTab(next))) setOverallTab(next);
  };
  const back = () => go({ show, view: "classes" });

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey || inTextField(event.target) || dialogOrMenuOpen()) return;
      if (event.key === "Escape") {
        back();
      } else if (event.key === "?") {
        setKeys(true);
      } else if (overall && overallKeyTab(event.key.toLowerCase()) && !event.shiftKey) {
        chooseOverall(overallKeyTab(event.key.toLowerCase()) ?? "ranking");
      } else if (!overall && KEY_TABS[event.key.toLowerCase()] && !event.shiftKey) {
        choose(KEY_TABS[event.key.toLowerCase()]);
      } else return;
      event.preventDefault();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  if (!row) return <LoadingRows error={list.error} rows={10} height="h-10" />;

  const final = row.status === "final";
  const results = classResults(row, rows);
  const hasResults = results > 0;
  const parent = row.phase_of ? rows.find((r) => r.id === row.phase_of) : undefined;
  const subtitle = [texts.longDate(row.date), row.time, row.discipline, row.category, row.scoring && !row.title.includes(row.scoring) ? names.scoring(row.scoring) : ""].filter(Boolean).join(" · ");
  const placed = ranking.data?.placed_count ?? 0;

  // Starters with neither a result nor "not starting" drop out of a final ranking: finalising
  // names them first, as the ranking answers them at the moment of the click (not as the tab last
  // showed them, which may be loading still or one edit behind). A class the office would refuse
  // to finalise, or whose ranking fails, gets the office's refusal at once, without the question.
  const finalise = async () => {
    const now = await callCommand<RankingView>("ranking", { show, class: classId }).catch(() => undefined);
    const without = now?.without_result ?? [];
    if (without.length > 0 && !now?.finalise_refusal) setUnresulted(without);
    else void change("finalise", { class: classId });
  };
  const unresulted = finalising ?? [];

  const sendLabel = texts.t(resultsSendLabel(row));
  // Both of the page's sends (the header's and the further actions') ask and refuse as the sending
  // screen does: the results of a class that is not final go only once confirmed.
  const sendResults = () => void sender.send(`r${classId}`, { what: "results", class: classId }, row);
  // A class made of phases has the results of its phases: once final, they go from its head too.
  const sendDue = resultsSendDue({ ...row, results });
  const mainAction = final ? (
    <span className="flex items-center gap-2">
      <Button onClick={() => setReopening(true)} data-testid="reopen">
        {texts.t("reopen")}
      </Button>
      {sendDue && (
        <Button look="primary" onClick={sendResults} busy={sender.busy !== null} data-testid="send-results">
          {sendLabel}
        </Button>
      )}
    </span>
  ) : hasResults ? (
    <Button look="primary" onClick={() => void finalise()} data-testid="finalise">
      {texts.t("finalise")}
    </Button>
  ) : null;

  const rankingTab = (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-3">
        <span className="text-ink-3" data-testid="ranking-summary">
          {[ranking.data ? texts.counted(placed, "placed") : "", hasResults ? texts.counted(results, "results") : ""].filter(Boolean).join(" · ")}
        </span>
        <Button small icon={<Coins size={15} />} onClick={() => setPrizes(true)}>
          {texts.t("prizes").replace(/…$/, "")}
        </Button>
      </div>
      <ErrorNotice error={ranking.error} />
      {ranking.data && (
        <RankingTable
          view={ranking.data}
          editable={!final}
          setRank={(line, rank) => void change("set_rank", { class: classId, ...(line.team ? { team: line.id } : { entry: Number(line.id) }), rank })}
        />
      )}
    </div>
  );

  const entry = mode === "sheets" ? <SheetsEntry classId={classId} /> : mode === "results" ? <ResultsEntry classId={classId} /> : mode === "multitest" ? <MultitestEntry classId={classId} /> : null;

  return (
    <div data-testid="class-page">
      <div className="mb-2 flex items-center gap-1 text-sm">
        <Button small look="ghost" icon={<ArrowLeft size={15} />} onClick={back}>
          {texts.t("classes")}
        </Button>
        {parent && (
          <>
            <span className="text-ink-3">/</span>
            <Button small look="ghost" onClick={() => go({ show, view: "classes", class: parent.id })}>
              {texts.t("overall")}
            </Button>
          </>
        )}
      </div>
      <PageHead
        title={
          <span className="flex flex-wrap items-center gap-3">
            <span className="rounded-md bg-surface-3 px-2 text-2xl tabular-nums">{row.number}</span>
            {row.phase && <Pill tone="info">{texts.t(`phase_${row.phase}` as never)}</Pill>}
            <span className="line-clamp-2">{names.title(row)}</span>
            <StatusBadge row={{ status: row.status, results }} />
          </span>
        }
        subtitle={subtitle}
        actions={
          <span className="flex items-center gap-2">
            {mainAction}
            <PrintMenu
              show={show}
              row={row}
              facts={{ discipline: row.discipline, scoring: row.scoring, overall, hasResults, teams: (list.data?.lines ?? []).some((line) => line.kind === "team") }}
              lines={list.data?.lines ?? []}
            />
            <Menu
              trigger={
                <IconButton label={texts.t("actions_more")}>
                  <MoreHorizontal size={16} />
                </IconButton>
              }
            >
              {hasResults && <MenuItem label={sendLabel} hint={row.results_changed ? texts.t("changed_since") : undefined} disabled={sender.busy !== null} onSelect={sendResults} />}
              <MenuItem label={texts.t("prizes")} onSelect={() => setPrizes(true)} />
              <MenuItem label={`Excel · ${texts.t("start_list")}`} onSelect={() => void exportExcel({ what: "start_list", class: classId }, `${texts.t("start_list")} ${row.number}`)} />
              {hasResults && <MenuItem label={`Excel · ${texts.t("ranking")}`} onSelect={() => void exportExcel({ what: "ranking", class: classId }, `${texts.t("ranking")} ${row.number}`)} />}
              <MenuItem icon={<Keyboard size={15} />} label={texts.t("keyboard")} keys="?" onSelect={() => setKeys(true)} />
              {!final && hasResults && <MenuItem danger label={`${texts.t("delete_results")}…`} onSelect={() => setDeleting(true)} />}
              {!final && <MenuItem danger label={`${texts.t("remove_start_lists")}…`} onSelect={() => setRemoving(true)} />}
            </Menu>
          </span>
        }
      />
      {overall ? (
        <Tabs<"ranking" | "settings">
          value={overallTab}
          onChange={chooseOverall}
          items={[
            { value: "ranking", label: texts.t("overall"), content: <OverallPanel classId={classId} open={(id) => go({ show, view: "classes", class: id })} /> },
            { value: "settings", label: texts.t("class_settings"), content: <ClassSettingsTab row={row} /> },
          ]}
        />
      ) : (
        <Tabs
          value={shownTab}
          onChange={choose}
          items={[
            {
              value: "list" as ClassTab,
              label: texts.t("start_list"),
              count: row.starters,
              content: list.data ? <StartListTab show={show} view={list.data} rows={rows} go={go} highlight={highlight} onRider={setRider} fixedNumbers={fixedNumbers} /> : <LoadingRows error={list.error} rows={10} height="h-10" />,
            },
            ...(mode !== null ? [{ value: "entry" as ClassTab, label: texts.t("entry_mode"), content: entry }] : []),
            { value: "ranking" as ClassTab, label: texts.t("ranking"), count: hasResults ? row.results : undefined, content: rankingTab },
            { value: "settings" as ClassTab, label: texts.t("class_settings"), content: <ClassSettingsTab row={row} /> },
          ]}
        />
      )}
      <PrizesDialog open={prizes} onOpenChange={setPrizes} published={row.published} number={row.number.replace(/[a-z]$/, "")} placedCount={Math.max(placed, ranking.data?.places ?? 0)} />
      <Confirm
        open={finalising !== null}
        onOpenChange={(open) => !open && setUnresulted(null)}
        title={`${texts.t("finalise")} · ${row.number}`}
        message={
          <div data-testid="finalise-unresulted">
            <p>{texts.t("finalise_unresulted")}</p>
            <ul className="mt-2 list-disc pl-5">
              {unresulted.slice(0, STARTERS_NAMED).map((starter) => (
                <li key={starter.entry}>{starterNamed(starter, texts.t("start_no"))}</li>
              ))}
            </ul>
            {unresulted.length > STARTERS_NAMED && <p className="mt-1 text-ink-3">{texts.countText(unresulted.length - STARTERS_NAMED, "finalise_unresulted_others")}</p>}
          </div>
        }
        confirmLabel={texts.t("finalise_anyway")}
        onConfirm={async () => {
          if ((await change("finalise", { class: classId })) !== false) setUnresulted(null);
        }}
      />
      <Confirm
        open={reopening}
        onOpenChange={setReopening}
        title={`${texts.t("reopen")} · ${row.number}`}
        message={texts.t("reopen_hint")}
        confirmLabel={texts.t("reopen")}
        reasonPlaceholder={texts.t("reopen_reason")}
        onConfirm={async (reason) => {
          const answer = await change("reopen", { class: classId, reason: reason ?? "" });
          if (answer !== false) setReopening(false);
        }}
      />
      <Confirm
        open={deleting}
        onOpenChange={setDeleting}
        destructive
        title={texts.t("delete_results")}
        message={texts.t("delete_results_ask")}
        confirmLabel={texts.t("delete_results")}
        onConfirm={async () => {
          if ((await change("delete_results", { class: classId })) !== false) setDeleting(false);
        }}
      />
      <Confirm
        open={removing}
        onOpenChange={setRemoving}
        destructive
        title={texts.t("remove_start_lists")}
        message={
          <>
            <p>{texts.t("remove_start_lists_ask")}</p>
            <p className="mt-2 text-sm text-ink-3">{texts.t("remove_start_lists_hint")}</p>
          </>
        }
        confirmLabel={texts.t("remove_start_lists")}
        onConfirm={async () => {
          if ((await change("remove_start_lists", { published: row.published })) !== false) {
            setRemoving(false);
            back();
          }
        }}
      />
      {sender.question}
      <LoadedParticipantDialog entry={rider} onClose={() => setRider(null)} onStart={(start, entry) => go({ show, view: "classes", class: start.class, entry })} />
      <KeysDialog open={keys} onOpenChange={setKeys} entry={mode !== null} overall={overall} />
    </div>
  );
}

function KeysDialog({ open, onOpenChange, entry, overall }: { open: boolean; onOpenChange(open: boolean): void; entry: boolean; overall: boolean }) {
  const texts = useTexts();
  const rows: [string, string][] = overall
    ? [
        ["R", texts.t("overall")],
        ["D", texts.t("class_settings")],
        ["Esc", texts.t("keys_escape")],
        [keyNames("Mod+Z"), texts.t("undo")],
        [keyNames("Mod+Shift+Z"), texts.t("redo")],
      ]
    : [
    ["S", texts.t("start_list")],
    ...(entry ? ([["E", texts.t("entry_mode")]] as [string, string][]) : []),
    ["R", texts.t("ranking")],
    ["D", texts.t("class_settings")],
    ["Esc", texts.t("keys_escape")],
    [keyNames("Alt+↑↓"), texts.t("keys_move_starter")],
    ["0–9", texts.t("type_place")],
    ["N", texts.t("not_starting")],
    ["H", texts.t("hors_concours")],
    [keyNames("Mod+Z"), texts.t("undo")],
    [keyNames("Mod+Shift+Z"), texts.t("redo")],
      ];
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={texts.t("keyboard")} width="small">
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-2">
        {rows.map(([key, label]) => (
          <div key={key} className="contents">
            <dt>
              <KeyHint keys={key} />
            </dt>
            <dd>{label}</dd>
          </div>
        ))}
      </dl>
    </Dialog>
  );
}
