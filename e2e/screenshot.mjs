// node e2e/screenshot.mjs FILE: starts Corvano (under the environment of
// e2e/run.sh's wrappers), waits for the first screen and saves a PNG of it.

import { copyFileSync } from "node:fs";
import { resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { startCorvano } from "./lib/corvano.mjs";

const target = resolve(process.argv[2] ?? "corvano.png");
const app = await startCorvano({ name: "run" });
try {
  await app.waitForText("h1", /./).catch(() => {});
  await sleep(500);
  copyFileSync(await app.screenshot("window"), target);
  console.log(target);
} finally {
  await app.close();
}
