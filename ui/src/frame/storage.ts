// The page's stored preferences. A storage that cannot be read or written (private mode, a full
// quota) never stops the page: reads give the default, writes are skipped.

type Area = "local" | "session";

function area(which: Area): Storage | null {
  try {
    return which === "local" ? window.localStorage : window.sessionStorage;
  } catch {
    return null;
  }
}

export function readStored(key: string, which: Area = "local"): string | null {
  try {
    return area(which)?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

export function writeStored(key: string, value: string | null, which: Area = "local"): void {
  try {
    const storage = area(which);
    if (!storage) return;
    if (value === null) storage.removeItem(key);
    else storage.setItem(key, value);
  } catch {
    // A failing storage is ignored.
  }
}

/** The stored value when it is one of `allowed`, else `fallback`. */
export function readChoice<T extends string>(key: string, allowed: readonly T[], fallback: T, which: Area = "local"): T {
  const value = readStored(key, which);
  return value !== null && (allowed as readonly string[]).includes(value) ? (value as T) : fallback;
}

/** A stored on/off flag: "1" is on, anything else off. */
export function readFlag(key: string): boolean {
  return readStored(key) === "1";
}

export function writeFlag(key: string, on: boolean): void {
  writeStored(key, on ? "1" : "0");
}
