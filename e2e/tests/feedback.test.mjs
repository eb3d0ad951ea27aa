// What the page tells the secretary after she acts, in the real window (French page, practice
// show): a late entry says where it starts and takes her from the rider to the horse, a following
// class says how many riders follow its model, an undo on another screen names the class, the
// chosen card of the combined ranking does not look like an error, and the results of a class that
// is not final go to the federation only once she confirmed.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { chord, focused, KEY, openClass, press } from "../lib/keyboard.mjs";

let app;
let show;
let jumping; // the set-up jumping class { id, number, published }
let starter; // a line of a starter that starts

before(async () => {
  app = await startCorvano({ name: "feedback" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 5);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  jumping = { id, number: published.number, published: published.id };
  starter = (await app.call("results", { show, class: id })).lines.find((line) => !line.not_starting);
  await app.call("edit_result", { show, class: id, entry: starter.entry, values: { strafpunkte_initial_1: "4", zeit_initial_1: "70" } });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);
const go = (view) => app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);

test("a late entry moves on from the rider to the horse and says where it starts", async () => {
  const rows = await app.call("participants", { show });
  const entered = (row) => rows.some((r) => r.rider_id === row.rider_id && r.horse_id === row.horse_id && r.published === jumping.published);
  const pair = rows.find((row) => row.horse_id !== null && !row.guest_horse && row.discipline === "CS" && !entered(row));
  await go("participants");
  await app.waitForText('[data-testid="participants-screen"]', "inscriptions");
  await press(app, "+");
  await typeInto(app, '[data-testid="late-entry"] [data-testid="rider-search"]', pair.rider.trim().split(/\s+/).pop());
  await clickFirst(app, `[data-testid="rider-${pair.rider_id}"]`);
  await waitUntil("the focus in the horse search", async () => (await focused(app))?.testid === "horse-search");
  await press(app, pair.horse);
  await clickFirst(app, `[data-testid="horse-${pair.horse_id}"]`);
  await typeInto(app, '[data-testid="class-search"]', String(jumping.number), KEY.enter);
  await clickFirst(app, '[data-testid="late-enter"]');
  const toast = await app.waitForText('[data-testid="toast"]', "inscription tardive");
  const added = await waitUntil("the late entry", async () =>
    (await app.call("participants", { show })).find((row) => row.published === jumping.published && row.rider_id === pair.rider_id && row.organiser_place),
  );
  const start = added.starts[0];
  assert.ok(start && start.position !== null, "the entry is on the start list");
  assert.match(toast, new RegExp(`Épreuve ${start.number}\\s*:.*place ${start.position}`), toast);
  if (start.start_number !== null) assert.ok(toast.includes(`N° ${start.start_number}`), toast);
  await press(app, KEY.escape);
});

test("an undo on another screen names the class of the edit it takes back", async () => {
  await openClass(app, show, jumping.id, jumping.number);
  await press(app, "e");
  const number = starter.start_number ?? starter.position;
  await clickFirst(app, `[data-testid="result-line-${number}"] input[aria-label="${number} Pén."]`);
  await press(app, "8", KEY.enter);
  await app.waitForText('[data-testid="toast"]', "résultat modifié");
  await go("participants");
  await app.waitForText('[data-testid="participants-screen"]', "inscriptions");
  await app.session.execute("document.activeElement?.blur()");
  await chord(app, KEY.control, "z");
  await app.waitForText('[data-testid="toast"]', new RegExp(`Annulé\\s*:.*résultat modifié.*Épreuve ${jumping.number}`));
});

test("a following class says how many riders follow the order of its model", async () => {
  const view = await app.call("show", { show });
  const other = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 2 && !row.teams);
  await app.session.execute(`sessionStorage.setItem("classes-tab", "prepare")`);
  await go("classes");
  await clickReading(app, `[data-testid="not-set-up"][data-published="${other.id}"] button`, "Épreuve suivante");
  await clickReading(app, '[role="dialog"] button', "Préparer");
  const toast = await app.waitForText('[data-testid="toast"]', "ordre repris");
  assert.match(toast, /\d+ cavaliers sur \d+ suivent son ordre/, toast);
});

