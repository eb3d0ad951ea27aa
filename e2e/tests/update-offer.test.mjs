// An update on offer in the real window of the test build, whose test hooks (CORVANO_TEST_UPDATE_*)
// point the updater at a loopback HTTPS server of this file, with a certificate and a minisign key
// pair made here. The server announces a signed release 0.2.0: the library header offers it 3 s
// after it shows, the prompt opens the update panel, and installing downloads the release with its
// size, in steps the test lets through one by one, so the percentage and the bar move. The bytes
// that arrive are not the signed ones: the program refuses them before it replaces anything, the
// panel says the installation failed (the reason as its tooltip), the program runs on and its file
// is unchanged. Screenshots of the prompt, the panel, the download, the refusal and its reason.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:https";
import { machine, tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { clickFirst, startCorvano, windowTest } from "../lib/corvano.mjs";

// Generous bounds for a slow machine; the waits end as soon as the state is there.
const SLOW = { timeout: 90_000 };
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";
const pubDate = "2026-12-01T10:00:00Z";
const signatureMismatch = "the downloaded update does not match its signature";

// What the server sends as the download, and where it holds it until the test lets it go on.
const CHUNK = 16 * 1024;
const download = randomBytes(16 * CHUNK);
const holds = [25, 60].map((percent) => {
  let open;
  const opened = new Promise((done) => (open = done));
  return { percent, at: Math.round((download.length * percent) / 100), opened, open };
});

const folder = mkdtempSync(join(tmpdir(), "corvano-e2e-update-offer-"));
const requests = [];
let server;
let app;
let programHash;
let programFolder;

const at = (name) => join(folder, name);
const hashOf = (file) => createHash("sha256").update(readFileSync(file)).digest("hex");

// The release's `signature`: the base64 text of the .minisig file that minisign writes for `bytes`.
function sign(bytes, trustedComment) {
  writeFileSync(at("release.bin"), bytes);
  execFileSync("minisign", ["-S", "-s", at("update.key"), "-m", at("release.bin"), "-t", trustedComment, "-x", at("release.minisig")], {
    stdio: "pipe",
  });
  return readFileSync(at("release.minisig")).toString("base64");
}

async function sendDownload(response) {
  response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": download.length });
  let sent = 0;
  for (const stop of [...holds, { at: download.length }]) {
    while (sent < stop.at) {
      const next = Math.min(stop.at, sent + CHUNK);
      response.write(download.subarray(sent, next));
      sent = next;
      await sleep(50);
    }
    await stop.opened;
  }
  response.end();
}

before(async () => {
  execFileSync(
    "openssl",
    ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1"]
      .concat(["-addext", "subjectAltName=IP:127.0.0.1", "-keyout", at("key.pem"), "-out", at("cert.pem")]),
    { stdio: "pipe" },
  );
  execFileSync("minisign", ["-G", "-W", "-f", "-p", at("update.pub"), "-s", at("update.key")], { stdio: "pipe" });
  // Signed for 0.2.0, but for other bytes than the download.
  const signature = sign(Buffer.concat([download, Buffer.from("the signed program")]), `timestamp:${Math.floor(Date.now() / 1000)} version:0.2.0`);

  const endpoint = `/api/updates/linux/${machine()}/0.1.0`;
  server = createServer({ key: readFileSync(at("key.pem")), cert: readFileSync(at("cert.pem")) }, (request, response) => {
    requests.push({ path: request.url, accept: request.headers.accept, millis: Date.now() });
    if (request.url === endpoint) {
      response.writeHead(200, { "Content-Type": "application/json" });
      const url = `https://127.0.0.1:${server.address().port}/download/corvano-0.2.0`;
      response.end(JSON.stringify({ version: "0.2.0", notes: "Better start lists", pub_date: pubDate, url, signature }));
    } else if (request.url === "/download/corvano-0.2.0") {
      void sendDownload(response);
    } else {
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));

  programHash = hashOf(process.env.CORVANO_BIN);
  programFolder = readdirSync(dirname(process.env.CORVANO_BIN)).sort();
  app = await startCorvano({
    name: "update-offer",
    env: {
      // The public key's line of the .pub file, as the build setting holds it.
      CORVANO_TEST_UPDATE_KEY: readFileSync(at("update.pub"), "utf8").split("\n")[1],
      CORVANO_TEST_UPDATE_CA: at("cert.pem"),
      CORVANO_TEST_UPDATE_URL: `https://127.0.0.1:${server.address().port}`,
    },
  });
});

after(async () => {
  for (const hold of holds) hold.open();
  await app?.close();
  server?.closeAllConnections();
  await new Promise((done) => (server ? server.close(done) : done()));
  rmSync(folder, { recursive: true, force: true });
});

const test = (name, body, options) => windowTest(name, () => app, body, options);

const releaseChecks = () => requests.filter((request) => request.path.startsWith("/api/updates/"));
const barWidth = () => app.session.execute(`return document.querySelector('[data-testid="update-progress"] > div > div')?.style.width ?? null`);

test("the library header offers the signed release 3 s after it shows", async () => {
  // The window shows the library in the page life that the sign-in began; only its header checks.
  const loaded = await app.session.execute("return performance.timeOrigin");
  const prompt = await app.waitForText('[data-testid="update-prompt"]', "0.2.0", SLOW);
  assert.equal(prompt, "Nouvelle version 0.2.0");
  const [check] = releaseChecks();
  assert.ok(check, "the check reached the update server");
  assert.equal(check.accept, "application/json");
  // The page began to load before the header showed; a little slack for a coarse page clock.
  assert.ok(check.millis - loaded >= 3_000 - 50, `the check came ${check.millis - loaded} ms after the page began to load`);
  await app.screenshot("prompt");

  assert.deepEqual(await app.native("update_check"), { current: "0.1.0", on: true, version: "0.2.0", date: pubDate });
});

test("the prompt opens the updates dialog with the waiting release", async () => {
  await clickFirst(app, '[data-testid="update-prompt"]');
  const panel = await app.waitForText('[role="dialog"] [data-testid="update-panel"]', "Nouvelle version 0.2.0", SLOW);
  assert.match(await app.waitForText('[role="dialog"]', "Mises à jour"), /Mises à jour/);
  assert.match(panel, /Corvano 0\.1\.0/);
  // French puts a no-break space before the semicolon.
  assert.match(panel, /Corvano se ferme et se rouvre\s; tout est enregistré\./);
  assert.match(await app.waitForText('[data-testid="update-install"]', "Installer"), /Installer/);
  await app.screenshot("panel");
});

test("installing shows the download's progress, then the refusal of bytes that do not match the signature", async () => {
  await clickFirst(app, '[data-testid="update-install"]');
  for (const hold of holds) {
    // The server holds the download at this share until it is let go on.
    await app.waitForText('[data-testid="update-progress"]', `Téléchargement… ${hold.percent} %`, SLOW);
    assert.equal(await barWidth(), `${hold.percent}%`);
    if (hold === holds[0]) await app.screenshot("downloading");
    hold.open();
  }

  const refused = await app.waitForText('[data-testid="update-panel"]', "L’installation a échoué.", SLOW);
  assert.doesNotMatch(refused, /Téléchargement/);
  assert.equal((await app.session.findAll('[data-testid="update-progress"]')).length, 0);
  const download = requests.find((request) => request.path === "/download/corvano-0.2.0");
  assert.equal(download?.accept, "application/octet-stream");

  // The failure's own text is the message's tooltip.
  const message = await app.session.execute(`
    return [...document.querySelectorAll('[data-testid="update-panel"] p')].find((p) => p.innerText.includes("L’installation a échoué.")) ?? null`);
  assert.ok(message);
  await app.screenshot("refused");
  await app.session.command("POST", "/actions", {
    actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", origin: { [ELEMENT]: message[ELEMENT] }, x: 0, y: 0, duration: 100 }] }],
  });
  await app.waitForText('[role="tooltip"]', signatureMismatch, SLOW);
  await app.screenshot("refused-reason");

  // The program runs on, its file and its folder as they were.
  assert.equal((await app.call("account")).signed_in, true);
  assert.equal(hashOf(process.env.CORVANO_BIN), programHash);
  assert.deepEqual(readdirSync(dirname(process.env.CORVANO_BIN)).sort(), programFolder);
}, { keepOpen: true }); // it goes on in the updates dialog the test before opened

test("the refused update is gone: installing again finds nothing waiting", async () => {
  await assert.rejects(app.native("update_install"), { message: "no update waiting" });
});
