import { describe, expect, it } from "vitest";
import { fixedTwoDecimals, shortDecimal } from "./numbers";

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
});
