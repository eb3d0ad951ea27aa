import { afterEach, describe, expect, it } from "vitest";
import { keys, setKeyStyle } from "./keys";

describe("key names", () => {
  afterEach(() => setKeyStyle("pc"));

  it.each([
    ["Mod+Z", "Ctrl+Z", "⌘Z"],
    ["Mod+Shift+Z", "Ctrl+Shift+Z", "⌘⇧Z"],
    ["Mod+J", "Ctrl+J", "⌘J"],
    ["Mod+3", "Ctrl+3", "⌘3"],
    ["Mod++ Mod+− Mod+0", "Ctrl++ Ctrl+− Ctrl+0", "⌘+ ⌘− ⌘0"],
    ["Alt+↑↓", "Alt+↑↓", "⌥↑↓"],
    ["Shift+← →", "Shift+← →", "⇧← →"],
    ["Esc", "Esc", "Esc"],
    ["0–9", "0–9", "0–9"],
  ])("write %s as %s, or %s on a Mac", (combination, pc, mac) => {
    setKeyStyle("pc");
    expect(keys(combination)).toBe(pc);
    setKeyStyle("mac");
    expect(keys(combination)).toBe(mac);
  });

  it("take Ctrl on the platform the tests run on", () => {
    expect(navigator.platform + navigator.userAgent).not.toMatch(/Mac/);
    expect(keys("Mod+Z")).toBe("Ctrl+Z");
  });
});
