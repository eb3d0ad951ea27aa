// Moves the focus of the entry screens from the field just left to the next one without losing a
// key on the way. Where the next field is on screen already and no pause is wanted, the focus moves
// at once. Where it moves later (after a render of another rider or judge, or after the screen's
// own pause), every key typed meanwhile is held instead of reaching the field left (where it would
// change the mark just saved) or the page, and is handed to the next field once it has the focus,
// in order, as if typed there: a mark and Enter typed ahead land in the next movement and go on.

/** Whether the focus waits for the next field, holding the keys typed meanwhile. */
let waiting: { find(): HTMLElement | null | undefined; then?(field: HTMLElement): void; keys: KeyboardEvent[]; timer: number; since: number } | null = null;
/** The keys this module hands on itself, which it must not hold again. */
const handed = new WeakSet<Event>();

/**
 * How long the focus waits for a field that is not on screen yet, in milliseconds, before it gives
 * up. Counted in time, not frames: on a loaded machine the render that brings the next field can
 * take well over a second's worth of frames, and the keys held for it must not be lost meanwhile.
 */
const PATIENCE = 5_000;

function stopWaiting() {
  if (!waiting) return;
  window.clearTimeout(waiting.timer);
  waiting = null;
  window.removeEventListener("keydown", holdKey, true);
  window.removeEventListener("mousedown", stopWaiting, true);
}

function holdKey(event: KeyboardEvent) {
  // Keys with Ctrl, Alt or Cmd are the screens' own commands (another rider, the jump box).
  if (!waiting || handed.has(event) || event.defaultPrevented || event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  waiting.keys.push(event);
}

function arrive() {
  if (!waiting) return;
  const field = waiting.find();
  if (!field?.isConnected) {
    // The field comes with the next render: look again at the next frame.
    if (performance.now() - waiting.since > PATIENCE) return stopWaiting();
    window.requestAnimationFrame(arrive);
    return;
  }
  const { keys, then } = waiting;
  stopWaiting();
  field.focus();
  then?.(field);
  land(field, keys);
}

/**
 * Types the held keys into the field once it has the focus. A field that takes no focus (disabled:
 * the starter does not start, the class is final) drops them: typed into whatever kept the focus,
 * they would change another field.
 */
function land(field: HTMLElement, keys: KeyboardEvent[]) {
  if (document.activeElement === field) replay(keys);
}

/** Drops a focus on its way to a field, and the keys held for it. */
export function dropHandFocus(): void {
  stopWaiting();
}

/** Types the keys into the focused element one after the other; a key that moves on again holds the rest. */
function replay(keys: KeyboardEvent[]) {
  for (let at = 0; at < keys.length; at++) {
    if (waiting) {
      waiting.keys.push(...keys.slice(at));
      return;
    }
    type(keys[at]);
  }
}

const TABBABLE = 'input:not([type="hidden"]), select, textarea, button, a[href], [tabindex]';

/** Moves the focus to the next (or previous) element that Tab reaches, as Tab itself does. */
function tabFrom(from: HTMLElement, backward: boolean) {
  const reachable = [...document.querySelectorAll<HTMLElement>(TABBABLE)].filter((el) => el === from || (el.tabIndex >= 0 && !(el as HTMLInputElement).disabled && el.getClientRects().length > 0));
  const at = reachable.indexOf(from);
  if (at < 0) return;
  reachable[at + (backward ? -1 : 1)]?.focus();
}

function type(key: KeyboardEvent) {
  const target = document.activeElement instanceof HTMLElement ? document.activeElement : document.body;
  const event = new KeyboardEvent("keydown", { key: key.key, code: key.code, shiftKey: key.shiftKey, bubbles: true, cancelable: true });
  handed.add(event);
  if (!target.dispatchEvent(event)) return;
  // A key made here has no default action of its own: Tab moves on as the browser's Tab would.
  if (key.key === "Tab") return tabFrom(target, key.shiftKey);
  if (!(target instanceof HTMLInputElement) || target.readOnly || target.disabled) return;
  const text = target.value;
  const start = target.selectionStart ?? text.length;
  const end = target.selectionEnd ?? text.length;
  let next: string;
  let caret: number;
  if (key.key.length === 1) {
    next = text.slice(0, start) + key.key + text.slice(end);
    caret = start + 1;
  } else if (key.key === "Backspace" || key.key === "Delete") {
    const from = start !== end ? start : key.key === "Backspace" ? Math.max(0, start - 1) : start;
    const to = start !== end ? end : key.key === "Delete" ? Math.min(text.length, end + 1) : end;
    next = text.slice(0, from) + text.slice(to);
    caret = from;
  } else return;
  // Set through the element's own setter so that the page's input handling sees a typed change.
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set?.call(target, next);
  target.setSelectionRange(caret, caret);
  target.dispatchEvent(new Event("input", { bubbles: true }));
}

/**
 * Gives the focus to the field `find` names: at once when `delay` is 0 and the field is on screen,
 * else after `delay` milliseconds (and the render that brings the field), holding the keys typed
 * until then for it; `then` follows the focus. A click in the meantime chooses another place: the
 * move is dropped.
 */
export function handFocus(find: () => HTMLElement | null | undefined, delay: number, then?: (field: HTMLElement) => void): void {
  const earlier = waiting?.keys ?? [];
  stopWaiting();
  const field = delay === 0 ? find() : null;
  if (field?.isConnected) {
    field.focus();
    then?.(field);
    land(field, earlier);
    return;
  }
  waiting = { find, then, keys: earlier, timer: window.setTimeout(arrive, delay), since: performance.now() };
  window.addEventListener("keydown", holdKey, true);
  window.addEventListener("mousedown", stopWaiting, true);
}
