// The field being typed into stays in full view, in the real window (French page, the practice
// show) at the window's minimum size (1000 × 640), at 1024 × 768 and at 1440 × 900: going down a
// whole class with Enter, each field that takes the focus is seen whole, clear of the toast of the
// save before, of the bottom bar and of the table's head, which stays in place once the rows
// scroll. From 1024 px the frame has its sidebar: at 1024 × 768, open and folded, a jump-off class
// wider than the pane keeps its reading columns (start number, rider, status, rank, penalties and
// time) in view while its fields are typed into. A save's toast that comes once the view was taken
// away from the field leaves the view where it is. A jumping class of two rounds and a jump-off
// (German at 1440 × 900, 1100 × 800 and 1024 × 768, the sidebar open and folded; French and Italian
// at 1440 × 900) shows, while each of its fields is typed down, every field of the row, the round
// titles over them, the status, the rank and the computed faults and time together, none covering
// another and no value cut, and so does a driving class's cones phase of two rounds at 1024 × 768
// in the three languages; a marathon, too wide for the pane, keeps the field typed into and its
// head clear of the columns that stay in place.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { chord, KEY, openClass, press } from "../lib/keyboard.mjs";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

const SIZES = [
  [1000, 640],
  [1024, 768],
  [1440, 900],
];

let app;
let show;
let jumping; // { id, number, fields }
let dressage; // { id, number, judge, movements }
let rounds; // { id, number, fields }: two rounds and a jump-off
let marathon; // { id, number, fields }
let conesTwice; // { id, number, fields }: a cones phase of two rounds

