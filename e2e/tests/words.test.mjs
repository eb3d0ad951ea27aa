// The page's words in the real window, in German, French and Italian (practice show with one
// dressage class and two judges): the role popover offers the whole day, the sheets show a
// percentage with two decimals as the ranking does and a rider in the class as "in the
// competition", the history's day cards capitalise only their first letter, and the registry line
// takes the language's own colon. One name for one thing: a driven class heads its drivers, a
// class titled by a scoring code shows the table's name, the eventing demonstration's jury penalty
// has the name of the history, in its own case, and the history names a phase.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { dressageWithJudges, KEY, openClass, press } from "../lib/keyboard.mjs";

let app;
let show;
let dressage; // { id, number }
let judge; // the assignment of judge C
let rider; // the first rider that starts

before(async () => {
  app = await startCorvano({ name: "words" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const { sheets, ...set } = await dressageWithJudges(app, show);
  dressage = set;
  judge = sheets.judges.find((j) => j.letter === "C").assignment;
  rider = sheets.riders.find((r) => !r.not_starting);
  const movements = sheets.programmes[String(rider.programme)].sections.flatMap((s) => s.movements.map((m) => m.number));
  // Judge C gives a 6 everywhere: 60 % whatever the programme.
  await app.call("edit_sheet", { show, class: dressage.id, entry: rider.entry, judge, marks: Object.fromEntries(movements.map((m) => [m, "6"])) });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

async function language(code) {
  await app.session.execute("localStorage.setItem('language', arguments[0])", code);
  await app.reload();
}
const go = (view) => app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);

test("the role popover of a day with one class offers the whole day (de)", async () => {
  await language("de");
  const { days } = await app.call("officials", { show });
  const day = days.find((d) => d.classes.some((c) => c.id === dressage.id));
  assert.equal(day.classes.length, 1, "the day has only the dressage class");
  const person = day.rows[0].person;
  await app.session.execute(`sessionStorage.setItem("officials-tab", arguments[0])`, day.date);
  await go("officials");
  await clickFirst(app, `[data-testid="cell-${person}-${dressage.id}"]`);
  await app.waitForText('[data-testid="role-popover"]', "Ganzer Tag");
  await press(app, KEY.escape);
});

test("the sheets show the percentage with two decimals and the rider in the competition (fr)", async () => {
  await language("fr");
  const ranking = await app.call("ranking", { show, class: dressage.id });
  // The office's decimal ("30.0": one judge of two marked), as the ranking shows it: two decimals.
  const { percentage } = ranking.lines.find((l) => l.id === String(rider.entry));
  const [whole, fraction = ""] = percentage.split(".");
  const shown = `${whole}.${fraction.padEnd(2, "0").slice(0, 2)}%`;
  await openClass(app, show, dressage.id, dressage.number);
  await press(app, "e");
  await app.waitForText('[data-testid="sheet-percentage"]', shown);
  await app.waitForText('[data-testid="sheet-riders"]', shown);
  await app.waitForText('[data-testid="sheet"] table', "60.00%");
  await app.waitForText('[data-testid="sheet"] [data-testid="status"]', "En compétition");
});

test("the rider in the competition reads so in German and Italian", async () => {
  for (const [code, word] of [["de", "Im Wettbewerb"], ["it", "In gara"]]) {
    await language(code);
    await openClass(app, show, dressage.id, dressage.number);
    await press(app, "e");
    await app.waitForText('[data-testid="sheet"] [data-testid="status"]', word);
  }
});

test("the history's day cards capitalise only the first letter (it, fr)", async () => {
  for (const code of ["it", "fr"]) {
    await language(code);
    await go("history");
    const title = await waitUntil("a day card", () =>
      app.session.execute("const h = document.querySelector('[data-testid=\"history-day\"]'); return h ? h.innerText.trim() : null"),
    );
    const [first, ...rest] = title.split(/\s+/);
    assert.match(first, /^\p{Lu}\p{Ll}+$/u, title);
    for (const word of rest) assert.doesNotMatch(word, /^\p{Lu}/u, title);
  }
});

test("the registry line takes the German colon (de)", async () => {
  await language("de");
  await go("participants");
  // The button, not the key: the screen's key handler may not listen yet
  // right after the screen shows, and this test is about the dialog's words.
  await clickFirst(app, '[data-testid="late-entry-open"]');
  await typeInto(app, '[data-testid="late-entry"] [data-testid="rider-search"]', rider.rider.trim().split(/\s+/).pop());
  await clickFirst(app, '[data-testid="late-entry"] ul [data-testid^="rider-"]');
  await typeInto(app, '[data-testid="late-entry"] [data-testid="horse-search"]', "a");
  const line = await app.waitForText('[data-testid="late-entry"] [data-testid="registry-line"]', /^Register/);
  assert.match(line, /^Register: /, line);
  await press(app, KEY.escape);
});

// Every text of the elements of the selector, as the page holds them (no CSS capitals).
const textsOf = (css) => app.session.execute("return [...document.querySelectorAll(arguments[0])].map((e) => e.textContent.trim())", css);

test("a driven class heads its drivers, a ridden one its riders (de, it)", async () => {
  await app.call("set_up_class", { show, published: 4010 });
  await app.session.execute("localStorage.setItem('class-tab', 'list')");
  for (const [code, driver, riderWord] of [["de", "Fahrer", "Reiter"], ["it", "Driver", "Cavaliere"]]) {
    await language(code);
    await openClass(app, show, "4010_hi", "10");
    const heads = await waitUntil("the start list's heads", async () => {
      const now = await textsOf('[data-testid="class-page"] th');
      return now.length ? now : false;
    });
    assert.ok(heads.includes(driver), heads.join(" | "));
    assert.ok(!heads.includes(riderWord), heads.join(" | "));
    await openClass(app, show, dressage.id, dressage.number);
    await waitUntil("a ridden class's heads", async () => (await textsOf('[data-testid="class-page"] th')).includes(riderWord));
  }
});

test("a class titled by its scoring code shows the table's name (it)", async () => {
  await app.call("set_up_class", { show, published: 4004 });
  await language("it");
  await app.session.execute("sessionStorage.setItem('classes-tab', 'programme')");
  await go("classes");
  await app.waitForText('[data-testid="classes-screen"]', "N115 · Errori/tempo senza barrage");
  const titles = await textsOf('[data-testid="class-row"]');
  assert.ok(!titles.some((title) => / · AOC\b/.test(title)), titles.join(" | "));
  await app.session.execute("sessionStorage.setItem('classes-tab', 'prepare')");
  await app.reload();
  await app.waitForText('[data-testid="classes-screen"]', "Salto a squadre");
  const toSetUp = (await textsOf('[data-testid="not-set-up"]')).join(" | ");
  assert.doesNotMatch(toSetUp, /MANNSCHAFT|AZ2RUSAZ2|FAHREN_HI/, toSetUp);
});

test("the jury penalty has one name in its own case, and the history names the phase (de, fr)", async () => {
  const { show: riding } = await app.call("load_demo", { driving: false });
  const published = (await app.call("show", { show: riding })).not_set_up.find((row) => row.number === "1");
  const { class: parent } = await app.call("set_up_class", { show: riding, published: published.id });
  const rows = (await app.call("show", { show: riding })).days.flatMap((day) => day.classes);
  const phase = rows.find((row) => row.phase_of === parent && row.phase === "jumping");
  const starter = (await app.call("start_list", { show: riding, class: phase.id })).lines.find((line) => line.kind === "starter");
  await app.call("edit_result", { show: riding, class: phase.id, entry: starter.entry, values: { strafpunkte_initial_1: "4", zeit_initial_1: "61.5" } });
  await app.call("set_jury_penalty", { show: riding, class: phase.id, entry: starter.entry, points: "5" });
  const toShow = (view) => app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, riding, view);
  for (const [code, cell, line] of [
    ["de", "+5 Strafpunkte der Jury", `Strafpunkte der Jury Prüfung ${phase.number} Springen`],
    ["fr", "+5 pénalité du jury", `Pénalité du jury épreuve ${phase.number} Saut`],
  ]) {
    await language(code);
    await toShow(`classes/${encodeURIComponent(parent)}`);
    await app.waitForText('[data-testid="overall-panel"]', cell);
    await toShow("history");
    await app.waitForText('[data-testid="history-screen"]', line);
  }
});
