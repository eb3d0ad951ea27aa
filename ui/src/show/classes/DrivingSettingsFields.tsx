// The settings of a driving phase, by the phase's kind: marathon times and factors, the cones
// scale with its allowed and maximum times per round and licence, the derby's time factor, the
// open competition's scoring and the multitest's table. Time fields show seconds as m:ss; what is
// typed goes into the settings as it is typed (so that it is stored with the rest of the tab even
// while the field still has the focus), and the field shows it as m:ss once it is left. A text that
// cannot be read is marked and reported, never taken as blank.

import { useEffect, useRef, useState, type ChangeEvent } from "react";
import { useTexts } from "../../i18n/I18n";
import type { TextKey } from "../../i18n/dictionaries";
import { CheckboxRow } from "../../widgets/choices";
import { Field, Notice } from "../../widgets/basics";
import { ChoiceSelect, Select, TextInput } from "./fields";
import { isTimeText, minutesText, timeSeconds } from "./settingsRules";

export type DrivingSettings = Record<string, unknown>;

interface Props {
  kind: string;
  value: DrivingSettings;
  /** Changes the settings as they are now (two fields saved in one turn both count). */
  onChange(change: (now: DrivingSettings) => DrivingSettings): void;
  /** A field's typed text can (false) or cannot (true) be read. */
  onUnread(key: string, unread: boolean): void;
  /** A count chosen (the obstacles, the rounds): the caller stores it at once. */
  onCount(key: string, count: number): void;
  /** The refusal of the count chosen last, shown under its select. */
  countRefusal: { key: string; text: string } | null;
  licences: readonly string[];
  turnouts: readonly string[];
  fullEvent: boolean;
  disabled?: boolean;
}

function asText(value: unknown): string {
  return value === null || value === undefined ? "" : String(value);
}

/** A text read as it is typed: null for blank, the value to store, or undefined when unreadable. */
type Reader = (text: string) => string | null | undefined;

const readTime: Reader = (text) => (text.trim() === "" ? null : isTimeText(text) ? timeSeconds(text) : undefined);
const readDecimal: Reader = (text) => (text.trim() === "" ? null : /^\d+([.,]\d+)?$/.test(text.trim()) ? text.trim().replace(",", ".") : undefined);

/**
 * The typed text of a field over a stored value: each readable text is saved at once, an
 * unreadable one is reported; the stored value's form replaces the text once the field is left
 * (not while it is typed into, where it would turn "2:0" into "2:00" under the cursor).
 */
function useTyped(shown: string, read: Reader, save: (value: string | null) => void, unread: (bad: boolean) => void) {
  const [text, setText] = useState(shown);
  const typing = useRef(false);
  useEffect(() => {
    if (!typing.current) setText(shown);
  }, [shown]);
  return {
    value: text,
    invalid: read(text) === undefined,
    onFocus: () => {
      typing.current = true;
    },
    onChange: (event: ChangeEvent<HTMLInputElement>) => {
      const next = event.target.value;
      setText(next);
      const value = read(next);
      unread(value === undefined);
      if (value !== undefined) save(value);
    },
    onBlur: () => {
      typing.current = false;
      if (read(text) !== undefined) setText(shown);
    },
  };
}

/** A time field: seconds shown as m:ss (or the stored value as it is, `raw`), typed as m:ss or seconds. */
function TimeField({ label, seconds, placeholder, onSave, onUnread, disabled, raw }: { label: string; seconds: unknown; placeholder: string; onSave(value: string | null): void; onUnread(bad: boolean): void; disabled?: boolean; raw?: boolean }) {
  const typed = useTyped(raw ? asText(seconds) : minutesText(seconds as string | number | null), readTime, onSave, onUnread);
  return (
    <Field label={label}>
      <TextInput whole placeholder={placeholder} disabled={disabled} {...typed} className="w-28" />
    </Field>
  );
}

