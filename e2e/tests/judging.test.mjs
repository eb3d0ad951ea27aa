// Judging a jumping class of a practice show in the real window: every starter's result is typed
// by keyboard only (Enter moves down to the next starter that starts), the ranking shows the ranks,
// and the class is finalised and reopened. Screenshots of the results entry and the ranking in
// French and German are saved.
//
// What the page did is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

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
  await app.waitForText('[data-testid="ranking-table"]', "Points");
  await app.screenshot("ranking-fr");
});

test("the class is finalised and reopened with a reason", async () => {
  await clickFirst(app, '[data-testid="finalise"]');
  await waitUntil("the final class", async () => (await app.call("start_list", { show, class: classId })).class.status === "final");
  await clickFirst(app, '[data-testid="reopen"]');
  const reason = await waitUntil("the reason field", () => app.session.find('[role="dialog"] input'));
  await app.session.type(reason, "Erreur de note");
  await clickFirst(app, '[role="dialog"] [data-testid="confirm"]');
  await waitUntil("the class open again", async () => (await app.call("start_list", { show, class: classId })).class.status !== "final");
  await app.waitForText('[data-testid="finalise"]', "Clore");

  await app.session.execute('localStorage.setItem("language", "de")');
  await app.reload();
  await clickReading(app, '[role="tab"]', "Rangliste");
  await app.waitForText('[data-testid="ranking-table"]', "Rang");
  await app.screenshot("ranking-de");
});
