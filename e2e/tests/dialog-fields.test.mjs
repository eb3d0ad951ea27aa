// The time, number and amount fields of the dialogs and settings, in the real window (French page,
// the practice show's dressage class): a click into a filled field and typing replaces its value,
// as in the entry tables, so that "08:00" clicked and 13:30 typed reads 13:30, never "08:013:300".

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { KEY, openClass, press } from "../lib/keyboard.mjs";

let app;
let show;
let dressage; // { id, number, published }

before(async () => {
  app = await startCorvano({ name: "dialog-fields" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CD" && row.entries >= 4);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  dressage = { id, number: published.number, published: published.id };
  // Start times from 08:00 every 6 minutes with a break, a day time, 5 placed and three prizes.
  await app.call("set_layout", { show, class: id, setup: { layout: { StartTimes: { first: 480, minutes: 6, breaks: [[600, 630]], move_up: false } }, line_after: null } });
  await app.call("edit_class", { show, class: id, time: "08:00" });
  await app.call("set_class_details", { show, class: id, placed_count: 5, max_starters: null, sponsor: "", extra_fields: [], logo: null });
  await app.call("set_prizes", { show, published: published.id, prizes: { minimum: "0", amounts: ["100", "80", "60"], natural: ["", "", ""] } });
  await openClass(app, show, id, published.number);
});
after(async () => app?.close());

// Each test begins on the class's page, whatever the test before left open.
const test = (name, body) => windowTest(name, () => app, body, { start: () => openClass(app, show, dressage.id, dressage.number) });

// Marks the input of the field labelled `label` (inside `within`) for the driver's click.
async function fieldLabelled(within, label) {
  const css = '[data-e2e="field"]';
  await waitUntil(`the field ${label}`, () =>
    app.session.execute(
      `document.querySelectorAll(arguments[2]).forEach((el) => el.removeAttribute("data-e2e"));
       const box = document.querySelector(arguments[0]);
       const field = box && [...box.querySelectorAll("label")].find((l) => l.firstElementChild?.textContent.trim() === arguments[1]);
       const input = field?.querySelector("input");
       if (!input) return false;
       input.setAttribute("data-e2e", "field");
       return true;`,
      within,
      label,
      css,
    ),
  );
  return css;
}

const valueOf = (css) => app.session.execute("return document.querySelector(arguments[0]).value", css);

// Clicks into each field, types, and answers what each field then shows, by field.
async function typedInto(cases) {
  const shown = {};
  for (const [name, css, typed] of cases) {
    await clickFirst(app, typeof css === "function" ? await css() : css);
    await press(app, typed);
    shown[name] = await valueOf(typeof css === "function" ? await css() : css);
  }
  return shown;
}

test("the start-list layout: the first start, the interval and a break take what is typed", async () => {
  await press(app, "s");
  await clickFirst(app, '[data-testid="organise"]');
  await clickReading(app, '[role="menuitem"]', "Mise en page");
  await app.waitForText('[role="dialog"]', "Premier départ");
  const shown = await typedInto([
    ["first start", '[data-testid="first-start"]', "13:30"],
    ["interval", '[data-testid="interval"]', "7"],
    ["break", '[data-testid="break"] input', "12:00"],
  ]);
  assert.deepEqual(shown, { "first start": "13:30", interval: "7", break: "12:00" });
  await press(app, KEY.escape);
});

test("the class settings: the time and the placed count take what is typed", async () => {
  await press(app, "d");
  await app.waitForText('[data-testid="class-details"]', "Classés");
  const shown = await typedInto([
    ["time", '[data-testid="class-time"]', "13:30"],
    ["placed", '[data-testid="placed-count"]', "8"],
  ]);
  assert.deepEqual(shown, { time: "13:30", placed: "8" });
});

test("the prizes and the label sheets: an amount and a count take what is typed", async () => {
  await clickFirst(app, '[data-testid="class-page"] button[aria-label="Autres actions"]');
  await clickReading(app, '[role="menuitem"]', "Prix");
  await app.waitForText('[role="dialog"]', "Rangs primés");
  const prizes = await typedInto([
    ["ranks", '[data-testid="prize-ranks"]', "5"],
    ["first amount", '[data-testid="prize-row"] input', "150"],
  ]);
  assert.deepEqual(prizes, { ranks: "5", "first amount": "150" });
  await press(app, KEY.escape);

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/prints"`, show);
  await clickFirst(app, '[data-testid="print-labels"]');
  const skip = () => fieldLabelled('[role="dialog"]', "Étiquettes déjà utilisées sur la première page");
  await clickFirst(app, await skip());
  await press(app, "4");
  await clickFirst(app, '[role="dialog"] h2');
  assert.deepEqual(await typedInto([["skip", skip, "3"]]), { skip: "3" });
  await press(app, KEY.escape);
});
