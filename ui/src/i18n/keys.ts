// The names of keys that the page shows in hints, tooltips and toasts. A Mac keyboard prints
// ⌘, ⇧ and ⌥ on its keys; every other keyboard prints Ctrl, Shift and Alt. The platform the page
// runs on is looked at once, here, and every screen writes its key hints through `keys`.

export type KeyStyle = "mac" | "pc";

function platformStyle(): KeyStyle {
  if (typeof navigator === "undefined") return "pc";
  const hinted = (navigator as Navigator & { userAgentData?: { platform?: string } }).userAgentData?.platform;
  const platform = hinted || navigator.platform || navigator.userAgent || "";
  return /Mac|iPhone|iPad|iPod/i.test(platform) ? "mac" : "pc";
}

let style: KeyStyle = platformStyle();

/** Lets tests show the keys of the other platform; the page itself never calls it. */
export function setKeyStyle(next: KeyStyle): void {
  style = next;
}

const NAMES: Record<KeyStyle, Record<"Mod" | "Shift" | "Alt", string>> = {
  mac: { Mod: "⌘", Shift: "⇧", Alt: "⌥" },
  pc: { Mod: "Ctrl", Shift: "Shift", Alt: "Alt" },
};

/**
 * A key combination written for this platform. The combination names its modifiers "Mod" (Ctrl,
 * or ⌘ on a Mac), "Shift" and "Alt", joined to the key by "+": "Mod+Z" gives "Ctrl+Z" or "⌘Z",
 * "Mod+Shift+Z" gives "Ctrl+Shift+Z" or "⌘⇧Z", "Shift+← →" gives "Shift+← →" or "⇧ ← →".
 * Several combinations separated by spaces are written one by one.
 */
export function keys(combination: string): string {
  return combination
    .split(" ")
    .map((part) => keyCombination(part))
    .join(" ");
}

function keyCombination(part: string): string {
  const pieces = part.split(/\+(?=.)/);
  const key = pieces.pop() ?? "";
  if (pieces.length === 0 || !pieces.every((piece) => piece in NAMES.pc)) return part;
  const names = pieces.map((piece) => NAMES[style][piece as keyof (typeof NAMES)["pc"]]);
  if (style === "mac") return names.join("") + key;
  return [...names, key].join("+");
}

/** The zoom keys: larger, smaller, as it was. */
export const ZOOM_KEYS = keys("Mod++ Mod+− Mod+0");
