// Keeps the field being typed into in full view on the show's screens. The browser brings a
// focused field into its scrolled box, but not clear of what lies over that box: the toast, the
// narrow layout's header and bottom bar (marked `data-covers` "top" or "bottom") and the head of the
// field's own table when it stays in place (sticky). Whenever the focus moves, a toast comes or
// goes, or the window changes size, each box that scrolls the field is scrolled just enough that
// the field lies clear of them all, a few pixels apart.

import { useEffect } from "react";

const MARGIN = 8;
const OVERLAY_BAR = 16;
const REVEALED = "input, select, textarea, button";

/** The boxes that scroll the element vertically, the innermost first, then the page itself. */
function scrollingBoxes(element: HTMLElement): HTMLElement[] {
  const boxes: HTMLElement[] = [];
  for (let box = element.parentElement; box && box !== document.body && box !== document.documentElement; box = box.parentElement) {
    const overflow = getComputedStyle(box).overflowY;
    if ((overflow === "auto" || overflow === "scroll") && box.scrollHeight > box.clientHeight) boxes.push(box);
  }
  const page = document.scrollingElement as HTMLElement | null;
  if (page) boxes.push(page);
  return boxes;
}

/** The head of the element's table when it stays at the top of `box` while the rows scroll. */
function stuckHeadBottom(element: HTMLElement, box: HTMLElement, boxTop: number): number | null {
  const head = element.closest("table")?.tHead;
  if (!head) return null;
  const style = getComputedStyle(head);
  if (style.position !== "sticky") return null;
  // The head sticks in the nearest box that scrolls; only that one counts.
  const own = scrollingBoxes(head)[0];
  if (own !== box) return null;
  return boxTop + (parseFloat(style.top) || 0) + head.getBoundingClientRect().height;
}

/** Scrolls the boxes of the focused field of the main area so that it lies clear of what covers it. */
export function revealFocused(): void {
  const field = document.activeElement;
  if (!(field instanceof HTMLElement) || !field.matches(REVEALED) || !field.closest("main")) return;
  const covers = [...document.querySelectorAll<HTMLElement>("[data-covers]")].map((cover) => ({ side: cover.dataset.covers, rect: cover.getBoundingClientRect() }));
  for (const box of scrollingBoxes(field)) {
    const page = box === document.scrollingElement;
    // A box's own view: inside its borders and above its sideways scroll bar (one drawn over the
    // rows, as overlay scroll bars are, takes the rows' room: it is left about 16 px).
    const outer = box.getBoundingClientRect();
    const bar = !page && box.scrollWidth > box.clientWidth + 1 && box.offsetHeight - box.clientHeight - 2 * box.clientTop < 1 ? OVERLAY_BAR : 0;
    const shown = page ? { top: 0, bottom: window.innerHeight } : { top: outer.top + box.clientTop, bottom: outer.top + box.clientTop + box.clientHeight - bar };
    const r = field.getBoundingClientRect();
    let top = shown.top + MARGIN;
    let bottom = shown.bottom - MARGIN;
    for (const { side, rect } of covers) {
      if (rect.height === 0 || rect.right <= r.left || rect.left >= r.right) continue;
      if (rect.bottom <= shown.top || rect.top >= shown.bottom) continue;
      if (side === "bottom") bottom = Math.min(bottom, rect.top - MARGIN);
      else top = Math.max(top, rect.bottom + MARGIN);
    }
    const head = stuckHeadBottom(field, box, page ? 0 : shown.top);
    if (head !== null) top = Math.max(top, head + MARGIN);
    let delta = 0;
    if (r.bottom > bottom) delta = r.bottom - bottom;
    // A field taller than the room left shows its top.
    if (r.top - delta < top) delta = r.top - top;
    if (Math.abs(delta) >= 1) box.scrollTop += delta;
  }
}

/** Whether some of the element lies in the view of the box that scrolls it (and of the window): one
 * scrolled away on purpose is left where it is. */
