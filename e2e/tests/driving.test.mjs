// A driving class made of phases on a practice show in the real window: the cones phase's
// settings tab (remembered as the chosen tab for every class) shows its driving settings, the class
// itself shows its overall panel with its phases, and the combined-ranking dialog offers only the
// classes that can be combined, no phase. Screenshots of the cones settings in French and German
// and of the overall panel are saved.
//
// What the page did is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { focused, KEY, lateTimers, press } from "../lib/keyboard.mjs";

let app;
let show;
let driving;
let phases;

before(async () => {
  app = await startCorvano({ name: "driving" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const open = (view, classId) =>
  app.session.execute(
    `location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1] + (arguments[2] ? "/" + encodeURIComponent(arguments[2]) : "")`,
    show,
    view,
    classId ?? "",
  );

const pageText = () => app.session.execute("return document.body.innerText");

test("the cones phase's settings tab shows its driving settings, also after a reload", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === "CA" && row.entries >= 3);
  assert.ok(published, "the practice show has a driving class with entries");
  ({ class: driving } = await app.call("set_up_class", { show, published: published.id }));
  phases = (await app.call("show", { show })).days.flatMap((day) => day.classes).filter((row) => row.phase_of === driving);
  const cones = phases.find((row) => row.phase === "cones");
  assert.ok(cones, "the driving class has a cones phase");

  // The settings tab is the chosen tab of every class page.
  await app.session.execute(`localStorage.setItem("class-tab", "settings")`);
  await open("classes", cones.id);
  await app.waitForText('[data-testid="class-page"]', "Maniabilité");
  await app.waitForText('[data-testid="driving-fields"]', "Manche 1");
  assert.equal((await app.session.findAll('[data-testid="screen-fault"]')).length, 0);
  await app.screenshot("cones-settings-fr");

  // The allowed time of round 1 for every licence, typed in the grid and applied.
  const cells = await app.session.findAll('[data-testid="driving-fields"] table input');
  assert.ok(cells.length >= 2, "one allowed-time cell per licence, then the maximum times");
  const allowed = cells.slice(0, cells.length / 2);
  for (const cell of allowed) {
    await app.session.click(cell);
    await app.session.type(cell, "2:00");
  }
  await app.session.click(await app.session.find('[data-testid="placed-count"]'));
  await clickFirst(app, '[data-testid="apply-details"]');
  const settings = await waitUntil("the allowed times stored", async () => {
    const driving = (await app.call("class_details", { show, class: cones.id })).driving;
    return Object.keys(driving?.allowed ?? {}).length === allowed.length ? driving : false;
  });
  assert.equal(String(Object.values(settings.allowed)[0]), "120");
  // Now the cones phase ranks its starters.
  const starter = (await app.call("results", { show, class: cones.id })).lines.find((line) => !line.not_starting);
  await app.call("edit_result", { show, class: cones.id, entry: starter.entry, values: { zeit_1: "110", hindernis_1: "0", andere_1: "0" } });
  const ranking = await app.call("ranking", { show, class: cones.id });
  assert.equal(ranking.lines.find((line) => line.id === String(starter.entry))?.rank, 1);

  await app.reload();
  await app.waitForText('[data-testid="driving-fields"]', "Manche 1");
  await app.session.execute(`localStorage.setItem("language", "de")`);
  await app.reload();
  await app.waitForText('[data-testid="driving-fields"]', "Umgang 1");
  await app.screenshot("cones-settings-de");
  await app.session.execute(`localStorage.setItem("language", "fr")`);
  await app.reload();
});

test("the driving class shows its overall panel with its phases", async () => {
  await open("classes", driving);
  await app.waitForText('[data-testid="overall-panel"]', "Dressage");
  const panel = await app.session.text(await app.session.find('[data-testid="overall-panel"]'));
  for (const name of ["Marathon", "Maniabilité"]) assert.ok(panel.includes(name), `${name} in the overall panel`);
  assert.ok(!(await pageText()).includes("Aucun partant"));
  await app.screenshot("overall-fr");
  // Opening a phase from the panel goes to its class page.
  await clickReading(app, '[data-testid="overall-panel"] button', "Marathon");
  const marathon = phases.find((row) => row.phase === "marathon");
  await waitUntil("the marathon's page", async () => (await app.session.execute("return location.hash")).endsWith(`/classes/${encodeURIComponent(marathon.id)}`));
});

test("the combined-ranking dialog offers no phase", async () => {
  // A jumping and a dressage class beside the driving class and its phases.
  for (const discipline of ["CS", "CD"]) {
    const published = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === discipline && !row.team_size);
    await app.call("set_up_class", { show, published: published.id });
  }
  const rows = (await app.call("show", { show })).days.flatMap((day) => day.classes);
  await open("classes");
  // The page reads the classes set up behind its back afresh.
  await app.reload();
  await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
  await clickReading(app, '[role="tab"]', "Classements combinés");
  await clickFirst(app, '[data-testid="new-combined"]');
  await app.waitForText('[role="dialog"]', "Épreuves");
  const offered = await app.session.execute(
    `return [...document.querySelectorAll('[data-testid^="combined-class-"]')].map((b) => b.getAttribute("data-testid").slice("combined-class-".length))`,
  );
  for (const id of offered) {
    const row = rows.find((r) => r.id === id);
    assert.ok(row, `the offered class ${id} is a class of the show`);
    assert.equal(row.phase_of, null, `the offered class ${row.number} is no phase`);
  }
  assert.equal(offered.length, 2, "the jumping and the dressage class are offered");
  for (const phase of phases) assert.ok(!offered.includes(phase.id), `the phase ${phase.id} is not offered`);
});

// A multitest's focus moves a moment after Enter; marks typed on in one burst meanwhile (the page's
// timers running late, as on a loaded machine) each land in their own field, through the penalties
// and on into the next rider's first items.
test("multitest marks typed in one burst with Enter each land in their own field", async () => {
  const { show: demo } = await app.call("load_demo", { driving: true });
  const published = (await app.call("show", { show: demo })).not_set_up.find((row) => row.number === "3");
  const { class: parent } = await app.call("set_up_class", { show: demo, published: published.id });
  const multitest = (await app.call("show", { show: demo })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "multitest");
  const [official] = await app.call("find_officials", { show: demo, query: "" });
  await app.call("set_role", { show: demo, class: multitest.id, person: official.person, role: "DRI", letter: "C" });
  const view = await app.call("multitest", { show: demo, class: multitest.id });
  const [judge] = view.judges;
  const [first, second] = view.lines.filter((line) => !line.not_starting);
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, demo, multitest.id);
  await clickReading(app, '[role="tab"]', "Saisie");
  await app.waitForText('[data-testid="multitest-entry"]', first.rider);
  const onTime = await lateTimers(app);
  try {
    await clickFirst(app, '[data-testid="multitest-entry"] input[aria-label="C Test 16"]');
    await press(app, "7", KEY.enter, "8", KEY.enter, "9", KEY.enter, "1", KEY.enter, "2.5", KEY.enter, "0", KEY.enter, "6", KEY.enter, "5", KEY.enter);
    const marks = async () => {
      const lines = (await app.call("multitest", { show: demo, class: multitest.id })).lines;
      const of = (line, field) => lines.find((l) => l.entry === line.entry).marks[judge.assignment]?.[field];
      return [...["16", "17", "18", "strafpunkte_a", "strafpunkte_b", "strafpunkte_c"].map((field) => of(first, field)), of(second, "1"), of(second, "2")];
    };
    const expected = ["7", "8", "9", "1", "2.5", "0", "6", "5"];
    let now;
    await waitUntil("every mark stored", async () => JSON.stringify((now = await marks())) === JSON.stringify(expected), { timeout: 10_000 }).catch(() => {});
    assert.deepEqual(now, expected);
    await waitUntil("the focus on the next rider's third item", async () => (await focused(app))?.label === "C Test 3");
  } finally {
    await onTime();
  }
});