before(async () => {
  app = await startCorvano({ name: "entry-view" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  // The biggest jumping class, judged by a table with a jump-off: four alike input columns.
  const [published] = view.not_set_up.filter((row) => row.discipline === "CS").sort((a, b) => b.entries - a.entries);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  const details = await app.call("class_details", { show, class: id });
  let fields = [];
  for (const table of details.scoring_tables) {
    await app.call("edit_class", { show, class: id, scoring_table: table.id });
    ({ fields } = await app.call("results", { show, class: id }));
    if (fields.length === 4 && fields.some((field) => field.includes("stechen"))) break;
  }
  assert.equal(fields.length, 4, "a table with a jump-off");
  jumping = { id, number: published.number, fields };

  const other = view.not_set_up.find((row) => row.discipline === "CD" && row.entries >= 2);
  const { class: cd } = await app.call("set_up_class", { show, published: other.id });
  const [official] = await app.call("find_officials", { show, query: "" });
  await app.call("set_role", { show, class: cd, person: official.person, role: "DRI", letter: "C" });
  let sheets = await app.call("sheets", { show, class: cd });
  if (!sheets.riders.some((rider) => rider.programme !== null)) {
    const [programme] = await app.call("programmes", { show, class: cd });
    await app.call("edit_class", { show, class: cd, programme: programme.id });
    sheets = await app.call("sheets", { show, class: cd });
  }
  const rider = sheets.riders.find((r) => !r.not_starting);
  const movements = sheets.programmes[String(rider.programme)].sections.flatMap((section) => section.movements.map((m) => m.number));
  dressage = { id: cd, number: other.number, judge: sheets.judges[0], rider, movements };

  // Two rounds and a jump-off, six fields: the first three starters with results, the fourth out.
  const two = view.not_set_up.find((row) => row.discipline === "CS" && row.number === "14");
  const { class: twoId } = await app.call("set_up_class", { show, published: two.id });
  const results = await app.call("results", { show, class: twoId });
  assert.equal(results.fields.length, 6, "class 14 has two rounds and a jump-off");
  const values = ["4", "40.2", "0", "38", "8", "40.25"];
  const ridden = results.lines.filter((line) => !line.not_starting);
  for (const line of ridden.slice(0, 3)) {
    await app.call("edit_result", { show, class: twoId, entry: line.entry, values: Object.fromEntries(results.fields.map((field, i) => [field, values[i]])) });
  }
  await app.call("edit_result", { show, class: twoId, entry: ridden[3].entry, values: { [results.fields[0]]: "12" }, out: results.reasons[0].code });
  rounds = { id: twoId, number: two.number, fields: results.fields };

  // A driving class's marathon: more fields than any pane holds.
  const driving = view.not_set_up.find((row) => row.discipline === "CA" && row.number === "10");
  const { class: parent } = await app.call("set_up_class", { show, published: driving.id });
  const phase = (await app.call("show", { show })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "marathon");
  marathon = { id: phase.id, number: phase.number, fields: (await app.call("results", { show, class: phase.id })).fields };
  // Its cones of two rounds: six fields, each headed by a label of its own.
  const cones = (await app.call("show", { show })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "cones");
  await app.call("set_class_details", { show, class: cones.id, driving: { cones: "a", rounds: 2, international: false, allowed: { "1:FA": "150", "2:FA": "150" } } });
  const conesView = await app.call("results", { show, class: cones.id });
  const firstDriver = conesView.lines.find((line) => !line.not_starting);
  await app.call("edit_result", { show, class: cones.id, entry: firstDriver.entry, values: Object.fromEntries(conesView.fields.map((field) => [field, field.startsWith("zeit") ? "102.5" : "5"])) });
  conesTwice = { id: cones.id, number: cones.number, fields: conesView.fields };
});
after(async () => {
  await app?.session.command("POST", "/window/rect", { width: 1440, height: 900 }).catch(() => {});
  await app?.close();
});

const test = (name, body) => windowTest(name, () => app, body);

async function sized(width, height) {
  await app.session.command("POST", "/window/rect", { width, height });
  await waitUntil(`the window at ${width} × ${height}`, async () => {
    const [w, h] = await app.session.execute("return [innerWidth, innerHeight]");
    return w === width && h === height;
  });
}

// What keeps the focused element from being seen whole: its corners and centre (2 px in) must
// each show the element itself, not the toast, a bar, a table head or nothing at all.
const HIDDEN = `
  const el = document.activeElement;
  if (!el || el === document.body) return "no focus";
  const r = el.getBoundingClientRect();
  const points = [[r.left + 2, r.top + 2], [r.right - 2, r.top + 2], [r.left + 2, r.bottom - 2], [r.right - 2, r.bottom - 2], [(r.left + r.right) / 2, (r.top + r.bottom) / 2]];
  for (const [x, y] of points) {
    const seen = document.elementFromPoint(x, y);
    if (!seen || !el.contains(seen)) return (el.getAttribute("aria-label") || el.tagName) + " under " + (seen ? (seen.closest("[data-testid]")?.dataset.testid || seen.closest("nav, header, thead")?.tagName || seen.tagName) : "nothing");
  }
  return null;
`;

// The head cells of a table scrolled past its top: each is what shows at its own centre. A table
// that scrolls sideways under its fixed columns counts the heads of the columns seen in the
// focused row.
const HEADS_UNSEEN = `
  const table = document.querySelector(arguments[0]);
  if (table.getBoundingClientRect().top >= 0) return "not scrolled";
  const seen = (el) => {
    const r = el.getBoundingClientRect();
    const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return !!hit && el.contains(hit);
  };
  const row = document.activeElement?.closest("tr");
  const cells = [...table.tHead.rows[table.tHead.rows.length - 1].cells];
  return cells.filter((cell, i) => (!row || !row.cells[i] || seen(row.cells[i])) && !seen(cell)).map((cell) => cell.textContent.trim() || "(empty)");
`;

// Types `typed` and Enter in each field from the focused one on, `steps` times; after each save
// (seen by `saved(k)`), the field that took the focus must be seen whole. Answers what was not.
async function downTheClass(label, steps, typed, saved) {
  const hidden = [];
  for (let k = 0; k < steps && hidden.length < 3; k++) {
    await press(app, typed, KEY.enter);
    await waitUntil(`${label}: save ${k + 1}`, () => saved(k));
    await app.waitForText('[data-testid="toast"]', "Fait");
    try {
      await waitUntil(`${label}: field ${k + 2} in view`, async () => (await app.session.execute(HIDDEN)) === null, { timeout: 3_000 });
    } catch {
      hidden.push(`${label} after ${k + 1}: ${await app.session.execute(HIDDEN)}`);
    }
  }
  return hidden;
}

test("results: down a whole jump-off class, each field is seen whole, the heads stay, status and rank in view", async () => {
  const problems = [];
  await openClass(app, show, jumping.id, jumping.number);
  await press(app, "e");
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  const [field] = jumping.fields;
  for (const [round, [width, height]] of SIZES.entries()) {
    await sized(width, height);
    const size = `${width}×${height}`;
    const { lines } = await app.call("results", { show, class: jumping.id });
    const starting = lines.filter((line) => !line.not_starting);
    const number = (line) => line.start_number ?? line.position;
    await app.session.execute("document.querySelector('main')?.scrollTo(0, 0); window.scrollTo(0, 0)");
    const typed = String(4 * (round + 1));
    // The first starters (the rows reach the bottom of the window) and the last ones.
    for (const [from, steps] of [
      [0, 15],
      [starting.length - 7, 6],
    ]) {
      const first = `[data-testid="result-line-${number(starting[from])}"] input`;
      await app.session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' })", first);
      await clickFirst(app, first);
      problems.push(
        ...(await downTheClass(size, steps, typed, async (k) => {
          const line = (await app.call("results", { show, class: jumping.id })).lines.find((l) => l.entry === starting[from + k].entry);
          return line.values[field] === typed;
        })),
      );
    }
    const heads = await app.session.execute(HEADS_UNSEEN, '[data-testid="results-entry"] table');
    if (heads !== "not scrolled" && heads.length) problems.push(`${size}: heads not seen: ${heads.join(", ")}`);
    const cut = await app.session.execute(`
      const heads = [...document.querySelectorAll('[data-testid="results-entry"] thead th')].filter((th) => /^(Statut|Rang)$/.test(th.textContent.trim()));
      const box = document.querySelector('[data-testid="results-scroll"]');
      const out = heads.filter((th) => { const r = th.getBoundingClientRect(); return r.left < 0 || r.right > Math.min(innerWidth, box.getBoundingClientRect().right) + 1; });
      return out.map((th) => th.textContent.trim() + " out of view");`);
    if (cut.length) problems.push(`${size}: ${cut.join(", ")}`);
    await app.screenshot(`results-${width}`);
  }
  assert.deepEqual(problems, []);
});

// What of the focused field's row is not seen: the field, and the columns read while typing, each
// seen where it is drawn at its centre.
const READING_UNSEEN = `
  const field = document.activeElement;
  const row = field?.closest("tr");
  if (!row) return ["no row focused"];
  const cells = [...row.cells];
  const seen = (el) => {
    const r = el.getBoundingClientRect();
    const x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    if (x < 0 || y < 0 || x > innerWidth || y > innerHeight) return false;
    const hit = document.elementFromPoint(x, y);
    return !!hit && el.contains(hit);
  };
  const reading = [[1, "start number"], [2, "rider"], [cells.length - 4, "status"], [cells.length - 3, "rank"], [cells.length - 2, "penalties"], [cells.length - 1, "time"]];
  return [...(seen(field) ? [] : ["the field"]), ...reading.filter(([i]) => !seen(cells[i])).map(([, name]) => name)];
`;

test("at 1024 × 768, the sidebar open and folded, a jump-off class's results keep start number, rider, status, rank, penalties and time in view while typing", async () => {
  await sized(1024, 768);
  await openClass(app, show, jumping.id, jumping.number);
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  await waitUntil("the sidebar", () => app.session.find('[data-testid="sidebar"]'));
  const folded = () => app.session.execute(`return document.querySelector('[data-testid="sidebar"]').hasAttribute("data-folded")`);
  const starting = (await app.call("results", { show, class: jumping.id })).lines.filter((line) => !line.not_starting);
  const number = (line) => line.start_number ?? line.position;
  const problems = [];
  for (const [round, fold] of [false, true].entries()) {
    if ((await folded()) !== fold) await chord(app, KEY.control, "b");
    await waitUntil(`the sidebar ${fold ? "folded" : "open"}`, async () => (await folded()) === fold);
    // The first round's penalties, at the left of the fields, and the jump-off's time, at their right.
    for (const field of [jumping.fields[0], jumping.fields[jumping.fields.length - 1]]) {
      const at = jumping.fields.indexOf(field);
      const typed = String(50 + 10 * round + at);
      // The first starter's field brought into view as a person scrolls to it: between the fixed columns.
      const inputs = await app.session.findAll(`[data-testid="result-line-${number(starting[0])}"] input`);
      await app.session.execute(`
        const input = arguments[0];
        input.scrollIntoView({ block: "center", inline: "nearest" });
        const free = input.closest("tr").cells[2].getBoundingClientRect().right + 8;
        document.querySelector('[data-testid="results-scroll"]').scrollLeft += input.getBoundingClientRect().left - free;`, { [ELEMENT]: inputs[at] });
      await app.session.click(inputs[at]);
      for (let k = 0; k < 4; k++) {
        const where = `${fold ? "folded" : "open"}, ${field}, starter ${k + 1}`;
        try {
          await waitUntil(`${where}: in view`, async () => (await app.session.execute(READING_UNSEEN)).length === 0, { timeout: 3_000 });
        } catch {
          problems.push(`${where}: ${(await app.session.execute(READING_UNSEEN)).join(", ")} not in view`);
        }
        await press(app, typed, KEY.enter);
        await waitUntil(`${where}: saved`, async () => {
          const line = (await app.call("results", { show, class: jumping.id })).lines.find((l) => l.entry === starting[k].entry);
          return Number(line.values[field]) === Number(typed);
        });
      }
    }
    await app.screenshot(`results-1024-${fold ? "folded" : "open"}`);
  }
  if ((await folded()) !== false) await chord(app, KEY.control, "b");
  await sized(1440, 900);
  assert.deepEqual(problems, []);
});

test("a save's toast that comes once the view was scrolled away from the field leaves the view where it is", async () => {
  await sized(1440, 900);
  await openClass(app, show, jumping.id, jumping.number);
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  const starting = (await app.call("results", { show, class: jumping.id })).lines.filter((line) => !line.not_starting);
  const last = starting[starting.length - 1];
  const field = `[data-testid="result-line-${last.start_number ?? last.position}"] input`;
  await app.session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' })", field);
  await clickFirst(app, field);
  // The program's answers come 300 ms late, as on a loaded machine. The
  // handler is held from the window: WebKit may otherwise collect its script
  // object and hand out a fresh one, without the slow postMessage.
  await app.session.execute(`
    const handler = window.webkit.messageHandlers.corvano;
    window.__heldHandler = handler;
    handler.__onTime = handler.postMessage.bind(handler);
    handler.postMessage = (message) => handler.__onTime(message).then((reply) => new Promise((done) => setTimeout(() => done(reply), 300)));`);
  try {
    await press(app, "7", KEY.tab);
    // Once the field that Tab reached was brought into view, the view moves to the top of the
    // table, as a person's wheel takes it, before the save's toast comes.
    const before = await app.session.executeAsync(`
      const done = arguments[arguments.length - 1];
      requestAnimationFrame(() => requestAnimationFrame(() => {
        const main = document.querySelector("main");
        main.scrollTop = 0;
        done({ top: main.scrollTop, toast: document.querySelector('[data-testid="toast"]')?.textContent ?? "" });
      }));`);
    assert.ok(!before.toast.includes(last.rider), "the save's toast comes after the view moved");
    await app.waitForText('[data-testid="toast"]', last.rider);
    await app.session.executeAsync("const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => done()))");
    assert.equal(await app.session.execute(`return document.querySelector("main").scrollTop`), before.top, "the view stays where it was taken");
  } finally {
    await app.session.execute("const handler = window.__heldHandler ?? window.webkit.messageHandlers.corvano; if (handler.__onTime) handler.postMessage = handler.__onTime; delete window.__heldHandler;");
  }
});

// What of the row being typed and of the table's head is covered or cut. Each input of the row,
// its status, rank, faults and time, and each head over the row's columns (the round titles too)
// must be the element seen at its corners and centre, lie inside the visible part of the table's
// box, and, unless it is itself a column that stays in place, between those columns; an input
// whose value is wider than it, a head whose words run past it, or a status whose text runs past
// its lines, is cut. With
// `arguments[0]` set ("focused"), only the focused field of the row and its own heads count among
// the fields, as in a table too wide to show all of them.
const COVERED = `
  const only = arguments[0] === "focused";
  const focused = document.activeElement;
  const row = focused?.closest("tr");
  if (!row) return ["no row focused"];
  const box = document.querySelector('[data-testid="results-scroll"]');
  const table = row.closest("table");
  const cells = [...row.cells];
  const clip = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  for (let a = table.parentElement; a && a !== document.body; a = a.parentElement) {
    const style = getComputedStyle(a);
    if (style.overflowX === "visible" && style.overflowY === "visible") continue;
    const r = a.getBoundingClientRect();
    Object.assign(clip, { left: Math.max(clip.left, r.left), top: Math.max(clip.top, r.top), right: Math.min(clip.right, r.right), bottom: Math.min(clip.bottom, r.bottom) });
  }
  const stuck = (el) => getComputedStyle(el.closest("td, th")).position === "sticky";
  // The band between the columns that stay in place, while the table scrolls sideways.
  const sideways = box.hasAttribute("data-sideways");
  const band = sideways ? { left: cells[2].getBoundingClientRect().right, right: cells[cells.length - 4].getBoundingClientRect().left } : { left: clip.left, right: clip.right };
  const name = (el) => (el.getAttribute("aria-label") || el.textContent.trim() || el.tagName).replace(/\s+/g, " ");
  const problems = [];
  const check = (el) => {
    const r = el.getBoundingClientRect();
    const left = stuck(el) ? clip.left : Math.max(clip.left, band.left);
    const right = stuck(el) ? clip.right : Math.min(clip.right, band.right);
    if (r.left < left - 1 || r.right > right + 1 || r.top < clip.top - 1 || r.bottom > clip.bottom + 1) return problems.push(name(el) + " out of view");
    if (el.tagName === "TH" && el.scrollWidth > el.clientWidth + 1) problems.push(name(el) + " cut");
    for (const [x, y] of [[r.left + 2, r.top + 2], [r.right - 2, r.top + 2], [r.left + 2, r.bottom - 2], [r.right - 2, r.bottom - 2], [(r.left + r.right) / 2, (r.top + r.bottom) / 2]]) {
      const hit = document.elementFromPoint(x, y);
      // The box's own scroll bars, drawn over its edge only while it scrolls, cover nothing.
      const bar = hit === box && (x > box.getBoundingClientRect().right - 12 || y > box.getBoundingClientRect().bottom - 12);
      if (!bar && (!hit || !el.contains(hit))) return problems.push(name(el) + " under " + (hit ? name(hit.closest("td, th, button") ?? hit).slice(0, 30) : "nothing"));
    }
  };
  const fieldCells = cells.slice(3, cells.length - 4);
  const columns = only ? [cells.indexOf(focused.closest("td"))] : fieldCells.map((cell) => cells.indexOf(cell));
  for (const i of columns) {
    const input = cells[i].querySelector("input");
    if (!input) continue;
    check(input);
    if (input.scrollWidth > input.clientWidth + 1) problems.push(name(input) + " cut");
  }
  const status = cells[cells.length - 4].querySelector("button");
  check(status);
  const words = status.querySelector("span");
  if (words && words.scrollHeight > words.clientHeight + 1) problems.push(name(status) + " cut");
  for (const cell of cells.slice(-3)) check(cell);
  // The heads over the columns checked: the last head row by column, the round titles by span.
  const heads = [...table.tHead.rows];
  const last = heads[heads.length - 1];
  for (const i of [...columns, ...[1, 2, 3, 4].map((k) => cells.length - k)]) check(last.cells[i]);
  if (heads.length > 1) {
    let at = 0;
    for (const th of heads[0].cells) {
      const span = [at, at + th.colSpan];
      at += th.colSpan;
      if (!th.textContent.trim() || !columns.some((i) => i >= span[0] && i < span[1])) continue;
      check(th.querySelector("span") ?? th);
    }
  }
  return problems;
`;

async function setLanguage(language) {
  await app.session.execute('localStorage.setItem("language", arguments[0]); localStorage.setItem("class-tab", "entry")', language);
  await app.reload();
}

test("two rounds and a jump-off, and two rounds of cones: while each field is typed down, every field of the row, the round titles, status, rank, penalties and time are seen together, nothing covered or cut", async () => {
  const number = (line) => line.start_number ?? line.position;
  const folded = () => app.session.execute(`return document.querySelector('[data-testid="sidebar"]').hasAttribute("data-folded")`);
  const problems = [];
  let typed = 20;
  // German at three sizes, the sidebar open, and folded at 1024 px; French and Italian at 1440 px;
  // the cones at 1024 px, the sidebar open, in the three languages.
  const sizes = [
    [rounds, "de", 1440, 900, false],
    [rounds, "de", 1100, 800, false],
    [rounds, "de", 1024, 768, false],
    [rounds, "de", 1024, 768, true],
    [conesTwice, "de", 1024, 768, false],
    [rounds, "fr", 1440, 900, false],
    [conesTwice, "fr", 1024, 768, false],
    [rounds, "it", 1440, 900, false],
    [conesTwice, "it", 1024, 768, false],
  ];
  try {
    for (const [entry, language, width, height, fold] of sizes) {
      const starting = (await app.call("results", { show, class: entry.id })).lines.filter((line) => !line.not_starting);
      await sized(width, height);
      if ((await app.session.execute(`return localStorage.getItem("language")`)) !== language) await setLanguage(language);
      await openClass(app, show, entry.id, entry.number);
      await app.waitForText('[data-testid="results-entry"]', /Statu|Stato/);
      await waitUntil("the sidebar", () => app.session.find('[data-testid="sidebar"]'));
      if ((await folded()) !== fold) await chord(app, KEY.control, "b");
      await waitUntil(`the sidebar ${fold ? "folded" : "open"}`, async () => (await folded()) === fold);
      const where = `${entry === rounds ? "jumping" : "cones"}, ${language} ${width}×${height} ${fold ? "folded" : "open"}`;
      const found = [];
      // A row with results: each value seen whole.
      await app.session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'center' })", `[data-testid="result-line-${number(starting[0])}"]`);
      await clickFirst(app, `[data-testid="result-line-${number(starting[0])}"] input`);
      const seen = await app.session.execute(COVERED);
      if (seen.length) found.push(`a row with results: ${seen.join(", ")}`);
      // Each field typed into at the fifth starter and left with Enter for the sixth's.
      for (const [at, field] of entry.fields.entries()) {
        if (found.length >= 3) break;
        const inputs = await app.session.findAll(`[data-testid="result-line-${number(starting[4])}"] input`);
        await app.session.execute("arguments[0].scrollIntoView({ block: 'center', inline: 'nearest' })", { [ELEMENT]: inputs[at] });
        await app.session.click(inputs[at]);
        const value = String(typed++);
        await press(app, value, KEY.enter);
        await waitUntil(`${where}: ${field} saved`, async () => {
          const line = (await app.call("results", { show, class: entry.id })).lines.find((l) => l.entry === starting[4].entry);
          return Number(line.values[field]) === Number(value);
        });
        try {
          await waitUntil(`${where}: ${field} in view`, async () => (await app.session.execute(COVERED)).length === 0, { timeout: 1_500 });
        } catch {
          found.push(`${field} typed down: ${(await app.session.execute(COVERED)).join(", ")}`);
        }
      }
      problems.push(...found.map((problem) => `${where}, ${problem}`));
      await app.screenshot(`${entry === rounds ? "rounds" : "cones"}-${language}-${width}${fold ? "-folded" : ""}`);
    }
  } finally {
    if ((await folded()) !== false) await chord(app, KEY.control, "b");
    await setLanguage("fr");
    await sized(1440, 900);
  }
  assert.deepEqual(problems, []);
});

