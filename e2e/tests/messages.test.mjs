// What the office says reaches the user in her words, in the real window (practice show, German and
// Italian pages): a print refused for a reason the office writes in the page's language shows that
// reason, the print menu does not offer prize labels for a class without prizes and says why, and a
// print's notice stays with the screen that printed.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { KEY, openClass, press } from "../lib/keyboard.mjs";

let app;
let show;
let dressage; // a dressage class without judges: { id, number }
let jumping; // a jumping class with a result and no prizes: { id, number }

before(async () => {
  app = await startCorvano({ name: "messages" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const setUp = async (discipline) => {
    const published = view.not_set_up.find((row) => row.discipline === discipline && row.entries >= 2);
    const { class: id } = await app.call("set_up_class", { show, published: published.id });
    return { id, number: published.number, published: published.id };
  };
  dressage = await setUp("CD");
  jumping = await setUp("CS");
  const { lines } = await app.call("results", { show, class: jumping.id });
  const entry = lines.find((line) => !line.not_starting).entry;
  await app.call("edit_result", { show, class: jumping.id, entry, values: { strafpunkte_initial_1: "4", zeit_initial_1: "70" } });
  assert.equal((await app.call("prizes", { show, published: jumping.published })).set, false, "no prizes set");
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

async function language(code) {
  await app.session.execute("localStorage.setItem('language', arguments[0])", code);
  await app.reload();
}

test("judges' sheets of a class without judges say so in German and Italian", async () => {
  for (const [code, item, reason] of [
    ["de", "Richterblätter · alle", "Die Prüfung hat keine Dressurrichter: unter Offizielle zuteilen."],
    ["it", "Fogli dei giudici · tutti", "La gara non ha giudici di dressage: assegnateli in Ufficiali."],
  ]) {
    await language(code);
    await openClass(app, show, dressage.id, dressage.number);
    await clickFirst(app, '[data-testid="print-menu"]');
    await clickReading(app, '[role="menuitem"]', item);
    await app.waitForText('[data-testid="toast"][data-tone="error"]', reason, { timeout: 60_000 });
    await clickFirst(app, '[data-testid="toast"] button[aria-label]');
  }
});

test("the print menu of a class without prizes says why it has no prize labels (de)", async () => {
  await language("de");
  await openClass(app, show, jumping.id, jumping.number);
  await clickFirst(app, '[data-testid="print-menu"]');
  // The item waits, disabled, for the answer on the class's prizes; then it says why.
  const item = await waitUntil("the prize labels' item saying why", () =>
    app.session.execute(`return [...document.querySelectorAll('[role="menuitem"]')].map((i) => ({ text: i.innerText, off: i.getAttribute("aria-disabled") })).find((i) => i.text.includes("Preisetiketten") && /Keine Preise erfasst/.test(i.text)) ?? null`),
  );
  assert.equal(item.off, "true");
  await press(app, KEY.escape);
});

test("a print's notice stays with the screen that printed (de)", async () => {
  await openClass(app, show, jumping.id, jumping.number);
  await clickFirst(app, '[data-testid="print-menu"]');
  await clickReading(app, '[role="menuitem"]', "Vollständige Startliste");
  await app.waitForText('[data-testid="toast"]', "Ordner der Drucke", { timeout: 120_000 });
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/participants"`, show);
  await app.waitForText('[data-testid="participants-screen"]', "Nachnennung");
  await waitUntil("the print's notice gone", async () => (await app.session.findAll('[data-testid="toast"]')).length === 0, { timeout: 4_000 });
});
