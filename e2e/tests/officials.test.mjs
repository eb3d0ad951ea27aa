// An open practice show's officials, combined rankings and history in the real window: a judge is
// given a position in a dressage class by typing its letter on the day grid, a combined ranking over
// two classes is defined and shown, and the history is read in German. Screenshots of each screen.
//
// What the page did is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

let app;
let show;

before(async () => {
  app = await startCorvano({ name: "officials" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

function keys(text) {
  const typed = [...text].flatMap((key) => [
    { type: "keyDown", value: key },
    { type: "keyUp", value: key },
  ]);
  return app.session.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: typed }] });
}

const go = (view) => app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1]`, show, view);

test("a judge is placed at a letter from the day grid", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const published = (await app.call("show", { show })).not_set_up.filter((row) => row.entries >= 1);
  const dressage = published.find((row) => row.discipline === "CD");
  assert.ok(dressage, "the practice show has a dressage class");
  const { class: classId } = await app.call("set_up_class", { show, published: dressage.id });
  for (const row of published.filter((r) => r.discipline === "CS").slice(0, 2)) await app.call("set_up_class", { show, published: row.id });
  const officials = await app.call("officials", { show });
  const day = officials.days.find((d) => d.classes.some((c) => c.id === classId));
  const cls = day.classes.find((c) => c.id === classId);
  const letter = [...(cls.letters || "EHCMB")].find((l) => !day.rows.some((r) => r.cells[classId]?.letter === l));

  await app.session.execute(`sessionStorage.setItem("officials-tab", arguments[0])`, day.date);
  await go("officials");
  await app.waitForText('[data-testid="officials-screen"]', "Officiels");
  let person = day.rows.find((r) => !r.cells[classId]?.marked)?.person;
  if (person === undefined) {
    // No official on the day yet: one is found and added from the grid.
    const [candidate] = await app.call("find_officials", { show, query: "a" });
    assert.ok(candidate, "the practice show knows officials");
    person = candidate.person;
    await clickFirst(app, '[data-testid="add-official"]');
    await typeInto(app, '[data-testid="find-official"]', candidate.name);
    await app.waitForText('[role="listbox"]', candidate.name);
    await keys("\uE007");
  }
  const target = { day, cls, row: { person } };
  await clickFirst(app, `[data-testid="cell-${person}-${classId}"]`);
  // The role popover floats above the grid's card: each position letter can be seen and pressed
  // where it is drawn, none is cut off by the card.
  await waitUntil("the role popover", () => app.session.find('[data-testid="role-popover"]'));
  const hidden = await app.session.execute(`
    const popover = document.querySelector('[data-testid="role-popover"]');
    const letters = [...popover.querySelectorAll("button")].filter((b) => /^[A-Z]$/.test(b.textContent.trim()));
    if (letters.length < 5) return ["only " + letters.length + " letters"];
    return letters.filter((b) => {
      const r = b.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return !(hit && b.contains(hit));
    }).map((b) => b.textContent.trim());`);
  assert.deepEqual(hidden, [], "letters hidden under the card's edge");
  await app.screenshot("role-popover-fr");
  await keys("\uE00C"); // Escape closes the role popover, the cell stays selected
  await keys(letter.toLowerCase());
  await waitUntil("the judge at the letter", async () => {
    const now = await app.call("officials", { show });
    const cell = now.days.find((d) => d.date === target.day.date).rows.find((r) => r.person === target.row.person).cells[target.cls.id];
    return cell && cell.role.startsWith("DRI") && cell.letter === letter;
  });
  await app.waitForText(`[data-testid="cell-${target.row.person}-${target.cls.id}"]`, letter);
  await app.screenshot("day-grid-fr");
});

test("a combined ranking over two classes is defined and shown", async () => {
  const classes = (await app.call("show", { show })).days.flatMap((d) => d.classes);
  const jumping = classes.filter((c) => c.discipline === "CS");
  const pair = jumping.length >= 2 ? jumping.slice(0, 2) : classes.filter((c) => c.discipline === "CD").slice(0, 2);
  assert.equal(pair.length, 2, "two classes of one discipline");
  await app.session.execute(`sessionStorage.setItem("classes-tab", "combined")`);
  await go("classes");
  await clickFirst(app, '[data-testid="new-combined"]');
  await typeInto(app, '[data-testid="combined-name"]', "Finale");
  for (const c of pair) await clickFirst(app, `[data-testid="combined-class-${c.id}"]`);
  await app.screenshot("combined-editor-fr");
  await clickFirst(app, '[data-testid="combined-save"]');
  await app.waitForText('[data-testid="combined-page"]', "Finale");
  const after = await app.call("show", { show });
  const ranking = after.combined.find((r) => r.name === "Finale");
  assert.deepEqual(
    ranking.classes.map((c) => c.id),
    pair.map((c) => c.id),
  );
  await app.screenshot("combined-page-fr");
});

test("the history reads in German", async () => {
  await app.session.execute(`localStorage.setItem("language", "de")`);
  await app.reload();
  await go("history");
  await app.waitForText('[data-testid="history-screen"]', "Verlauf");
  const lines = await app.call("history", { show, language: "de", query: "", limit: 400 });
  assert.ok(lines.length > 0, "the practice show has a history");
  await app.waitForText('[data-testid="history-screen"]', lines[0].text);
  await app.screenshot("history-de");
});

// The driving demonstration's day grid in German: its days begin with the class made of a driving
// combination's phases, where a judge's letter gives no role. An official found with "Hinzufügen"
// and picked with Enter has that class's cell selected; the "C" typed at once is not lost without a
// word: a notice says where letters count. The next cell, the combination's dressage, takes the
// "C" typed at once after the arrow: the keys mean the same however fast they come.
test("the driving grid says why a letter gives no role, and the next class takes it", async () => {
  const { show: driving } = await app.call("load_demo", { driving: true });
  for (const row of (await app.call("show", { show: driving })).not_set_up) await app.call("set_up_class", { show: driving, published: row.id });
  const officials = await app.call("officials", { show: driving });
  const positionClass = (c) => (c.discipline === "CD" || c.discipline === "MT") && !c.locked && [...(c.letters || "EHCMB")].includes("C");
  const day = officials.days.find((d) => d.classes.length > 1 && d.classes[0].discipline === "CA" && positionClass(d.classes[1]));
  assert.ok(day, `a day that begins with a combination and its dressage: ${JSON.stringify(officials.days.map((d) => d.classes.map((c) => c.discipline)))}`);
  const [combination, dressage] = day.classes;
  const [candidate] = (await app.call("find_officials", { show: driving, query: "a" })).filter((c) => !day.rows.some((r) => r.person === c.person));
  assert.ok(candidate, "an official not yet on the day");
  const cellOf = async (classId) => (await app.call("officials", { show: driving })).days.find((d) => d.date === day.date).rows.find((r) => r.person === candidate.person)?.cells[classId];

  await app.session.execute(`sessionStorage.setItem("officials-tab", arguments[0])`, day.date);
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/officials"`, driving);
  await app.waitForText('[data-testid="officials-screen"]', "Offizielle");
  await clickFirst(app, '[data-testid="add-official"]');
  await typeInto(app, '[data-testid="find-official"]', candidate.name);
  await app.waitForText('[role="listbox"]', candidate.name);
  await keys("\uE007c");
  await app.waitForText('[data-testid="toast"]', `«C» gibt in Prüfung ${combination.number} keine Funktion`);
  await app.screenshot("driving-grid-letter-de");
  assert.equal(await cellOf(combination.id), undefined, "nothing given in the combination");
  await keys("\uE014c");
  await waitUntil("the judge at C in the dressage", async () => {
    const cell = await cellOf(dressage.id);
    return cell && cell.role.startsWith("DRI") && cell.letter === "C";
  });
  await app.waitForText(`[data-testid="cell-${candidate.person}-${dressage.id}"]`, "C");
  await app.screenshot("driving-grid-de");
});