/** A decimal field saved trimmed with "," made "." (blank is null). */
function DecimalField({ label, value, placeholder, onSave, onUnread, disabled }: { label: string; value: unknown; placeholder: string; onSave(value: string | null): void; onUnread(bad: boolean): void; disabled?: boolean }) {
  const typed = useTyped(asText(value), readDecimal, onSave, onUnread);
  return (
    <Field label={label}>
      <TextInput whole placeholder={placeholder} disabled={disabled} {...typed} className="w-28" />
    </Field>
  );
}

function scaled(seconds: unknown, factor: number): string {
  if (seconds === null || seconds === undefined || seconds === "") return "";
  return minutesText(Math.round(Number(seconds) * factor));
}

/** A copy of `object` with `key` set to `next`, or without it for null. */
function withKey<T extends Record<string, unknown>>(object: T, key: string, next: unknown): T {
  const copy: Record<string, unknown> = { ...object };
  if (next === null || next === undefined) delete copy[key];
  else copy[key] = next;
  return copy as T;
}

/** The office's refusal of the count under `key`, under the select that chose it; none for another. */
function countRefusalOf(refusal: Props["countRefusal"], key: string) {
  if (refusal?.key !== key) return undefined;
  return (
    <span role="alert" className="text-danger" data-testid="count-refusal">
      {refusal.text}
    </span>
  );
}

