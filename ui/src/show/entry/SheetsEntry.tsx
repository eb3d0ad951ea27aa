// The entry tab of a dressage class: each judge's marks movement by movement (or each judge's
// total), the programme's penalties and the rider's status, with the judges' sheets cut, pasted,
// sent, swapped and deleted. Every mark saves itself and the focus moves on at once (keys typed
// while another rider or judge comes up wait for its first field); the sheets answer reloads on the
// change context's version.

import { ArrowLeft, ChevronDown, ChevronUp, ClipboardList, Scissors, Send, Trash2, ClipboardPaste } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useNarrow } from "../../frame/media";
import { readFlag, writeFlag } from "../../frame/storage";
import { useTexts } from "../../i18n/I18n";
import { fixedTwoDecimals } from "../../i18n/numbers";
import { Button, ErrorNotice, IconButton, Notice } from "../../widgets/basics";
import { JudgeButtons, JudgeChips } from "./EntryField";
import { Menu, MenuItem, MenuLabel, MenuSeparator } from "../../widgets/Menu";
import { ProgrammePicker } from "../classes/pickers";
import { handFocus } from "./handover";
import { JumpBox } from "./JumpBox";
import { MarkInput } from "./MarkInput";
import { asideSummary, inLanguage, programmeHead, riderAddress, riderKey, stepFrom, whoOf, type Judge, type SheetRider, type SheetsView } from "./sheetsModel";
import { SendSheetDialog } from "./SendSheetDialog";
import { StatusSelect, statusOptions } from "./StatusSelect";

