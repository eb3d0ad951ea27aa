import { describe, expect, it } from "vitest";
import { fixedTwoDecimals, shortDecimal, timeText, totalText } from "./numbers";

describe("decimal forms", () => {
  it.each([
    ["154.0", "154", "154.00"],
    ["171", "171", "171.00"],
    ["4.50", "4.5", "4.50"],
    ["68.456", "68.456", "68.45"],
    ["-3.1", "-3.1", "-3.10"],
    ["0.005", "0.005", "0.00"],
    ["12345678901234567890.129", "12345678901234567890.129", "12345678901234567890.12"],
    ["n/a", "n/a", "n/a"],
  ])("%s: short %s, two decimals %s", (value, short, fixed) => {
    expect(shortDecimal(value)).toBe(short);
    expect(fixedTwoDecimals(value)).toBe(fixed);
  });

  it("write nothing for no value", () => {
    expect(shortDecimal(null)).toBe("");
    expect(fixedTwoDecimals(undefined)).toBe("");
  });

  it.each([
    ["10.6", { fixed: true, clock: true }, "10.60", "0:10.6"],
    ["4.0", { fixed: false, clock: false }, "4", "4.00"],
    ["2880.00", { fixed: true, clock: true }, "2880.00", "48:00"],
    ["307.50", { fixed: false, clock: true }, "307.5", "5:07.5"],
    ["65.3", { fixed: false, clock: false }, "65.3", "65.30"],
  ] as const)("%s as a total and as a time on the scales %j", (value, scales, total, time) => {
    expect(totalText(value, { counts: "penalties", ...scales })).toBe(total);
    expect(timeText(value, { counts: "penalties", ...scales })).toBe(time);
    expect(timeText(null, { counts: "penalties", ...scales })).toBe("");
  });
});
