// Judges' sheets entry at the ring, in the real window (French page, a dressage class of the
// practice show with two judges): every mark typed ends in the mark meant, one mark is one edit and
// one undo step, an invalid mark says why it is not taken, and a status changes only when picked.
// What the page stored is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { dressageWithJudges, focused, focusedIn, KEY, lateTimers, openClass, press } from "../lib/keyboard.mjs";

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

test("a click into a mark and typing replaces it", async () => {
  await clickFirst(app, mark("C", movements[0]));
  await press(app, "7", KEY.tab);
  await waitUntil("the mark stored", async () => (await storedMark(riders[0], judges[0], movements[0])) === "7", { timeout: 5_000 });
  assert.equal((await focused(app)).label, `C ${movements[1]}`, "Tab goes to the next movement");
});

test("one mark typed is one edit: a single undo takes it back", async () => {
  await clickFirst(app, mark("C", movements[2]));
  await press(app, "8", KEY.enter);
  await waitUntil("the mark stored", async () => (await storedMark(riders[0], judges[0], movements[2])) === "8");
  await app.waitForText('[data-testid="toast"]', "Fait");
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

test("fast mode: a digit typed right after the point belongs to the half mark, never to the next movement", async () => {
  const rider = riders[1];
  await clickReading(app, '[data-testid="sheet-riders"] button', rider.rider);
  await app.waitForText('[data-testid="sheet"]', rider.rider);
  await clickFirst(app, '[data-testid="fast-marks"]');
  try {
    // "6.5" and "7,0" typed out whole: the mark meant, and nothing in the movement after.
    await clickFirst(app, mark("C", movements[0]));
    await press(app, "6.5", "7,0");
    await waitUntil("both marks stored", async () => (await storedMark(rider, judges[0], movements[1])) === "7.0");
    assert.equal(await storedMark(rider, judges[0], movements[0]), "6.5");
    assert.equal(await storedMark(rider, judges[0], movements[2]), undefined, "nothing reached the third movement");
    assert.deepEqual(await focused(app), { tag: "input", label: `C ${movements[2]}`, value: "", testid: null });

    // "9.3" is no mark: the 3 is refused in the mark's own field, which says why; 9.5 stays stored.
    await press(app, "9.3");
    const message = await app.waitForText('[data-testid="sheet"] [data-testid="entry-problem"]', "demi-points");
    assert.match(message, /non enregistré/i);
    assert.deepEqual(await focused(app), { tag: "input", label: `C ${movements[2]}`, value: "9.3", testid: null });
    await press(app, "8", KEY.enter);
    await waitUntil("the mark corrected", async () => (await storedMark(rider, judges[0], movements[2])) === "8");
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(await storedMark(rider, judges[0], movements[3]), undefined, "nothing reached the fourth movement");
  } finally {
    await clickFirst(app, '[data-testid="fast-marks"]');
    await clickReading(app, '[data-testid="sheet-riders"] button', riders[0].rider);
    await app.waitForText('[data-testid="sheet"]', riders[0].rider);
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
