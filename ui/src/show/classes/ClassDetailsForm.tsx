// The details of a class: placed count, maximum starters, ideal and maximum times, the driving
// settings of a driving phase, scoring options, sponsor, extra lines, logo and the parts of the
// published class that its sections share. The settings tab keeps what is typed here (loaded once
// per class) and stores it with the rest of the tab; this form shows it and reports each change.

import { ImagePlus, Trash2 } from "lucide-react";
import { useRef, useState } from "react";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { Button, Card, Field } from "../../widgets/basics";
import { CheckboxRow } from "../../widgets/choices";
import { DrivingSettingsFields, type DrivingSettings } from "./DrivingSettingsFields";
import { TextInput } from "./fields";
import type { ScoringTable } from "./pickers";
import { countValue, isCountText, isTimeText, logoFromFile, shownLogo } from "./settingsRules";
import { SortableList } from "./sortable";

export interface PublishedDetails {
  number: string;
  discipline: string;
  category: string;
  scoring_text: string | null;
  fee: string | null;
  description: string | null;
  category_text: string | null;
  levels: number | null;
  has_levels: boolean;
  counts: Record<"total" | "hors_concours" | "not_starting" | "withdrawn" | "wrong" | "waiting_list" | "organiser_places", number>;
}

export interface ClassDetails {
  scoring_table: string | null;
  scoring_tables: ScoringTable[];
  programme: string | null;
  uses_programme: boolean;
  programme_locked: boolean;
  days: string[];
  planned_days: string[];
  has_results: boolean;
  placed_count: number | null;
  max_starters: number | null;
  ideal_table: boolean;
  ideal_time: string | null;
  phase: string | null;
  phases: boolean;
  eventing: boolean;
  ideal_time_penalties: boolean;
  max_time: string | null;
  max_time_penalties: boolean;
  rank_points: boolean;
  /** The class adds its phases up by the driving rules, whatever its rank-points option. */
  rank_points_fixed?: boolean;
  dressage: boolean;
  team_dressage: boolean;
  team_jumping: boolean;
  youth_programme: boolean;
  totals_per_judge: boolean;
  team_3_2: boolean;
  team_count_all: boolean;
  youth_final: boolean;
  driving: DrivingSettings | null;
  /** The licences and turnouts the federation delivered with the published class; null when it sent none. */
  driving_licences: string[] | null;
  driving_turnouts: string[] | null;
  driving_full_event: boolean;
  sponsor: string;
  extra_fields: { key: string; value: string }[];
  logo: string | null;
  published: PublishedDetails | null;
}

interface Line {
  id: string;
  key: string;
  value: string;
}

// Line ids run for the page's lifetime, so lines never share one.
let lineCounter = 0;
function newLine(key = "", value = ""): Line {
  lineCounter += 1;
  return { id: `line-${lineCounter}`, key, value };
}

type Flag = "totals_per_judge" | "team_3_2" | "team_count_all" | "youth_final" | "ideal_time_penalties" | "max_time_penalties" | "rank_points";

export interface DetailsState {
  placed: string;
  max: string;
  ideal: string;
  maxTime: string;
  sponsor: string;
  lines: Line[];
  logo: string | null;
  categoryText: string;
  levels: string;
  flags: Record<Flag, boolean>;
  driving: DrivingSettings;
  /** The driving fields whose typed text cannot be read (their settings keep the value before). */
  drivingUnread: string[];
}

export function initialState(d: ClassDetails): DetailsState {
  return {
    placed: d.placed_count === null ? "" : String(d.placed_count),
    max: d.max_starters === null ? "" : String(d.max_starters),
    ideal: d.ideal_time ?? "",
    maxTime: d.max_time ?? "",
    sponsor: d.sponsor,
    lines: d.extra_fields.length ? d.extra_fields.map((f) => newLine(f.key, f.value)) : [newLine()],
    logo: d.logo,
    categoryText: d.published?.category_text ?? "",
    levels: String(Math.max(1, d.published?.levels ?? 1)),
    flags: {
      totals_per_judge: d.totals_per_judge,
      team_3_2: d.team_3_2,
      team_count_all: d.team_count_all,
      youth_final: d.youth_final,
      ideal_time_penalties: d.ideal_time_penalties,
      max_time_penalties: d.max_time_penalties,
      rank_points: d.rank_points,
    },
    driving: d.driving ?? {},
    drivingUnread: [],
  };
}

