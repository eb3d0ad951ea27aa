// The division of a published class into sections: 1 to 6 parts, suggestions by a rule, and each
// rider's horses placed by hand; applying it sets up the sections. The plan reloads at every version
// of the show (an edit here, or another computer's pulled in), the horses keeping the sections they
// were given, and the division goes with the riders it was made for, so that the office refuses it
// when the class changed in the meantime instead of placing new riders by an old plan.

import { useEffect, useMemo, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { errorText, useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button, ErrorNotice, Notice, Pill, Segmented } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import { Menu, MenuItem } from "../../widgets/Menu";
import { sectionColour, sectionLetter } from "../classes/classRows";
import { LoadingRows, TextInput } from "../classes/fields";

export interface SectionHorse {
  entry: number;
  horse: string;
  pony: string | null;
  level: number | null;
  comment: string;
  remarks: string;
  not_starting: boolean;
  section: number;
}

export interface SectionRider {
  person: number;
  name: string;
  town: string;
  club: string;
  horses: SectionHorse[];
}

export interface SectionsPlan {
  number: string;
  sections: string[];
  riders: SectionRider[];
  locked: { why: string; class: string | null } | null;
}

export type Assignment = number[][];

export interface SectionRule {
  rule: string;
  key: TextKey;
  groups?: string[];
}

export const SECTION_RULES: readonly SectionRule[] = [
  { rule: "balanced", key: "rule_balanced" },
  { rule: "club", key: "rule_club" },
  { rule: "town", key: "rule_town" },
  { rule: "comment", key: "rule_comment" },
  { rule: "level", key: "rule_level" },
  { rule: "pony", key: "rule_pony_ab_c_d", groups: ["AB", "C", "D"] },
  { rule: "pony", key: "rule_pony_abc_d", groups: ["ABC", "D"] },
];

/** Every index limited to parts − 1. */
export function limitParts(assignment: Assignment, parts: number): Assignment {
  return assignment.map((horses) => horses.map((section) => Math.min(section, parts - 1)));
}

/** Whether the rider's words all occur in its texts and its horses' texts. */
export function riderMatches(rider: SectionRider, search: string): boolean {
  const words = search.toLowerCase().split(/\s+/).filter(Boolean);
  if (!words.length) return true;
  const haystack = [rider.name, rider.town, rider.club, ...rider.horses.flatMap((h) => [h.horse, h.comment, h.remarks, h.pony ?? ""])].join(" ").toLowerCase();
  return words.every((word) => haystack.includes(word));
}

/** The sections without any rider. */
export function emptySections(assignment: Assignment, parts: number): number[] {
  const used = new Set(assignment.flat());
  return Array.from({ length: parts }, (_, i) => i).filter((i) => !used.has(i));
}

/** Each rider's horses as entry numbers, in the plan's order: what a division is made for. */
export function planEntries(plan: SectionsPlan): number[][] {
  return plan.riders.map((rider) => rider.horses.map((horse) => horse.entry));
}

/** The division carried over to a reloaded plan: each horse keeps its section, a new horse takes
 * its rider's first section, else the first one. */
export function carryAssignment(before: SectionsPlan, assignment: Assignment, after: SectionsPlan, parts: number): Assignment {
  const byEntry = new Map<number, number>();
  const byRider = new Map<number, number>();
  before.riders.forEach((rider, r) =>
    rider.horses.forEach((horse, h) => {
      const section = assignment[r]?.[h];
      if (section === undefined) return;
      byEntry.set(horse.entry, section);
      if (!byRider.has(rider.person)) byRider.set(rider.person, section);
    }),
  );
  return after.riders.map((rider) =>
    rider.horses.map((horse) => Math.min(byEntry.get(horse.entry) ?? byRider.get(rider.person) ?? 0, parts - 1)),
  );
}

/** A rider whose start number another rider of its section already brought (the answer's `renumbered`). */
export interface RenumberedRider {
  class: string;
  entry: number;
  rider: string;
  horse: string;
  from: number;
  to: number | null;
}

/** What the new sections took over from their class (the answer's `copied`), and each rider that
 * lost or changed its start number (its `renumbered`), in words; undefined when nothing. */
export function copiedNote(answer: unknown, texts: { t(key: TextKey, values?: Record<string, string | number>): string }): string | undefined {
  const fields = answer !== null && typeof answer === "object" ? (answer as Record<string, unknown>) : {};
  const copied = Array.isArray(fields.copied) ? fields.copied : [];
  const renumbered = Array.isArray(fields.renumbered) ? (fields.renumbered as RenumberedRider[]) : [];
  const said = [copied.includes("officials") && texts.t("sections_copied_officials"), copied.includes("start_times") && texts.t("sections_copied_times")].filter(Boolean);
  for (const rider of renumbered) {
    const values = { class: rider.class, rider: rider.rider, horse: rider.horse, from: rider.from };
    said.push(rider.to === null ? texts.t("sections_number_lost", values) : texts.t("sections_number_changed", { ...values, to: rider.to }));
  }
  return said.length ? said.join(" ") : undefined;
}

export interface SectionsDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  published: number;
  title: string;
  rule?: string;
  parts?: number;
  /** Goes to a class after the division is applied. */
  onApplied(classId: string): void;
  divisionReason?: string;
}

