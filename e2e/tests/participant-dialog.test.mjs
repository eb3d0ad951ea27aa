// The participant dialog in the real window (French page, practice show): an entry that has a
// result leaves its class, or is removed, only after the dialog said that its result goes with it
// and the user confirmed; so does every undo or redo of a late entry that another computer gave a
// result, each time.
// The toasts of the not-starting toggle name the rider, the horse and the class. What happened is
// read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before } from "node:test";
import { readShowArchive, writeShowArchive } from "../lib/archive.mjs";
import { clickFirst, clickReading, holdsPair, pairOf, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { chord, dressageWithJudges, KEY, openClass, press } from "../lib/keyboard.mjs";

let app;
let show;
let jumping; // the set-up class { id, published }

before(async () => {
  app = await startCorvano({ name: "participant-dialog" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 3);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  jumping = { id, published: published.id };
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const entryRow = async (entry) => (await app.call("participants", { show })).find((row) => row.id === entry);
const hasResult = async (entry) => (await app.call("results", { show, class: jumping.id })).lines.find((line) => line.entry === entry)?.has_result ?? false;

async function ridden(entry) {
  await app.call("edit_result", { show, class: jumping.id, entry, values: { strafpunkte_initial_1: "4", zeit_initial_1: "70" } });
}

async function openDialog(entry) {
  // By way of the classes screen: the participants screen loads its list afresh.
  for (const view of ["classes", "participants"]) await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);
  await clickFirst(app, `[data-testid="participant-${entry}"] td:nth-child(2)`);
  await app.waitForText('[data-testid="participant-dialog"]', "Inscriptions");
}

// The confirmation over the participant dialog: the dialog that holds the confirm button.
const inConfirmation = "const button = document.querySelector('[data-testid=\"confirm\"]'); const box = button && button.closest('[role=\"dialog\"]');";
const confirmationSays = (text) =>
  waitUntil(`the confirmation to say ${text}`, async () => {
    const said = await app.session.execute(`${inConfirmation} return box ? box.innerText : null`);
    return said && said.includes(text) ? said : false;
  });
// Clicks the confirmation's button that reads `label`.
async function inConfirmationClick(label) {
  const button = await app.session.execute(`${inConfirmation} return [...box.querySelectorAll("button")].find((b) => b.innerText.trim() === arguments[0])`, label);
  await app.session.click(Object.values(button)[0]);
}

test("moving an entry with a result asks first and says the result goes; cancelling keeps both", async () => {
  const { lines } = await app.call("results", { show, class: jumping.id });
  const target = (await app.call("published", { show })).find((c) => c.discipline === "CS" && !c.teams && c.id !== jumping.published);
  // The first starter of the draw whose pair the target class does not hold: a pair starts once
  // in a class, and the office refuses the move of one it holds.
  const rows = await app.call("participants", { show });
  const entry = lines.find((line) => !line.not_starting && !holdsPair(rows, target.id, pairOf(rows.find((row) => row.id === line.entry))))?.entry;
  assert.ok(entry, "a starter whose pair the target class does not hold");
  await ridden(entry);

  await openDialog(entry);
  await clickFirst(app, `[data-testid="entry-menu-${entry}"]`);
  await clickReading(app, '[role="menuitem"]', "Déplacer dans une autre épreuve");
  await clickFirst(app, `[role="dialog"] select option[value="${target.id}"]`);
  await clickFirst(app, '[data-testid="move-save"]');
  await confirmationSays("résultat");
  await inConfirmationClick("Annuler");
  await new Promise((done) => setTimeout(done, 500));
  assert.equal((await entryRow(entry)).published, jumping.published, "still in its class");
  assert.equal(await hasResult(entry), true, "its result kept");

  await clickFirst(app, '[data-testid="move-save"]');
  await confirmationSays("résultat");
  await clickFirst(app, '[data-testid="confirm"]');
  await waitUntil("the entry moved", async () => (await entryRow(entry)).published === target.id);
});

test("removing an office entry that has a result says the result goes", async () => {
  const rows = await app.call("participants", { show });
  const rider = rows.find((row) => row.horse_id !== null && !holdsPair(rows, jumping.published, pairOf(row)));
  const { entry } = await app.call("add_entry", { show, published: [jumping.published], rider: { person: rider.rider_id }, horse: { horse: rider.horse_id } });
  await ridden(entry);
  await openDialog(entry);
  await clickFirst(app, `[data-testid="entry-menu-${entry}"]`);
  await clickReading(app, '[role="menuitem"]', "Supprimer l’inscription");
  const said = await confirmationSays("résultat");
  assert.ok(said.includes(rider.rider), said);
  await clickFirst(app, '[data-testid="confirm"]');
  await waitUntil("the entry removed", async () => (await entryRow(entry)) === undefined);
});

// A starting entry of the class without a result yet, with a result now.
async function riddenEntry() {
  const { lines } = await app.call("results", { show, class: jumping.id });
  const entry = lines.find((line) => !line.not_starting && !line.has_result).entry;
  await ridden(entry);
  return entry;
}

test("not starting on an entry with a result asks first, naming it; cancelling keeps it starting", async () => {
  const entry = await riddenEntry();
  const row = await entryRow(entry);
  for (const view of ["classes", "participants"]) await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);
  const toggle = `[data-testid="participant-${entry}"] button[aria-label="Ne part pas"]`;
  await clickFirst(app, toggle);
  const said = await confirmationSays("classement");
  assert.ok(said.includes(row.rider) && said.includes(row.horse), said);
  await inConfirmationClick("Annuler");
  await new Promise((done) => setTimeout(done, 500));
  assert.equal((await entryRow(entry)).not_starting, false, "still starting");
  assert.equal((await app.session.findAll('[data-testid="participant-dialog"]')).length, 0, "the row's dialog stays closed");

  await clickFirst(app, toggle);
  await confirmationSays("classement");
  await clickFirst(app, '[data-testid="confirm"]');
  await waitUntil("the entry not starting", async () => (await entryRow(entry)).not_starting === true);
});

test("a new horse for an entry with a result asks first, naming the entry and the new horse", async () => {
  const entry = await riddenEntry();
  const row = await entryRow(entry);
  // A horse the rider does not ride in this class yet: the new pair must be one the class can take.
  const rows = await app.call("participants", { show });
  const other = (await app.call("find_horses", { show, query: "a", entry })).found.find(
    (horse) => horse.horse !== row.horse_id && horse.paid && horse.in_show && !holdsPair(rows, row.published, pairOf({ rider_id: row.rider_id, horse_id: horse.horse })),
  );
  // The last test's toast may lie over the row: the row is brought to the middle first.
  for (const view of ["classes", "participants"]) await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);
  await waitUntil("the row", () => app.session.execute(`const row = document.querySelector(arguments[0]); row?.scrollIntoView({ block: "center" }); return !!row`, `[data-testid="participant-${entry}"]`));
  await clickFirst(app, `[data-testid="participant-${entry}"] td:nth-child(2)`);
  await app.waitForText('[data-testid="participant-dialog"]', "Inscriptions");
  await clickFirst(app, `[data-testid="horse-group-${row.horse}"] [data-testid="change-horse-of"]`);
  await typeInto(app, '[data-testid="change-pair"] [data-testid="horse-search"]', other.name);
  await clickFirst(app, `[data-testid="horse-${other.horse}"]`);
  // A rider with this horse in several classes picks the entries first: only this one.
  if ((await app.session.findAll('[data-testid="change-entries-dialog"]')).length) {
    for (const box of await app.session.findAll('[data-testid^="pair-entry-"] button[data-state="checked"]')) await app.session.click(box);
    await clickFirst(app, `[data-testid="pair-entry-${entry}"] button`);
    await clickFirst(app, '[data-testid="change-entries"]');
  }
  const said = await confirmationSays("nouveau cheval");
  assert.ok(said.includes(row.rider) && said.includes(other.name), said);
  await inConfirmationClick("Annuler");
  await new Promise((done) => setTimeout(done, 500));
  assert.equal((await entryRow(entry)).horse_id, row.horse_id, "the horse kept");
});

test("not starting from the start list asks first for a starter with a result", async () => {
  const entry = await riddenEntry();
  const { number } = (await app.call("start_list", { show, class: jumping.id })).class;
  await app.session.execute('localStorage.setItem("class-tab", "list")');
  await openClass(app, show, jumping.id, number);
  await clickFirst(app, `[data-testid="start-list-table"] [data-entry="${entry}"] td:nth-child(3)`);
  await press(app, "n");
  const said = await confirmationSays("classement");
  assert.ok(said.includes((await entryRow(entry)).rider), said);
  await inConfirmationClick("Annuler");
  await new Promise((done) => setTimeout(done, 500));
  assert.equal((await entryRow(entry)).not_starting, false, "still starting");
});

// The screen's toast, once it reads the text.
const toastSays = (pattern) => app.waitForText('[data-testid="toast"]', pattern);
// The words with any kind of space between them (names as the registry writes them).
const words = (...texts) => new RegExp(texts.join(" ").trim().split(/\s+/).map((word) => word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("\\s+"));

async function participantsScreen() {
  for (const view of ["classes", "participants"]) await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);
  await app.waitForText('[data-testid="participants-screen"]', "inscriptions");
}

test("marking a starter not starting and starting again names the rider, the horse and the class in the toast", async () => {
  const { lines } = await app.call("results", { show, class: jumping.id });
  const entry = lines.find((line) => !line.not_starting && !line.has_result).entry;
  const row = await entryRow(entry);
  await participantsScreen();
  await clickFirst(app, `[data-testid="participant-${entry}"] button[aria-label="Ne part pas"]`);
  await toastSays(words("marqué « ne part pas » ·", row.rider, "·", row.horse, "· Épreuve", row.class_number));
  await waitUntil("the entry not starting", async () => (await entryRow(entry)).not_starting === true);
  await clickFirst(app, `[data-testid="participant-${entry}"] button[aria-label="Part de nouveau"]`);
  await waitUntil("the entry starting again", async () => (await entryRow(entry)).not_starting === false);
  await toastSays(words("part de nouveau ·", row.rider, "·", row.horse, "· Épreuve", row.class_number));
});

// Keeps the toasts shown until the test puts the page's timers right again (the function answered):
// a toast whose button the test clicks does not close on a loaded machine before it is reached.
async function toastsStay(app) {
  await app.session.execute(`
    window.__toastTimer = window.setTimeout;
    window.setTimeout = (run, millis, ...rest) => window.__toastTimer(run, millis === 6000 ? 600000 : millis, ...rest);`);
  return () => app.session.execute("window.setTimeout = window.__toastTimer");
}

// Another computer's edit: the operation of an edit made here (`edit`, of the change kind `kind`),
// taken back here, and stamped anew under that computer after everything this one stored; it
// reaches the show through that computer's archive. The late entry stays the newest undo step.
async function fromAnotherComputer(edit, kind) {
  await edit();
  const path = join(app.dataFolder, "other-computer.zip");
  await app.call("export_show", { show, path, private: true });
  const typed = JSON.parse(readShowArchive(path).lines.at(-1));
  assert.match(typed.change.kind, kind);
  await app.call("undo", { show });
  await app.call("export_show", { show, path, private: true });
  const archive = readShowArchive(path);
  const device = "tablet-bert";
  const millis = JSON.parse(archive.lines.at(-1)).stamp.millis + 1;
  const theirs = { id: `${device}:${millis}:0`, stamp: { millis, counter: 0, device }, author: "Bert", change: typed.change };
  writeShowArchive(path, { manifest: archive.manifest, lines: [...archive.lines, JSON.stringify(theirs)] });
  assert.deepEqual(await app.call("import_show", { path }), { show, merged: true, added: 1 });
}

// A late entry made here, whose result another computer typed (its operation reaches the show
// through that computer's archive): Ctrl+Z, which takes the late entry back, asks the removal's
// question first, naming the entry and its result. Cancelled, both stay; confirmed, both go, and
// Ctrl+Shift+Z brings both back; and so again at every step that takes them, by a key or a toast's
// button.
test("undoing a late entry that another computer gave a result asks first, and takes the result with it", async () => {
  const rows = await app.call("participants", { show });
  const rider = rows.find((row) => row.horse_id !== null && !holdsPair(rows, jumping.published, pairOf(row)));
  const { entry } = await app.call("add_entry", { show, published: [jumping.published], rider: { person: rider.rider_id }, horse: { horse: rider.horse_id } });
  await fromAnotherComputer(() => ridden(entry), /^Result(Edited|Entered)$/);
  assert.equal(await hasResult(entry), true, "the other computer's result");
  const row = await entryRow(entry);

  await participantsScreen();
  await chord(app, KEY.control, "z");
  const said = await confirmationSays("résultat");
  assert.ok(said.includes("Supprimer l’inscription") && said.includes(`${row.rider} · ${row.horse} · ${row.class_number}`), said);
  await app.screenshot("undo-asks-fr");
  await inConfirmationClick("Annuler");
  await new Promise((done) => setTimeout(done, 500));
  assert.ok(await entryRow(entry), "the entry kept");
  assert.equal(await hasResult(entry), true, "its result kept");

  await chord(app, KEY.control, "z");
  await confirmationSays("résultat");
  await clickFirst(app, '[data-testid="confirm"]');
  await waitUntil("the entry gone", async () => (await entryRow(entry)) === undefined);
  await toastSays(words("Annulé : inscription tardive ·", row.rider, "·", row.horse, "· Épreuve", row.class_number));

  await chord(app, KEY.control, KEY.shift, "z");
  await waitUntil("the entry back", async () => (await entryRow(entry)) !== undefined);
  assert.equal(await hasResult(entry), true, "its result back");

  // The step came back with the other computer's result: every step that takes it asks again. At
  // ring speed: Ctrl+Z asks; confirmed, and Ctrl+Shift+Z pressed straight after, both go and come
  // back; then the undo button of the redo's toast asks too. The toasts stay until they are read,
  // however slow the machine.
  const keepToasts = await toastsStay(app);
  try {
    // The redo's toast goes first, so that the next redo's own is read.
    await app.session.execute(`document.querySelector('[data-testid="toast"] button[aria-label]')?.click()`);
    await waitUntil("the toast closed", async () => (await app.session.findAll('[data-testid="toast"]')).length === 0);
    await chord(app, KEY.control, "z");
    const again = await confirmationSays("résultat");
    assert.ok(again.includes(`${row.rider} · ${row.horse} · ${row.class_number}`), again);
    await clickFirst(app, '[data-testid="confirm"]');
    await chord(app, KEY.control, KEY.shift, "z");
    await toastSays(words("Rétabli : inscription tardive"));
    assert.ok(await entryRow(entry), "the entry back again");
    assert.equal(await hasResult(entry), true, "its result back again");
    await clickReading(app, '[data-testid="toast-action"]', "Annuler");
    const fromToast = await confirmationSays("résultat");
    assert.ok(fromToast.includes(`${row.rider} · ${row.horse} · ${row.class_number}`), fromToast);
    await app.screenshot("undo-asks-again-fr");
    await clickFirst(app, '[data-testid="confirm"]');
    await waitUntil("the entry gone by the toast's undo", async () => (await entryRow(entry)) === undefined);
    assert.equal(await hasResult(entry), false, "its result gone with it");
    await toastSays(words("Annulé : inscription tardive ·", row.rider, "·", row.horse, "· Épreuve", row.class_number));
  } finally {
    await keepToasts();
  }
});

// The same in a dressage class, where the other computer marked the late entry's sheet: Ctrl+Z asks
// first, naming the entry; confirmed, the entry and her sheet go (no judge keeps marks of an entry
// the show no longer holds), and Ctrl+Shift+Z brings both back.
test("undoing a late entry that another computer marked on a judge's sheet asks first, and takes the sheet with it", async () => {
  const dressage = await dressageWithJudges(app, show);
  const published = (await app.call("published", { show })).find((c) => c.discipline === "CD" && c.number === dressage.number);
  const rows = await app.call("participants", { show });
  const rider = rows.find((row) => row.horse_id !== null && !holdsPair(rows, published.id, pairOf(row)));
  const { entry } = await app.call("add_entry", { show, published: [published.id], rider: { person: rider.rider_id }, horse: { horse: rider.horse_id } });
  const sheets = await app.call("sheets", { show, class: dressage.id });
  const starter = sheets.riders.find((one) => one.entry === entry);
  assert.ok(starter && starter.programme !== null, "the late entry starts with a programme");
  const movement = sheets.programmes[String(starter.programme)].sections[0].movements[0].number;
  const judge = sheets.judges[0].assignment;
  const sheetOf = async () => (await app.call("sheets", { show, class: dressage.id })).riders.find((one) => one.entry === entry)?.sheets[judge] ?? null;
  const judgeMarked = async () => {
    for (const day of (await app.call("officials", { show })).days) {
      for (const row of day.rows) if (row.cells[dressage.id]?.marked) return true;
    }
    return false;
  };
  await fromAnotherComputer(() => app.call("edit_sheet", { show, class: dressage.id, entry, judge, marks: { [movement]: "7" } }), /^(JudgeSheetEntered|SheetEdited|SheetSet)$/);
  assert.ok(await sheetOf(), "the other computer's sheet");
  assert.equal(await judgeMarked(), true, "the judge has marks");
  const row = await entryRow(entry);

  await participantsScreen();
  await chord(app, KEY.control, "z");
  const said = await confirmationSays("feuille de juge");
  assert.ok(said.includes(`${row.rider} · ${row.horse} · ${row.class_number}`), said);
  await app.screenshot("undo-asks-sheet-fr");
  await clickFirst(app, '[data-testid="confirm"]');
  await waitUntil("the entry gone", async () => (await entryRow(entry)) === undefined);
  assert.equal(await sheetOf(), null, "her sheet gone with her");
  assert.equal(await judgeMarked(), false, "no judge keeps her marks");

  await chord(app, KEY.control, KEY.shift, "z");
  await waitUntil("the entry back", async () => (await entryRow(entry)) !== undefined);
  assert.ok(await sheetOf(), "her sheet back");
  assert.equal(await judgeMarked(), true, "the judge has her marks again");
});

// A final class holds the entry: its not-starting and hors-concours toggles, its move and its
// removal say at once that the class is final, and ask nothing about its result.
test("the controls of an entry of a final class say at once that the class is final, and ask nothing", async () => {
  const rows = await app.call("participants", { show });
  const rider = rows.find((row) => row.horse_id !== null && !holdsPair(rows, jumping.published, pairOf(row)));
  const { entry } = await app.call("add_entry", { show, published: [jumping.published], rider: { person: rider.rider_id }, horse: { horse: rider.horse_id } });
  await ridden(entry);
  const { number } = (await app.call("start_list", { show, class: jumping.id })).class;
  await app.call("finalise", { show, class: jumping.id });
  const spaced = (text) => text.replace(/\s/g, " ");
  const refusal = `L’épreuve ${number} est définitive`;
  try {
    const before = await entryRow(entry);
    assert.equal(before.locked, true, "the final class lists the entry");
    for (const view of ["classes", "participants"]) await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);
    const toggles = `[data-testid="participant-${entry}"] button[aria-disabled="true"]`;
    const found = await waitUntil("the two toggles disabled", async () => ((await app.session.findAll(toggles)).length === 2 ? app.session.findAll(toggles) : false));
    const labels = await app.session.execute("return [...document.querySelectorAll(arguments[0])].map((b) => b.getAttribute('aria-label'))", toggles);
    for (const label of labels) assert.ok(spaced(label).includes(refusal), label);
    for (const toggle of found) {
      // The toast of the toggle before goes first, so that this toggle's own is read.
      await app.session.execute(`document.querySelector('[data-testid="toast"] button[aria-label]')?.click()`);
      await app.session.click(toggle);
      await waitUntil("the refusal said at once", async () => {
        const toast = await app.session.execute(`const t = document.querySelector('[data-testid="toast"]'); return t ? [t.dataset.tone, t.textContent] : null`);
        return toast && toast[0] === "error" && spaced(toast[1]).includes(refusal);
      });
      assert.equal((await app.session.findAll('[data-testid="confirm"]')).length, 0, "nothing asked");
    }
    const after = await entryRow(entry);
    assert.deepEqual([after.not_starting, after.hors_concours], [before.not_starting, before.hors_concours]);

    await openDialog(entry);
    await clickFirst(app, `[data-testid="entry-menu-${entry}"]`);
    const items = await waitUntil("the entry's menu", () =>
      app.session.execute(`const items = [...document.querySelectorAll('[role="menuitem"]')].map((i) => [i.innerText, i.getAttribute("aria-disabled")]); return items.length ? items : false;`),
    );
    for (const label of ["Déplacer dans une autre épreuve", "Supprimer l’inscription"]) {
      const item = items.find(([text]) => text.startsWith(label));
      assert.ok(item, `${label} in ${JSON.stringify(items)}`);
      assert.equal(item[1], "true", `${label} disabled`);
      assert.ok(spaced(item[0]).includes(refusal), item[0]);
    }
    await press(app, KEY.escape);
  } finally {
    await app.call("reopen", { show, class: jumping.id, reason: "window test" });
  }
});
