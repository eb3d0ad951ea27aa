// A show's past in the real window, on a practice show. Another computer renamed a class that this
// one had renamed from the same name: its log reaches the show (its archive, with the other
// computer's operation added, is imported), the conflicts toast and indicator show when the show
// opens, and the dialog puts this computer's name back. Then the history reads in German.
// Screenshots of the indicator, the conflicts dialog and the German history are saved.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before } from "node:test";
import { readShowArchive, writeShowArchive } from "../lib/archive.mjs";
import { clickFirst, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

const MINE = "Prix du matin";
const THEIRS = "Prix de l’après-midi";

let app;
let show;
let classId;

before(async () => {
  app = await startCorvano({ name: "history" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

// Waits for a toast that reads the text, among all those showing.
const toastReading = (text) =>
  waitUntil(`a toast reading ${text}`, async () => {
    for (const toast of await app.session.findAll('[data-testid="toast"]')) {
      if ((await app.session.text(toast)).includes(text)) return true;
    }
    return false;
  });

const className = async () => (await app.call("start_list", { show, class: classId })).class.name;

test("a class renamed on two computers shows as a conflict, and this computer's name is put back", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.entries >= 2);
  assert.ok(published, "the practice show has a class with entries");
  ({ class: classId } = await app.call("set_up_class", { show, published: published.id }));
  await app.call("edit_class", { show, class: classId, name: MINE });

  // The other computer's log: this show's and, after it, its own rename from the same name.
  const path = join(app.dataFolder, "other-computer.zip");
  await app.call("export_show", { show, path, private: true });
  const archive = readShowArchive(path);
  const mine = JSON.parse(archive.lines.at(-1));
  assert.equal(mine.change.kind, "ClassSet");
  const device = "tablet-bert";
  const millis = mine.stamp.millis + 1;
  const theirs = {
    id: `${device}:${millis}:0`,
    stamp: { millis, counter: 0, device },
    author: "Bert",
    change: { ...mine.change, class: { ...mine.change.class, name: THEIRS } },
  };
  writeShowArchive(path, { manifest: archive.manifest, lines: [...archive.lines, JSON.stringify(theirs)] });
  // The import merges the other computer's one operation into the show already here.
  assert.deepEqual(await app.call("import_show", { path }), { show, merged: true, added: 1 });
  assert.equal(await className(), THEIRS);

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, show);
  await toastReading("1 changement fait sur deux ordinateurs");
  await app.waitForText('[data-testid="conflicts-indicator"]', "1 à revoir");
  await app.screenshot("conflict-indicator");

  await clickFirst(app, '[data-testid="conflicts-indicator"]');
  const card = await app.waitForText('[data-testid="conflict-card"]', "Réglages");
  assert.match(card, new RegExp(`Gardé\\s+Bert`));
  assert.ok(card.includes(THEIRS) && card.includes(MINE), card);
  await app.screenshot("conflicts-dialog");

  await clickFirst(app, '[data-testid="conflict-restore"]');
  await waitUntil("this computer's name back", async () => (await className()) === MINE);
  await toastReading("version remise");
  await waitUntil("the indicator gone", async () => (await app.session.findAll('[data-testid="conflicts-indicator"]')).length === 0);
  const { conflicts } = await app.call("conflicts", { show });
  assert.deepEqual(conflicts.map((c) => c.seen), [true]);
});

test("the history reads in German, with the other computer's change under its author and device", async () => {
  const lines = await app.call("history", { show, language: "de", query: "", limit: 400 });
  const theirs = lines.find((line) => line.device === "tablet-bert");
  assert.ok(theirs, "the other computer's change is in the history");
  await app.session.execute('localStorage.setItem("language", "de")');
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/history"`, show);
  await app.reload();
  await app.waitForText('[data-testid="history-screen"]', theirs.text);
  await app.waitForText('[data-testid="history-screen"]', "Bert · tablet-bert");
  await app.screenshot("history-de");
});