function partlyShown(element: HTMLElement): boolean {
  const r = element.getBoundingClientRect();
  const box = scrollingBoxes(element)[0];
  const view = box && box !== document.scrollingElement ? box.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
  return r.bottom > Math.max(0, view.top) && r.top < Math.min(window.innerHeight, view.bottom);
}

/** Brings the focused field clear of a toast that came over it; a field the view was scrolled away
 * from stays where it is (the view is wherever the user, or the next click, took it). */
export function revealFocusedIfShown(): void {
  const field = document.activeElement;
  if (field instanceof HTMLElement && partlyShown(field)) revealFocused();
}

/** Whether the focused field shows where it was pointed at: its centre is the field itself. */
function centreSeen(field: Element): boolean {
  const r = field.getBoundingClientRect();
  const seen = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return seen !== null && field.contains(seen);
}

/**
 * Keeps the focused field in view while the component is shown (the show's frame). A field reached
 * by the keyboard is brought clear at once, once more after the browser's own scrolling unless the
 * pointer was pressed or the focus moved meanwhile, and again whenever its table changes size while
 * it is typed into and still (partly) in view, unless the view was scrolled by hand since (a row
 * above that grows with the note its save brought moves it down, under the toast or out of its
 * box). A field that a click focuses was seen where it was clicked: it is moved only when its
 * centre lies hidden, and then as the button is released (not while it is pressed, when the release
 * would land on something else and the click be lost), never later: a page that scrolls a clicked
 * field clear long after the click moves whatever the next click was aimed at.
 */
export function useRevealFocused(): void {
  useEffect(() => {
    let frame = 0;
    let pressed = false;
    let waiting = false;
    let presses = 0;
    // The field reached by the keyboard, while nothing was pressed since.
    let typedInto: Element | null = null;
    const resized = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(() => {
      if (typedInto instanceof HTMLElement && document.activeElement === typedInto && partlyShown(typedInto)) revealFocused();
    });
    const reveal = () => {
      if (pressed) {
        waiting = true;
        return;
      }
      typedInto = document.activeElement;
      resized?.disconnect();
      const table = typedInto?.closest("table");
      if (table) resized?.observe(table);
      revealFocused();
      // Once more after the browser's own scrolling and the page's next drawing, unless the user
      // went on meanwhile.
      const field = document.activeElement;
      const seenPresses = presses;
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(() => {
        if (document.activeElement === field && presses === seenPresses) revealFocused();
      });
    };
    // The user looks elsewhere: nothing brings the field back on its own.
    const lookAway = () => {
      typedInto = null;
      resized?.disconnect();
    };
    const press = () => {
      pressed = true;
      presses += 1;
      lookAway();
      cancelAnimationFrame(frame);
    };
    const release = () => {
      pressed = false;
      if (!waiting) return;
      waiting = false;
      const field = document.activeElement;
      if (field instanceof HTMLElement && !centreSeen(field)) revealFocused();
    };
    // A release the page never saw (outside the window) ends with the next key.
    const typed = () => release();
    // Touch focuses on the mouse events that follow the pointer's: both kinds count.
    const pressNames = ["pointerdown", "mousedown"];
    const releaseNames = ["pointerup", "pointercancel", "mouseup"];
    document.addEventListener("focusin", reveal);
    document.addEventListener("keydown", typed, true);
    for (const name of pressNames) document.addEventListener(name, press, true);
    for (const name of releaseNames) document.addEventListener(name, release, true);
    const scrolledByHand = ["wheel", "touchmove"];
    for (const name of scrolledByHand) document.addEventListener(name, lookAway, { capture: true, passive: true });
    const onResize = () => {
      if (!pressed) revealFocused();
    };
    window.addEventListener("resize", onResize);
    return () => {
      cancelAnimationFrame(frame);
      resized?.disconnect();
      document.removeEventListener("focusin", reveal);
      document.removeEventListener("keydown", typed, true);
      for (const name of pressNames) document.removeEventListener(name, press, true);
      for (const name of releaseNames) document.removeEventListener(name, release, true);
      for (const name of scrolledByHand) document.removeEventListener(name, lookAway, true);
      window.removeEventListener("resize", onResize);
    };
  }, []);
}
