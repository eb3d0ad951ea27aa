// The settings' training tab in the real window, on a fresh install: each demonstration row loads
// its event from the web service for the signed-in account (no key needed), says meanwhile that the
// service is preparing it, and opens the new show, whose file and the copies of the federation's
// answers are in the library. A demonstration key typed in the open-with-key dialog is sent to the
// service as any other key while none is configured; once configured, it leads to that tab.

import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";
import { clickFirst, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { KEY } from "../lib/keyboard.mjs";

let app;
before(async () => {
  app = await startCorvano({ name: "training" });
});
after(async () => app?.close());
const test = (name, body) => windowTest(name, () => app, body);

const openTrainingTab = async () => {
  await clickFirst(app, '[data-testid="settings-button"]');
  const tab = await waitUntil("the training tab", async () => {
    for (const candidate of await app.session.findAll('[role="tab"]')) {
      if ((await app.session.text(candidate)) === "Exercice") return candidate;
    }
    return false;
  });
  await app.session.click(tab);
  await app.waitForText('[data-testid="training-practice"]', "Concours d’exercice Corvano");
};

test("each demonstration row loads its event and opens its show", async () => {
  for (const [row, number, copy] of [
    ["demo", "DEMO", "demoveranstaltung-getVeranstaltung.json"],
    ["demo_driving", "DEMO-FA", "demoveranstaltung_fa-getStammdaten.json"],
  ]) {
    await app.session.execute('location.hash = "#/"');
    await openTrainingTab();
    await app.waitForText(`[data-testid="training-${row}"]`, "Télécharger");
    await clickFirst(app, `[data-testid="create-${row}"]`);
    await waitUntil(`the show ${number}`, async () => (await app.session.url()).includes(`/show/${number}/classes`), { timeout: 60_000 });
    await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
    const shows = await app.call("library");
    const made = shows.find((summary) => summary.id === number);
    assert.equal(made?.training, true, `${number} is a practice show`);
    assert.ok(existsSync(join(app.libraryFolder, `${number}.show`)));
    assert.ok(existsSync(join(app.libraryFolder, "redaz-ozaruzevez", copy)));
  }
  await app.screenshot("demo-shows-fr");
});

test("a demonstration key typed to open a show goes to the service until it is configured", async () => {
  const typeKey = async () => {
    await app.session.execute('location.hash = "#/"');
    await clickFirst(app, '[data-testid="import-menu"]');
    await clickFirst(app, '[role="menuitem"]');
    await typeInto(app, '[data-testid="open-key-form"] input', "demonstrationkey", KEY.enter);
  };
  await typeKey();
  // The stand-in knows no such key: the service's answer, no way to the training tab.
  await app.waitForText('[role="dialog"]', "ne connaît pas la clé");
  assert.equal((await app.session.findAll('[data-testid="open-training-tab"]')).length, 0);

  const file = join(app.libraryFolder, "settings.json");
  const settings = existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : {};
  writeFileSync(file, JSON.stringify({ ...settings, demo_access_keys: ["demonstrationkey", "demonstrationkey_fa"] }, null, 2));
  await app.reload();
  await typeKey();
  await clickFirst(app, '[data-testid="open-training-tab"]');
  await app.waitForText('[data-testid="training-demo"]', "Télécharger");
  await app.screenshot("training-tab-fr");
});
