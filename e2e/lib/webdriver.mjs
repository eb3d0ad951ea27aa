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

  click(element) {
    return this.command("POST", `/element/${element}/click`, {});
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
