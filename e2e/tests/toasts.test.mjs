// Toasts that name whom and where, in the real window, in German on the practice show: a class set
// up from the classes screen, then drawn and numbered on its page, is named in each toast, and so
// is it in the toast of the undo typed with Ctrl+Z and of the redo from that toast's button. The
// sending screen names each class's scoring table by its name, never by its stored code.
//
// What the page did is read back through the office's own views (`app.call`). Every wait is for a
// state, never for a time.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";
import { chord, KEY } from "../lib/keyboard.mjs";

const SLOW = { timeout: 90_000 };

let app;
let show;
let classId;
let number;

before(async () => {
  app = await startCorvano({ name: "toasts" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);
const click = (css) => clickFirst(app, css);
const hash = () => app.session.execute("return location.hash");
const go = (view) => app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + arguments[1]`, show, view);

// The toast's text once it holds every part.
const toastHolding = (...parts) =>
  waitUntil(
    `a toast reading ${parts.join(" … ")}`,
    async () => {
      const text = await app.session.execute("const toast = document.querySelector('[data-testid=\"toast\"]'); return toast ? toast.innerText : '';");
      return parts.every((part) => text.includes(part)) ? text : false;
    },
    SLOW,
  );

test("a class's set-up, draw and numbers, and their undo and redo, name the class", async () => {
  ({ show } = await app.call("create_practice", { language: "de" }));
  await app.session.execute('localStorage.setItem("language", "de"); localStorage.setItem("class-tab", "list")');
  await go("/classes");
  await app.reload();
  const view = await app.call("show", { show });
  const jumping = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 3);
  assert.ok(jumping, "the practice show has a jumping class with entries");
  await app.waitForText('[data-testid="classes-screen"]', "Prüfungen", SLOW);
  await clickReading(app, '[role="tab"]', "Vorzubereiten");
  await click(`[data-testid="not-set-up"][data-published="${jumping.id}"] [data-testid="set-up"]`);
  const opened = await waitUntil("the class page", async () => {
    const now = await hash();
    return /\/classes\/[^/?]+/.test(now) ? now : false;
  }, SLOW);
  classId = decodeURIComponent(opened.split("/")[4].split("?")[0]);
  ({ number } = (await app.call("start_list", { show, class: classId })).class);
  await toastHolding("Erledigt: Prüfung eingerichtet", `Prüfung ${number}`);

  await click('[data-testid="draw"]');
  await toastHolding("Erledigt: Startreihenfolge ausgelost", `Prüfung ${number}`);
  // Ctrl+Z with the focus outside any field undoes the draw; the toast names the class.
  await app.session.execute("document.activeElement?.blur()");
  await chord(app, KEY.control, "z");
  await toastHolding("Rückgängig gemacht: Startreihenfolge ausgelost", `Prüfung ${number}`);
  await click('[data-testid="toast"] button[title="Ctrl+Shift+Z"]');
  await toastHolding("Wiederhergestellt: Startreihenfolge ausgelost", `Prüfung ${number}`);

  await click('[data-testid="numbers"]');
  await waitUntil("start numbers", async () => {
    const confirm = await app.session.findAll('[data-testid="confirm"]');
    if (confirm.length) await app.session.click(confirm[0]);
    return (await app.call("start_list", { show, class: classId })).lines.filter((line) => line.kind === "starter").every((line) => line.start_number !== null);
  }, SLOW);
  await toastHolding("Erledigt: Startnummern vergeben", `Prüfung ${number}`);
});

test("the sending screen names each class's table by its name", async () => {
  const sending = await app.call("sending", { show });
  const row = sending.rows.find((one) => one.class.id === classId);
  assert.ok(row, "the class set up has its row");
  await go("/sending");
  const shown = await app.waitForText(`[data-testid="send-row-${classId}"]`, number, SLOW);
  const { scoring_tables: tables } = await app.call("reference_data", { show });
  const coded = tables.find((table) => table.code === row.class.scoring.trim());
  if (coded && row.class.name.trim() === "" && row.class.title.endsWith(coded.code)) {
    assert.ok(shown.includes(coded.name || coded.name_fr), shown);
    assert.ok(!shown.includes(row.class.title), shown);
  }
  // No row names a table by a code the show has a name for.
  const text = await app.session.execute("return document.querySelector('[data-testid=\"sending-screen\"]').innerText");
  for (const one of sending.rows) {
    const table = tables.find((t) => t.code === one.class.scoring.trim());
    if (table && one.class.name.trim() === "" && one.class.title.endsWith(table.code) && table.name) {
      assert.ok(!text.includes(one.class.title), `${one.class.title} in ${text}`);
    }
  }
  await app.screenshot("sending-de");
});
