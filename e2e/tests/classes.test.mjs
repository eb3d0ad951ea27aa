// The classes of a practice show in the real window: a dressage class is set up from the classes
// screen, drawn and numbered; one starter moves by keyboard and one by dragging, the drag is undone
// from its toast; the list is laid out with start times, divided into two series and joined back
// (each series numbered from 1, the toast names the riders who take another number), and a division
// shown before the class changed elsewhere is refused.
// Screenshots of the classes screen, the start list and the settings in French and German are saved.
//
// What the page did is read back through the office's own views (`app.call`), so the test checks
// the show itself and not only what the window draws.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, holdsPair, pairOf, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const ALT = "\uE00A";
const ARROW_DOWN = "\uE015";

let app;
let show;
let published;
let classId;

before(async () => {
  app = await startCorvano({ name: "classes" });
});
after(async () => app?.close());

// Once the class is set up, each test begins on its page, on the start list (in the language the
// page is in), whatever the test before left open; a class divided by a test that failed before
// joining it back is followed to its first series.
async function classStartList() {
  if (!classId) return;
  const rows = (await app.call("show", { show })).days.flatMap((day) => day.classes).filter((row) => row.published === published && !row.phase_of);
  if (!rows.some((row) => row.id === classId) && rows.length) classId = rows[0].id;
  await app.session.execute(`localStorage.setItem("class-tab", "list"); location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, show);
  await waitUntil("the classes screen", () => app.session.find('[data-testid="classes-screen"]'));
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, show, classId);
  await waitUntil("the start list", () => app.session.find('[data-testid="start-list-tab"]'));
}

const test = (name, body) => windowTest(name, () => app, body, { start: classStartList });
const hash = () => app.session.execute("return location.hash");

const click = (css) => clickFirst(app, css);
const clickText = (css, text) => clickReading(app, css, text);

async function starters() {
  const list = await app.call("start_list", { show, class: classId });
  return list.lines.filter((line) => line.kind === "starter");
}

const order = async () => (await starters()).map((line) => line.entry);

// The order the page draws: the office may answer with a new order before the page has drawn it,
// and a drag must grip the rows the office's order names.
const drawn = () => app.session.execute(`return [...document.querySelectorAll('[data-testid="starter-row"]')].map((row) => row.dataset.entry)`);
const waitDrawn = (what, entries) => waitUntil(what, async () => JSON.stringify(await drawn()) === JSON.stringify(entries.map(String)));

async function waitOrder(what, check) {
  return waitUntil(what, async () => {
    const now = await order();
    return check(now) ? now : false;
  });
}

function actions(list) {
  return app.session.command("POST", "/actions", { actions: list });
}

test("a dressage class is set up from the classes screen", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const dressage = view.not_set_up.find((row) => row.discipline === "CD" && row.entries >= 4);
  assert.ok(dressage, "the practice show has a dressage class with entries");
  published = dressage.id;

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, show);
  await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
  await app.screenshot("classes-fr");
  await clickText('[role="tab"]', "À préparer");
  await click(`[data-testid="not-set-up"][data-published="${published}"] [data-testid="set-up"]`);
  const opened = await waitUntil("the class page", async () => {
    const now = await hash();
    return /\/classes\/[^/?]+/.test(now) ? now : false;
  });
  classId = decodeURIComponent(opened.split("/")[4].split("?")[0]);
  await app.waitForText('[data-testid="start-list-tab"]', "inscrits");
  await app.waitForText('[data-testid="toast"]', "Fait");
  assert.ok((await starters()).length >= 4);
});

test("the class is drawn and numbered", async () => {
  const before = await order();
  await click('[data-testid="draw"]');
  // The draw's own toast, not the set-up's "Fait" that may still show.
  await app.waitForText('[data-testid="toast"]', "ordre de départ tiré au sort");
  assert.deepEqual([...(await order())].sort(), [...before].sort());

  await click('[data-testid="numbers"]');
  // A class numbered already asks first.
  await waitUntil("start numbers", async () => {
    const confirm = await app.session.findAll('[data-testid="confirm"]');
    if (confirm.length) await app.session.click(confirm[0]);
    return (await starters()).every((line) => line.start_number !== null);
  });
  await app.waitForText('[data-testid="start-list-table"] thead', "N°");
  await app.screenshot("start-list-fr");
});

test("a starter moves down by keyboard and another by dragging; the drag is undone from its toast", async () => {
  const first = await order();
  await waitDrawn("the drawn order", first);
  const cells = await app.session.findAll('[data-testid="starter-row"] td:nth-child(3)');
  await app.session.click(cells[0]);
  await actions([
    {
      type: "key",
      id: "keyboard",
      actions: [
        { type: "keyDown", value: ALT },
        { type: "keyDown", value: ARROW_DOWN },
        { type: "keyUp", value: ARROW_DOWN },
        { type: "keyUp", value: ALT },
      ],
    },
  ]);
  const moved = await waitOrder("the starter one place down", (now) => now[1] === first[0]);
  assert.equal(moved[0], first[1]);
  await waitDrawn("the rows drawn after the move", moved);

  // Drag the first starter's grip onto the third row.
  const grips = await app.session.findAll('[data-testid="drag-grip"]');
  const targets = await app.session.findAll('[data-testid="starter-row"] td:nth-child(3)');
  await actions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", origin: { [ELEMENT]: grips[0] }, x: 0, y: 0, duration: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerMove", origin: "pointer", x: 0, y: 10, duration: 100 },
        { type: "pointerMove", origin: { [ELEMENT]: targets[2] }, x: 0, y: 4, duration: 400 },
        { type: "pause", duration: 150 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
  const dragged = await waitOrder("the dragged starter at place 3", (now) => now[2] === moved[0]);
  assert.notDeepEqual(dragged, moved);
  await waitDrawn("the rows drawn after the drag", dragged);

  await click('[data-testid="toast"] button[title="Ctrl+Z"]');
  await waitOrder("the order before the drag", (now) => JSON.stringify(now) === JSON.stringify(moved));
  await app.waitForText('[data-testid="toast"]', "Annulé");
});

test("start times lay the list out and show each starter's time", async () => {
  await click('[data-testid="organise"]');
  await clickText('[role="menuitem"]', "Mise en page");
  await clickText('[role="dialog"] [role="radio"]', "Heures de départ");
  await typeInto(app, '[data-testid="first-start"]', "9h00");
  await typeInto(app, '[data-testid="interval"]', "7");
  await click('[role="dialog"] [data-testid="apply"]');
  const timed = await waitUntil("start times", async () => {
    const lines = await starters();
    return lines[0]?.time === "09:00" ? lines : false;
  });
  assert.equal(timed[1].time, "09:07");
  await app.waitForText('[data-testid="start-list-table"]', "09:07");
});

test("the class is divided into two series and joined back", async () => {
  // The list laid out with start times, as the test before leaves it (laid out here when it did not).
  const { setup } = await app.call("start_list", { show, class: classId });
  if (!JSON.stringify(setup ?? null).includes("StartTimes")) {
    await app.call("set_layout", { show, class: classId, setup: { layout: { StartTimes: { first: 540, minutes: 7, breaks: [], move_up: false } }, line_after: null } });
  }
  const count = async () => (await app.call("show", { show })).days.flatMap((day) => day.classes).filter((row) => row.published === published).length;
  // A judge of the class: the new series get a copy of the class's officials, and the page says so.
  const [judge] = await app.call("find_officials", { show, query: "a" });
  assert.ok(judge, "the practice show knows officials");
  const { roles } = await app.call("officials", { show });
  const role = (roles.find((r) => r.code.startsWith("DRI")) ?? roles[0])?.code;
  assert.ok(role, "the practice show has class roles");
  await app.call("set_roles", { show, person: judge.person, roles: [{ class: classId, role, letter: "C" }] });
  await click('[data-testid="sections"]');
  await waitUntil("the suggested division", () => app.session.find('[data-testid="apply-sections"]'));
  await app.waitForText('[data-testid="apply-sections"]', "Diviser en 2");
  await click('[data-testid="apply-sections"]');
  await waitUntil("two series", async () => (await count()) === 2);
  await app.waitForText('[data-testid="start-list-summary"]', "séries");
  const told = await app.waitForText('[data-testid="toast"]', "séries appliquées");
  assert.match(told, /copie des officiels de l’épreuve/);
  assert.match(told, /Les heures de départ se suivent/);
  const officials = await app.call("officials", { show });
  const series = (await app.call("show", { show })).days.flatMap((day) => day.classes).filter((row) => row.published === published);
  for (const row of series) {
    const held = officials.days.some((day) => day.rows.some((r) => r.person === judge.person && r.cells[row.id]));
    assert.ok(held, `the judge is an official of ${row.number}`);
  }

  // Each series numbered from 1: joined back, the riders of the second give up the numbers the
  // first holds for the next free ones, and the toast names them.
  for (const row of series) await app.call("number", { show, class: row.id });
  await click('[data-testid="sections"]');
  await waitUntil("the present division", () => app.session.find('[data-testid="apply-sections"]'));
  await clickText('[role="dialog"] [role="radio"]', "1");
  await app.waitForText('[data-testid="apply-sections"]', "Garder une seule épreuve");
  await click('[data-testid="apply-sections"]');
  await waitUntil("one class again", async () => (await count()) === 1);
  // The join's own toast: the division's, which also reads "séries appliquées", shows until the
  // page has the join's answer, a while after the office has joined the class on a loaded machine.
  const joined = await app.waitForText('[data-testid="toast"]', /part sous le n° \d+, son n° 1 y étant déjà pris/);
  assert.match(joined, /séries appliquées/);
  const now = await hash();
  classId = decodeURIComponent(now.split("/")[4].split("?")[0]);
  const lines = await starters();
  assert.ok(lines.length >= 4);
  const numbers = lines.map((line) => line.start_number).filter((number) => number != null);
  assert.equal(new Set(numbers).size, numbers.length, `no number twice: ${numbers.join(", ")}`);
  assert.equal(numbers.length, lines.length, "every rider of the joined class has a number");
});

test("a division made before the class changed elsewhere is refused, not applied to other riders", async () => {
  await click('[data-testid="sections"]');
  await waitUntil("the suggested division", () => app.session.find('[data-testid="apply-sections"]'));
  // Meanwhile an entry of another dressage class moves into this one, as another computer's
  // change would (the page is not told).
  // A pair starts once in a class: the entry moved is one whose pair this class does not hold.
  const rows = await app.call("participants", { show });
  const moved = rows.find(
    (row) => row.discipline === "CD" && row.published !== published && !row.team && row.starts.length === 0 && !holdsPair(rows, published, pairOf(row)),
  );
  assert.ok(moved, "the practice show has another dressage entry to move");
  await app.call("move_to_class", { show, entry: moved.id, published });
  const before = await app.call("show", { show });
  await click('[data-testid="apply-sections"]');
  await app.waitForText('[data-testid="toast"]', "Les listes de départ ont changé depuis l’affichage des séries");
  const after = await app.call("show", { show });
  assert.deepEqual(after.days, before.days, "nothing was divided");
  await clickText('[role="dialog"] button', "Annuler");
  await waitUntil("the dialog closed", async () => (await app.session.findAll('[data-testid="apply-sections"]')).length === 0);
});

test("the settings tab shows the class in French, and every screen switches to German", async () => {
  await clickText('[role="tab"]', "Réglages");
  await app.waitForText('[data-testid="class-settings"]', "Nom de l’épreuve");
  await app.screenshot("settings-fr");

  await app.session.execute('localStorage.setItem("language", "de")');
  await app.reload();
  await app.waitForText('[data-testid="class-settings"]', "Name der Prüfung");
  await app.screenshot("settings-de");
  await clickText('[role="tab"]', "Startliste");
  await app.waitForText('[data-testid="start-list-tab"]', "Auslosen");
  await app.screenshot("start-list-de");
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, show);
  await app.waitForText('[data-testid="classes-screen"]', "Prüfungen");
  await clickText('[role="tab"]', "Programm");
  await app.waitForText('[data-testid="class-row"]', /./);
  await app.screenshot("classes-de");
});

// --- What is typed in a class's settings is stored -----------------------------------------------

const WORDS = {
  fr: { apply: "Appliquer", done: "Fait", entry: "Saisie", list: "Liste de départ", back: "Épreuves", cancel: "Annuler" },
  de: { apply: "Anwenden", done: "Erledigt", entry: "Erfassung", list: "Startliste", back: "Prüfungen", cancel: "Abbrechen" },
  it: { apply: "Applica", done: "Fatto", entry: "Inserimento", list: "Lista di partenza", back: "Gare", cancel: "Annulla" },
};

// Opens a class's page on its settings tab in the given language.
async function openSettings(language, showName, id) {
  await app.session.execute(`localStorage.setItem("language", arguments[0]); localStorage.setItem("class-tab", "settings")`, language);
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, showName, id);
  await app.reload();
  await waitUntil("the class details", () => app.session.find('[data-testid="class-details"]'));
}

const classRow = async (showName, id) => (await app.call("show", { show: showName })).days.flatMap((day) => day.classes).find((row) => row.id === id);


test("'apply' stores every field typed on the settings tab, name, day and time included, before it says so (fr, de, it)", async () => {
  for (const [k, language] of ["fr", "de", "it"].entries()) {
    await openSettings(language, show, classId);
    const time = `${10 + k}h15`;
    const name = `Dressage ${language}`;
    await typeInto(app, '[data-testid="class-name"]', name);
    await typeInto(app, '[data-testid="class-time"]', time);
    await typeInto(app, '[data-testid="placed-count"]', String(3 + k));
    await clickText('[data-testid="apply-details"]', WORDS[language].apply);
    await app.waitForText('[data-testid="toast"]', WORDS[language].done);
    // The toast says it is done: what was typed is stored.
    const row = await classRow(show, classId);
    assert.deepEqual({ name: row.name, time: row.time }, { name, time }, `${language}: the class row when the toast says done`);
    await waitUntil(`${language}: the placed count stored`, async () => (await app.call("class_details", { show, class: classId })).placed_count === 3 + k);
  }
});

test("typed settings are stored on leaving the tab, the class or the show; values that cannot be stored make the page ask", async () => {
  // German: the cross's ideal time, typed with its penalty box ticked, then the entry tab.
  const { show: riding } = await app.call("load_demo", { driving: false });
  const eventing = (await app.call("show", { show: riding })).not_set_up.find((row) => row.number === "1");
  const { class: parent } = await app.call("set_up_class", { show: riding, published: eventing.id });
  const cross = (await app.call("show", { show: riding })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "cross");
  await openSettings("de", riding, cross.id);
  await typeInto(app, '[data-testid="class-details"] input[placeholder="1:15"]', "5:00");
  await clickText('[data-testid="class-details"] label', "Strafpunkte zur Idealzeit");
  await clickText('[role="tab"]', WORDS.de.entry);
  await waitUntil("the cross's entry", () => app.session.find('[data-testid="results-entry"]'));
  await waitUntil("the ideal time stored on leaving the tab", async () => {
    const details = await app.call("class_details", { show: riding, class: cross.id });
    return details.ideal_time === "5:00" && details.ideal_time_penalties;
  });

  // Italian: the allowed time of the cones typed in its cell, then back to the classes.
  const driving = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === "CA" && row.entries >= 3);
  const { class: combined } = await app.call("set_up_class", { show, published: driving.id });
  const cones = (await app.call("show", { show })).days.flatMap((day) => day.classes).find((row) => row.phase_of === combined && row.phase === "cones");
  await openSettings("it", show, cones.id);
  await typeInto(app, '[data-testid="driving-fields"] table input', "2:10");
  await clickText('[data-testid="class-page"] button', WORDS.it.back);
  await waitUntil("the classes screen", () => app.session.find('[data-testid="classes-screen"]'));
  await waitUntil("the allowed time stored on leaving the class", async () => {
    const allowed = (await app.call("class_details", { show, class: cones.id })).driving?.allowed ?? {};
    return Object.values(allowed).map(String).includes("130");
  });

  // French: the time typed, then the library (the show is left).
  await openSettings("fr", show, classId);
  await typeInto(app, '[data-testid="class-time"]', "16h45");
  await click('[data-testid="sidebar"] a[href="#/"]');
  await waitUntil("the library", () => app.session.find('[data-testid="library"]'));
  await waitUntil("the time stored on leaving the show", async () => (await classRow(show, classId)).time === "16h45");

  // A placed count that cannot be stored: leaving asks; staying keeps it; leaving stores the rest.
  await openSettings("fr", show, classId);
  await typeInto(app, '[data-testid="class-name"]', "Dressage du soir");
  await typeInto(app, '[data-testid="placed-count"]', "2.5");
  await clickText('[role="tab"]', WORDS.fr.list);
  await waitUntil("the question", () => app.session.find('[data-testid="confirm"]'));
  await clickText('[role="dialog"] button', WORDS.fr.cancel);
  await waitUntil("the question gone", async () => (await app.session.findAll('[data-testid="confirm"]')).length === 0);
  assert.equal(await app.session.execute(`return document.querySelector('[data-testid="placed-count"]').value`), "2.5");
  assert.equal((await classRow(show, classId)).name, "Dressage it", "nothing stored while the page asks");
  await clickText('[role="tab"]', WORDS.fr.list);
  await click('[data-testid="confirm"]');
  await waitUntil("the start list", () => app.session.find('[data-testid="start-list-tab"]'));
  await waitUntil("the name stored without the placed count", async () => (await classRow(show, classId)).name === "Dressage du soir");
  assert.equal((await app.call("class_details", { show, class: classId })).placed_count, 5);
});

// --- A final class keeps its numbers ---------------------------------------------------------------

const KEEPS_NUMBERS = {
  fr: "L’épreuve {} est définitive : ses numéros ne peuvent plus changer. Rouvrez-la d’abord.",
  de: "Prüfung {} ist definitiv: Ihre Nummern können sich nicht mehr ändern. Zuerst wieder öffnen.",
  it: "La gara {} è definitiva: i suoi numeri non possono più cambiare. Riaprirla prima.",
};

test("the show numbers say at once that a final class keeps its numbers, and ask nothing (fr, de, it)", async () => {
  // A show of its own: a class set up, numbered and finalised (its starters not starting when the
  // office wants results first).
  const { show: kept } = await app.call("create_practice", { language: "fr" });
  const published = (await app.call("show", { show: kept })).not_set_up.find((row) => row.discipline === "CS" && row.entries >= 2);
  assert.ok(published, "the practice show has a jumping class with entries");
  const { class: id } = await app.call("set_up_class", { show: kept, published: published.id });
  await app.call("number", { show: kept, class: id });
  const finalised = await app.call("finalise", { show: kept, class: id }).then(() => true, () => false);
  if (!finalised) {
    const { lines } = await app.call("start_list", { show: kept, class: id });
    for (const line of lines.filter((l) => l.kind === "starter")) await app.call("edit_entry", { show: kept, entry: line.entry, not_starting: true });
    await app.call("finalise", { show: kept, class: id });
  }
  const row = (await app.call("show", { show: kept })).days.flatMap((day) => day.classes).find((r) => r.id === id);
  assert.equal(row.status, "final");
  try {
    for (const language of ["fr", "de", "it"]) {
      await app.session.execute(`localStorage.setItem("language", arguments[0]); location.hash = "#/show/" + encodeURIComponent(arguments[1]) + "/classes"`, language, kept);
      await app.reload();
      await click('[data-testid="show-numbers"]');
      const refusal = KEEPS_NUMBERS[language].replace("{}", row.number);
      await app.waitForText('[data-testid="fixed-numbers-refusal"]', refusal);
      const toggle = `document.querySelector('[role="dialog"] [role="switch"]')`;
      assert.equal(await app.session.execute(`return ${toggle}.disabled`), true, `${language}: the switch is disabled`);
      await app.session.execute(`${toggle}.click()`);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal((await app.session.findAll('[data-testid="confirm"]')).length, 0, `${language}: nothing is asked`);
      assert.equal((await app.call("show", { show: kept })).event.fixed_numbers, false);
    }
  } finally {
    await app.session.execute('localStorage.setItem("language", "fr")');
  }
});
