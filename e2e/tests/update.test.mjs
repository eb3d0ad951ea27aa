// The update road in the real window: the settings' updates tab asks the program's own updater
// (`update_check` through the shell). This build has no updater key (and this window is started
// without the test build's CORVANO_TEST_UPDATE_* variables), so the updater answers that it is off:
// the panel says this version does not update itself and offers no check, and the library header
// shows no update prompt. A screenshot of the panel is saved.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { clickFirst, clickReading, startCorvano, windowTest } from "../lib/corvano.mjs";

let app;

before(async () => {
  app = await startCorvano({ name: "update" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

test("a build without an updater key says in the updates tab that it does not update itself", async () => {
  assert.deepEqual(await app.native("update_check"), { current: "0.1.0", on: false });

  await clickFirst(app, '[data-testid="settings-button"]');
  await clickReading(app, '[role="tab"]', "Mises à jour");
  const panel = await app.waitForText('[data-testid="update-panel"]', "Cette version ne se met pas à jour elle-même.");
  assert.match(panel, /Corvano 0\.1\.0/);
  assert.equal((await app.session.findAll('[data-testid="update-check"]')).length, 0);
  await app.screenshot("panel-off");

  // The automatic check 3 s after the header showed found nothing to offer either.
  await sleep(3_500);
  assert.equal((await app.session.findAll('[data-testid="update-prompt"]')).length, 0);
});
