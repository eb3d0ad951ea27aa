// Judging a jumping class of a practice show in the real window: every starter's result is typed
// by keyboard only (Enter moves down to the next starter that starts), the ranking shows the ranks,
// and the class is finalised and reopened. Then a dressage class gets a judge (as the officials
// screen sets one) and two riders' marks are typed by keyboard only (Enter moves through the
// movements and on to the next rider); their percentages and ranks show. Screenshots of the results
// entry, the judges' sheet and the rankings in French and German are saved. The jumping ranking is
// also printed from the class page's print menu (the PDF written in the show's prints folder).
//
// What the page did is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { existsSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

const ENTER = "\uE007";

let app;
let show;
let classId;

before(async () => {
  app = await startCorvano({ name: "judging" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

// Types on whatever has the focus, as a person at the keyboard does.
function keys(text) {
  const actions = [...text].flatMap((key) => [
    { type: "keyDown", value: key },
    { type: "keyUp", value: key },
  ]);
  return app.session.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
}

test("every starter's result of a jumping class is typed by keyboard and the ranking shows it", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const view = await app.call("show", { show });
  const jumping = view.not_set_up.find((row) => row.discipline === "CS" && row.entries >= 3);
  assert.ok(jumping, "the practice show has a jumping class with entries");
  ({ class: classId } = await app.call("set_up_class", { show, published: jumping.id }));
  let results = await app.call("results", { show, class: classId });
  if (results.fields.length === 0) {
    const details = await app.call("class_details", { show, class: classId });
    await app.call("edit_class", { show, class: classId, scoring_table: details.scoring_tables[0].id });
    results = await app.call("results", { show, class: classId });
  }
  assert.ok(results.fields.length > 0, "result fields");
  const starting = results.lines.filter((line) => !line.not_starting);

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, show, classId);
  await app.waitForText('[data-testid="class-page"]', jumping.number);
  await keys("e");
  await app.waitForText('[data-testid="results-entry"]', "Statut");

  // Starter k gets 4·k faults and 60 + k seconds, column by column: Enter goes down the column.
  const first = starting[0].start_number ?? starting[0].position;
  for (const [column, field] of results.fields.entries()) {
    const time = field.includes("zeit") || field.includes("time");
    await clickFirst(app, `[data-testid="result-line-${first}"] td:nth-child(${4 + column}) input`);
    for (let k = 0; k < starting.length; k++) await keys(`${time ? 60 + k : column === 0 ? 4 * k : 0}${ENTER}`);
  }
  const ranking = await waitUntil("every starter ranked", async () => {
    const now = await app.call("ranking", { show, class: classId });
    return now.lines.filter((line) => line.rank !== null).length === starting.length ? now : false;
  }, { timeout: 90_000 });
  await app.screenshot("results-fr");
  assert.equal(ranking.lines[0].id, String(starting[0].entry));

  await clickReading(app, '[role="tab"]', "Classement");
  await app.waitForText('[data-testid="ranking-summary"]', `${starting.length} résultats`);
  await app.waitForText('[data-testid="ranking-table"]', "Pénalités");
  await app.screenshot("ranking-fr");
});

test("the ranking prints from the class page's print menu", async () => {
  const pdfs = () => {
    const folder = join(app.libraryFolder, "prints", show);
    return existsSync(folder) ? readdirSync(folder).filter((file) => file.endsWith(".pdf")) : [];
  };
  const before = new Set(pdfs());
  await clickFirst(app, '[data-testid="print-menu"]');
  await app.screenshot("print-menu-fr");
  await clickReading(app, '[role="menuitem"]', "Classement");
  // The viewer may be missing under the test display: the PDF is written all the same.
  const printed = await waitUntil("the ranking's PDF", () => pdfs().find((file) => !before.has(file)), { timeout: 120_000 });
  assert.match(printed, /\.pdf$/);
});

test("the class is finalised and reopened with a reason", async () => {
  await clickFirst(app, '[data-testid="finalise"]');
  await waitUntil("the final class", async () => (await app.call("start_list", { show, class: classId })).class.status === "final");
  await clickFirst(app, '[data-testid="reopen"]');
  await typeInto(app, '[role="dialog"] input', "Erreur de note");
  await clickFirst(app, '[role="dialog"] [data-testid="confirm"]');
  await waitUntil("the class open again", async () => (await app.call("start_list", { show, class: classId })).class.status !== "final");
  await app.waitForText('[data-testid="finalise"]', "Clore");

  await app.session.execute('localStorage.setItem("language", "de")');
  await app.reload();
  await clickReading(app, '[role="tab"]', "Rangliste");
  await app.waitForText('[data-testid="ranking-table"]', "Rang");
  await app.screenshot("ranking-de");
});

test("a dressage class's marks are typed by keyboard and its ranking shows percentages", async () => {
  await app.session.execute('localStorage.setItem("language", "fr")');
  await app.reload();
  const view = await app.call("show", { show });
  const dressage = view.not_set_up.find((row) => row.discipline === "CD" && row.entries >= 2);
  assert.ok(dressage, "the practice show has a dressage class with entries");
  const { class: dressageId } = await app.call("set_up_class", { show, published: dressage.id });
  const [judge] = await app.call("find_officials", { show, query: "" });
  assert.ok(judge, "an official to judge");
  await app.call("set_role", { show, class: dressageId, person: judge.person, role: "DRI", letter: "C" });
  let sheets = await app.call("sheets", { show, class: dressageId });
  if (!sheets.riders.some((rider) => rider.programme !== null)) {
    const [programme] = await app.call("programmes", { show, class: dressageId });
    await app.call("edit_class", { show, class: dressageId, programme: programme.id });
    sheets = await app.call("sheets", { show, class: dressageId });
  }
  assert.deepEqual(sheets.judges.map((j) => j.letter), ["C"]);
  const riders = sheets.riders.filter((rider) => !rider.not_starting).slice(0, 2);
  const programme = sheets.programmes[String(riders[0].programme)];
  const movements = programme.sections.flatMap((section) => section.movements);

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, show, dressageId);
  await app.waitForText('[data-testid="class-page"]', dressage.number);
  await keys("e");
  await app.waitForText('[data-testid="sheets-entry"]', programme.name);
  // The first rider gets 7 everywhere, the second 6: the last movement's Enter opens the second rider.
  await clickFirst(app, `[data-testid="sheet"] input[aria-label="C ${movements[0].number}"]`);
  for (const [k, mark] of ["7", "6"].entries()) {
    if (k > 0) await app.waitForText('[data-testid="sheet"]', riders[k].rider);
    await keys(movements.map(() => `${mark}${ENTER}`).join(""));
  }
  const ranked = await waitUntil("both riders ranked", async () => {
    // Ranked on every mark: read the ranking once both sheets are complete.
    const { riders: shown } = await app.call("sheets", { show, class: dressageId });
    if (!riders.every((rider) => shown.find((r) => r.entry === rider.entry)?.sheets[sheets.judges[0].assignment]?.complete)) return false;
    const now = await app.call("ranking", { show, class: dressageId });
    const lines = riders.map((rider) => now.lines.find((line) => line.id === String(rider.entry)));
    return lines.every((line) => line?.rank != null && line.percentage !== null) ? lines : false;
  }, { timeout: 90_000 });
  assert.deepEqual(ranked.map((line) => line.rank), [1, 2]);
  // The office's decimal shown with two decimals, on the sheets as in the ranking.
  const twoDecimals = (value) => {
    const [whole, fraction = ""] = value.split(".");
    return `${whole}.${fraction.padEnd(2, "0").slice(0, 2)}`;
  };
  await app.waitForText('[data-testid="sheet-riders"]', `${twoDecimals(ranked[1].percentage)}%`);
  await app.screenshot("sheets-fr");

  await clickReading(app, '[role="tab"]', "Classement");
  await app.waitForText('[data-testid="ranking-table"]', twoDecimals(ranked[0].percentage));
  await app.screenshot("dressage-ranking-fr");
});