export function SheetsEntry({ classId }: { classId: string }) {
  const texts = useTexts();
  const { show, version, change } = useChange();
  const view = useLoader(() => callCommand<SheetsView>("sheets", { show, class: classId }), [show, classId, version]);
  const [selected, setSelected] = useState<string | null>(null);
  const [fast, setFast] = useState(() => readFlag("fast-marks"));
  const [sending, setSending] = useState<{ rider: SheetRider; judge: Judge } | null>(null);
  // Narrow screens show either the rider list or one judge's sheet.
  const narrow = useNarrow();
  const [judgeAt, setJudgeAt] = useState(0);
  const [sheetOpen, setSheetOpen] = useState(false);
  const inputs = useRef(new Map<string, HTMLInputElement>());
  const data = view.data;

  const riders = useMemo(() => (data?.riders ?? []).filter((r) => !r.not_starting), [data]);
  const current = riders.find((r) => riderKey(r) === selected) ?? riders[0];
  const programme = current?.programme != null ? data?.programmes[String(current.programme)] : undefined;
  const judges = data ? (programme && (programme.kind === "children" || programme.kind === "joint") ? data.judges.slice(0, 1) : data.judges) : [];
  const movements = programme?.sections.flatMap((s) => s.movements) ?? [];
  const rowsPerJudge = data?.totals_per_judge ? 1 : movements.length;
  const final = data?.class.status === "final";
  const lang = texts.language;
  const shownJudge = Math.min(judgeAt, Math.max(0, judges.length - 1));
  const shownJudges = narrow ? judges.slice(shownJudge, shownJudge + 1) : judges;
  const indexOf = (judge: Judge) => judges.indexOf(judge);

  const focus = (judge: number, row: number, delay: number) => {
    if (narrow) setJudgeAt(judge);
    const assignment = judges[judge]?.assignment;
    handFocus(() => inputs.current.get(`${assignment}:${row}`), delay);
  };

  const selectRider = (step: 1 | -1) => {
    if (!current) return false;
    const at = riders.indexOf(current) + step;
    if (at < 0 || at >= riders.length) return false;
    setSelected(riderKey(riders[at]));
    return true;
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!event.altKey || (event.key !== "ArrowUp" && event.key !== "ArrowDown")) return;
      event.preventDefault();
      selectRider(event.key === "ArrowDown" ? 1 : -1);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  });

  if (!data) return <ErrorNotice error={view.error} />;

  const move = (judge: number, row: number, step: 1 | -1) => {
    const to = stepFrom(judge, row, step, rowsPerJudge, judges.length);
    if (to === "next rider") {
      if (selectRider(1)) focus(0, 0, 50);
    } else if (to) focus(to.judge, to.row, narrow && to.judge !== judge ? 50 : 0);
  };

  const sheetOf = (rider: SheetRider, judge: Judge) => rider.sheets[judge.assignment];
  const anySheet = data.aside.length > 0 || data.riders.some((r) => Object.keys(r.sheets).length > 0);
  const number = (r: SheetRider) => String(r.start_number ?? r.position ?? "");
  const chipTone = (r: SheetRider, a: string) => (r.sheets[a] ? (r.sheets[a].complete ? "ok" : "warn") : "neutral");
  const partial = (r: SheetRider) => !judges.every((j) => r.sheets[j.assignment]?.complete);
  const suffix = data.driving ? ` ${texts.t("points_160")}` : "%";
  // A driven dressage counts the plain sum of its marks: no coefficient column, and a judge's total
  // is the penalty points it comes to, with no percentage of the test's maximum.
  const weighted = !data.driving;
  const lead = weighted ? 3 : 2;

  const saveMark = (rider: SheetRider, judge: Judge, movement: string, value: string | null) =>
    change("edit_sheet", { class: classId, ...riderAddress(rider), judge: judge.assignment, marks: { [movement]: value } }, whoOf(rider));
  const saveTotal = (rider: SheetRider, judge: Judge, value: string | null) =>
    change("edit_sheet", { class: classId, entry: rider.entry, judge: judge.assignment, marks: {}, total: value }, whoOf(rider));
  const togglePenalty = (rider: SheetRider, index: number) => {
    const next = rider.penalties.includes(index) ? rider.penalties.filter((p) => p !== index) : [...rider.penalties, index].sort((a, b) => a - b);
    void change("set_penalties", { class: classId, ...riderAddress(rider), penalties: next }, whoOf(rider));
  };
  const setStatus = (rider: SheetRider, out: string) =>
    void change("edit_result", { class: classId, ...riderAddress(rider), values: {}, out: out === "" ? null : Number(out) }, whoOf(rider));
  const paste = (slot: number, rider: SheetRider, judge: Judge) =>
    void change("move_sheet", { class: classId, from: { aside: slot }, to: { entry: rider.entry, judge: judge.assignment } }, whoOf(rider));

  const tools = (judge: Judge) => {
    if (final || !current) return null;
    const has = sheetOf(current, judge) !== undefined;
    const team = current.team !== undefined;
    return (
      // In a narrow judge's column the tools go on two lines rather than widen it.
      <span className="flex flex-wrap justify-end gap-0.5">
        {has && !team && (
          <>
            <IconButton label={texts.t("send_hint")} onClick={() => setSending({ rider: current, judge })}>
              <Send size={14} />
            </IconButton>
            <IconButton label={texts.t("cut_hint")} onClick={() => void change("move_sheet", { class: classId, from: { entry: current.entry, judge: judge.assignment } }, whoOf(current))}>
              <Scissors size={14} />
            </IconButton>
          </>
        )}
        {data.aside.length > 0 &&
          !team &&
          (data.aside.length === 1 ? (
            <IconButton label={texts.t(has ? "paste_swap_hint" : "paste_hint")} onClick={() => paste(data.aside[0].slot, current, judge)}>
              <ClipboardPaste size={14} />
            </IconButton>
          ) : (
            <Menu
              trigger={
                <IconButton label={texts.t(has ? "paste_swap_hint" : "paste_hint")}>
                  <ClipboardPaste size={14} />
                </IconButton>
              }
            >
              {data.aside.map((a) => (
                <MenuItem key={a.slot} label={`${texts.t("clipboard_sheet")} ${a.slot}`} hint={asideSummary(a, texts.plural(a.marks, "marks"))} onSelect={() => paste(a.slot, current, judge)} />
              ))}
            </Menu>
          ))}
        {has && (
          <IconButton label={texts.t("delete_sheet_hint")} data-testid={`delete-sheet-${judge.letter}`} onClick={() => void change("delete_sheet", { class: classId, ...riderAddress(current), judge: judge.assignment }, whoOf(current))}>
            <Trash2 size={14} className="text-red-600" />
          </IconButton>
        )}
      </span>
    );
  };

  return (
    <div className="pb-32 flex flex-col gap-3" data-testid="sheets-entry">
      <div className="flex flex-wrap items-center gap-3">
        <span className="text-ink-3">{texts.t("programme")}</span>
        <span title={anySheet && !final ? texts.t("programme_locked") : undefined}>
          <ProgrammePicker
            classId={classId}
            value={current?.programme != null ? String(current.programme) : data.riders[0]?.programme != null ? String(data.riders[0].programme) : null}
            disabled={final || anySheet}
            onChange={(id) => void change("edit_class", { class: classId, programme: id })}
          />
        </span>
        <label className="flex items-center gap-1.5" title={texts.t("fast_hint")}>
          <input
            type="checkbox"
            data-testid="fast-marks"
            checked={fast}
            onChange={(event) => {
              setFast(event.target.checked);
              writeFlag("fast-marks", event.target.checked);
            }}
          />
          {texts.t("fast_entry")}
        </label>
        <span className="hidden text-xs text-ink-3 md:inline">{texts.t("marks_keys")}</span>
        {/* Every rider, those who do not start too: the box says so for them (the list leaves them out). */}
        <JumpBox
          lines={data.riders}
          go={(hit) => {
            setSelected(riderKey(hit));
            setSheetOpen(true);
            focus(0, 0, 80);
          }}
        />
        {data.aside.length > 0 && (
          <Menu
            trigger={
              <IconButton label={texts.t("clipboard")}>
                <span className="flex items-center gap-1 text-amber-600">
                  <ClipboardList size={16} />
                  {data.aside.length}
                </span>
              </IconButton>
            }
          >
            {data.aside.map((a, i) => (
              <div key={a.slot}>
                {i > 0 && <MenuSeparator />}
                <MenuLabel>{`${texts.t("clipboard_sheet")} ${a.slot} · ${asideSummary(a, texts.plural(a.marks, "marks"))}`}</MenuLabel>
                {!final &&
                  current &&
                  current.team === undefined &&
                  judges.map((j) => (
                    <MenuItem key={j.assignment} label={`${texts.t("paste_for")} ${j.letter}`} hint={`${number(current)} ${current.rider} · ${j.name}`} onSelect={() => paste(a.slot, current, j)} />
                  ))}
                <MenuItem danger label={texts.t("delete_cut")} onSelect={() => void change("delete_sheet", { class: classId, aside: a.slot })} />
              </div>
            ))}
          </Menu>
        )}
      </div>
      {data.judges.length === 0 && <Notice>{texts.t("no_judges")}</Notice>}
      {Object.keys(data.programmes).length === 0 && !data.riders.some((r) => r.programme != null) && <Notice>{texts.t("no_programme")}</Notice>}
      <div className="flex gap-4">
        {/* Narrower below 1,280 px (a long name wraps), so that five judges' marks fit beside it with the sidebar open. */}
        <ul className={`w-full shrink-0 divide-y divide-line rounded border border-line md:w-44 xl:w-64 ${narrow && sheetOpen ? "hidden" : ""}`} data-testid="sheet-riders">
          {riders.map((r) => (
            <li key={riderKey(r)}>
              <button
                className={`flex w-full flex-col px-2 py-1.5 text-left ${r === current ? "bg-accent/10" : "hover:bg-surface-2"}`}
                onClick={() => {
                  setSelected(riderKey(r));
                  if (narrow) {
                    setSheetOpen(true);
                    setJudgeAt(0);
                  }
                }}
              >
                <span className="flex justify-between gap-2">
                  <span className="min-w-0 break-words">
                    <span className="tabular-nums text-ink-3">{number(r)}</span> {r.rider}
                  </span>
                  {r.percentage !== null && (
                    <span className={`tabular-nums ${partial(r) ? "italic" : ""}`} title={partial(r) ? texts.t("partial") : undefined}>
                      {fixedTwoDecimals(r.percentage)}
                      {suffix}
                    </span>
                  )}
                </span>
                <span className="break-words text-xs text-ink-3">{r.horse}</span>
                <JudgeChips judges={judges} state={(a) => chipTone(r, a)} />
              </button>
            </li>
          ))}
        </ul>
        {current && programme && (!narrow || sheetOpen) && (
          <div key={riderKey(current)} className="min-w-0 flex-1" data-testid="sheet">
            {narrow && (
              <div className="mb-2 flex flex-col gap-2">
                <div className="flex items-center justify-between gap-2">
                  <Button small look="ghost" icon={<ArrowLeft size={15} />} onClick={() => setSheetOpen(false)}>
                    {texts.t("riders")}
                  </Button>
                  <span className="flex gap-1">
                    <IconButton label="Alt+↑" onClick={() => selectRider(-1)}>
                      <ChevronUp size={16} />
                    </IconButton>
                    <IconButton label="Alt+↓" onClick={() => selectRider(1)}>
                      <ChevronDown size={16} />
                    </IconButton>
                  </span>
                </div>
                {judges.length > 0 && (
                  <div className="flex flex-wrap items-center gap-2">
                    <JudgeButtons judges={judges} current={shownJudge} state={(a) => chipTone(current, a)} onChoose={(i) => focus(i, 0, 50)} />
                    <span className="text-sm text-ink-3">
                      {judges[shownJudge].name}
                      {current.judge_riders?.[judges[shownJudge].assignment] ? ` → ${current.judge_riders[judges[shownJudge].assignment]}` : ""}
                    </span>
                    {tools(judges[shownJudge])}
                  </div>
                )}
              </div>
            )}
            <div className="mb-2 flex flex-wrap items-center gap-3">
              <span className="rounded bg-surface-3 px-2 py-1 text-lg font-semibold tabular-nums">{number(current)}</span>
              <div className="min-w-0">
                <div className="font-semibold">{current.rider}</div>
                <div className="text-sm text-ink-3">
                  {[current.horse, programmeHead(programme.name, inLanguage(lang, programme.title_fr, programme.title_de, programme.title_it))].filter(Boolean).join(" · ")}
                </div>
              </div>
              <span className="text-lg font-semibold tabular-nums" data-testid="sheet-percentage">
                {current.percentage !== null ? fixedTwoDecimals(current.percentage) + suffix : "–"}
              </span>
              {(current.part_a !== null || current.part_b !== null) && (
                <span className="text-sm tabular-nums">
                  <span title={texts.t("part_a")}>A {current.part_a ?? "–"}%</span> · <span title={texts.t("part_b")}>B {current.part_b ?? "–"}%</span>
                </span>
              )}
              {current.rank !== null && (
                <span className="text-sm">
                  {texts.t("rank")} {current.rank}
                </span>
              )}
              <StatusSelect
                value={current.out === null ? "" : String(current.out)}
                disabled={final}
                choose={(out) => setStatus(current, out)}
                move={(step) => step === 1 && focus(0, 0, 0)}
                options={statusOptions(texts, data.reasons, current.has_result)}
              />
            </div>
            <table className="sticky-head w-full border-collapse text-sm">
              <thead>
                <tr className="border-b border-line text-left text-ink-3">
                  <th className="w-10 px-1">#</th>
                  <th className="px-1">{texts.t("movement")}</th>
                  {weighted && <th className="w-10 px-1">×</th>}
                  {shownJudges.map((j) => (
                    <th key={j.assignment} className="px-1 text-right">
                      <div className="font-semibold text-ink">{programme.kind === "children" || programme.kind === "joint" ? data.judges.map((x) => x.letter).join(" ") : j.letter}</div>
                      {!narrow && (
                        <>
                          <div className="text-xs font-normal">
                            {j.name}
                            {current.judge_riders?.[j.assignment] ? ` → ${current.judge_riders[j.assignment]}` : ""}
                          </div>
                          {tools(j)}
                        </>
                      )}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {data.totals_per_judge ? (
                  <tr>
                    <td colSpan={lead} className="px-1 py-1">
                      {texts.t("judge_points")} (max. {programme.max_points})
                    </td>
                    {shownJudges.map((j) => (
                      <td key={j.assignment} className="px-1 py-0.5 text-right">
                        <MarkInput
                          value={sheetOf(current, j)?.entered ?? sheetOf(current, j)?.total}
                          maximum={Number(programme.max_points)}
                          disabled={final}
                          label={`${j.letter} ${texts.t("judge_points")}`}
                          save={(v) => saveTotal(current, j, v)}
                          move={(s) => move(indexOf(j), 0, s)}
                          register={(el) => (el ? inputs.current.set(`${j.assignment}:0`, el) : inputs.current.delete(`${j.assignment}:0`))}
                        />
                      </td>
                    ))}
                  </tr>
                ) : (
                  programme.sections.map((section, si) => {
                    const before = programme.sections.slice(0, si).reduce((n, s) => n + s.movements.length, 0);
                    return [
                      <tr key={`s${si}`}>
                        <td colSpan={lead + shownJudges.length} className="bg-surface-2 px-1 py-1 font-medium">
                          {inLanguage(lang, section.title_fr, section.title_de, section.title_it)}
                        </td>
                      </tr>,
                      ...section.movements.map((m, mi) => {
                        const row = before + mi;
                        return (
                          <tr key={`m${row}`} className="border-b border-line/60">
                            <td className="px-1 tabular-nums text-ink-3">{m.number}</td>
                            <td className={`px-1 ${narrow ? "line-clamp-2" : ""}`}>{inLanguage(lang, m.fr, m.de, m.it)}</td>
                            {weighted && <td className="px-1 tabular-nums">{m.coefficient !== "1" ? m.coefficient : ""}</td>}
                            {shownJudges.map((j) => (
                              <td key={j.assignment} className="px-1 py-0.5 text-right">
                                <MarkInput
                                  value={sheetOf(current, j)?.marks[m.number]}
                                  fast={fast}
                                  tenths={programme.name.startsWith("JP")}
                                  disabled={final}
                                  label={`${j.letter} ${m.number}`}
                                  save={(v) => saveMark(current, j, m.number, v)}
                                  move={(s) => move(indexOf(j), row, s)}
                                  register={(el) => (el ? inputs.current.set(`${j.assignment}:${row}`, el) : inputs.current.delete(`${j.assignment}:${row}`))}
                                />
                              </td>
                            ))}
                          </tr>
                        );
                      }),
                    ];
                  })
                )}
                {programme.penalties.length > 0 && (
                  <tr>
                    <td colSpan={lead + shownJudges.length} className="px-1 py-2">
                      <span className="flex flex-wrap gap-3">
                        {programme.penalties.map((p, i) => {
                          const cost = inLanguage(lang, p.cost_fr, p.cost_de, p.cost_it);
                          return (
                            <label key={i} className="flex items-center gap-1" title={cost}>
                              <input type="checkbox" disabled={final} checked={current.penalties.includes(i)} onChange={() => togglePenalty(current, i)} />
                              {inLanguage(lang, p.fr, p.de, p.it)} ({cost})
                            </label>
                          );
                        })}
                      </span>
                    </td>
                  </tr>
                )}
                <tr className="border-t border-line font-semibold">
                  <td colSpan={lead} className="px-1 py-1">
                    {texts.t("total")}
                  </td>
                  {shownJudges.map((j) => {
                    const sheet = sheetOf(current, j);
                    return (
                      <td key={j.assignment} className="px-1 text-right tabular-nums">
                        {sheet?.total != null ? `${sheet.total}${data.driving ? suffix : ""}` : "–"}
                        {sheet?.percent != null && !data.driving && <div className="text-xs font-normal">{`${fixedTwoDecimals(sheet.percent)}%`}</div>}
                      </td>
                    );
                  })}
                </tr>
              </tbody>
            </table>
          </div>
        )}
      </div>
      {sending && <SendSheetDialog classId={classId} riders={data.riders} judges={data.judges} from={sending} onClose={() => setSending(null)} />}
    </div>
  );
}