// Under fixed numbers a class is not numbered on its own: where its start list offered "Numéros",
// which asked to replace its numbers and was then refused, a disabled button says why.
test("under fixed numbers the start list's numbers button says the numbers are the show's", async () => {
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 2 && !row.teams);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  await app.call("set_fixed_numbers", { show, fixed: true });
  try {
    await app.session.execute(`localStorage.setItem("class-tab", "list")`);
    await app.reload();
    await openClass(app, show, id, published.number);
    const disabled = await waitUntil("the numbers button", () => app.session.execute(`return document.querySelector('[data-testid="numbers"]')?.disabled`));
    assert.equal(disabled, true);
    await app.session.execute(`document.querySelector('[data-testid="numbers-fixed"]').focus()`);
    await app.waitForText('[role="tooltip"]', "Numéros fixes pour tout le concours");
    await app.screenshot("numbers-fixed-fr");
    await clickFirst(app, '[data-testid="numbers-fixed"]');
    assert.equal((await app.session.findAll('[data-testid="confirm"]')).length, 0, "nothing is asked");
  } finally {
    await app.call("set_fixed_numbers", { show, fixed: false });
  }
});

// A late entry into a driving class whose marathon and cones are final (the class itself runs) is
// refused in words that name the phases to reopen.
test("a late entry into a class whose phases are final names the phases to reopen", async () => {
  const view = await app.call("show", { show });
  const driving = view.not_set_up.find((row) => row.discipline === "CA" && row.entries >= 1);
  assert.ok(driving, "the practice show has a driving class");
  await app.call("set_up_class", { show, published: driving.id });
  const rows = (await app.call("show", { show })).days.flatMap((day) => day.classes);
  const final = ["marathon", "cones"].map((kind) => rows.find((row) => row.published === driving.id && row.phase === kind));
  assert.ok(final.every(Boolean), `the driving class's marathon and cones: ${JSON.stringify(rows.filter((row) => row.published === driving.id).map((row) => row.phase))}`);
  for (const phase of final) await app.call("finalise", { show, class: phase.id });
  try {
    const pair = (await app.call("participants", { show })).find((row) => row.horse_id !== null && !row.guest_horse);
    await go("participants");
    await app.waitForText('[data-testid="participants-screen"]', "inscriptions");
    await press(app, "+");
    await typeInto(app, '[data-testid="late-entry"] [data-testid="rider-search"]', pair.rider.trim().split(/\s+/).pop());
    await clickFirst(app, `[data-testid="rider-${pair.rider_id}"]`);
    await waitUntil("the focus in the horse search", async () => (await focused(app))?.testid === "horse-search");
    await press(app, pair.horse);
    await clickFirst(app, `[data-testid="horse-${pair.horse_id}"]`);
    await typeInto(app, '[data-testid="class-search"]', String(driving.number), KEY.enter);
    await clickFirst(app, '[data-testid="late-enter"]');
    const toast = await app.waitForText('[data-testid="toast"]', "Rouvrez d’abord ces phases");
    assert.match(toast, new RegExp(`L’épreuve ${driving.number}, terrain, est définitive · L’épreuve ${driving.number}, maniabilité, est définitive`), toast);
    await app.screenshot("late-entry-final-phases-fr");
    await press(app, KEY.escape);
  } finally {
    for (const phase of final) await app.call("reopen", { show, class: phase.id, reason: "test" });
  }
});

test("the chosen method card of a new combined ranking is not drawn in the accent or danger colour", async () => {
  await app.session.execute(`sessionStorage.setItem("classes-tab", "combined")`);
  await go("classes");
  await clickFirst(app, '[data-testid="new-combined"]');
  const look = await waitUntil("the chosen method card", () =>
    app.session.execute(`
      const card = document.querySelector('[data-testid^="method-"][aria-checked="true"]');
      if (!card) return null;
      const probe = (name) => { const p = document.createElement("div"); p.style.color = "var(" + name + ")"; document.body.append(p); const c = getComputedStyle(p).color; p.remove(); return c; };
      return { border: getComputedStyle(card).borderTopColor, accent: probe("--accent"), danger: probe("--danger") };`),
  );
  assert.notEqual(look.border, look.accent, "not the accent");
  assert.notEqual(look.border, look.danger, "not the danger colour");
  await press(app, KEY.escape);
});

test("sending the results of a class that is not final asks first", async () => {
  await go("sending");
  const row = `[data-testid="send-row-${jumping.id}"]`;
  await waitUntil("the results' send button", async () => (await app.session.findAll(`${row} button`)).length >= 2);
  const buttons = await app.session.findAll(`${row} button`);
  await app.session.click(buttons[buttons.length - 1]);
  await app.waitForText('[role="dialog"]', "n’est pas définitive");
  await clickReading(app, '[role="dialog"] button', "Annuler");
  const { rows } = await app.call("sending", { show });
  assert.equal(rows.find((r) => r.class.id === jumping.id).results_sent, null, "nothing sent");
});