test("a marathon wider than the pane: at 1024 × 768, the sidebar open, the field typed into and its head stay clear of the columns that stay in place", async () => {
  await sized(1024, 768);
  await openClass(app, show, marathon.id, marathon.number);
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  const starting = (await app.call("results", { show, class: marathon.id })).lines.filter((line) => !line.not_starting);
  const number = (line) => line.start_number ?? line.position;
  const problems = [];
  // The first fields, one at the middle and the last one.
  const fields = marathon.fields;
  for (const at of [0, 3, Math.floor(fields.length / 2), fields.length - 1]) {
    const inputs = await app.session.findAll(`[data-testid="result-line-${number(starting[0])}"] input`);
    await app.session.execute("arguments[0].scrollIntoView({ block: 'center', inline: 'nearest' })", { [ELEMENT]: inputs[at] });
    await app.session.click(inputs[at]);
    for (let k = 0; k < 2; k++) {
      const value = String(10 + at + k);
      await press(app, value, KEY.enter);
      await waitUntil(`${fields[at]} saved`, async () => {
        const line = (await app.call("results", { show, class: marathon.id })).lines.find((l) => l.entry === starting[k].entry);
        return line.values[fields[at]] !== undefined;
      });
      try {
        await waitUntil(`${fields[at]} in view`, async () => (await app.session.execute(COVERED, "focused")).length === 0, { timeout: 3_000 });
      } catch {
        problems.push(`${fields[at]} of starter ${k + 2}: ${(await app.session.execute(COVERED, "focused")).join(", ")}`);
      }
    }
  }
  await app.screenshot("marathon-1024");
  await sized(1440, 900);
  assert.deepEqual(problems, []);
});

