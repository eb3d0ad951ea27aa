// A small W3C WebDriver client over fetch: just what the end-to-end tests
// use. Every command answers the protocol's `value`, or throws an error with
// the driver's message.

export class WebDriverError extends Error {
  constructor(status, error, message) {
    super(`${error}: ${message}`);
    this.status = status;
    this.error = error;
  }
}

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

// How long a click waits for its target to hold still and be hit.
const SETTLE_TIMEOUT = Number(process.env.CORVANO_E2E_SETTLE_TIMEOUT ?? 5_000);

// Samples the element's box, waits a frame (and a task, for a page that draws
// late), samples again: "ok" when both boxes agree, the box is in the
// viewport and the element hit at its centre is the element, inside it or a
// label of it; otherwise a short reason. An element out of view or covered is
// brought to the middle of its scrolling box (as the driver's click would
// bring it into view) and sampled again next time.
const SETTLE_SCRIPT = `
  const done = arguments[arguments.length - 1];
  // An option is clicked through its select: the select is what must hold still.
  const element = arguments[0] && arguments[0].tagName === "OPTION" ? arguments[0].closest("select") || arguments[0] : arguments[0];
  if (!element || !element.isConnected) return done("gone");
  const box = () => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; };
  const first = box();
  const next = (then) => { let called = false; const go = () => { if (!called) { called = true; setTimeout(then, 0); } };
    requestAnimationFrame(go); setTimeout(go, 50); };
  next(() => {
    if (!element.isConnected) return done("gone");
    const second = box();
    if (second.some((v, i) => Math.abs(v - first[i]) > 0.5)) return done("moving");
    const [left, top, width, height] = second;
    if (width === 0 || height === 0) return done("no size");
    const x = left + width / 2, y = top + height / 2;
    if (x < 0 || y < 0 || x >= innerWidth || y >= innerHeight) {
      element.scrollIntoView({ block: "center", inline: "nearest" });
      return done("out of view");
    }
    const hit = document.elementFromPoint(x, y);
    if (hit && (element.contains(hit) || (hit.control && hit.control === element) || (hit.tagName === "LABEL" && hit.contains(element))))
      return done("ok");
    // Covered: most often by a sticky head or foot of the list it scrolls in; the middle of its
    // scrolling box is clear of those. An overlay that does not scroll away is waited out.
    element.scrollIntoView({ block: "center", inline: "nearest" });
    const name = hit ? hit.tagName.toLowerCase() + (hit.id ? "#" + hit.id : "") + (hit.getAttribute("data-testid") ? "[" + hit.getAttribute("data-testid") + "]" : "") : "nothing";
    done("covered by " + name);
  });
`;

// No driver command takes this long unless the window hangs.
const REQUEST_TIMEOUT = Number(process.env.CORVANO_E2E_REQUEST_TIMEOUT ?? 90_000);

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    signal: AbortSignal.timeout(REQUEST_TIMEOUT),
    headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) {
    const value = answer.value ?? {};
    throw new WebDriverError(response.status, value.error ?? "unknown error", value.message ?? response.statusText);
  }
  return answer.value;
}

export class Session {
  static async create(base, capabilities) {
    const value = await request(base, "POST", "/session", { capabilities });
    return new Session(base, value.sessionId, value.capabilities);
  }

  constructor(base, id, capabilities) {
    this.base = base;
    this.id = id;
    this.capabilities = capabilities;
  }

  command(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body);
  }

  // Runs a script in the page; its return value comes back.
  execute(script, ...args) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  // Runs a script that calls its last argument (the callback) when done.
  executeAsync(script, ...args) {
    return this.command("POST", "/execute/async", { script, args });
  }

  async find(css) {
    const found = await this.command("POST", "/element", { using: "css selector", value: css });
    return found[ELEMENT];
  }

  async findAll(css) {
    const found = await this.command("POST", "/elements", { using: "css selector", value: css });
    return found.map((element) => element[ELEMENT]);
  }

  text(element) {
    return this.command("GET", `/element/${element}/text`);
  }

  // Clicks an element once it is where the click will land: in view, holding
  // still over two samples a frame apart (no scroll, transition or layout
  // still moving it) and the element hit at its centre (no overlay, toast or
  // opening dialog over it). A page that scrolls or draws while a click is on
  // its way would otherwise send the click to whatever moved under it.
  async click(element) {
    await this.settle(element);
    return this.command("POST", `/element/${element}/click`, {});
  }

  // Waits until `element` holds still and is hit at its centre (see `click`),
  // bringing it into view once if it is not. An element that never passes
  // (one drawn under a decoy on purpose) is clicked after SETTLE_TIMEOUT as
  // before, with a line on standard error naming what stood in its way.
  async settle(element) {
    const deadline = Date.now() + SETTLE_TIMEOUT;
    let last = "";
    for (;;) {
      const state = await this.executeAsync(SETTLE_SCRIPT, { [ELEMENT]: element });
      if (state === "ok" || state === "gone") return;
      last = state;
      if (Date.now() > deadline) {
        process.stderr.write(`webdriver: clicking an element that did not settle: ${last}\n`);
        return;
      }
    }
  }

  type(element, text) {
    return this.command("POST", `/element/${element}/value`, { text });
  }

  title() {
    return this.command("GET", "/title");
  }

  url() {
    return this.command("GET", "/url");
  }

  // The page as a PNG, base64.
  screenshot() {
    return this.command("GET", "/screenshot");
  }

  setTimeouts(timeouts) {
    return this.command("POST", "/timeouts", timeouts);
  }

  delete() {
    return request(this.base, "DELETE", `/session/${this.id}`);
  }
}

export async function driverReady(base) {
  try {
    const status = await request(base, "GET", "/status");
    return Boolean(status?.ready ?? true);
  } catch {
    return false;
  }
}
