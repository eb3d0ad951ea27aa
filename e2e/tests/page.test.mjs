// The page's first screens in the real window: from an empty library a practice show is made
// through the settings dialog, listed and opened; the language switches to German (and Italian);
// the show goes out to an archive and comes back. Screenshots of the library in the three languages
// and in the narrow layout are saved.
//
// The native file dialogs cannot be driven through WebDriver, so the export and the import go
// through the native `call` with paths of the test's own; the page then shows what they did.

import assert from "node:assert/strict";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";
import { startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

let app;
let show;
const files = mkdtempSync(join(tmpdir(), "corvano-e2e-archives-"));

before(async () => {
  app = await startCorvano({ name: "page" });
});
after(async () => {
  await app?.close();
  rmSync(files, { recursive: true, force: true });
});

async function click(css) {
  const element = await waitUntil(css, () => app.session.find(css));
  await app.session.click(element);
}

async function clickText(css, text) {
  const element = await waitUntil(`${css} reading ${text}`, async () => {
    for (const candidate of await app.session.findAll(css)) {
      if ((await app.session.text(candidate)).includes(text)) return candidate;
    }
    return false;
  });
  await app.session.click(element);
}

const test = (name, body) => windowTest(name, () => app, body);

const hash = () => app.session.execute("return location.hash");

test("an empty library greets in French", async () => {
  await app.waitForText("h1", "Concours");
  await app.waitForText('[data-testid="show-count"]', "0 concours sur cet ordinateur");
  await app.waitForText('[data-testid="library-screen"]', "Aucun concours sur cet ordinateur");
  assert.ok(existsSync(await app.screenshot("library-empty-fr")));
});

test("a practice show is made from the settings and opens", async () => {
  await click('[data-testid="settings-button"]');
  await clickText('[role="tab"]', "Exercice");
  await click('[data-testid="create-practice"]');
  const opened = await waitUntil("the new show", async () => {
    const now = await hash();
    return now.startsWith("#/show/") ? now : false;
  });
  assert.match(opened, /^#\/show\/[^/]+\/classes$/);
  show = decodeURIComponent(opened.split("/")[2]);
  await waitUntil("the sidebar", () => app.session.find('[data-testid="sidebar"]'));
  await app.waitForText('[data-testid="sidebar"]', "Épreuves");
  await app.screenshot("practice-show-fr");
});

test("the library lists the practice show", async () => {
  await click('[data-testid="sidebar"] a[href="#/"]');
  await app.waitForText('[data-testid="show-count"]', "1 concours sur cet ordinateur");
  const card = await app.waitForText('[data-testid="show-card"]', /Exercice/);
  assert.match(card, /Ouvrir/);
  await app.screenshot("library-fr");
});

test("switching to German and Italian changes every text at once", async () => {
  await click('button[data-language="de"]');
  await app.waitForText("h1", "Turniere");
  await app.waitForText('[data-testid="show-count"]', "1 Turnier auf diesem Computer");
  await app.waitForText('[data-testid="show-card"]', /Öffnen/);
  assert.equal(await app.session.execute('return localStorage.getItem("language")'), "de");
  await app.screenshot("library-de");

  await click('button[data-language="it"]');
  await app.waitForText("h1", "Concorsi");
  await app.waitForText('[data-testid="show-count"]', "1 concorso su questo computer");
  await app.screenshot("library-it");

  await click('button[data-language="de"]');
  await app.reload();
  await app.waitForText("h1", "Turniere");
});

test("the show goes out to an archive, is deleted and comes back", async () => {
  const archive = join(files, "practice.corvano");
  await app.call("export_show", { show, path: archive, private: true });
  assert.ok(existsSync(archive));

  await click('[data-testid="show-menu"]');
  await clickText('[role="menuitem"]', "Löschen");
  await app.waitForText('[role="dialog"]', "Das Turnier wird von diesem Computer entfernt");
  await click('[data-testid="confirm"]');
  await app.waitForText('[data-testid="show-count"]', "0 Turniere auf diesem Computer");
  await app.waitForText('[data-testid="toast"]', "Turnier von diesem Computer entfernt:");

  const imported = await app.call("import_show", { path: archive });
  assert.equal(typeof imported.show, "string");
  await app.reload();
  await app.waitForText('[data-testid="show-count"]', "1 Turnier auf diesem Computer");
  await click('[data-testid="open-show"]');
  await app.waitForText('[data-testid="sidebar"]', "Prüfungen");
  assert.match(await hash(), /^#\/show\/.+\/classes$/);
  await app.screenshot("imported-show-de");
});

test("a place set while the page loads is the place it shows", async () => {
  // The address changes right after the page has loaded, before its screens are there: the
  // sidebar marks the view the address names, every time.
  const here = (await hash()).replace(/\/classes$/, "");
  const marked = `return document.querySelector('[data-testid="sidebar"] a[aria-current="page"]')?.getAttribute("href") ?? null`;
  for (const view of ["participants", "officials", "history", "participants", "officials", "history"]) {
    await app.reload();
    await app.session.execute("location.hash = arguments[0]", `${here}/${view}`);
    await waitUntil(`the sidebar to mark ${view}`, async () => (await app.session.execute(marked)) === `${here}/${view}`);
  }
  await app.session.execute("location.hash = arguments[0]", `${here}/classes`);
  await waitUntil("the sidebar to mark the classes", async () => (await app.session.execute(marked)) === `${here}/classes`);
});

test("a native failure reaches the page translated", async () => {
  // The show view of a show that is not in the library fails on the native side in English; the
  // page shows the German text.
  await app.session.execute('location.hash = "#/show/" + encodeURIComponent("no such show") + "/classes"');
  const notice = await app.waitForText('[data-testid="error-notice"]', /./);
  assert.equal(notice, "Das Turnier no such show ist nicht auf diesem Computer.");
});

test("the narrow layout", async () => {
  await app.session.execute('location.hash = "#/"');
  await app.waitForText("h1", "Turniere");
  // The window cannot be made narrower than its minimum size: the page is shown at phone width in
  // a frame of its own, which reaches the native side through the same message handler.
  await app.session.execute(`
    document.body.innerHTML = '<iframe id="narrow" src="index.html#/" style="width:390px;height:844px;border:0"></iframe>';
  `);
  await waitUntil("the narrow library", () =>
    app.session.execute(`
      const page = document.getElementById("narrow").contentDocument;
      return !!page && /Turnier auf diesem Computer/.test(page.body.innerText);
    `),
  );
  await app.screenshot("library-narrow-de");
  await app.reload();
});
