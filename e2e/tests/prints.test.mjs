// The prints screen of a practice show in the real window: a day's start lists printed from the
// screen (the PDF written in the show's prints folder, the notice naming it, the print time in its
// head the local time the page shows) and a label sheet of the user's own made and saved from the
// labels dialog. Screenshots of the screen and the label-sheet editor are saved. The window runs in
// a time zone far from Swiss time, so that a print stamped in Swiss time shows.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";
import { clickFirst, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

let app;
let show;

before(async () => {
  app = await startCorvano({ name: "prints", env: { TZ: "America/New_York" } });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const pdfs = () => {
  const folder = join(app.libraryFolder, "prints", show);
  return existsSync(folder) ? readdirSync(folder).filter((file) => file.endsWith(".pdf")) : [];
};

test("a day's start lists print from the prints screen", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  // A class of the practice show set up, with its start list drawn when setting up leaves none.
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.entries >= 2);
  assert.ok(published, "the practice show has a class with entries");
  const { class: classId } = await app.call("set_up_class", { show, published: published.id });
  const row = (await app.call("show", { show })).days.flatMap((d) => d.classes).find((c) => c.id === classId);
  if (row.starters === 0) await app.call("draw", { show, class: classId });
  const view = await app.call("show", { show });
  const day = view.days.find((d) => d.classes.some((c) => c.starters > 0));
  assert.ok(day, "the practice show has a day with starters");
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/prints"`, show);
  await app.waitForText('[data-testid="prints-screen"]', "Impressions");
  await app.screenshot("screen-fr");
  const before = pdfs().length;
  // The local time as the page shows it, read before and after the print.
  const localNow = () =>
    app.session.execute(`const d = new Date(), p = (n) => String(n).padStart(2, "0");
       return p(d.getDate()) + "." + p(d.getMonth() + 1) + "." + d.getFullYear() + " " + p(d.getHours()) + ":" + p(d.getMinutes());`);
  const times = [await localNow()];
  await clickFirst(app, `[data-testid="print-day-${day.date}"]`);
  // The viewer may be missing under the test display: the PDF is written all the same, and the
  // notice names it and says that no program opened it.
  await waitUntil("the start lists' PDF", () => pdfs().length > before, { timeout: 120_000 });
  times.push(await localNow());
  const notice = await app.waitForText('[data-testid="toast"]', "dossier des impressions", { timeout: 60_000 });
  const written = pdfs().find((file) => notice.includes(file));
  assert.ok(written, `the notice names the PDF: ${notice}`);
  assert.doesNotMatch(notice, /No application|registered/);
  await app.screenshot("printed-notice-fr");
  const text = execFileSync("pdftotext", ["-l", "1", join(app.libraryFolder, "prints", show, written), "-"], { encoding: "utf8" });
  const stamp = text.match(/Imprimé le\s*(\d\d\.\d\d\.\d{4} \d\d:\d\d)/);
  assert.ok(stamp, `the head holds the print time: ${text.slice(0, 400)}`);
  assert.ok(times.includes(stamp[1]), `printed ${stamp[1]}, the page showed ${times.join(" to ")}`);
});

test("a label sheet of one's own is made and saved", async () => {
  await clickFirst(app, '[data-testid="print-labels"]');
  // The select lists the sheets once they are loaded; "+" opens the editor of a new sheet.
  await waitUntil("the sheets listed", () => app.session.execute(`return document.querySelectorAll('[role="dialog"] select option').length > 1`));
  await app.session.execute(
    `const select = document.querySelector('[role="dialog"] select');
     const setter = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set;
     setter.call(select, "+");
     select.dispatchEvent(new Event("change", { bubbles: true }));`,
  );
  await typeInto(app, '[role="dialog"] input', "Mes étiquettes");
  await app.waitForText('[data-testid="sheet-extent"]', "mm");
  await app.screenshot("label-sheet-fr");
  await clickFirst(app, '[data-testid="sheet-save"]');
  const saved = await waitUntil("the saved sheet", async () => {
    const sheets = await app.call("label_sheets", {});
    return sheets.find((entry) => !entry.builtin && entry.sheet.name === "Mes étiquettes");
  });
  assert.match(saved.sheet.id, /^own-/);
  await waitUntil("the sheet chosen", async () => (await app.session.execute(`return localStorage.getItem("label-sheet")`)) === saved.sheet.id);
});
