// The forms in which the page writes the office's decimals (JSON strings holding the decimal text),
// the same as the prints: marks, faults and points in short form, percentages and times with
// exactly two decimals. Both work on the text, never through a binary float, so 68.456 stays 68.45
// and a long decimal loses nothing. A text that is not a decimal is shown as it came.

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