/** Whether two states hold the same values (the lines' ids aside). */
export function sameDetails(a: DetailsState, b: DetailsState): boolean {
  const values = (s: DetailsState) => JSON.stringify({ ...s, lines: s.lines.map((line) => [line.key, line.value]), drivingUnread: [...s.drivingUnread].sort() });
  return values(a) === values(b);
}

/** The counts of the driving settings: a marathon's obstacles, a cones phase's rounds. */
export const DRIVING_COUNTS = ["obstacles", "rounds"] as const;

/** The state with the counts of the driving settings as stored: after a refused edit (`refused`,
 * what was sent) the fields show the counts the class keeps, never one the office refused (a count
 * below an obstacle or round that holds a value); a count chosen again since stays as chosen. */
export function withStoredCounts(now: DetailsState, stored: DetailsState, refused: DetailsState): DetailsState {
  const driving = { ...now.driving };
  for (const key of DRIVING_COUNTS) {
    if (driving[key] !== refused.driving[key]) continue;
    if (stored.driving[key] === undefined) delete driving[key];
    else driving[key] = stored.driving[key];
  }
  return { ...now, driving };
}

/** The fields that hold a text that cannot be stored: the keys of `set_class_details` they fill
 * ("driving" for a driving field that cannot be read). */
export function unstorable(d: ClassDetails, s: DetailsState): string[] {
  const time = (text: string) => text.trim() === "" || isTimeText(text);
  const bad: string[] = [];
  if (!isCountText(s.placed)) bad.push("placed_count");
  if (!isCountText(s.max)) bad.push("max_starters");
  if (!time(s.ideal)) bad.push("ideal_time");
  if (!time(s.maxTime)) bad.push("max_time");
  if (d.published?.has_levels && !/^[1-9]$/.test(s.levels.trim())) bad.push("levels");
  if (s.drivingUnread.length > 0) bad.push("driving");
  return bad;
}

export function stateValid(d: ClassDetails, s: DetailsState): boolean {
  return unstorable(d, s).length === 0;
}

/** The arguments of `set_class_details`: only what applies to the class, the options only when
 * changed; the keys of `leaveOut` (fields that cannot be stored) are not sent, so they stay as stored. */
export function detailsArgs(classId: string, d: ClassDetails, s: DetailsState, leaveOut: readonly string[] = []): Record<string, unknown> {
  const args: Record<string, unknown> = {
    class: classId,
    placed_count: countValue(s.placed),
    max_starters: countValue(s.max),
    sponsor: s.sponsor,
    extra_fields: s.lines.map((line) => ({ key: line.key, value: line.value })),
    logo: s.logo,
  };
  if (d.ideal_table) args.ideal_time = s.ideal.trim() || null;
  const changed = (flag: Flag) => s.flags[flag] !== d[flag];
  if (d.dressage && changed("totals_per_judge")) args.totals_per_judge = s.flags.totals_per_judge;
  if (d.team_dressage && changed("team_3_2")) args.team_3_2 = s.flags.team_3_2;
  if (d.team_jumping && changed("team_count_all")) args.team_count_all = s.flags.team_count_all;
  if ((d.youth_programme || d.youth_final) && changed("youth_final")) args.youth_final = s.flags.youth_final;
  if (d.phase === "cross") args.ideal_time_penalties = s.flags.ideal_time_penalties;
  if (d.phase === "jumping") {
    args.max_time = s.maxTime.trim() || null;
    args.max_time_penalties = s.flags.max_time_penalties;
  }
  if (d.phases && !d.eventing && !d.rank_points_fixed) args.rank_points = s.flags.rank_points;
  // The cones of a full driving event are scored by table A and the international rule: what the
  // settings show is what is stored.
  if (d.driving) args.driving = d.driving_full_event && d.phase === "cones" ? { ...s.driving, cones: "a", international: true } : s.driving;
  if (d.published) {
    args.category_text = s.categoryText;
    if (d.published.has_levels) args.levels = Number(s.levels.trim());
  }
  for (const key of leaveOut) delete args[key];
  return args;
}