export function DrivingSettingsFields({ kind, value, onChange, onUnread, onCount, countRefusal, licences, turnouts, fullEvent, disabled }: Props) {
  const texts = useTexts();
  const label = (key: string) => texts.t(`drv_${key}` as TextKey);
  const put = (key: string, next: unknown) => onChange((now) => withKey(now, key, next));
  // A value of the object under `key` (the grids and the bonus).
  const putIn = (key: string, inner: string, next: unknown) => onChange((now) => withKey(now, key, withKey((now[key] ?? {}) as Record<string, unknown>, inner, next)));
  const unread = (key: string) => (bad: boolean) => onUnread(key, bad);

  if (kind === "marathon") {
    const timeKeys: [string, string][] = [
      ["a_allowed", "30:00"],
      ["a_minimum", "30:00"],
      ["a_maximum", scaled(value.a_allowed, 1.2)],
      ["b_allowed", "30:00"],
      ["b_minimum", "30:00"],
      ["b_maximum", scaled(value.b_allowed, 2)],
    ];
    return (
      <div className="grid gap-3 sm:grid-cols-3" data-testid="driving-fields">
        {timeKeys.map(([key, placeholder]) => (
          <TimeField key={key} label={label(key)} seconds={value[key]} placeholder={placeholder} disabled={disabled} onSave={(next) => put(key, next)} onUnread={unread(key)} />
        ))}
        <DecimalField label={label("transfer")} value={value.transfer} placeholder="10" disabled={disabled} onSave={(next) => put("transfer", next)} onUnread={unread("transfer")} />
        <DecimalField label={label("factor")} value={value.factor} placeholder="0.25" disabled={disabled} onSave={(next) => put("factor", next)} onUnread={unread("factor")} />
        <Field label={label("obstacles")} hint={countRefusalOf(countRefusal, "obstacles")}>
          <ChoiceSelect
            value={asText(value.obstacles ?? 5)}
            disabled={disabled}
            onChoose={(next) => onCount("obstacles", Number(next))}
            options={Array.from({ length: 12 }, (_, i) => ({ value: String(i + 1), label: String(i + 1) }))}
            data-testid="count-obstacles"
          />
        </Field>
      </div>
    );
  }

  if (kind === "cones") {
    const rounds = Number(value.rounds ?? 1) === 2 ? 2 : 1;
    const grid = (which: "allowed" | "maximum") => {
      const cells = (value[which] ?? {}) as Record<string, unknown>;
      const allowed = (value.allowed ?? {}) as Record<string, unknown>;
      return (
        <Field label={label(which)} group>
          <table className="text-[13px]">
            <thead>
              <tr>
                <th />
                {licences.map((licence) => (
                  <th key={licence} className="px-1 text-left font-medium text-ink-3">
                    {licence}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {Array.from({ length: rounds }, (_, r) => (
                <tr key={r}>
                  <td className="pr-2 text-ink-3">
                    {texts.t("round")} {r + 1}
                  </td>
                  {licences.map((licence) => {
                    const cell = `${r + 1}:${licence}`;
                    const placeholder = which === "allowed" ? "2:00" : allowed[cell] !== undefined ? scaled(allowed[cell], 2) : "4:00";
                    return (
                      <td key={licence} className="p-0.5">
                        <CellTime seconds={cells[cell]} placeholder={placeholder} disabled={disabled} onSave={(next) => putIn(which, cell, next)} onUnread={unread(`${which}:${cell}`)} />
                      </td>
                    );
                  })}
                </tr>
              ))}
            </tbody>
          </table>
        </Field>
      );
    };
    const bonus = (value.bonus ?? {}) as Record<string, unknown>;
    return (
      <div className="flex flex-col gap-3" data-testid="driving-fields">
        <div className="flex flex-wrap gap-3">
          <Field label={label("cones")}>
            <Select
              value={fullEvent ? "a" : asText(value.cones ?? "a")}
              disabled={disabled || fullEvent}
              onChange={(event) => put("cones", event.target.value)}
              options={[
                { value: "a", label: texts.t("drv_cones_a") },
                { value: "b", label: texts.t("drv_cones_b") },
                { value: "junior_cup", label: texts.t("drv_cones_jc") },
              ]}
            />
          </Field>
          <Field label={texts.t("drv_rounds")} hint={countRefusalOf(countRefusal, "rounds")}>
            <ChoiceSelect value={String(rounds)} disabled={disabled} onChoose={(next) => onCount("rounds", Number(next))} options={[{ value: "1", label: "1" }, { value: "2", label: "2" }]} data-testid="count-rounds" />
          </Field>
        </div>
        {grid("allowed")}
        {grid("maximum")}
        {turnouts.length > 0 && (
          <Field label={texts.t("drv_bonus")} group>
            <div className="flex flex-wrap gap-3">
              {turnouts.map((turnout) => (
                <TimeField
                  key={turnout}
                  raw
                  label={`${turnout} ×`}
                  seconds={bonus[turnout]}
                  placeholder=""
                  disabled={disabled}
                  onSave={(next) => putIn("bonus", turnout, next)}
                  onUnread={unread(`bonus:${turnout}`)}
                />
              ))}
            </div>
          </Field>
        )}
        <CheckboxRow checked={fullEvent || Boolean(value.international)} disabled={disabled || fullEvent} label={texts.t("drv_international")} onChange={(checked) => put("international", checked)} />
        {fullEvent && <Notice>{texts.t("drv_full_event_cones")}</Notice>}
      </div>
    );
  }

  if (kind === "derby") {
    return <DecimalField label={label("time_factor")} value={value.time_factor} placeholder="0.25" disabled={disabled} onSave={(next) => put("time_factor", next)} onUnread={unread("time_factor")} />;
  }

  if (kind === "open") {
    return (
      <Field label={label("open")}>
        <Select
          value={asText(value.open ?? "time")}
          disabled={disabled}
          onChange={(event) => put("open", event.target.value)}
          options={[
            { value: "time", label: texts.t("drv_open_time") },
            { value: "points", label: texts.t("drv_open_points") },
            { value: "penalty_points", label: texts.t("drv_open_penalty") },
            { value: "points_then_time", label: texts.t("drv_open_points_time") },
          ]}
        />
      </Field>
    );
  }

  if (kind === "multitest") {
    return (
      <Field label={texts.t("drv_multitest")}>
        <Select value={asText(value.multitest ?? "B4")} disabled={disabled} onChange={(event) => put("multitest", event.target.value)} options={[{ value: "B1", label: "B1" }, { value: "B4", label: "B4" }]} />
      </Field>
    );
  }
  return null;
}

function CellTime({ seconds, placeholder, disabled, onSave, onUnread }: { seconds: unknown; placeholder: string; disabled?: boolean; onSave(value: string | null): void; onUnread(bad: boolean): void }) {
  const typed = useTyped(minutesText(seconds as string | number | null), readTime, onSave, onUnread);
  return <TextInput whole placeholder={placeholder} disabled={disabled} {...typed} className="h-8 w-20" />;
}
