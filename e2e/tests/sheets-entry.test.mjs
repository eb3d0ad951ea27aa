// Judges' sheets entry at the ring, in the real window (French page, a dressage class of the
// practice show with two judges): every mark typed ends in the mark meant, one mark is one edit and
// one undo step, an invalid mark says why it is not taken, and a status changes only when picked.
// What the page stored is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { chord, dressageWithJudges, focused, focusedIn, jumpNowhere, KEY, lateTimers, openClass, press, pressPaced } from "../lib/keyboard.mjs";

let app;
let show;
let dressage; // { id, number }
let judges; // the two judges: C, then E
let riders; // the riders that start
let movements; // the programme's movement numbers

before(async () => {
  app = await startCorvano({ name: "sheets-entry" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const { sheets, ...set } = await dressageWithJudges(app, show);
  dressage = set;
  judges = ["C", "E"].map((letter) => sheets.judges.find((judge) => judge.letter === letter));
  assert.ok(judges.every(Boolean), "judges C and E");
  riders = sheets.riders.filter((rider) => !rider.not_starting);
  movements = sheets.programmes[String(riders[0].programme)].sections.flatMap((section) => section.movements.map((m) => m.number));
  // Judge C gave the first rider a 6 for the first movement.
  await app.call("edit_sheet", { show, class: dressage.id, entry: riders[0].entry, judge: judges[0].assignment, marks: { [movements[0]]: "6" } });
  await openClass(app, show, dressage.id, dressage.number);
  await press(app, "e");
  await app.waitForText('[data-testid="sheets-entry"]', riders[0].rider);
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const mark = (letter, movement) => `[data-testid="sheet"] input[aria-label="${letter} ${movement}"]`;
const riderNow = async (rider) => (await app.call("sheets", { show, class: dressage.id })).riders.find((r) => r.entry === rider.entry);
const storedMark = async (rider, judge, movement) => (await riderNow(rider)).sheets[judge.assignment]?.marks[movement];
const shownMarks = (letter, numbers) => app.session.execute("return arguments[0].map((css) => document.querySelector(css)?.value ?? null)", numbers.map((m) => mark(letter, m)));
const problemShown = () => app.session.execute(`return !!document.querySelector('[data-testid="sheet"] [data-testid="entry-problem"], [data-testid="sheet"] input[aria-invalid="true"]')`);

async function showRider(rider) {
  await clickReading(app, '[data-testid="sheet-riders"] button', rider.rider);
  await app.waitForText('[data-testid="sheet"]', rider.rider);
}

async function setFast(on) {
  if ((await app.session.execute(`return document.querySelector('[data-testid="fast-marks"]').checked`)) !== on) await clickFirst(app, '[data-testid="fast-marks"]');
  await waitUntil("fast mode set", async () => (await app.session.execute(`return document.querySelector('[data-testid="fast-marks"]').checked`)) === on);
}

// Deletes a judge's sheet of the shown rider with its delete button and waits until it is gone and
// the page shows its marks empty.
async function clearSheet(rider, judge) {
  if ((await riderNow(rider)).sheets[judge.assignment]) {
    await clickFirst(app, `[data-testid="sheet"] [data-testid="delete-sheet-${judge.letter}"]`);
    await waitUntil("the sheet deleted", async () => !(await riderNow(rider)).sheets[judge.assignment]);
  }
  await waitUntil("the sheet shown empty", async () => (await shownMarks(judge.letter, movements)).every((value) => value === ""));
}

test("a click into a mark and typing replaces it", async () => {
  await clickFirst(app, mark("C", movements[0]));
  await press(app, "7", KEY.tab);
  await waitUntil("the mark stored", async () => (await storedMark(riders[0], judges[0], movements[0])) === "7", { timeout: 5_000 });
  assert.equal((await focused(app)).label, `C ${movements[1]}`, "Tab goes to the next movement");
});

test("one mark typed is one edit: a single undo takes it back", async () => {
  await clickFirst(app, mark("C", movements[2]));
  await app.toastsSeen();
  await press(app, "8", KEY.enter);
  await waitUntil("the mark stored", async () => (await storedMark(riders[0], judges[0], movements[2])) === "8");
  await app.waitForNewToast("Fait");
  await new Promise((done) => setTimeout(done, 500)); // any second edit of the same mark would be stored by now
  await clickFirst(app, '[data-testid="toast"] [data-testid="toast-action"]');
  await app.waitForText('[data-testid="toast"]', "Annulé");
  await waitUntil("the mark gone after one undo", async () => (await storedMark(riders[0], judges[0], movements[2])) === undefined, { timeout: 5_000 });
});

test("fast mode: a digit and a point store the half mark once and move on", async () => {
  await clickFirst(app, '[data-testid="fast-marks"]');
  await clickFirst(app, mark("E", movements[0]));
  await press(app, "6.");
  await waitUntil("the half mark stored", async () => (await storedMark(riders[0], judges[1], movements[0])) === "6.5");
  assert.equal((await focused(app)).label, `E ${movements[1]}`);
  await clickFirst(app, '[data-testid="fast-marks"]');
});

// Fast mode takes a digit and a point as the half mark at once and moves on: every key after the
// point belongs to the next movement, whatever the pace. A half typed out ("6.5") is the half mark
// and the next movement's 5, as it shows; nothing is swallowed or sent back into the mark left.
test("fast mode: the keys after the point belong to the next movement at any pace", async () => {
  const rider = riders[1];
  await showRider(rider);
  await setFast(true);
  try {
    const cases = [60, 150, 200, 300, 350, 400, 520].map((pause) => [pause, ["7", ".", "8", KEY.enter], ["7.5", "8"]]);
    cases.push([120, ["6", ".", "5", KEY.enter], ["6.5", "5"]], [120, ["9", ",", "1", "0", KEY.enter], ["9.5", "10"]]);
    for (const [pause, keys, expected] of cases) {
      const what = `${keys.join("")} at ${pause} ms`;
      await clearSheet(rider, judges[0]);
      await clickFirst(app, mark("C", movements[0]));
      await pressPaced(app, pause, ...keys);
      const stored = () => Promise.all(movements.slice(0, 3).map((m) => storedMark(rider, judges[0], m)));
      let now;
      await waitUntil("both marks stored", async () => JSON.stringify((now = await stored())) === JSON.stringify([...expected, undefined]), { timeout: 5_000 }).catch(() => {});
      assert.deepEqual(now, [...expected, undefined], what);
      assert.deepEqual(await focused(app), { tag: "input", label: `C ${movements[2]}`, value: "", testid: null }, what);
      assert.deepEqual(await shownMarks("C", movements.slice(0, 2)), expected, `${what}: shown as stored`);
      assert.equal(await problemShown(), false, `${what}: no field says "not saved"`);
    }
  } finally {
    await setFast(false);
    await showRider(riders[0]);
  }
});

test("an invalid mark says what a mark is, stays shown until corrected or escaped, and is not stored", async () => {
  for (const typed of ["10.5", "abc"]) {
    await clickFirst(app, mark("E", movements[3]));
    await press(app, typed, KEY.enter);
    const message = await app.waitForText('[data-testid="sheet"] [data-testid="entry-problem"]', "10");
    assert.match(message, /non enregistrée?/i);
    assert.equal(await app.session.execute("return document.querySelector(arguments[0]).value", mark("E", movements[3])), typed);
    assert.equal(await storedMark(riders[0], judges[1], movements[3]), undefined);
    await clickFirst(app, mark("E", movements[3]));
    await press(app, KEY.escape);
    await waitUntil("the message gone", async () => !(await app.session.execute("return !!document.querySelector('[data-testid=\"sheet\"] [data-testid=\"entry-problem\"]')")));
  }
});

test("arrows on the closed status control store nothing; a status is stored when picked", async () => {
  await app.session.execute('document.querySelector(\'[data-testid="sheet"] [data-testid="status"]\').focus()');
  await press(app, KEY.down, KEY.down);
  await new Promise((done) => setTimeout(done, 800));
  assert.equal((await riderNow(riders[0])).out, null, "no status stored");
  assert.equal(await focusedIn(app, '[data-testid="sheet"] [data-testid="status"]'), false, "↓ moved on into the sheet");

  const { reasons } = await app.call("sheets", { show, class: dressage.id });
  const retired = reasons.findIndex((reason) => reason.name === "aufgegeben");
  await clickFirst(app, '[data-testid="sheet"] [data-testid="status"]');
  await app.waitForText('[role="menu"]', "abandon");
  await press(app, ...Array(retired + 1).fill(KEY.down), KEY.enter);
  await waitUntil("the status stored", async () => (await riderNow(riders[0])).out === reasons[retired].code);
  await app.waitForText('[data-testid="sheet"] [data-testid="status"]', "abandon");
  await app.waitForText('[data-testid="toast"]', riders[0].rider);
});

// A mark typed right after Enter belongs to the field the focus goes to, however busy the page is:
// marks and Enter sent as one burst each land in their own movement, across the end of a sheet into
// the next rider's first marks. The page's timers run late, as on a loaded machine.
test("marks typed in one burst with Enter each land in their own movement, into the next rider too", async () => {
  const [first, second] = riders;
  const last = movements.length - 1;
  const order = (await app.call("sheets", { show, class: dressage.id })).judges; // the sheet's columns
  const [left, right] = [order[0], order[order.length - 1]].map((judge) => judges.find((j) => j.assignment === judge.assignment));
  await clickReading(app, '[data-testid="sheet-riders"] button', first.rider);
  await app.waitForText('[data-testid="sheet"]', first.rider);
  const onTime = await lateTimers(app);
  try {
    await clickFirst(app, mark(right.letter, movements[last - 2]));
    await press(app, "7", KEY.enter, "8", KEY.enter, "9", KEY.enter, "4", KEY.enter, "5", KEY.enter, "6", KEY.enter);
    const marks = () =>
      Promise.all([...[last - 2, last - 1, last].map((at) => storedMark(first, right, movements[at])), ...[0, 1, 2].map((at) => storedMark(second, left, movements[at]))]);
    const expected = ["7", "8", "9", "4", "5", "6"];
    let now;
    await waitUntil("every mark stored", async () => JSON.stringify((now = await marks())) === JSON.stringify(expected), { timeout: 10_000 }).catch(() => {});
    assert.deepEqual(now, expected);
    await waitUntil("the focus on the next rider's fourth movement", async () => (await focused(app))?.label === `${left.letter} ${movements[3]}`);
  } finally {
    await onTime();
  }
});

// Opens the sheets entry again in another page language.
async function inLanguage(language) {
  await app.session.execute(`localStorage.setItem("language", arguments[0])`, language);
  await app.reload();
  await openClass(app, show, dressage.id, dressage.number);
  await press(app, "e");
  await app.waitForText('[data-testid="sheets-entry"]', riders[0].rider);
}

// A whole sheet typed as one burst at 60 to 150 ms a key, the page's timers running late: each mark
// lands in its own movement, in order, in normal mode (Italian page) and in fast mode (German page).
test("a whole sheet typed in one burst stores every mark in its own movement, in normal and fast mode", async () => {
  const rider = riders[1];
  const order = (await app.call("sheets", { show, class: dressage.id })).judges; // the sheet's columns
  const columns = order.map((judge) => judges.find((j) => j.assignment === judge.assignment));
  const place = (at) => [columns[Math.floor(at / movements.length)], movements[at % movements.length]];
  assert.ok(movements.length * columns.length > 12, "room for a sheet of 12 marks");
  const pace = (at) => [60, 150, 95, 120, 70, 140, 85, 110][at % 8];
  const halfKey = (fast, typed) => fast && /^\d[.,]$/.test(typed);
  const modes = [
    ["it", false, ["7.5", "8", "6,5", "9", "5", "7", "8.5", "6", "4", "10", "7,5", "5"]],
    ["de", true, ["7.", "8", "6.", "9", "5.", "7", "8,", "6", "4.", "10", "7.", "5"]],
  ];
  try {
    for (const [language, fast, typed] of modes) {
      await inLanguage(language);
      await showRider(rider);
      await setFast(fast);
      for (const judge of judges) await clearSheet(rider, judge);
      const expected = typed.map((t) => (halfKey(fast, t) ? `${t[0]}.5` : t.replace(",", ".")));
      const onTime = await lateTimers(app);
      try {
        await clickFirst(app, mark(place(0)[0].letter, place(0)[1]));
        await pressPaced(app, pace, ...typed.flatMap((t) => (halfKey(fast, t) ? [t] : [t, KEY.enter])));
        const marks = () => Promise.all(typed.map((_, at) => storedMark(rider, ...place(at))));
        let now;
        await waitUntil("every mark stored", async () => JSON.stringify((now = await marks())) === JSON.stringify(expected), { timeout: 10_000 }).catch(() => {});
        assert.deepEqual(now, expected, `${language}, fast ${fast}`);
        const [judge, movement] = place(typed.length);
        await waitUntil("the focus on the movement after the last mark", async () => (await focused(app))?.label === `${judge.letter} ${movement}`);
        assert.equal(await problemShown(), false, "no field says not saved");
      } finally {
        await onTime();
      }
    }
  } finally {
    await setFast(false);
    await inLanguage("fr");
  }
});

// A number that leads to no sheet (a rider marked not starting, a number on no line) says so in the
// box (German page), which keeps the focus; a mark, Tab and a mark typed on at ring speed stay in
// the box and change no sheet, whichever rider the draw put first. A jump to a rider who starts then
// takes the next mark to the first judge's first movement.
test("a jump to a rider who does not start or to no rider says so, and the marks after it change no sheet", async () => {
  const out = riders[riders.length - 1];
  const reached = riders[0];
  const number = (rider) => rider.start_number ?? rider.position;
  const sheetsNow = async () => Object.fromEntries((await app.call("sheets", { show, class: dressage.id })).riders.map((r) => [r.entry, JSON.stringify([r.sheets, r.penalties, r.out])]));
  await app.call("edit_entry", { show, entry: out.entry, not_starting: true });
  try {
    await inLanguage("de");
    const before = await sheetsNow();
    const all = (await app.call("sheets", { show, class: dressage.id })).riders.map(number);
    const nowhere = String(Math.max(...all) + 900);
    for (const [typed, says] of [
      [String(number(out)), /startet nicht/],
      [nowhere, new RegExp(`Keine Nr\\.\\s${nowhere}`)],
    ]) {
      await jumpNowhere(app, typed, says, "6", KEY.tab, "7", KEY.tab);
    }
    const [first] = (await app.call("sheets", { show, class: dressage.id })).judges; // the sheet's first column
    const from = await storedMark(reached, first, movements[0]);
    const typed = from === "4" ? "3" : "4";
    await chord(app, KEY.control, "j");
    await press(app, String(number(reached)), KEY.enter, typed, KEY.enter);
    await waitUntil("the mark stored", async () => (await storedMark(reached, first, movements[0])) === typed);
    const after = await sheetsNow();
    delete before[reached.entry];
    delete after[reached.entry];
    assert.deepEqual(after, before, "no other sheet changed");
  } finally {
    await app.call("edit_entry", { show, entry: out.entry, not_starting: false });
    await inLanguage("fr");
  }
});
