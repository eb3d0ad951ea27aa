// Results entry at the ring, in the real window (French page, the practice show's jumping class of
// table A: faults, then time): whatever the secretary clicks and types ends in the value she meant,
// or in a clear word why not. Each case is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, holdsPair, pairOf, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { chord, focused, focusedIn, jumpNowhere, KEY, lateTimers, openClass, press } from "../lib/keyboard.mjs";

let app;
let show;
let jumping; // { id, number, published }
let starting; // the lines of the starters that start

before(async () => {
  app = await startCorvano({ name: "results-entry" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 20);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  const details = await app.call("class_details", { show, class: id });
  const tableA = details.scoring_tables.find((table) => table.code === "A");
  if (details.scoring_table !== tableA.id) await app.call("edit_class", { show, class: id, scoring_table: tableA.id });
  jumping = { id, number: published.number, published: published.id };
  starting = (await app.call("results", { show, class: id })).lines.filter((line) => !line.not_starting);
  // The first two starters ridden: 4 faults in 70.5 s, clear in 72 s.
  await app.call("edit_result", { show, class: id, entry: starting[0].entry, values: { strafpunkte_initial_1: "4", zeit_initial_1: "70.5" } });
  await app.call("edit_result", { show, class: id, entry: starting[1].entry, values: { strafpunkte_initial_1: "0", zeit_initial_1: "72" } });
  await openClass(app, show, id, published.number);
  await press(app, "e");
  await app.waitForText('[data-testid="results-entry"]', "Statut");
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const FIELDS = { faults: ["strafpunkte_initial_1", "Pén."], time: ["zeit_initial_1", "Temps"] };
const number = (line) => line.start_number ?? line.position;
const input = (line, field) => `[data-testid="result-line-${number(line)}"] input[aria-label="${number(line)} ${FIELDS[field][1]}"]`;
const statusOf = (line) => `[data-testid="result-line-${number(line)}"] [data-testid="status"]`;
const lineOf = async (line) => (await app.call("results", { show, class: jumping.id })).lines.find((l) => l.entry === line.entry);
const stored = async (line, field) => (await lineOf(line)).values[FIELDS[field][0]];

// Waits until the stored value leaves `from`, and answers the new value.
const storedOnceChanged = (line, field, from) =>
  waitUntil(`${field} of ${number(line)} to change`, async () => {
    const now = await stored(line, field);
    return now !== from ? { now } : false;
  }).then(({ now }) => now);

test("a click into a field and typing replaces its value, as tabbing into it does", async () => {
  for (const [field, typed, key] of [
    ["faults", "8", KEY.enter],
    ["time", "68.87", KEY.tab],
  ]) {
    const before = await stored(starting[0], field);
    await clickFirst(app, input(starting[0], field));
    await press(app, typed, key);
    assert.equal(await storedOnceChanged(starting[0], field, before), typed, `${field}: what was typed is stored`);
  }
  await app.waitForText(`[data-testid="result-line-${number(starting[0])}"]`, "68.87");
});

test("moving on from the last starter's last field never lands on the toast, and the toast leaves the last rows free", async () => {
  const last = starting[starting.length - 1];
  await clickFirst(app, input(last, "faults"));
  await app.toastsSeen();
  await press(app, "0", KEY.tab, "68.87");
  await app.waitForNewToast("Fait");
  // Tab goes on to the row's status, not to the toast; Enter there opens the list of statuses.
  await press(app, KEY.tab);
  assert.equal(await focusedIn(app, '[data-testid="toast"]'), false, "Tab stays off the toast");
  await press(app, KEY.enter);
  await app.waitForText('[role="menu"]', "abandon");
  await press(app, KEY.escape);
  await waitUntil("the time stored", async () => (await stored(last, "time")) === "68.87");
  await new Promise((done) => setTimeout(done, 500));
  assert.equal(await stored(last, "time"), "68.87", "Enter undid nothing");
  assert.equal((await lineOf(last)).out, null, "and set no status");

  // Scrolled to the very bottom, the last row is clear of the toast.
  await clickFirst(app, input(last, "faults"));
  await app.toastsSeen();
  await press(app, "1", KEY.enter);
  await app.waitForNewToast("Fait");
  const overlap = await app.session.execute(`
    for (let el = document.querySelector(arguments[0]); el; el = el.parentElement) if (el.scrollHeight > el.clientHeight) el.scrollTop = el.scrollHeight;
    window.scrollTo(0, document.documentElement.scrollHeight);
    const row = document.querySelector(arguments[0]).getBoundingClientRect();
    const toast = document.querySelector('[data-testid="toast"]').getBoundingClientRect();
    return row.bottom > toast.top && row.top < toast.bottom && row.right > toast.left && row.left < toast.right;`, `[data-testid="result-line-${number(last)}"]`);
  assert.equal(overlap, false, "the toast covers the last row");
});

test("arrows on a closed status control move between starters; a status changes only when picked", async () => {
  const [, second, third, fourth] = starting;
  await clickFirst(app, input(second, "time"));
  await press(app, KEY.tab);
  assert.equal((await focused(app)).testid, "status", "Tab from the time goes to the status");
  await press(app, KEY.down, KEY.down);
  await new Promise((done) => setTimeout(done, 800));
  for (const line of [second, third, fourth]) assert.equal((await lineOf(line)).out, null, `no status stored for ${number(line)}`);
  assert.equal(await focusedIn(app, statusOf(fourth)), true, "two ↓ reach the status two starters down");

  // A deliberate choice: open the list, go down to "abandon", confirm with Enter.
  const { reasons } = await app.call("results", { show, class: jumping.id });
  const retired = reasons.findIndex((reason) => reason.name === "aufgegeben");
  await press(app, KEY.enter);
  await app.waitForText('[role="menu"]', "abandon");
  await press(app, ...Array(retired + 1).fill(KEY.down), KEY.enter);
  await waitUntil("the status stored", async () => (await lineOf(fourth)).out === reasons[retired].code);
  await app.waitForText(statusOf(fourth), "abandon");
});

test("an invalid value says what is wrong in French, keeps showing until corrected or escaped, and is not stored", async () => {
  const line = starting[1];
  for (const [field, typed, says] of [
    ["faults", "-4", "nombre"],
    ["time", "1:O5.3", "m:ss"],
  ]) {
    const before = await stored(line, field);
    await clickFirst(app, input(line, field));
    await press(app, typed, KEY.enter);
    const message = await app.waitForText(`[data-testid="result-line-${number(line)}"] [data-testid="entry-problem"]`, says);
    assert.match(message, /non enregistré/i);
    const shown = await app.session.execute("return document.querySelector(arguments[0]).value", input(line, field));
    assert.equal(shown, typed, "the field keeps what was typed");
    assert.equal(await stored(line, field), before, "nothing stored");
    await clickFirst(app, input(line, field));
    await press(app, KEY.escape);
    assert.equal(await app.session.execute("return document.querySelector(arguments[0]).value", input(line, field)), before ?? "");
    await waitUntil("the message gone", async () => !(await app.session.execute("return !!document.querySelector(arguments[0])", `[data-testid="result-line-${number(line)}"] [data-testid="entry-problem"]`)));
    await press(app, KEY.tab);
  }
});

test("a time without faults says which field keeps the starter from a rank; a table without that field ranks the time", async () => {
  const line = starting[2];
  await clickFirst(app, input(line, "time"));
  await press(app, "71.5", KEY.enter);
  await waitUntil("the time stored", async () => (await stored(line, "time")) === "71.5");
  const said = await app.waitForText(`[data-testid="result-line-${number(line)}"] [data-testid="not-ranked"]`, "Pén.");
  assert.match(said, /non classé/i);

  // A class of table C (time only): the time alone ranks.
  const view = await app.call("show", { show });
  const other = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 3 && row.id !== jumping.published);
  const { class: otherId } = await app.call("set_up_class", { show, published: other.id });
  const details = await app.call("class_details", { show, class: otherId });
  await app.call("edit_class", { show, class: otherId, scoring_table: details.scoring_tables.find((table) => table.code === "C").id });
  const [first] = (await app.call("results", { show, class: otherId })).lines.filter((l) => !l.not_starting);
  await openClass(app, show, otherId, other.number);
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  await clickFirst(app, `[data-testid="result-line-${number(first)}"] input[aria-label="${number(first)} Temps"]`);
  await press(app, "65.2", KEY.enter);
  await waitUntil("ranked", async () => (await app.call("results", { show, class: otherId })).lines.find((l) => l.entry === first.entry).rank === 1);
  await openClass(app, show, jumping.id, jumping.number);
});

test("the toast names whose result changed, also when undone", async () => {
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  const line = starting[1];
  await clickFirst(app, input(line, "faults"));
  await app.toastsSeen();
  await press(app, "12", KEY.enter);
  await app.waitForNewToast(line.rider);
  await clickFirst(app, '[data-testid="toast"] [data-testid="toast-action"]');
  const undone = await app.waitForText('[data-testid="toast"]', "Annulé");
  assert.ok(undone.includes(line.rider), `the undo toast names the rider: ${undone}`);
  await waitUntil("undone", async () => (await stored(line, "faults")) === "0");
});

test("a focused field and an invalid field do not look alike", async () => {
  const line = starting[1];
  await clickFirst(app, input(line, "time"));
  await press(app, "abc", KEY.tab);
  await app.waitForText(`[data-testid="result-line-${number(line)}"] [data-testid="entry-problem"]`, "m:ss");
  await clickFirst(app, input(starting[0], "time"));
  const hues = await app.session.execute(`
    const hue = (css) => {
      const c = document.createElement("canvas").getContext("2d");
      c.fillStyle = css; c.fillRect(0, 0, 1, 1);
      const [r, g, b] = [...c.getImageData(0, 0, 1, 1).data].map((v) => v / 255);
      const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
      if (d === 0) return null;
      const h = max === r ? ((g - b) / d) % 6 : max === g ? (b - r) / d + 2 : (r - g) / d + 4;
      return (h * 60 + 360) % 360;
    };
    const focusedField = getComputedStyle(document.activeElement);
    const invalidField = getComputedStyle(document.querySelector(arguments[0]));
    return { focused: hue(focusedField.borderTopColor), invalid: hue(invalidField.borderTopColor) };`, input(line, "time"));
  assert.notEqual(hues.focused, null, "the focused field has a coloured border");
  const apart = Math.min(Math.abs(hues.focused - hues.invalid), 360 - Math.abs(hues.focused - hues.invalid));
  assert.ok(apart > 60, `focus and error colours apart: ${JSON.stringify(hues)}`);
  await press(app, KEY.escape);
  await clickFirst(app, input(line, "time"));
  await press(app, KEY.escape);
});

test("the entry tab is kept when the class is opened again", async () => {
  await clickFirst(app, '[data-testid="class-page"] button');
  await app.waitForText("body", "Épreuves");
  await openClass(app, show, jumping.id, jumping.number);
  await app.waitForText('[data-testid="results-entry"]', "Statut");
});

// A value the page takes but the office does not store (a number too long for it) is never shown
// as stored: the field stays red and says it is not saved; Escape brings the stored value back.
test("a value the office refuses stays shown as not saved", async () => {
  const line = starting[1];
  const typed = "9".repeat(32);
  await assert.rejects(app.call("edit_result", { show, class: jumping.id, entry: line.entry, values: { [FIELDS.faults[0]]: typed } }), "the office refuses it");
  const before = await stored(line, "faults");
  await clickFirst(app, input(line, "faults"));
  await press(app, typed, KEY.enter);
  const message = await app.waitForText(`[data-testid="result-line-${number(line)}"] [data-testid="entry-problem"]`, /non enregistré/i);
  assert.doesNotMatch(message, /nombre/, "no word on the form: the toast says why");
  assert.equal(await app.session.execute("return document.querySelector(arguments[0]).getAttribute('aria-invalid')", input(line, "faults")), "true");
  assert.equal(await stored(line, "faults"), before, "nothing stored");
  await clickFirst(app, input(line, "faults"));
  await press(app, KEY.escape);
  assert.equal(await app.session.execute("return document.querySelector(arguments[0]).value", input(line, "faults")), before ?? "");
  await waitUntil("the message gone", async () => !(await app.session.execute("return !!document.querySelector(arguments[0])", `[data-testid="result-line-${number(line)}"] [data-testid="entry-problem"]`)));
});

// Keys typed while the focus goes to a starter found by number (the page's timers late, as on a
// loaded machine) wait for its first field, Tab among them: each value lands in its own field.
test("faults, Tab and a time typed right after a jump each land in their own field", async () => {
  const line = starting[5];
  const onTime = await lateTimers(app);
  try {
    await clickFirst(app, '[data-testid="jump-box"]');
    await press(app, String(number(line)), KEY.enter, "4", KEY.tab, "70.5", KEY.enter);
    let now;
    await waitUntil("both stored", async () => JSON.stringify((now = [await stored(line, "faults"), await stored(line, "time")])) === JSON.stringify(["4", "70.5"]), { timeout: 10_000 }).catch(() => {});
    assert.deepEqual(now, ["4", "70.5"]);
    await waitUntil("the focus on the next starter's time", async () => (await focused(app))?.label === `${number(starting[6])} ${FIELDS.time[1]}`);
  } finally {
    await onTime();
  }
});

// A number that leads to no field (a starter marked not starting, a number on no line) says so in
// the box, which keeps the focus; the faults, Tab and time typed on at ring speed stay in the box
// and change no line, whichever line the draw put first. A jump to a starter then works as ever.
test("a jump to a starter who does not start or to no starter says so, and the keys after it change no line", async () => {
  const out = starting[starting.length - 2];
  const reached = starting[3];
  await app.call("edit_entry", { show, entry: out.entry, not_starting: true });
  const valuesNow = async () => Object.fromEntries((await app.call("results", { show, class: jumping.id })).lines.map((l) => [l.entry, JSON.stringify([l.values, l.out])]));
  try {
    // The not-starting mark reached the office behind the page's back: it reads the class afresh.
    await app.reload();
    await openClass(app, show, jumping.id, jumping.number);
    await app.waitForText(`[data-testid="result-line-${number(out)}"]`, out.rider);
    const before = await valuesNow();
    const numbers = (await app.call("results", { show, class: jumping.id })).lines.map(number);
    const nowhere = String(Math.max(...numbers) + 900);
    for (const [typed, says] of [
      [String(number(out)), /ne part pas/],
      [nowhere, new RegExp(`Aucun N°\\s${nowhere}`)],
    ]) {
      await jumpNowhere(app, typed, says, "0", KEY.tab, "63.73", KEY.tab);
    }
    // A jump to a starter that starts: its faults are stored (the page's own edits, in order).
    const from = await stored(reached, "faults");
    const faults = from === "8" ? "12" : "8";
    await chord(app, KEY.control, "j");
    await press(app, String(number(reached)), KEY.enter, faults, KEY.enter);
    assert.equal(await storedOnceChanged(reached, "faults", from), faults);
    const after = await valuesNow();
    delete before[reached.entry];
    delete after[reached.entry];
    assert.deepEqual(after, before, "no other line changed");
  } finally {
    await app.call("edit_entry", { show, entry: out.entry, not_starting: false });
  }
});

// Finalising names first every starter with neither a result nor "not starting": here a late
// entry whose result was never typed, every other starter having ridden. Cancelling keeps the
// class running; confirming declares it final.
test("finalising names a starter without a result before the class is declared final", async () => {
  const rows = await app.call("participants", { show });
  const rider = rows.find((row) => row.horse_id !== null && !holdsPair(rows, jumping.published, pairOf(row)));
  const { entry } = await app.call("add_entry", { show, published: [jumping.published], rider: { person: rider.rider_id }, horse: { horse: rider.horse_id } });
  for (const line of (await app.call("results", { show, class: jumping.id })).lines) {
    if (line.not_starting || line.has_result || line.entry === entry) continue;
    await app.call("edit_result", { show, class: jumping.id, entry: line.entry, values: { strafpunkte_initial_1: "0", zeit_initial_1: "75" } });
  }
  const named = (await app.call("ranking", { show, class: jumping.id })).without_result;
  assert.deepEqual(named.map((starter) => starter.entry), [entry], "the late entry alone has no result");
  const status = async () => (await app.call("show", { show })).days.flatMap((day) => day.classes).find((row) => row.id === jumping.id).status;
  const asked = () =>
    waitUntil("the question naming him", async () => {
      const text = await app.session.execute(`return document.querySelector('[data-testid="finalise-unresulted"]')?.innerText ?? null`);
      return text ? text.replace(/\s/g, " ") : false;
    });
  try {
    // The results typed above reached the office behind the page's back: it reads them afresh.
    await app.session.execute('localStorage.setItem("class-tab", "ranking")');
    await app.reload();
    await openClass(app, show, jumping.id, jumping.number);
    await clickFirst(app, '[data-testid="finalise"]');
    const said = await asked();
    for (const part of [named[0].rider, named[0].horse, ...(named[0].start_number === null ? [] : [String(named[0].start_number)])]) assert.ok(said.includes(part), `${part} in ${said}`);
    assert.match(said, /ni résultat ni « Ne part pas »/);
    // Cancelled: the class runs on.
    await press(app, KEY.escape);
    await waitUntil("the question closed", async () => !(await app.session.execute(`return !!document.querySelector('[data-testid="finalise-unresulted"]')`)));
    assert.notEqual(await status(), "final");
    await clickFirst(app, '[data-testid="finalise"]');
    await asked();
    await clickFirst(app, '[data-testid="confirm"]');
    await waitUntil("the class final", async () => (await status()) === "final");
  } finally {
    await app.call("reopen", { show, class: jumping.id, reason: "window test" });
    await app.call("remove_entry", { show, entry });
  }
});
