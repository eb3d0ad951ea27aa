// The real file choosers of the window, opened again and again: a show exported through the save
// chooser and imported back through the open chooser, round after round, each chooser worked by
// the test build's stand-in for the user (CORVANO_TEST_CHOOSER beside CORVANO_TEST_DIALOGS: it
// puts the path in the chooser, then double-clicks the file to open or presses Return to save,
// the events queued as the mouse's and the keyboard's are). A chooser destroyed while it still handled that key once left GTK
// delivering input to widgets that were gone ("gtk_widget_event: assertion
// 'WIDGET_REALIZED_FOR_EVENT (widget, event)' failed") and the program died a while later; the
// window must answer after every round and say nothing of the kind.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, windowTest } from "../lib/corvano.mjs";

const files = mkdtempSync(join(tmpdir(), "corvano-e2e-dialogs-"));
let app;

before(async () => {
  app = await startCorvano({ name: "dialogs", env: { CORVANO_TEST_DIALOGS: files, CORVANO_TEST_CHOOSER: "1" } });
});
after(async () => {
  await app?.close();
  rmSync(files, { recursive: true, force: true });
});
const test = (name, body) => windowTest(name, () => app, body);

const toast = (text) => app.waitForText('[data-testid="toast"]', text, { timeout: 60_000 });

test("exports and imports through the real choosers, round after round, leave the window sound", async () => {
  const { show } = await app.call("create_practice", { language: "fr" });
  await app.reload();
  const archive = join(files, `${show}.corvano`);
  for (let round = 1; round <= 4; round += 1) {
    // A new file each round: the save chooser asks nothing more.
    rmSync(archive, { force: true });
    await app.session.execute('location.hash = "#/"');
    await clickFirst(app, `[data-testid="show-card"][data-show="${show}"] [data-testid="show-menu"]`);
    await clickReading(app, '[role="menuitem"]', "Exporter");
    const exported = await toast("Concours exporté");
    assert.ok(exported.includes(archive), exported);
    assert.ok(existsSync(archive), `round ${round}: no archive`);

    writeFileSync(join(files, "open-path"), archive);
    await clickFirst(app, '[data-testid="import-menu"]');
    await clickReading(app, '[role="menuitem"]', "Ouvrir un fichier Corvano");
    const imported = await toast("était déjà sur cet ordinateur");
    assert.match(imported, /nouvelles opérations ajoutées\s:\s0\./);
    assert.equal((await app.call("library")).length, 1, `round ${round}`);
  }
  // Every chooser answered the stand-in's key or double click, as it answers a user's.
  assert.doesNotMatch(app.output.text, /no key made the chooser answer/);
  assert.ok((app.output.text.match(/the file double-clicked/g) ?? []).length >= 4, "the files to open were double-clicked");
  assert.doesNotMatch(app.output.text, /Gtk-CRITICAL|Gtk-WARNING|ERROR: AddressSanitizer/);
  await app.screenshot("rounds-done");
});
