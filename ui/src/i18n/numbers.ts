// The forms in which the page writes the office's decimals (JSON strings holding the decimal text),
// the same as the prints: marks, faults and points in short form, percentages and times with
// exactly two decimals, a cross's and a marathon's times in minutes and seconds, the totals of a
// driving phase with two decimals. Which form a class's totals and times take is the class's
// `ValueScales`, answered by the ranking and results views as the print reads them. Every form
// works on the text, never through a binary float, so 68.456 stays 68.45 and a long decimal loses
// nothing. A text that is not a decimal is shown as it came.

const DECIMAL = /^(-?)(\d+)(?:\.(\d*))?$/;

/** The decimal without trailing zeros: 154.0 gives 154, 4.50 gives 4.5; null gives "". */
export function shortDecimal(value: string | null | undefined): string {
  if (value === null || value === undefined) return "";
  const parts = DECIMAL.exec(value.trim());
  if (!parts) return value;
  const [, sign, whole, fraction = ""] = parts;
  const kept = fraction.replace(/0+$/, "");
  return `${sign}${whole}${kept ? `.${kept}` : ""}`;
}

/** The decimal with exactly two decimals, further digits cut off: 68.456 gives 68.45, 12 gives 12.00; null gives "". */
export function fixedTwoDecimals(value: string | null | undefined): string {
  if (value === null || value === undefined) return "";
  const parts = DECIMAL.exec(value.trim());
  if (!parts) return value;
  const [, sign, whole, fraction = ""] = parts;
  return `${sign}${whole}.${fraction.padEnd(2, "0").slice(0, 2)}`;
}

/** Seconds as stored, shown as hours:minutes:seconds or minutes:seconds, the stored fraction kept. */
export function clockText(stored: string, withHours: boolean): string {
  const match = /^(\d+)(\.\d+)?$/.exec(stored);
  if (!match) return stored;
  const whole = Number(match[1]);
  const fraction = match[2] ?? "";
  const two = (n: number) => String(n).padStart(2, "0");
  const seconds = whole % 60;
  if (withHours) return `${Math.floor(whole / 3600)}:${two(Math.floor(whole / 60) % 60)}:${two(seconds)}${fraction}`;
  return `${Math.floor(whole / 60)}:${two(seconds)}${fraction}`;
}

/** What a class's ranking counts and how its values are written (the views' "scales"). */
export interface ValueScales {
  /** What a line's total holds. */
  counts: "penalties" | "points" | "seconds";
  /** The total with exactly two decimals, else in short form. */
  fixed: boolean;
  /** Times in minutes and seconds, else seconds with two decimals. */
  clock: boolean;
}

/** A line's total (faults, points or seconds) as the print writes it: 10.6 gives 10.60 in a driving phase, 4.0 gives 4 elsewhere. */
export function totalText(value: string | null | undefined, scales: ValueScales): string {
  return scales.fixed ? fixedTwoDecimals(value) : shortDecimal(value);
}

/** A line's time as the print writes it: 330 gives 5:30 on a clock, else 330.00; null gives "". */
export function timeText(value: string | null | undefined, scales: ValueScales): string {
  if (value === null || value === undefined) return "";
  return scales.clock ? clockText(shortDecimal(value), false) : fixedTwoDecimals(value);
}

/** The word heading a class's totals: penalties, points or seconds, the words of the print's heads. */
export function totalWord(scales: ValueScales): "penalties" | "field_points" | "seconds" {
  return scales.counts === "points" ? "field_points" : scales.counts === "seconds" ? "seconds" : "penalties";
}
