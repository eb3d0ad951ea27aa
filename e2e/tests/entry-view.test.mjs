// The field being typed into stays in full view, in the real window (French page, the practice
// show) at the window's minimum size (1000 × 640), at 1024 × 768 and at 1440 × 900: going down a
// whole class with Enter, each field that takes the focus is seen whole, clear of the toast of the
// save before, of the bottom bar and of the table's head, which stays in place once the rows
// scroll. From 1024 px the frame has its sidebar: at 1024 × 768, open and folded, a jump-off class
// wider than the pane keeps its reading columns (start number, rider, status, rank, penalties and
// time) in view while its fields are typed into. A save's toast that comes once the view was taken
// away from the field leaves the view where it is.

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
  // The program's answers come 300 ms late, as on a loaded machine.
  await app.session.execute(`
    const handler = window.webkit.messageHandlers.corvano;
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
    await app.session.execute("const handler = window.webkit.messageHandlers.corvano; handler.postMessage = handler.__onTime;");
  }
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
