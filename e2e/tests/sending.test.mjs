// Sending a practice show to the simulated federation in the real window: a jumping class's start
// lists are sent from the sending screen, which then shows them as sent, and the simulation log
// lists the request, whose dialog shows the body with the access key hidden and the answer. Then
// the class's results are entered and the class finalised, its results are sent from the class
// page, and the sending screen shows them as sent too. Screenshots of the sending screen and of the
// request's dialog are saved.
//
// What the page did is read back through the office's own views (`app.call`). Every wait is for a
// state, never for a time: the program may run slowly (AddressSanitizer on a small machine).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

// Generous bounds for a slow machine; the waits end as soon as the state is there.
const SLOW = { timeout: 90_000 };

let app;
let show;
let classId;
let published;

before(async () => {
  app = await startCorvano({ name: "sending" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const go = (view) =>
  app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + arguments[1]`, show, view);

// The text of the class's row on the sending screen: its start-lists cell (2) or its results cell (3).
const cell = (column) => `[data-testid="send-row-${classId}"] td:nth-child(${column})`;

// The cell shows the green "envoyé" pill (not "pas envoyé").
const waitSentPill = (column) =>
  waitUntil(
    `the sent pill in ${cell(column)}`,
    async () => {
      const text = await app.session.text(await app.session.find(cell(column)));
      return text.includes("envoyé") && !text.includes("pas envoyé") ? text : false;
    },
    SLOW,
  );

// The text the element shows, once it holds `part`.
const waitShown = (css, part) =>
  waitUntil(
    `${css} to show ${part}`,
    async () => {
      const text = await app.session.execute(
        "const element = document.querySelector(arguments[0]); return element ? element.innerText : '';",
        css,
      );
      return text.includes(part) ? text : false;
    },
    SLOW,
  );
const waitLogged = (path) => waitShown('[data-testid="simulation-log"]', path);

async function sendRow() {
  const view = await app.call("sending", { show });
  return view.rows.find((row) => row.class.id === classId);
}

test("a class's start lists are sent from the sending screen and the simulation log shows the request", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const jumping = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 3);
  assert.ok(jumping, "the practice show has a jumping class with entries");
  published = jumping.id;
  ({ class: classId } = await app.call("set_up_class", { show, published }));

  await go("/sending");
  await app.waitForText('[data-testid="sending-screen"]', "Simulation", SLOW);
  await app.waitForText('[data-testid="sending-screen"]', "Rien reçu pour l’instant.", SLOW);
  await app.waitForText(cell(2), "pas envoyé", SLOW);
  assert.equal((await sendRow()).start_lists_sent, null);

  await clickFirst(app, `${cell(2)} button`);
  const sentText = await waitSentPill(2);
  const sent = await waitUntil("the start lists recorded as sent", async () => (await sendRow()).start_lists_sent, SLOW);
  assert.ok(sentText.includes(sent.author), sentText);

  // The simulation received the start lists, then the event update; newest first.
  const log = await waitLogged("/putStartlisten");
  assert.ok(log.indexOf("/putVeranstaltung") < log.indexOf("/putStartlisten"), log);
  const received = await app.call("simulation_log", { show });
  assert.deepEqual(
    received.map((request) => request.path),
    ["putVeranstaltung", "putStartlisten"],
  );
  await app.screenshot("start-lists-sent");

  // The request's dialog: a summary in words, then behind its toggle the body with the key hidden
  // and the answer.
  const rows = await app.session.findAll('[data-testid="simulation-log"] button');
  await app.session.click(rows[1]);
  const summary = await waitShown('[role="dialog"]', "POST /putStartlisten");
  assert.match(summary, /Listes de départ/);
  await app.session.click(await app.session.find('[data-testid="request-json-toggle"]'));
  const dialog = await waitShown('[role="dialog"]', "•••");
  assert.match(dialog, /→ 200 \{\}/);
  await app.screenshot("request-dialog");
});

test("the event's row shows as sent once the start lists went with the event's update", async () => {
  // The start lists sent above carried the event's update: the event row says so, with the time
  // and the author of that sending, and offers the menu of a sent row instead of "envoyer".
  await go("/sending");
  const lists = (await sendRow()).start_lists_sent;
  assert.ok(lists, "the start lists were sent by the test before");
  const event = '[data-testid="send-event"]';
  const text = await waitUntil(
    "the event's sent pill",
    async () => {
      const shown = await app.session.text(await app.session.find(event));
      return shown.includes("envoyé") && !shown.includes("pas envoyé") ? shown : false;
    },
    SLOW,
  );
  assert.ok(text.includes(lists.author), text);
  assert.deepEqual((await app.call("sending", { show })).event_sent, lists);
});

test("the class's results are sent from the class page and the sending screen shows them as sent", async () => {
  let results = await app.call("results", { show, class: classId });
  if (results.fields.length === 0) {
    const details = await app.call("class_details", { show, class: classId });
    await app.call("edit_class", { show, class: classId, scoring_table: details.scoring_tables[0].id });
    results = await app.call("results", { show, class: classId });
  }
  assert.ok(results.fields.length > 0, "result fields");
  const starting = results.lines.filter((line) => !line.not_starting).slice(0, 3);
  for (const [k, line] of starting.entries()) {
    const values = Object.fromEntries(
      results.fields.map((field, column) => [
        field,
        field.includes("zeit") || field.includes("time") ? String(70 + k) : String(column === 0 ? 4 * k : 0),
      ]),
    );
    await app.call("edit_result", { show, class: classId, entry: line.entry, values });
  }
  await app.call("finalise", { show, class: classId });

  await go(`/classes/${encodeURIComponent(classId)}`);
  await clickFirst(app, '[data-testid="send-results"]');
  await waitUntil("the results recorded as sent", async () => (await sendRow()).results_sent, SLOW);

  await go("/sending");
  await waitSentPill(3);
  await waitLogged("/putResultate");
  await app.screenshot("results-sent");
});
