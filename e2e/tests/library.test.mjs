// The real window: the page comes from the embedded files, the first screen
// lists the library through `call`, and failures reach the page: the
// office's as its text, the shell's own for what it does not serve.

import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { after, before } from "node:test";
import { startCorvano, windowTest } from "../lib/corvano.mjs";

let app;
before(async () => {
  app = await startCorvano({ name: "library" });
});
after(async () => {
  await app?.close();
});
const test = (name, body) => windowTest(name, () => app, body);

// Sends one native message as the bridge does; answers "answered: <reply>"
// or the rejection's text.
const nativeMessage = (message) =>
  app.session.executeAsync(
    `const [message, done] = arguments;
     window.webkit.messageHandlers.corvano
       .postMessage(message)
       .then((reply) => done("answered: " + reply), (failure) => done(String(failure?.message ?? failure)));`,
    message,
  );

test("the window shows the page from the embedded files", async () => {
  assert.equal(await app.session.title(), "Corvano");
  assert.match(await app.session.url(), /^corvano:\/\/app\//);
});

test("the first screen lists the library through call", async () => {
  await app.waitForText("h1", "Concours");
  await app.waitForText('[data-testid="library-screen"]', "Aucun concours sur cet ordinateur");
  assert.deepEqual(await app.call("library"), []);
  assert.ok(existsSync(await app.screenshot("empty-library")));

  const { show } = await app.call("create_practice", { language: "fr" });
  const listed = await app.call("library");
  assert.deepEqual(
    listed.map((each) => each.id),
    [show],
  );
  await app.reload();
  await app.waitForText('[data-testid="show-count"]', "1 concours sur cet ordinateur");
  const card = await app.session.find(`[data-testid="show-card"][data-show="${show}"]`);
  assert.match(await app.session.text(card), /Ouvrir/);
  assert.ok(existsSync(await app.screenshot("library")));
});

test("an unknown command's failure reaches the page as the office's text", async () => {
  await assert.rejects(app.call("no_such_command"), { message: "unknown command no_such_command" });
});

test("a native command the shell does not have is refused by the shell", async () => {
  assert.equal(
    await nativeMessage({ command: "format_disk", args: {} }),
    "Corvano has no native command format_disk",
  );
  assert.equal(
    await nativeMessage({ command: "call", args: { args: {} } }),
    "call needs a command name (text) and its arguments",
  );
});

test("the opener refuses what is not a printed file or a web, mail or phone link", async () => {
  const refused = "Corvano opens only printed files and http, https, mailto and tel links";
  assert.equal(await nativeMessage({ command: "opener.open", args: { path: "/etc/passwd" } }), refused);
  assert.equal(await nativeMessage({ command: "opener.open", args: { url: "file:///etc/passwd" } }), refused);
});

test("the page cannot leave the embedded files", async () => {
  await app.session.execute('location.href = "https://example.invalid/"');
  await new Promise((done) => setTimeout(done, 500));
  assert.match(await app.session.url(), /^corvano:\/\/app\//);
  const fetched = await app.session.executeAsync(
    `const done = arguments[0];
     fetch("corvano://app/../../etc/passwd").then((r) => done("status " + r.status), (e) => done("refused"));`,
  );
  assert.equal(fetched, "refused");
});
