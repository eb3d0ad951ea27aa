// Exports and imports in the real window say what they did: the show's archive, its Veltra file
// and an Excel workbook each name the file written (checked on disk), the ranking of a class that
// cannot be ranked is refused in its print's words before any file is asked for, and importing an
// archive says whether it made a new show or added operations to the show already here.
//
// The native file dialogs cannot be driven through WebDriver: the test build answers them from a
// folder of the test's own (CORVANO_TEST_DIALOGS): a save dialog gives the proposed name in that
// folder, an open dialog the path written in its file "open-path".

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

const files = mkdtempSync(join(tmpdir(), "corvano-e2e-exports-"));
let app;
let show;

before(async () => {
  app = await startCorvano({ name: "exports", env: { CORVANO_TEST_DIALOGS: files } });
});
after(async () => {
  await app?.close();
  rmSync(files, { recursive: true, force: true });
});
const test = (name, body) => windowTest(name, () => app, body);

const cardMenu = async (item) => {
  await clickFirst(app, `[data-testid="show-card"][data-show="${show}"] [data-testid="show-menu"]`);
  await clickReading(app, '[role="menuitem"]', item);
};
const toast = (text) => app.waitForText('[data-testid="toast"]', text, { timeout: 60_000 });

test("exporting a show names the archive written", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  await app.reload();
  await cardMenu("Exporter");
  const archive = join(files, `${show}.corvano`);
  const said = await toast("Concours exporté");
  assert.ok(said.includes(archive), said);
  const listing = execFileSync("unzip", ["-l", archive], { encoding: "utf8" });
  assert.match(listing, /manifest\.json/);
  assert.match(listing, /operations\.jsonl/);
  await app.screenshot("exported-fr");
});

test("exporting for Veltra names the file written", async () => {
  await cardMenu("Exporter pour Veltra");
  await clickFirst(app, '[data-testid="veltra-export-go"]');
  const said = await toast("Export Veltra enregistré");
  const path = said.split(" · ").pop().trim();
  assert.ok(path.startsWith(files), said);
  assert.ok(readFileSync(path).length > 0);
});

test("an Excel export names the workbook written", async () => {
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/prints"`, show);
  await clickFirst(app, '[data-testid="print-excel-participants"]');
  const said = await toast("Classeur Excel enregistré");
  const path = said.split(" · ").pop().trim();
  assert.ok(path.startsWith(files) && path.endsWith(".xlsx"), said);
  assert.match(execFileSync("unzip", ["-l", path], { encoding: "utf8" }), /xl\/workbook\.xml/);
});

test("an Excel ranking that cannot be ranked is refused, naming its class and phase, before a file is asked for", async () => {
  // A cross timed before its ideal time is set cannot be ranked.
  const { show: riding } = await app.call("load_demo", { driving: false });
  try {
    const eventing = (await app.call("show", { show: riding })).not_set_up.find((row) => row.number === "1");
    const { class: parent } = await app.call("set_up_class", { show: riding, published: eventing.id });
    const cross = (await app.call("show", { show: riding })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "cross");
    assert.ok(cross, "the eventing class has a cross");
    await app.call("set_class_details", { show: riding, class: cross.id, ideal_time: null });
    const line = (await app.call("results", { show: riding, class: cross.id })).lines.find((l) => !l.not_starting);
    await app.call("edit_result", { show: riding, class: cross.id, entry: line.entry, values: { strafpunkte_initial_1: "0", zeit_initial_1: "307.5" } });
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, riding, cross.id);
    await waitUntil("the cross's page", () => app.session.find('[data-testid="class-page"]'));
    await clickFirst(app, '[data-testid="class-page"] button[aria-label="Autres actions"]');
    await clickReading(app, '[role="menuitem"]', "Excel · Classement");
    const said = await toast("ne peut pas être classée");
    assert.ok(said.includes(`Épreuve ${cross.number}, cross`), said);
    assert.ok(said.includes("temps idéal"), said);
    // Refused before the save dialog: no workbook was written.
    assert.ok(!existsSync(join(files, `Classement ${cross.number}.xlsx`)));
    await app.screenshot("excel-ranking-refused-fr");
  } finally {
    await app.call("delete_show", { show: riding });
  }
});

test("an import says whether it made a show or added to the one here", async () => {
  const archive = join(files, `${show}.corvano`);
  // A later state of the show, exported aside; then the show leaves the library.
  const entry = (await app.call("participants", { show }))[0].id;
  await app.call("edit_entry", { show, entry, not_starting: true });
  const later = join(files, "later.corvano");
  await app.call("export_show", { show, path: later, private: true });
  await app.call("delete_show", { show });
  await app.session.execute('location.hash = "#/"');
  await app.reload();

  const importFile = async (path) => {
    writeFileSync(join(files, "open-path"), path);
    await clickFirst(app, '[data-testid="import-menu"]');
    await clickReading(app, '[role="menuitem"]', "Ouvrir un fichier Corvano");
  };
  await importFile(archive);
  await toast("Nouveau concours");
  await waitUntil("the imported show open", async () => (await app.session.url()).includes("/classes"));
  const [made] = await app.call("library");
  assert.ok(existsSync(join(app.libraryFolder, `${made.id}.show`)));

  await app.session.execute('location.hash = "#/"');
  await importFile(later);
  const said = await toast("était déjà sur cet ordinateur");
  assert.match(said, /nouvelles opérations ajoutées\s:\s1\./);
  assert.equal((await app.call("library")).length, 1);
  await app.screenshot("imported-merged-fr");
});
