// Sending a practice show to the simulated federation in the real window: a jumping class's start
// lists are sent from the sending screen, which then shows them as sent, and the simulation log
// lists the request, whose dialog shows the body with the access key hidden and the answer. Then
// the class's results are entered and the class finalised, its results are sent from the class
// page, and the sending screen shows them as sent too. Last, a cross whose ideal time is cleared:
// its ranking tab shows the error alone, and finalising it and sending its results (from the class
// page's further actions and from the sending screen) are refused at once, naming the class and its
// phase, before any question; once it ranks again, the class page's send asks first, as the class
// is not final. Screenshots of the sending screen and of the request's
// dialog are saved.
//
// What the page did is read back through the office's own views (`app.call`). Every wait is for a
// state, never for a time: the program may run slowly (AddressSanitizer on a small machine).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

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

// The words of the cross's class page and of the refusal in each language.
const CROSS_WORDS = {
  fr: { settings: "Réglages", ranking: "Classement", placed: "classé", send: "Envoyer", more: "Autres actions", sendResults: "Envoyer les résultats", cancel: "Annuler", notFinal: (n) => `L’épreuve ${n} n’est pas définitive`, refused: (n) => `Épreuve ${n}, cross : ne peut pas être classée, ses résultats ne sont donc ni imprimés, ni envoyés, ni clos. Saisissez le temps idéal sous « Réglages ».` },
  de: { settings: "Einstellungen", ranking: "Rangliste", placed: "klassiert", send: "Senden", more: "Weitere Aktionen", sendResults: "Resultate senden", cancel: "Abbrechen", notFinal: (n) => `Prüfung ${n} ist nicht definitiv: Die Resultate können sich noch ändern. Trotzdem senden?`, refused: (n) => `Prüfung ${n}, Gelände: kann nicht rangiert werden, die Resultate werden darum weder gedruckt noch gesendet noch abgeschlossen. Idealzeit unter «Einstellungen» eingeben.` },
  it: { settings: "Impostazioni", ranking: "Classifica", placed: "classificat", send: "Inviare", more: "Altre azioni", sendResults: "Inviare i risultati", cancel: "Annulla", notFinal: (n) => `La gara ${n} non è definitiva: i risultati possono ancora cambiare. Inviarli comunque?`, refused: (n) => `Prova ${n}, cross: non può essere classificata, i risultati quindi non vengono né stampati, né inviati, né chiusi. Inserire il tempo ideale in «Impostazioni».` },
};