test("judges' sheets: down a whole programme, each mark is seen whole and the heads stay", async () => {
  const problems = [];
  const { id, number, judge, rider, movements } = dressage;
  await openClass(app, show, id, number);
  await press(app, "e");
  await app.waitForText('[data-testid="sheets-entry"]', rider.rider);
  for (const [round, [width, height]] of [SIZES[0], SIZES[2]].entries()) {
    await sized(width, height);
    const size = `${width}×${height}`;
    await app.session.execute("document.querySelector('main')?.scrollTo(0, 0); window.scrollTo(0, 0)");
    await clickFirst(app, `[data-testid="sheet"] input[aria-label="C ${movements[0]}"]`);
    const typed = String(5 + round);
    problems.push(
      ...(await downTheClass(size, movements.length - 1, typed, async (k) => {
        const now = (await app.call("sheets", { show, class: id })).riders.find((r) => r.entry === rider.entry);
        return now.sheets[judge.assignment]?.marks[movements[k]] === typed;
      })),
    );
    const heads = await app.session.execute(HEADS_UNSEEN, '[data-testid="sheet"] table');
    if (heads !== "not scrolled" && heads.length) problems.push(`${size}: heads not seen: ${heads.join(", ")}`);
    await app.screenshot(`sheets-${width}`);
  }
  assert.deepEqual(problems, []);
});

test("a click on a rider partly under the bottom bar selects that rider: bringing it clear never loses the click", async () => {
  const { id, number } = dressage;
  await sized(1000, 640);
  const riders = (await app.call("sheets", { show, class: id })).riders.filter((r) => !r.not_starting);
  await openClass(app, show, id, number);
  await app.waitForText('[data-testid="sheets-entry"]', riders[0].rider);
  // A rider of the list scrolled so that its lower part lies under the bottom bar, its middle clear.
  const at = Math.min(riders.length - 1, 6);
  const button = `[data-testid="sheet-riders"] li:nth-child(${at + 1}) button`;
  await app.session.execute(`
    const el = document.querySelector(arguments[0]);
    const bar = document.querySelector('nav[data-covers="bottom"]').getBoundingClientRect();
    const r = el.getBoundingClientRect();
    window.scrollBy(0, r.bottom - bar.top - r.height * 0.4);`, button);
  await clickFirst(app, button);
  await app.waitForText('[data-testid="sheet"]', riders[at].rider);
  await sized(1440, 900);
});
