// Starts the real Corvano window for a test and drives it through
// WebKitWebDriver. Each start has a data folder of its own (XDG_DATA_HOME
// in a temporary folder), so tests never see each other's shows.
//
//   import { startCorvano } from "../lib/corvano.mjs";
//   const app = await startCorvano({ name: "library" });
//   try {
//     await app.call("create_practice", { language: "fr" });  // through the native `call`
//     await app.reload();
//     const text = await app.waitForText('[data-testid="library"]', /Concours/);
//     await app.screenshot("after-practice");
//   } finally {
//     await app.close();
//   }
//
// The program is used with an account on the web service: each window talks
// to a stand-in of the service of its own (the program web_service_fake of
// the build, started here; CORVANO_SERVER points the window at it), and is
// signed in to it as `defaultUser` before the test begins, unless the test
// asks for a window that nobody is signed in to (`signedIn: false`).
//
// The environment comes from e2e/run.sh: a display (Xvfb), a D-Bus session
// with gnome-keyring, CORVANO_BIN (the program) and CORVANO_SCREENSHOTS
// (where screenshots go); CORVANO_WEB_SERVICE names the stand-in when it is
// not the one built beside the program.

import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { connect, createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";
import { chord, KEY, press } from "./keyboard.mjs";
import { driverReady, Session } from "./webdriver.mjs";

const root = resolve(import.meta.dirname, "..", "..");
export const screenshotFolder = process.env.CORVANO_SCREENSHOTS ?? join(root, "build", "e2e-screenshots");

function freePort() {
  return new Promise((done, failed) => {
    const server = createServer();
    server.on("error", failed);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

export async function waitUntil(what, check, { timeout = 15_000, every = 100 } = {}) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (failure) {
      last = failure;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ""}`);
    await sleep(every);
  }
}

// The account every window is signed in to, unless a test asks otherwise.
export const defaultUser = { name: "Anna Muster", email: "anna@example.ch", password: "anna-secret-1" };

// Starts the stand-in of the web service (lib/office/tests/web_service_fake_main.cpp):
// `base` is its address (a window's `app.service.base` is the relay's address
// the window is pointed at, see relayTo); `command(object)` sends it one command and answers
// its answer (see that file); `close()` ends it. It ends by itself too when
// this process ends, as its input closes.
export async function startWebService() {
  const program =
    process.env.CORVANO_WEB_SERVICE ?? join(dirname(dirname(process.env.CORVANO_BIN ?? ".")), "lib", "office", "web_service_fake");
  if (!existsSync(program)) throw new Error(`${program} is not built (the build's target web_service_fake)`);
  const child = spawn(program, [], { stdio: ["pipe", "pipe", "pipe"] });
  let said = "";
  child.stderr.on("data", (chunk) => (said = (said + chunk).slice(-4_000)));
  const ended = new Promise((done) => child.once("exit", done));
  // A stand-in that ended fails the waiting command below, not this process.
  child.stdin.on("error", () => {});
  // Answers come one line each, in the order of the commands.
  const waiting = [];
  const lines = createInterface({ input: child.stdout });
  lines.on("line", (line) => waiting.shift()?.done(line));
  child.once("exit", (status) => {
    for (const each of waiting.splice(0)) each.failed(new Error(`the web service stand-in ended (${status}): ${said}`));
  });
  const nextLine = () => new Promise((done, failed) => waiting.push({ done, failed }));

  const first = nextLine();
  const { base } = JSON.parse(await first);
  return {
    base,
    async command(object) {
      const answer = nextLine();
      child.stdin.write(`${JSON.stringify(object)}\n`);
      const value = JSON.parse(await answer);
      if (value && typeof value === "object" && "error" in value && !Array.isArray(value)) {
        throw new Error(`web service stand-in: ${value.error}`);
      }
      return value;
    },
    async close() {
      if (child.exitCode === null && child.signalCode === null) {
        child.stdin.end();
        const timer = setTimeout(() => child.kill("SIGKILL"), 5_000);
        await ended;
        clearTimeout(timer);
      }
      lines.close();
    },
  };
}

// A port of ours that forwards each connection to the stand-in at `address`
// (a promise of its base address, kept until the stand-in is ready). The
// window is pointed at the relay, so the stand-in, a sanitized build that
// takes seconds to start, and the window start side by side; a request the
// window makes meanwhile waits.
async function relayTo(address) {
  const sockets = new Set();
  const server = createServer((socket) => {
    sockets.add(socket);
    socket.once("close", () => sockets.delete(socket));
    socket.on("error", () => {});
    address.then(
      (base) => {
        if (socket.destroyed) return;
        const { hostname, port } = new URL(base);
        const upstream = connect(Number(port), hostname);
        sockets.add(upstream);
        upstream.once("close", () => sockets.delete(upstream));
        // Each side's end is passed on once what came before it is written
        // (the pipes); a side that fails or goes takes the other with it.
        upstream.on("error", () => socket.destroy());
        socket.once("close", () => upstream.destroy());
        upstream.once("close", (failed) => failed && socket.destroy());
        socket.pipe(upstream);
        upstream.pipe(socket);
      },
      () => socket.destroy(),
    );
  });
  await new Promise((done, failed) => {
    server.once("error", failed);
    server.listen(0, "127.0.0.1", done);
  });
  return {
    base: `http://127.0.0.1:${server.address().port}`,
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((done) => server.close(() => done()));
    },
  };
}

// Clicks the first element of the selector once it is there.
export async function clickFirst(app, css) {
  await clickFound(app, css, () => app.session.find(css));
}

// Clicks what `find` finds once it finds it. A list that draws itself again
// between the find and the click (search results coming in as they are
// typed) leaves a stale element: it is found again and clicked then.
async function clickFound(app, what, find) {
  await waitUntil(`${what} clicked`, async () => {
    const element = await find();
    if (!element) return false;
    try {
      await app.session.click(element);
      return true;
    } catch (failure) {
      if (/stale element/i.test(failure.message)) return false;
      throw failure;
    }
  });
}

// Clicks the first element of the selector whose text holds `text`, once there is one.
export async function clickReading(app, css, text) {
  await clickFound(app, `${css} reading ${text}`, async () => {
    for (const candidate of await app.session.findAll(css)) {
      try {
        if ((await app.session.text(candidate)).includes(text)) return candidate;
      } catch (failure) {
        if (!/stale element/i.test(failure.message)) throw failure;
      }
    }
    return false;
  });
}

// The field's value as the page holds it now, or null when there is no such field.
const fieldValue = (app, css) =>
  app.session.execute("const field = document.querySelector(arguments[0]); return field ? field.value : null", css);

// Types `text` into the field of the selector as a person does: clicks into it, selects all it
// holds and types over it (a blank text deletes it), then reads the field back. The field must read
// exactly what was typed, and still read it a moment later: a page that drew the field again
// meanwhile (its old text put back, or the typed text put behind the old) has it typed over again,
// up to four times. The keys of `after` (KEY.enter, KEY.tab) are pressed once it reads right.
//
//   await typeInto(app, '[data-testid="first-start"]', "9h00");
//   await typeInto(app, '[data-testid="class-search"]', "12", KEY.enter);
export async function typeInto(app, css, text, ...after) {
  let shown;
  for (let attempt = 1; attempt <= 4; attempt++) {
    await clickFirst(app, css);
    await chord(app, KEY.control, "a");
    await press(app, text === "" ? KEY.backspace : text);
    const right = async () => (shown = await fieldValue(app, css)) === text;
    const typed = await waitUntil(`${css} reading ${JSON.stringify(text)}`, right, { timeout: 2_000 }).catch(() => false);
    if (typed) {
      await sleep(150);
      if (await right()) {
        if (after.length) await press(app, ...after);
        return;
      }
    }
  }
  throw new Error(`${css} reads ${JSON.stringify(shown)} after typing ${JSON.stringify(text)} over it four times`);
}

// Whether a dialog or a menu of the page is open (as the page's own shortcuts tell).
const OVERLAYS = '[role="dialog"], [role="alertdialog"], [role="menu"], dialog[open]';
const overlaysOpen = (app) => app.session.execute("return document.querySelectorAll(arguments[0]).length", OVERLAYS);

// Closes every dialog and menu a test left open, as a person does: Escape until none is open. A
// page that keeps one open through six presses is loaded again (the place, in the address, stays).
export async function closeOverlays(app) {
  for (let round = 0; round < 6; round++) {
    const open = await overlaysOpen(app);
    if (open === 0) return;
    await press(app, KEY.escape);
    await waitUntil("an overlay to close", async () => (await overlaysOpen(app)) < open, { timeout: 1_000 }).catch(() => {});
  }
  if ((await overlaysOpen(app)) > 0) await app.reload();
}

// The command line of a process, or null once it has ended (a process that
// ended and was not yet reaped has an empty one).
function commandLine(pid) {
  try {
    return readFileSync(`/proc/${pid}/cmdline`, "utf8") || null;
  } catch {
    return null;
  }
}

// The processes that `pid` started and that still run.
function childrenOf(pid) {
  try {
    return readdirSync(`/proc/${pid}/task`).flatMap((task) =>
      readFileSync(`/proc/${pid}/task/${task}/children`, "utf8").split(" ").filter(Boolean).map(Number),
    );
  } catch {
    return [];
  }
}

// Ends the process `pid` if it still runs the command line `line`: asks it
// to end, and makes it after 5 s.
async function endProcess(pid, line) {
  const running = () => commandLine(pid) === line;
  for (const [signal, wait] of [["SIGTERM", 5_000], ["SIGKILL", 5_000]]) {
    if (!running()) return;
    try {
      process.kill(pid, signal);
    } catch {
      return;
    }
    const end = Date.now() + wait;
    while (running() && Date.now() < end) await sleep(50);
  }
}

// One message of the page's native road, as the bridge sends it: answers the
// command's JSON answer, or throws an error with the native side's text.
const nativeScript = `
  const [command, args, done] = arguments;
  window.webkit.messageHandlers.corvano
    .postMessage({ command, args })
    .then((text) => done({ ok: JSON.parse(text) }), (failure) => done({ error: String(failure?.message ?? failure) }));
`;

// One start of WebKitWebDriver with the program: a free port, the driver,
// a session (which starts the window) and the loaded page. Throws with the
// driver's output (the program's output among it) when any step fails;
// nothing of the start is left running then.
async function startOnce(binary, dataHome, server, env) {
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const driver = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
    env: {
      ...process.env,
      XDG_DATA_HOME: dataHome,
      CORVANO_SERVER: server,
      ...env,
      // No GPU under Xvfb.
      WEBKIT_DISABLE_COMPOSITING_MODE: "1",
      WEBKIT_DISABLE_DMABUF_RENDERER: "1",
      LIBGL_ALWAYS_SOFTWARE: "1",
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const output = { text: "" };
  const keep = (chunk) => {
    output.text += chunk;
    // Only the end is of use in a report.
    if (output.text.length > 64_000) output.text = output.text.slice(-32_000);
  };
  driver.stdout.on("data", keep);
  driver.stderr.on("data", keep);
  const ended = new Promise((done) => driver.once("exit", done));
  // The program the driver started: the driver leaves it running when its
  // session could not close the window (a test ended with the window gone
  // from the driver's sight), and a window left running takes memory and
  // time from the files that come after.
  let program;
  const stopDriver = async () => {
    if (driver.exitCode === null && driver.signalCode === null) {
      driver.kill("SIGTERM");
      const timer = setTimeout(() => driver.kill("SIGKILL"), 5_000);
      await ended;
      clearTimeout(timer);
    }
    if (program) await endProcess(program.pid, program.line);
    // The window's own children (WebKit's processes) may hold the pipes'
    // other ends a while longer; they must not keep this process alive.
    driver.stdout.destroy();
    driver.stderr.destroy();
  };

  let session;
  try {
    await waitUntil(
      "WebKitWebDriver to listen",
      () => {
        if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended with status ${driver.exitCode}`);
        return driverReady(base);
      },
      { timeout: 15_000 },
    );
    session = await Session.create(base, {
      alwaysMatch: { "webkitgtk:browserOptions": { binary, args: ["--automation"] } },
    });
    for (const pid of childrenOf(driver.pid)) {
      const line = commandLine(pid);
      if (line?.includes("\0--automation\0")) program = { pid, line };
    }
    await session.setTimeouts({ script: 30_000 });
    await waitUntil("the page", async () => (await session.execute("return document.readyState")) === "complete", {
      timeout: 30_000,
    });
    return { session, stopDriver, output };
  } catch (failure) {
    if (session) await session.delete().catch(() => {});
    await stopDriver();
    throw new Error(`${failure.message}\n--- WebKitWebDriver and Corvano said:\n${output.text.slice(-4_000)}`);
  }
}

// Removes a start's temporary home. WebKit's helper processes can still be
// writing their storage there for a moment after the driver has ended them
// (seen on a loaded machine as ENOTEMPTY), so the removal is tried again for
// a few seconds; what still cannot be removed is left to the system's
// temporary folder rather than failing the test that used it.
function removeHome(home) {
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
  } catch (failure) {
    console.error(`e2e: the temporary folder ${home} stays: ${failure.message}`);
  }
}

// `env`: more environment for the program (the test build's CORVANO_TEST_UPDATE_* hooks).
export async function startCorvano({ name = "corvano", setup, attempts = 3, signedIn = true, env = {} } = {}) {
  const binary = process.env.CORVANO_BIN;
  if (!binary) throw new Error("CORVANO_BIN names no program: run the tests through e2e/run.sh");
  const home = mkdtempSync(join(tmpdir(), `corvano-e2e-${name}-`));
  const dataHome = join(home, "share");
  const dataFolder = join(dataHome, "ch.corvano.office");
  mkdirSync(dataFolder, { recursive: true });
  if (setup) await setup(dataFolder);
  // The stand-in starts while the window does. The window reaches it once
  // the user is added, so it sees the service as it was when the stand-in
  // started first.
  const serviceStarting = startWebService();
  serviceStarting.catch(() => {});
  const serviceReady = serviceStarting.then(async (service) => {
    await service.command({ add_user: defaultUser });
    return service;
  });
  serviceReady.catch(() => {});
  const relay = await relayTo(serviceReady.then((service) => service.base));

  // A start can fail for reasons outside the program (the port taken between
  // choosing and binding it, a slow machine): try again on a fresh port.
  let started;
  const failures = [];
  for (let attempt = 1; !started && attempt <= attempts; attempt++) {
    try {
      started = await startOnce(binary, dataHome, relay.base, env);
    } catch (failure) {
      failures.push(`start ${attempt}: ${failure.message}`);
    }
  }
  let service;
  try {
    service = await serviceReady;
  } catch (failure) {
    failures.push(`the web service stand-in: ${failure.message}`);
  }
  if (!started || !service) {
    if (started) {
      await started.session.delete().catch(() => {});
      await started.stopDriver();
    }
    await (await serviceStarting.catch(() => null))?.close();
    await relay.close();
    removeHome(home);
    throw new Error(`Corvano did not start under WebKitWebDriver:\n${failures.join("\n")}`);
  }
  // The address the window is pointed at.
  service.base = relay.base;
  const { session, stopDriver, output } = started;

  const app = {
    session,
    service,
    // What WebKitWebDriver and the program said so far (its `text`, the last 32 to 64 kB).
    output,
    dataFolder,
    libraryFolder: join(dataFolder, "library"),

    // A native command of the shell (`update_check`, `update_install`, …).
    async native(command, args = {}) {
      const answer = await session.executeAsync(nativeScript, command, args);
      if ("error" in answer) throw new Error(answer.error);
      return answer.ok;
    },

    // An office command through the native `call`.
    call(command, args = {}) {
      return app.native("call", { command, args });
    },

    // Reloads the page and waits for the new one: the old page is marked, since it can still
    // answer "complete" for a moment after the reload was asked for.
    async reload() {
      await session.execute("window.__corvanoOldPage = true; location.reload()");
      await waitUntil("the page", () => session.execute(`return !window.__corvanoOldPage && document.readyState === "complete"`));
    },

    // Waits until the element shows a text that matches, and answers it.
    waitForText(css, pattern, options) {
      return waitUntil(
        `${css} to show ${pattern}`,
        async () => {
          // Read through a script, which sees the page as it is now: the driver's element text
          // was seen lagging the page by a minute and more while the window had nothing to repaint.
          const text = await session.execute("const found = document.querySelector(arguments[0]); return found ? found.innerText.trim() : null", css);
          if (text === null) throw new Error(`no element ${css}`);
          return (typeof pattern === "string" ? text.includes(pattern) : pattern.test(text)) ? text : false;
        },
        options,
      );
    },

    // The toast an action brings, never the one before it: the page shows one toast at a time and
    // shows the next in an element of its own, a moment after the office has stored the change (on
    // a loaded machine the toast before may still show then, and may read the same words).
    //
    //   await app.toastsSeen();
    //   await press(app, "8", KEY.enter);
    //   await app.waitForNewToast("Fait");
    toastsSeen() {
      return session.execute(`document.querySelectorAll('[data-testid="toast"]').forEach((toast) => (toast.dataset.seenByTest = "1"))`);
    },
    waitForNewToast(pattern, options) {
      return app.waitForText('[data-testid="toast"]:not([data-seen-by-test])', pattern, options);
    },

    // Saves a PNG of the window's page as <screenshots>/<name>-<label>.png.
    async screenshot(label) {
      mkdirSync(screenshotFolder, { recursive: true });
      const file = join(screenshotFolder, `${name}-${label}.png`);
      // WebKit takes the picture at its next rendering update, and an idle
      // page under Xvfb has none: keep the page repainting meanwhile, until
      // the picture is there (each repaint takes the machine's time from the
      // test).
      await session.execute(`
        window.__corvanoRepaint = true;
        const end = performance.now() + 2000;
        const tick = () => {
          document.body.style.opacity = document.body.style.opacity === "0.999" ? "1" : "0.999";
          if (window.__corvanoRepaint && performance.now() < end) requestAnimationFrame(tick);
          else document.body.style.opacity = "";
        };
        requestAnimationFrame(tick);`);
      writeFileSync(file, Buffer.from(await session.screenshot(), "base64"));
      await session.execute("window.__corvanoRepaint = false").catch(() => {});
      return file;
    },

    // What a failed test leaves for its report: a screenshot, the page's
    // address and text, and the end of the program's output.
    async diagnose(label) {
      const lines = [`--- diagnostics of ${name} (${label})`];
      try {
        lines.push(`screenshot: ${await app.screenshot(`failed-${label}`)}`);
        lines.push(`address: ${await session.url()}`);
        const text = await session.execute("return document.body ? document.body.innerText : ''");
        lines.push(`page text:\n${String(text).slice(0, 3_000)}`);
      } catch (failure) {
        lines.push(`the window cannot be read: ${failure.message}`);
      }
      lines.push(`WebKitWebDriver and Corvano said:\n${output.text.slice(-4_000)}`);
      return lines.join("\n");
    },

    async close() {
      // Closing the window normally takes a second; a window that hangs is
      // left to the driver's end.
      let timer;
      await Promise.race([
        session.delete().catch(() => {}),
        new Promise((done) => (timer = setTimeout(done, 20_000))),
      ]);
      clearTimeout(timer);
      await stopDriver();
      await service.close();
      await relay.close();
      removeHome(home);
    },
  };
  if (signedIn) {
    try {
      const answer = await app.call("sign_in", { email: defaultUser.email, password: defaultUser.password });
      if (answer.ok !== true) throw new Error(`the sign-in answered ${JSON.stringify(answer)}`);
      // The page read the account before the sign-in: it shows the library once it reads it again.
      await app.reload();
      await waitUntil("the library", () => session.execute(`return !!document.querySelector('[data-testid="library-screen"]')`), {
        timeout: 90_000,
      });
    } catch (failure) {
      const report = await app.diagnose("sign-in");
      await app.close();
      throw new Error(`${failure.message}\n${report}`);
    }
  }
  return app;
}

// A test of the window: when it fails, its error carries the diagnostics of
// `app.diagnose` (screenshot, page text, program output). Each test starts from a known screen,
// whatever the test before it left: every dialog and menu closed (`closeOverlays`), then the
// file's own `start` (going to the screen its tests begin on), so that one test's failure never
// fails the tests after it. `keepOpen` is for a test that goes on in the dialog the one before
// opened.
export function windowTest(name, getApp, body, { start, keepOpen = false } = {}) {
  return test(name, async (context) => {
    try {
      const app = getApp();
      if (app && !keepOpen) await closeOverlays(app);
      if (start) await start();
      await body(context);
    } catch (failure) {
      const app = getApp();
      const label = name.replace(/[^A-Za-z0-9]+/g, "-").replace(/^-|-$/g, "").slice(0, 60);
      const report = app ? await app.diagnose(label) : "no window was started";
      failure.message = `${failure.message}\n${report}`;
      throw failure;
    }
  });
}

// A pair (a rider with a horse) starts once in a class: the office refuses to move, enter or
// change an entry into a pair its class holds already. Tests that pick an entry from a drawn
// start order choose one whose new pair the class does not hold, so that every draw passes.
export const pairOf = (row) => `${row.rider_id}/${row.horse_id ?? `guest ${row.guest_horse}`}`;
// Whether the entry rows (the office's `participants`) hold the pair in the published class.
export const holdsPair = (rows, published, pair) => rows.some((row) => row.published === published && pairOf(row) === pair);