test("a cross without its ideal time: its ranking tab shows the error without the old ranking, and its results are refused before any question, naming the class and its phase (fr, de, it)", async () => {
  const { show: riding } = await app.call("load_demo", { driving: false });
  const eventing = (await app.call("show", { show: riding })).not_set_up.find((row) => row.number === "1");
  const { class: parent } = await app.call("set_up_class", { show: riding, published: eventing.id });
  const cross = (await app.call("show", { show: riding })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "cross");
  await app.call("draw", { show: riding, class: cross.id });
  await app.call("set_class_details", { show: riding, class: cross.id, ideal_time: "300" });
  const results = await app.call("results", { show: riding, class: cross.id });
  for (const [k, line] of results.lines.filter((each) => !each.not_starting).slice(0, 4).entries()) {
    const values = Object.fromEntries(results.fields.map((field) => [field, field.includes("zeit") ? String(300 + k) : "0"]));
    await app.call("edit_result", { show: riding, class: cross.id, entry: line.entry, values });
  }
  const rankingLines = () => app.session.execute(`return document.querySelectorAll('[data-testid="ranking-line"]').length`);
  const shown = (css) => app.session.execute("const element = document.querySelector(arguments[0]); return element ? element.innerText : '';", css);

  for (const language of ["fr", "de", "it"]) {
    const words = CROSS_WORDS[language];
    await app.call("set_class_details", { show: riding, class: cross.id, ideal_time: "300" });
    await app.session.execute(
      `localStorage.setItem("language", arguments[0]); localStorage.setItem("class-tab", "ranking"); location.hash = "#/show/" + encodeURIComponent(arguments[1]) + "/classes/" + encodeURIComponent(arguments[2])`,
      language,
      riding,
      cross.id,
    );
    await app.reload();
    await waitUntil(`${language}: the cross ranked`, async () => (await rankingLines()) > 0, SLOW);
    await waitShown('[data-testid="ranking-summary"]', words.placed);

    // The ideal time cleared on the settings tab, then the ranking tab opened again.
    await clickReading(app, '[role="tab"]', words.settings);
    const ideal = '[data-testid="class-details"] input[placeholder="1:15"]';
    await typeInto(app, ideal, "");
    await clickFirst(app, '[data-testid="apply-details"]');
    await waitUntil(`${language}: the ideal time cleared`, async () => (await app.call("class_details", { show: riding, class: cross.id })).ideal_time === null, SLOW);
    await clickReading(app, '[role="tab"]', words.ranking);
    const refusedHere = words.refused(cross.number).split(". ").pop();
    await waitShown('[data-testid="class-page"]', refusedHere);
    assert.equal(await rankingLines(), 0, `${language}: no ranking under the error`);
    assert.ok(!(await shown('[data-testid="ranking-summary"]')).includes(words.placed), `${language}: no placed count under the error`);
    if (language === "de") await app.screenshot("cross-without-ideal-time");

    // Finalising it is refused in the same words, and nothing is stored: the ideal time that mends
    // it is not refused as that of a final class would be. The further actions' send of its results
    // is refused before any question, as the sending screen's is below.
    const toasts = () => app.session.execute(`return [...document.querySelectorAll('[data-testid="toast"]')].map((toast) => toast.innerText).join(" ")`);
    // The refusal's toast, then closed: an error toast stays until it is, and the next one replaces it.
    const refusedToast = async (what) => {
      await waitUntil(`${language}: the refusal's toast of ${what}`, async () => (await toasts()).includes(words.refused(cross.number)), SLOW);
      await clickFirst(app, '[data-testid="toast"] > button:last-child');
      await waitUntil(`${language}: the toast of ${what} closed`, async () => (await toasts()) === "", SLOW);
    };
    await clickFirst(app, '[data-testid="finalise"]');
    await refusedToast("finalising");
    const status = async () => (await app.call("results", { show: riding, class: cross.id })).class.status;
    assert.notEqual(await status(), "final", `${language}: the cross is not final`);
    await clickFirst(app, `[data-testid="class-page"] button[aria-label="${words.more}"]`);
    await clickReading(app, '[role="menuitem"]', words.sendResults);
    await refusedToast("the further actions' send");
    assert.equal((await app.session.findAll('[data-testid="confirm"]')).length, 0, `${language}: nothing asked on the class page`);

    // Sending its results: refused at once, with the class and the phase named, and nothing asked.
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/sending"`, riding);
    const row = `[data-testid="send-row-${cross.id}"] td:nth-child(3) button`;
    await clickReading(app, row, words.send);
    await waitUntil(
      `${language}: the refusal's toast`,
      async () => (await app.session.execute(`return [...document.querySelectorAll('[data-testid="toast"]')].map((toast) => toast.innerText).join(" ")`)).includes(words.refused(cross.number)),
      SLOW,
    );
    assert.equal((await app.session.findAll('[data-testid="confirm"]')).length, 0, `${language}: nothing asked`);
    assert.equal((await app.call("sending", { show: riding })).rows.find((each) => each.class.id === cross.id).results_sent, null);

    // Once it ranks, the class page's further actions ask the sending screen's question before its
    // results go, as the class is not final; cancelled, nothing is sent.
    await app.call("set_class_details", { show: riding, class: cross.id, ideal_time: "300" });
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, riding, cross.id);
    await waitUntil(`${language}: the cross ranked again`, async () => (await rankingLines()) > 0, SLOW);
    await clickFirst(app, `[data-testid="class-page"] button[aria-label="${words.more}"]`);
    await clickReading(app, '[role="menuitem"]', words.sendResults);
    await waitShown('[role="dialog"]', words.notFinal(cross.number));
    await clickReading(app, '[role="dialog"] button', words.cancel);
    await waitUntil(`${language}: the question closed`, async () => (await app.session.findAll('[role="dialog"]')).length === 0, SLOW);
    assert.equal((await app.call("sending", { show: riding })).rows.find((each) => each.class.id === cross.id).results_sent, null);
  }
  await app.screenshot("cross-results-refused");
});
