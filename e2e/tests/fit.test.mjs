// The screens fit a small window, in the real window (French page, the practice show): at 800 px
// wide (the page in a frame of that width, since the window itself cannot be made narrower than its
// minimum) and at the window's minimum size, every control and every column of a table is either in
// view or behind a sideways scroll whose bar the user can reach, and no two controls overlap. The
// results entry table is checked cell by cell: each one can be brought into view and is seen there.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { openClass, press } from "../lib/keyboard.mjs";

const SLOW = { timeout: 60_000 };

let app;
let show;
let jumping;

before(async () => {
  app = await startCorvano({ name: "fit" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 20);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  const lines = (await app.call("results", { show, class: id })).lines.filter((line) => !line.not_starting);
  const { fields } = await app.call("results", { show, class: id });
  for (const [k, line] of lines.slice(0, 3).entries()) {
    const values = Object.fromEntries(fields.map((field) => [field, field.includes("zeit") ? String(70 + k) : "4"]));
    await app.call("edit_result", { show, class: id, entry: line.entry, values });
  }
  jumping = { id, number: published.number };
  // The class page opens on the tab used last: the entry tab from here on.
  await openClass(app, show, id, published.number);
  await press(app, "e");
  await app.waitForText('[data-testid="results-entry"]', "Statut", SLOW);
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const place = (view) => `#/show/${encodeURIComponent(show)}/${view}`;
const SCREENS = () => [
  ["library", "#/", "h1"],
  ["classes", place("classes"), "main"],
  ["results entry", place(`classes/${encodeURIComponent(jumping.id)}`), '[data-testid="results-entry"] table, [data-testid="result-list"]'],
  ["participants", place("participants"), "main"],
  ["officials", place("officials"), "main"],
  ["prints", place("prints"), "main"],
  ["sending", place("sending"), '[data-testid="sending-screen"]'],
  ["history", place("history"), "main"],
];

// What the user cannot reach or use on the page shown in the frame `frame` (or the window itself
// when null): a control or table cell cut off by a box that does not scroll, or behind a sideways
// scroll whose scroll bar lies off screen (a box taller than the window); one past the window's
// edge with nothing to scroll; two controls on top of each other.
const PROBLEMS = `
  const doc = arguments[0] ? document.getElementById(arguments[0]).contentDocument : document;
  const win = doc.defaultView;
  const problems = new Set();
  const name = (el) => (el.getAttribute("aria-label") || el.innerText || el.value || el.placeholder || el.tagName).trim().replace(/\\s+/g, " ").slice(0, 40);
  const shown = (el) => {
    const r = el.getBoundingClientRect();
    const style = win.getComputedStyle(el);
    return r.width > 2 && r.height > 2 && style.visibility !== "hidden" && style.opacity !== "0" && !el.closest('[aria-hidden="true"]');
  };
  const all = [...doc.body.querySelectorAll('button, input:not([type="hidden"]), select, textarea, a[href], [role="tab"], th, td')].filter(shown);
  for (const el of all) {
    const r = el.getBoundingClientRect();
    let handled = false;
    for (let a = el.parentElement; a && a !== doc.body; a = a.parentElement) {
      const style = win.getComputedStyle(a);
      if (style.overflowX === "visible") continue;
      const box = a.getBoundingClientRect();
      if (r.right <= box.right + 1 && r.left >= box.left - 1) continue;
      const scrolls = (style.overflowX === "auto" || style.overflowX === "scroll") && a.scrollWidth > a.clientWidth;
      if (!scrolls) problems.add("cut off: " + name(el));
      else if (box.height > win.innerHeight) problems.add("behind a sideways scroll whose bar is off screen: " + name(el));
      handled = true;
      break;
    }
    if (!handled && r.right > win.innerWidth + 1 && doc.scrollingElement.scrollWidth <= win.innerWidth) problems.add("past the window's edge: " + name(el));
  }
  // Bars fixed to the window (the bottom navigation, a toast) lie over the page by design: the
  // page scrolls under them, and leaves room at its end.
  const fixed = (el) => {
    for (let a = el; a; a = a.parentElement) if (win.getComputedStyle(a).position === "fixed") return true;
    return false;
  };
  // The part of a control left visible by the boxes that clip it (a scrolled box hides the rows
  // scrolled out of it).
  const visible = (el) => {
    const r = el.getBoundingClientRect();
    let [left, top, right, bottom] = [r.left, r.top, r.right, r.bottom];
    for (let a = el.parentElement; a && a !== doc.body; a = a.parentElement) {
      const style = win.getComputedStyle(a);
      if (style.overflowX === "visible" && style.overflowY === "visible") continue;
      const box = a.getBoundingClientRect();
      [left, top, right, bottom] = [Math.max(left, box.left), Math.max(top, box.top), Math.min(right, box.right), Math.min(bottom, box.bottom)];
    }
    // Cells that stay in place while their row scrolls sideways hide what is scrolled under them,
    // as a box's edge hides what is scrolled out of it.
    const own = el.closest("td, th");
    for (const cell of own && own.parentElement ? own.parentElement.children : []) {
      if (cell === own || win.getComputedStyle(cell).position !== "sticky") continue;
      const c = cell.getBoundingClientRect();
      if (c.left + c.right < r.left + r.right) left = Math.max(left, c.right);
      else right = Math.min(right, c.left);
    }
    return { left, top, right, bottom };
  };
  const controls = all.filter((el) => el.matches('button, input, select, textarea, a[href], [role="tab"]') && win.getComputedStyle(el).pointerEvents !== "none" && !fixed(el));
  for (let i = 0; i < controls.length; i++) {
    const a = visible(controls[i]);
    for (let j = i + 1; j < controls.length; j++) {
      if (controls[i].contains(controls[j]) || controls[j].contains(controls[i])) continue;
      const b = visible(controls[j]);
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (w > 2 && h > 2) problems.add("overlapping: " + name(controls[i]) + " / " + name(controls[j]));
    }
  }
  return [...problems];
`;

// Each cell of the results table's middle row brought into view as the user would (the page and
// the table scrolled so the cell shows) is the element seen at its centre; answers the cells not seen.
const UNSEEN_CELLS = `
  const doc = arguments[0] ? document.getElementById(arguments[0]).contentDocument : document;
  const rows = doc.querySelectorAll('[data-testid="results-entry"] tbody tr');
  const row = rows[Math.floor(rows.length / 2)];
  const unseen = [];
  [...row.cells].forEach((cell, column) => {
    cell.scrollIntoView({ block: "center", inline: "center" });
    const r = cell.getBoundingClientRect();
    const seen = doc.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    if (!seen || !cell.contains(seen)) unseen.push(column + 1);
  });
  return unseen;
`;

// Counts the native calls of a page that are not answered yet (`__corvanoCalls.open`), by wrapping
// its message handler. Given a frame, it waits for the frame's next page and wraps it before that
// page runs any script of its own, so every call of the page is counted (`whole`); given none, it
// wraps the window's page as it is, and calls already under way are not counted.
const COUNT_CALLS = `
  function countCalls(frame) {
    const wrap = (page, whole) => {
      const calls = { open: 0, whole };
      const handler = page.webkit.messageHandlers.corvano;
      const post = handler.postMessage.bind(handler);
      handler.postMessage = (message) => {
        calls.open += 1;
        const answer = post(message);
        const answered = () => (calls.open -= 1);
        answer.then(answered, answered);
        return answer;
      };
      page.__corvanoCalls = calls;
    };
    if (!frame) return wrap(window, false);
    // The frame's window object stays the same from page to page; its document is the page's.
    const blank = frame.contentDocument;
    const end = performance.now() + 60000;
    const watch = () => {
      const page = frame.contentWindow;
      if (!page || frame.contentDocument === blank || page.location.href === "about:blank") {
        if (performance.now() < end) setTimeout(watch, 0);
        return;
      }
      // The page's own script has not run while its root holds no React root.
      const root = page.document.getElementById("root");
      const ran = !!root && Object.keys(root).some((key) => key.startsWith("__reactContainer"));
      wrap(page, !ran);
    };
    watch();
  }
`;

// Waits until the page (of the frame `arguments[0]`, or the window's) has its data: no native call
// unanswered, nothing marked busy (the screens' loading rows), and the layout of its controls and
// cells and its text unchanged for a while. Answers whether it settled so.
const SETTLED = `
  const [id, done] = arguments;
  const page = id ? document.getElementById(id).contentWindow : window;
  const calls = page.__corvanoCalls;
  if (!calls) return done(false);
  const doc = page.document;
  const shape = () => {
    const boxes = [...doc.body.querySelectorAll('button, input, select, textarea, a[href], [role="tab"], th, td')].map((el) => {
      const r = el.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height].map(Math.round).join(",");
    });
    return [doc.documentElement.scrollWidth, doc.documentElement.scrollHeight, doc.body.innerText, ...boxes].join("|");
  };
  const end = performance.now() + 20000;
  let last = shape();
  let since = performance.now();
  const tick = () => {
    const now = shape();
    if (calls.open > 0 || now !== last || doc.querySelector("[aria-busy]")) {
      last = now;
      since = performance.now();
    } else if (performance.now() - since >= 250) {
      return done(true);
    }
    if (performance.now() > end) return done(false);
    setTimeout(tick, 50);
  };
  setTimeout(tick, 50);
`;

// Lets the screen's data arrive and settle: until the page settles as SETTLED says, and for a
// second and a half more when calls under way before the counting began may still be answered (or
// it did not settle). From then on, the page's calls are all counted.
async function settle(frame) {
  const page = `(arguments[0] ? document.getElementById(arguments[0]).contentWindow : window).__corvanoCalls`;
  const whole = await app.session.execute(`return !!${page}?.whole`, frame);
  const settled = await app.session.executeAsync(SETTLED, frame);
  if (!whole || !settled) await new Promise((done) => setTimeout(done, 1500));
  await app.session.execute(`const calls = ${page}; if (calls) calls.whole = true;`, frame);
}

async function framed(width, height, hash, ready) {
  await app.session.execute(
    `${COUNT_CALLS}
     document.body.innerHTML = '<iframe id="small" style="width:' + arguments[0] + 'px;height:' + arguments[1] + 'px;border:0"></iframe>';
     const frame = document.getElementById("small");
     countCalls(frame);
     frame.src = "index.html" + arguments[2];`,
    width,
    height,
    hash,
  );
  await waitUntil(`${hash} in the frame`, () =>
    app.session.execute(`const page = document.getElementById("small").contentDocument; return !!page && !!page.querySelector(arguments[0]);`, ready),
    SLOW,
  );
  await settle("small");
}

test("at 800 px wide, every cell of the results table can be brought into view and is seen", async () => {
  await framed(800, 600, place(`classes/${encodeURIComponent(jumping.id)}`), '[data-testid="results-entry"] table');
  await app.screenshot("results-800");
  assert.deepEqual(await app.session.execute(UNSEEN_CELLS, "small"), [], "columns not seen");
  assert.deepEqual(await app.session.execute(PROBLEMS, "small"), []);
  await app.reload();
});

// The problems of each main screen shown in a frame of this size, by screen.
async function framedProblems(width, height) {
  const found = {};
  for (const [label, hash, ready] of SCREENS()) {
    await framed(width, height, hash, ready);
    const problems = await app.session.execute(PROBLEMS, "small");
    if (problems.length) found[label] = problems;
  }
  await app.screenshot(`screens-${width}`);
  await app.reload();
  return found;
}

test("at 800 px wide, the main screens leave nothing out of reach and no control on another", async () => {
  assert.deepEqual(await framedProblems(800, 600), {});
});

test("at phone width, the main screens leave nothing out of reach and no control on another", async () => {
  assert.deepEqual(await framedProblems(390, 844), {});
});

test("at the window's minimum size, the main screens leave nothing out of reach and no control on another", async () => {
  // The window is asked for less than its minimum: it keeps to the minimum, 1000 × 640.
  await app.session.command("POST", "/window/rect", { width: 800, height: 600 });
  await waitUntil("the window at its minimum size", async () => {
    const [width, height] = await app.session.execute("return [innerWidth, innerHeight]");
    return width === 1000 && height === 640;
  }, SLOW);
  const found = {};
  try {
    await app.session.execute(`${COUNT_CALLS} countCalls(null);`);
    for (const [label, hash, ready] of SCREENS()) {
      await app.session.execute("location.hash = arguments[0]", hash);
      await waitUntil(`${label} shown`, () => app.session.execute("return !!document.querySelector(arguments[0])", ready), SLOW);
      await settle(null);
      const problems = await app.session.execute(PROBLEMS, null);
      if (label === "results entry") {
        const unseen = await app.session.execute(UNSEEN_CELLS, null);
        if (unseen.length) problems.push(`columns not seen: ${unseen.join(", ")}`);
      }
      if (problems.length) found[label] = problems;
    }
    await app.screenshot("minimum");
  } finally {
    await app.session.command("POST", "/window/rect", { width: 1440, height: 900 });
  }
  assert.deepEqual(found, {});
});
