// The main screens of the real window in French, German and Italian: the library, the settings'
// updates tab, a show's classes and its history. Each reads in the chosen language, names the
// keys of this keyboard (Ctrl, never ⌘), shows the undo of an edit in the history with the word
// of the language, and the sign-up form says a too-short password in the language, not in the web
// engine's English. Screenshots of each screen in each language are saved.

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

let app;
let show;

before(async () => {
  app = await startCorvano({ name: "languages" });
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const published = (await app.call("show", { show })).not_set_up[0];
  const { class: classId } = await app.call("set_up_class", { show, published: published.id });
  await app.call("edit_class", { show, class: classId, name: "Prix des langues" });
  await app.call("undo", { show });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

// A handful of texts of each dictionary, as the screens show them.
const LANGUAGES = [
  {
    language: "fr",
    library: "Concours",
    count: "1 concours sur cet ordinateur",
    updates: "Mises à jour",
    desktop: "Corvano vérifie lui-même s’il existe une nouvelle version signée",
    browser: "Dans un navigateur",
    history: "Historique",
    undone: "(annulé)",
    classes: "Épreuves",
  },
  {
    language: "de",
    library: "Turniere",
    count: "1 Turnier auf diesem Computer",
    updates: "Aktualisierungen",
    desktop: "Corvano prüft selbst, ob eine neue signierte Version bereitsteht",
    browser: "In einem Browser",
    history: "Verlauf",
    undone: "(rückgängig gemacht)",
    classes: "Prüfungen",
  },
  {
    language: "it",
    library: "Concorsi",
    count: "1 concorso su questo computer",
    updates: "Aggiornamenti",
    desktop: "Corvano verifica da sé se c’è una nuova versione firmata",
    browser: "In un browser",
    history: "Cronologia",
    undone: "(annullato)",
    classes: "Gare",
  },
];

// Everything the page holds as text, hidden hints and tooltips' keys included.
const allText = () => app.session.execute("return document.body.textContent");

const go = async (hash) => {
  await app.session.execute("location.hash = arguments[0]", hash);
};

// Clicks (as a pointer does) the element of the selector whose text is the given one.
const clickText = async (css, text) => {
  const element = await waitUntil(`${css} reading ${text}`, async () => {
    for (const candidate of await app.session.findAll(css)) {
      if ((await app.session.text(candidate)).trim() === text) return candidate;
    }
    return false;
  });
  await app.session.click(element);
};

const noMacKeys = async (where) => {
  const text = await allText();
  assert.ok(!/[⌘⇧⌥]/.test(text), `${where} shows a Mac key: ${text.match(/.{0,30}[⌘⇧⌥].{0,30}/)?.[0]}`);
};

for (const expected of LANGUAGES) {
  test(`${expected.language}: the library, the updates tab, the classes and the history`, async () => {
    await app.session.execute('localStorage.setItem("language", arguments[0])', expected.language);
    await go("#/");
    await app.reload();
    await app.waitForText("h1", expected.library);
    await app.waitForText('[data-testid="show-count"]', expected.count);
    await noMacKeys("the library");
    await app.screenshot(`library-${expected.language}`);

    await clickFirst(app, '[data-testid="settings-button"]');
    await clickText('[role="tab"]', expected.updates);
    const dialog = await app.waitForText('[role="dialog"]', expected.desktop);
    assert.ok(!dialog.includes(expected.browser), dialog);
    const dialogText = await app.session.execute('return document.querySelector("[role=dialog]").textContent');
    assert.ok(!/[⌘⇧⌥]/.test(dialogText), dialogText);
    await app.screenshot(`updates-${expected.language}`);
    await app.session.execute('document.querySelector("[role=dialog]").dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }))');
    await waitUntil("the dialog closed", async () => (await app.session.findAll('[role="dialog"]')).length === 0);

    await go(`#/show/${encodeURIComponent(show)}/classes`);
    await app.waitForText('[data-testid="sidebar"]', expected.classes);
    assert.ok((await allText()).includes("Ctrl+1"), "the sidebar's key hints name Ctrl");
    await noMacKeys("the classes screen");
    await app.screenshot(`classes-${expected.language}`);

    await go(`#/show/${encodeURIComponent(show)}/history`);
    const history = await app.waitForText('[data-testid="history-screen"]', expected.undone);
    assert.ok(history.includes(expected.history), history);
    assert.ok(!history.includes("(undo)"), history);
    assert.ok((await allText()).includes("Ctrl+Z"), "the history's undo hint names Ctrl");
    await noMacKeys("the history");
    await app.screenshot(`history-${expected.language}`);
  });
}

test("it: creating an account with a nine-character password is stopped by the page, in Italian", async () => {
  await app.session.execute('localStorage.setItem("language", "it")');
  await app.call("sign_out", {});
  await go("#/");
  await app.reload();
  const form = await waitUntil("the welcome screen's form", () => app.session.find('[data-testid="welcome-screen"] [data-testid="sign-in-form"]'), {
    timeout: 60_000,
  });
  assert.ok(form);
  await clickFirst(app, '[data-testid="sign-in-form"] [role="tab"]:nth-child(2)');
  await typeInto(app, '[data-testid="sign-in-form"] input[autocomplete="name"]', "Lia Rossi");
  await typeInto(app, '[data-testid="sign-in-form"] input[type="email"]', "lia@example.ch");
  await typeInto(app, '[data-testid="sign-in-form"] input[type="password"]', "123456789");
  await clickFirst(app, '[data-testid="sign-in-form"] button[type="submit"]');
  const alert = await app.waitForText('[data-testid="sign-in-form"] [role="alert"]', "La password deve contare da 10 a 200 caratteri.");
  assert.ok(!/Use at least|characters/.test(alert), alert);
  await app.screenshot("sign-up-it");
  assert.equal((await app.call("account", {})).signed_in, false);
});