export const SectionsDialog = freshEachOpening(SectionsBody);

function SectionsBody({ open, onOpenChange, published, title, rule, parts: askedParts, onApplied, divisionReason }: SectionsDialogProps) {
  const texts = useTexts();
  const { show, change, version } = useChange();
  const plan = useLoader(() => callCommand<SectionsPlan>("sections", { show, published }), [show, published, version]);
  const [parts, setParts] = useState(2);
  const [assignment, setAssignment] = useState<Assignment | null>(null);
  // The plan the assignment was made for.
  const [planned, setPlanned] = useState<SectionsPlan | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [search, setSearch] = useState("");

  const suggest = async (chosen: SectionRule | undefined, count: number) => {
    const which = chosen ?? SECTION_RULES[0];
    try {
      const answer = await callCommand<Assignment>("suggest_sections", {
        show,
        published,
        rule: which.rule,
        parts: count,
        ...(which.groups ? { groups: which.groups } : {}),
      });
      setAssignment(answer);
      setParts(which.groups ? which.groups.length : count);
      setError(null);
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  useEffect(() => {
    const data = plan.data;
    if (!data) return;
    if (assignment && planned) {
      if (planned !== data) {
        setAssignment(carryAssignment(planned, assignment, data, parts));
        setPlanned(data);
      }
      return;
    }
    setPlanned(data);
    if (assignment) return;
    if (data.sections.length > 1 && rule === undefined) {
      setParts(data.sections.length);
      setAssignment(data.riders.map((rider) => rider.horses.map((horse) => horse.section)));
      return;
    }
    const chosen = SECTION_RULES.find((r) => r.rule === (rule ?? "balanced"));
    void suggest(chosen, askedParts ?? Math.max(2, data.sections.length));
    // The first plan starts the division; a reloaded one carries it over.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [plan.data]);

  const riders = planned?.riders ?? [];
  const matching = useMemo(() => riders.map((rider) => riderMatches(rider, search)), [riders, search]);
  const searching = search.trim() !== "";

  const setParts1to6 = (count: number) => {
    setParts(count);
    setAssignment((now) => (now ? limitParts(now, count) : now));
  };
  const moveRider = (index: number, section: number) => setAssignment((now) => now && now.map((horses, i) => (i === index ? horses.map(() => section) : horses)));
  const moveHorse = (index: number, horse: number, section: number) =>
    setAssignment((now) => now && now.map((horses, i) => (i === index ? horses.map((s, j) => (j === horse ? section : s)) : horses)));
  const moveMatching = (section: number) => setAssignment((now) => now && now.map((horses, i) => (matching[i] ? horses.map(() => section) : horses)));

  const locked = planned?.locked ?? null;
  const empty = assignment ? emptySections(assignment, parts) : [];
  const letters = Array.from({ length: parts }, (_, i) => sectionLetter(i));
  const badge = (section: number) => (parts > 1 ? `${planned?.number ?? ""}${sectionLetter(section)}` : (planned?.number ?? ""));

  const apply = async () => {
    if (!assignment) return;
    if (!assignment || !planned) return;
    const answer = await change("apply_sections", { published, parts, sections: assignment, entries: planEntries(planned) }, undefined, (done) => copiedNote(done, texts));
    if (answer === false) return;
    onOpenChange(false);
    const target = answer && typeof answer === "object" ? (answer as Record<string, unknown>).class : undefined;
    if (typeof target === "string") onApplied(target);
  };

  const data = planned ?? undefined;
  const ready = data !== undefined && assignment !== null;
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={title}
      width="xlarge"
      footer={
        ready && (
          <>
            {empty.length > 0 && <span className="mr-auto self-center text-[13px] text-warn">{texts.t("sections_empty")}</span>}
            <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
            <Button look="primary" disabled={locked !== null || empty.length > 0} onClick={() => void apply()} data-testid="apply-sections">
              {parts === 1 ? texts.t("sections_apply_whole") : texts.t("sections_apply", { n: parts })}
            </Button>
          </>
        )
      }
    >
      {!ready || !data || !assignment ? (
        <LoadingRows error={plan.error} rows={4} height="h-16" />
      ) : (
        <div className="flex flex-col gap-4">
          {divisionReason && <Notice tone="info">{divisionReason}</Notice>}
          <ErrorNotice error={error} />
          {locked && <Notice tone="warn">{texts.t(("sections_locked_" + locked.why) as TextKey, { n: locked.class ?? "" })}</Notice>}
          <div className="flex flex-wrap items-center gap-3">
            <span className="font-medium">
              {texts.t("sections_divide")} {data.number}
            </span>
            <Segmented
              value={String(parts)}
              label={texts.t("sections_divide")}
              onChange={(value) => setParts1to6(Number(value))}
              options={[1, 2, 3, 4, 5, 6].map((n) => ({ value: String(n), label: String(n) }))}
            />
            <span className="text-[13px] text-ink-3">{texts.t(parts === 1 ? "sections_whole" : "sections_parts")}</span>
            {parts > 1 && (
              <Menu trigger={<Button small>{texts.t("sections_suggest")}</Button>}>
                {SECTION_RULES.map((r) => (
                  <MenuItem key={r.key} label={texts.t(r.key)} onSelect={() => void suggest(r, parts)} />
                ))}
              </Menu>
            )}
            <TextInput value={search} placeholder={texts.t("sections_search")} aria-label={texts.t("sections_search")} onChange={(event) => setSearch(event.target.value)} className="ml-auto w-56" />
          </div>
          {searching && parts > 1 && (
            <div className="flex flex-wrap items-center gap-2 text-[13px]">
              <span>
                {texts.counted(matching.filter(Boolean).length, "sections_found")} →
              </span>
              {letters.map((letter, i) => (
                <Button key={letter} small onClick={() => moveMatching(i)}>
                  {letter.toUpperCase()}
                </Button>
              ))}
            </div>
          )}
          <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
            {Array.from({ length: parts }, (_, section) => {
              const inSection = riders.map((rider, i) => ({ rider, i, horses: rider.horses.map((h, j) => ({ h, j })).filter(({ j }) => assignment[i][j] === section) })).filter((r) => r.horses.length > 0);
              const horseCount = inSection.reduce((sum, r) => sum + r.horses.length, 0);
              return (
                <section key={section} className="flex flex-col rounded-xl border border-line" data-testid="section-card">
                  <header className="flex items-center gap-2 border-b border-line px-3 py-2">
                    <span className={`rounded-md px-2 py-0.5 text-[13px] font-semibold ${sectionColour(sectionLetter(section))}`}>{badge(section)}</span>
                    <span className="text-[12px] text-ink-3">
                      {texts.counted(horseCount, "starters")} · {texts.counted(inSection.length, "riders")}
                    </span>
                  </header>
                  <ul className="flex flex-col divide-y divide-line">
                    {inSection
                      .filter(({ i }) => !searching || matching[i])
                      .map(({ rider, i, horses }) => {
                        const split = new Set(assignment[i]).size > 1;
                        return (
                          <li key={rider.person} className={`group px-3 py-2 ${searching && matching[i] ? "bg-accent-soft" : ""}`}>
                            <div className="flex items-start justify-between gap-2">
                              <div className="min-w-0">
                                <div className="font-medium">{[rider.name, rider.town, rider.club].filter(Boolean).join(" · ")}</div>
                                {split && <div className="text-[12px] text-warn">{texts.t("sections_apart")}</div>}
                              </div>
                              {parts > 1 && (
                                <div role="radiogroup" aria-label={rider.name} className="flex gap-0.5">
                                  {letters.map((letter, s) => (
                                    <button
                                      key={letter}
                                      type="button"
                                      role="radio"
                                      aria-checked={!split && s === section}
                                      onClick={() => moveRider(i, s)}
                                      className={`h-6 w-6 rounded text-[11px] font-semibold ${!split && s === section ? sectionColour(letter) : "text-ink-3 hover:bg-hover"}`}
                                    >
                                      {letter.toUpperCase()}
                                    </button>
                                  ))}
                                </div>
                              )}
                            </div>
                            <ul className="mt-1 flex flex-col gap-0.5 text-[13px]">
                              {horses.map(({ h, j }) => (
                                <li key={h.entry} className="flex flex-wrap items-center gap-1.5">
                                  <span className={h.not_starting ? "line-through text-ink-3" : ""}>{h.horse}</span>
                                  {h.pony && <Pill>{h.pony}</Pill>}
                                  {h.level !== null && <span className="text-ink-3">· {texts.t("level")} {h.level}</span>}
                                  {(h.comment || h.remarks) && <span className="italic text-ink-3">· {h.comment || h.remarks}</span>}
                                  {parts > 1 && rider.horses.length > 1 && (
                                    <span className={`ml-auto flex gap-0.5 ${split ? "" : "invisible group-hover:visible"}`}>
                                      {letters.map((letter, s) =>
                                        s === section ? null : (
                                          <button key={letter} type="button" onClick={() => moveHorse(i, j, s)} className="h-5 w-5 rounded text-[10px] font-semibold text-ink-3 hover:bg-hover">
                                            {letter.toUpperCase()}
                                          </button>
                                        ),
                                      )}
                                    </span>
                                  )}
                                </li>
                              ))}
                            </ul>
                          </li>
                        );
                      })}
                  </ul>
                </section>
              );
            })}
          </div>
        </div>
      )}
    </Dialog>
  );
}
