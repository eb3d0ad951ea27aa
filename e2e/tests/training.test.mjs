// The settings' training tab in the real window: without the demonstration events' keys the two
// demonstration rows say how to get one; with them, a row loads the federation's demonstration
// event through the web service and opens its show, whose file is in the library. A demonstration
// key typed in the open-with-key dialog leads to that tab.

import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";
import { clickFirst, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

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

test("without the demonstration keys the rows say how to get one", async () => {
  await openTrainingTab();
  await app.waitForText('[data-testid="training-demo"]', "Concours de démonstration");
  await app.waitForText('[data-testid="training-demo"]', "Redaz Ozaruzevez la remet sur demande");
  await app.waitForText('[data-testid="training-demo_driving"]', "Concours de démonstration d’attelage");
  assert.equal((await app.session.findAll('[data-testid="create-demo"]')).length, 0);
  await app.screenshot("no-key-fr");
});

test("with its key the demonstration event loads and its show opens", async () => {
  const file = join(app.libraryFolder, "settings.json");
  const settings = existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : {};
  writeFileSync(file, JSON.stringify({ ...settings, demo_access_keys: ["demonstrationkey", "demonstrationkey_fa"] }, null, 2));
  await app.service.command({ demo_sample: null });
  await app.reload();
  await openTrainingTab();
  await clickFirst(app, '[data-testid="create-demo"]');
  await waitUntil("the demonstration show", async () => (await app.session.url()).includes("/classes"), { timeout: 60_000 });
  const shows = await app.call("library");
  assert.equal(shows.length, 1);
  assert.equal(shows[0].training, true);
  assert.ok(existsSync(join(app.libraryFolder, `${shows[0].id}.show`)));
  assert.ok(existsSync(join(app.libraryFolder, "redaz-ozaruzevez", "demoveranstaltung-getVeranstaltung.json")));
  await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
});

test("a demonstration key typed to open a show leads to the training tab", async () => {
  await app.session.execute('location.hash = "#/"');
  await clickFirst(app, '[data-testid="import-menu"]');
  await clickFirst(app, '[role="menuitem"]');
  const field = await waitUntil("the key field", () => app.session.find('[data-testid="open-key-form"] input'));
  await app.session.type(field, "demonstrationkey\uE007");
  await clickFirst(app, '[data-testid="open-training-tab"]');
  await app.waitForText('[data-testid="training-demo"]', "Télécharger");
  await app.screenshot("training-tab-fr");
});