export function ClassDetailsForm({ details: d, state: s, update, onCount, countRefusal, onApply, applicable }: {
  details: ClassDetails;
  state: DetailsState;
  update(change: (now: DetailsState) => DetailsState): void;
  /** A driving count chosen (stored at once). */
  onCount(key: string, count: number): void;
  /** The office's refusal of the count chosen last, shown beside its select. */
  countRefusal: { key: string; text: string } | null;
  onApply(): void;
  applicable: boolean;
}) {
  const texts = useTexts();
  const [badImage, setBadImage] = useState(false);
  const fileRef = useRef<HTMLInputElement>(null);
  const set = (patch: Partial<DetailsState>) => update((now) => ({ ...now, ...patch }));
  const flag = (name: Flag, next: boolean) => update((now) => ({ ...now, flags: { ...now.flags, [name]: next } }));
  const locked = d.has_results;

  const check = (name: Flag, label: TextKey, hint: TextKey, disabled = false) => (
    <CheckboxRow checked={s.flags[name]} disabled={disabled} label={texts.t(label)} hint={texts.t(hint)} onChange={(next) => flag(name, next)} />
  );
  const pub = d.published;
  const counts = pub
    ? (
        [
          ["hors_concours", "HC"],
          ["not_starting", texts.t("pub_not_starting")],
          ["withdrawn", texts.t("pub_withdrawn")],
          ["wrong", texts.t("pub_wrong")],
          ["waiting_list", texts.t("pub_waiting")],
          ["organiser_places", texts.t("pub_organiser")],
        ] as const
      )
        .filter(([key]) => pub.counts[key] > 0)
        .map(([key, label]) => ` · ${pub.counts[key]} ${label}`)
        .join("")
    : "";

  return (
    <Card>
      <div className="flex flex-col gap-4 p-4" data-testid="class-details">
        <div className="grid gap-4 md:grid-cols-2">
          <Field label={texts.t("placed_count")} hint={texts.t("placed_count_hint")}>
            <TextInput value={s.placed} inputMode="numeric" invalid={!isCountText(s.placed)} placeholder="30 %" onChange={(event) => set({ placed: event.target.value })} data-testid="placed-count" />
          </Field>
          <Field label={texts.t("max_starters")} hint={texts.t("max_starters_hint")}>
            <TextInput value={s.max} inputMode="numeric" invalid={!isCountText(s.max)} placeholder="–" onChange={(event) => set({ max: event.target.value })} />
          </Field>
          {d.ideal_table && (
            <Field label={texts.t("ideal_time")} hint={texts.t("ideal_time_hint")}>
              <TextInput whole value={s.ideal} invalid={!isTimeText(s.ideal)} placeholder="1:15" onChange={(event) => set({ ideal: event.target.value })} />
            </Field>
          )}
          {d.phase === "jumping" && (
            <Field label={texts.t("max_time")}>
              <TextInput whole value={s.maxTime} invalid={s.maxTime.trim() !== "" && !isTimeText(s.maxTime)} placeholder="1:20" onChange={(event) => set({ maxTime: event.target.value })} />
            </Field>
          )}
        </div>
        {d.phase === "cross" && check("ideal_time_penalties", "ideal_time_penalties", "ideal_time_penalties_hint")}
        {d.phase === "jumping" && check("max_time_penalties", "max_time_penalties", "max_time_penalties_hint")}
        {d.driving && d.phase && (
          <DrivingSettingsFields
            kind={d.phase}
            value={s.driving}
            onChange={(change) => update((now) => ({ ...now, driving: change(now.driving) }))}
            onCount={onCount}
            countRefusal={countRefusal}
            onUnread={(key, unread) =>
              update((now) => (now.drivingUnread.includes(key) === unread ? now : { ...now, drivingUnread: unread ? [...now.drivingUnread, key] : now.drivingUnread.filter((k) => k !== key) }))
            }
            licences={d.driving_licences ?? []}
            turnouts={d.driving_turnouts ?? []}
            fullEvent={d.driving_full_event}
          />
        )}
        {d.phases && !d.eventing && (d.rank_points_fixed ? (
          <CheckboxRow checked={false} disabled label={texts.t("rank_points")} hint={texts.t("rank_points_fixed_hint")} onChange={() => undefined} />
        ) : (
          check("rank_points", "rank_points", "rank_points_hint")
        ))}
        {d.team_dressage && check("team_3_2", "team_3_2", locked ? "totals_per_judge_locked" : "team_3_2_hint", locked)}
        {d.team_jumping && check("team_count_all", "team_count_all", "team_count_all_hint")}
        {(d.youth_programme || d.youth_final) && check("youth_final", "youth_final", "youth_final_hint")}
        {d.dressage && !d.team_dressage && check("totals_per_judge", "totals_per_judge", locked ? "totals_per_judge_locked" : "totals_per_judge_hint", locked)}
        <Field label={texts.t("sponsor_labels")}>
          <TextInput value={s.sponsor} onChange={(event) => set({ sponsor: event.target.value })} />
        </Field>
        <Field label={texts.t("extra_lines")} group>
          <ul className="flex flex-col gap-1.5">
            <SortableList
              ids={s.lines.map((line) => line.id)}
              disabled={s.lines.length < 2}
              onMove={(id, index) =>
                update((now) => {
                  const moved = now.lines.find((line) => line.id === id);
                  if (!moved) return now;
                  const rest = now.lines.filter((line) => line.id !== id);
                  rest.splice(index, 0, moved);
                  return { ...now, lines: rest };
                })
              }
            >
              {(id, handle) => {
                const line = s.lines.find((l) => l.id === id);
                if (!line) return null;
                const edit = (patch: Partial<Line>) => update((now) => ({ ...now, lines: now.lines.map((l) => (l.id === id ? { ...l, ...patch } : l)) }));
                return (
                  <li key={id} ref={handle.ref} style={handle.style} className="flex items-center gap-2 bg-surface">
                    {handle.grip}
                    <TextInput value={line.key} placeholder={texts.t("extra_key")} onChange={(event) => edit({ key: event.target.value })} className="w-40" />
                    <TextInput value={line.value} placeholder={texts.t("extra_value")} onChange={(event) => edit({ value: event.target.value })} className="flex-1" />
                    <Button small look="ghost" aria-label={texts.t("remove")} onClick={() => update((now) => ({ ...now, lines: now.lines.filter((l) => l.id !== id) }))}>
                      <Trash2 size={14} />
                    </Button>
                  </li>
                );
              }}
            </SortableList>
          </ul>
          <Button small className="self-start" onClick={() => update((now) => ({ ...now, lines: [...now.lines, newLine()] }))}>
            {texts.t("add_line")}
          </Button>
        </Field>
        <Field label={texts.t("logo")} group>
          <div className="flex flex-wrap items-center gap-3">
            {s.logo && <img src={shownLogo(s.logo)} alt={texts.t("logo")} className="max-h-20 rounded border border-line" data-testid="logo-preview" />}
            <input
              ref={fileRef}
              type="file"
              accept="image/png,image/jpeg"
              className="hidden"
              data-testid="logo-file"
              onChange={async (event) => {
                const file = event.target.files?.[0];
                event.target.value = "";
                if (!file) return;
                const logo = await logoFromFile(file);
                setBadImage(logo === null);
                if (logo !== null) set({ logo });
              }}
            />
            <Button small icon={<ImagePlus size={15} />} onClick={() => fileRef.current?.click()}>
              {texts.t("choose_image")}
            </Button>
            {s.logo && (
              <Button small look="ghost" onClick={() => set({ logo: null })}>
                {texts.t("remove")}
              </Button>
            )}
            {badImage && <span className="text-[13px] text-danger">{texts.t("not_an_image")}</span>}
          </div>
        </Field>
        {pub && (
          <div className="flex flex-col gap-3 rounded-lg border border-line bg-surface-2 p-3" data-testid="published-box">
            <div className="font-semibold">
              {texts.t("pub_title")} {pub.number} · {texts.t("pub_shared")}
            </div>
            <div className="text-[13px] text-ink-2">
              {[pub.discipline, pub.category, pub.scoring_text, pub.fee ? `${texts.t("pub_fee")} ${pub.fee} CHF` : ""].filter(Boolean).join(" · ")}
            </div>
            {pub.description && <div className="max-h-32 overflow-y-auto text-[13px] whitespace-pre-line text-ink-3">{pub.description}</div>}
            <div className="text-[13px]">
              {texts.t("pub_counts")}
              {texts.t("colon")}
              {pub.counts.total}
              {counts}
            </div>
            <div className="grid gap-3 md:grid-cols-2">
              <Field label={texts.t("pub_category_text")}>
                <TextInput value={s.categoryText} placeholder={pub.category} onChange={(event) => set({ categoryText: event.target.value })} />
              </Field>
              {pub.has_levels && (
                <Field label={texts.t("pub_levels")} hint={texts.t("pub_levels_hint")}>
                  <TextInput value={s.levels} invalid={!/^[1-9]$/.test(s.levels.trim())} maxLength={1} inputMode="numeric" onChange={(event) => set({ levels: event.target.value })} className="w-16" />
                </Field>
              )}
            </div>
          </div>
        )}
        <div>
          <Button look="primary" disabled={!applicable} onClick={onApply} data-testid="apply-details">
            {texts.t("apply")}
          </Button>
        </div>
      </div>
    </Card>
  );
}
