// A driving class made of phases on a practice show in the real window: the cones phase's
// settings tab (remembered as the chosen tab for every class) shows its driving settings and scores
// by the rule it shows, the class itself shows its overall panel with its phases, every cell with
// the value its total counts, keeps its phases and controls when a phase cannot be ranked, and
// offers its own settings and finalisation; the marathon's entry table keeps its reading columns
// in view, the status menu opens inside the window and lists the reasons of driving, each once; the
// driving phases' entry offers no timekeeper's file, a jumping class's does; the
// phases' ranking tabs write the print's words and scales (the marathon's time in minutes and
// seconds, penalties with two decimals, a driven dressage's marks without a percentage), and a
// driver without a result reads "in the class"; and the combined-ranking dialog offers only
// the classes that can be combined, no phase. Screenshots of the cones settings in French and
// German and of the overall panel are saved.
//
// What the page did is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { focused, KEY, lateTimers, press } from "../lib/keyboard.mjs";

let app;
let show;
let driving;
let phases;

before(async () => {
  app = await startCorvano({ name: "driving" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

const open = (view, classId) =>
  app.session.execute(
    `location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/" + arguments[1] + (arguments[2] ? "/" + encodeURIComponent(arguments[2]) : "")`,
    show,
    view,
    classId ?? "",
  );

// The box that scrolls the placed-count field (the show's main area, or the page) and the top of its view.
const SCROLLER = `
  const field = document.querySelector('[data-testid="placed-count"]');
  let box = field.parentElement;
  while (box && !(["auto", "scroll"].includes(getComputedStyle(box).overflowY) && box.scrollHeight > box.clientHeight)) box = box.parentElement;
  box = box ?? document.scrollingElement;
  const top = box === document.scrollingElement ? 0 : box.getBoundingClientRect().top;`;

const pageText = () => app.session.execute("return document.body.innerText");

const setLanguage = async (language) => {
  await app.session.execute(`localStorage.setItem("language", arguments[0])`, language);
  await app.reload();
};

// The check box of a labelled row: whether it is ticked and whether it can be changed.
const checkBox = (label) =>
  app.session.execute(
    `const row = [...document.querySelectorAll("label")].find((l) => l.textContent.includes(arguments[0]));
     const box = row?.querySelector('[role="checkbox"]');
     return box ? { checked: box.getAttribute("aria-checked") === "true", disabled: box.disabled } : null;`,
    label,
  );

test("the cones phase's settings tab shows its driving settings, also after a reload", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === "CA" && row.entries >= 3);
  assert.ok(published, "the practice show has a driving class with entries");
  ({ class: driving } = await app.call("set_up_class", { show, published: published.id }));
  phases = (await app.call("show", { show })).days.flatMap((day) => day.classes).filter((row) => row.phase_of === driving);
  const cones = phases.find((row) => row.phase === "cones");
  assert.ok(cones, "the driving class has a cones phase");

  // The settings tab is the chosen tab of every class page.
  await app.session.execute(`localStorage.setItem("class-tab", "settings")`);
  await open("classes", cones.id);
  await app.waitForText('[data-testid="class-page"]', "Maniabilité");
  await app.waitForText('[data-testid="driving-fields"]', "Manche 1");
  assert.equal((await app.session.findAll('[data-testid="screen-fault"]')).length, 0);
  await app.screenshot("cones-settings-fr");

  // The allowed time of round 1 for every licence, typed in the grid and applied, the page's
  // timers running late as on a loaded machine.
  const onTime = await lateTimers(app);
  let settings;
  try {
    // Each cell marked for the typing, which finds its field by a selector.
    const count = await app.session.execute(`const cells = document.querySelectorAll('[data-testid="driving-fields"] table input'); cells.forEach((cell, at) => cell.setAttribute("data-e2e-cell", at)); return cells.length`);
    assert.ok(count >= 2, "one allowed-time cell per licence, then the maximum times");
    const allowed = Array.from({ length: count / 2 }, (_, at) => at);
    for (const at of allowed) await typeInto(app, `[data-e2e-cell="${at}"]`, "2:00");
    const shown = () => app.session.execute(`return [...document.querySelectorAll('[data-testid="driving-fields"] table input')].slice(0, arguments[0]).map((input) => input.value)`, allowed.length);
    await waitUntil("the typed times shown", async () => (await shown()).every((value) => value === "2:00"));
    // A full event's cones are driven by table A under the international rule: the tab shows it,
    // and Apply stores what it shows.
    assert.deepEqual(await checkBox("Règlement international"), { checked: true, disabled: true });
    // A field clicked where it is seen stays where it is: the page does not scroll it back into
    // view after the view moved on (to the button clicked next), however late its timers run.
    await app.session.click(await app.session.find('[data-testid="placed-count"]'));
    // The view moves on, as a person's wheel does, until the field lies above it.
    const scrolled = await app.session.execute(`${SCROLLER}
      box.scrollTop += field.getBoundingClientRect().bottom - top + 20;
      return [box.scrollTop, field.getBoundingClientRect().bottom < top];`);
    assert.equal(scrolled[1], true, "the clicked field out of view");
    // Every timer the page set so far has run, and two frames were drawn since.
    await app.session.executeAsync("const done = arguments[arguments.length - 1]; setTimeout(() => requestAnimationFrame(() => requestAnimationFrame(() => done())), 0)");
    assert.equal(await app.session.execute(`${SCROLLER} return box.scrollTop`), scrolled[0], "the page scrolled after the click");
    await clickFirst(app, '[data-testid="apply-details"]');
    settings = await waitUntil("the allowed times stored", async () => {
      const driving = (await app.call("class_details", { show, class: cones.id })).driving;
      return Object.keys(driving?.allowed ?? {}).length === allowed.length ? driving : false;
    });
    await app.waitForText('[data-testid="toast"]', "Fait");
  } finally {
    await onTime();
  }
  assert.equal(String(Object.values(settings.allowed)[0]), "120");
  assert.equal(settings.international, true);
  assert.equal(settings.cones, "a");
  // Now the cones phase ranks its starters.
  const starters = (await app.call("results", { show, class: cones.id })).lines.filter((line) => !line.not_starting);
  const starter = starters[0];
  await app.call("edit_result", { show, class: cones.id, entry: starter.entry, values: { zeit_1: "110", hindernis_1: "0", andere_1: "0" } });
  // 127.20 s over 2:00 with 3 faults: 7.20 s over, 3.60 internationally (7 by the national rule).
  await app.call("edit_result", { show, class: cones.id, entry: starters[1].entry, values: { zeit_1: "127.20", hindernis_1: "3" } });
  const ranking = await app.call("ranking", { show, class: cones.id });
  assert.equal(ranking.lines.find((line) => line.id === String(starter.entry))?.rank, 1);
  assert.equal(ranking.lines.find((line) => line.id === String(starters[1].entry))?.faults, "6.60");
  // A show stored before the tab stored the rule scores by it all the same.
  await app.call("set_class_details", { show, class: cones.id, driving: { ...settings, international: false } });
  const stored = await app.call("ranking", { show, class: cones.id });
  assert.equal(stored.lines.find((line) => line.id === String(starters[1].entry))?.faults, "6.60");

  await app.reload();
  await app.waitForText('[data-testid="driving-fields"]', "Manche 1");
  await app.session.execute(`localStorage.setItem("language", "de")`);
  await app.reload();
  await app.waitForText('[data-testid="driving-fields"]', "Umgang 1");
  await app.screenshot("cones-settings-de");
  await app.session.execute(`localStorage.setItem("language", "fr")`);
  await app.reload();
});

test("the driving class shows its overall panel with its phases", async () => {
  await open("classes", driving);
  await app.waitForText('[data-testid="overall-panel"]', "Dressage");
  const panel = await app.session.text(await app.session.find('[data-testid="overall-panel"]'));
  // The phases have the names the prints give them.
  for (const name of ["Terrain", "Maniabilité"]) assert.ok(panel.includes(name), `${name} in the overall panel`);
  assert.ok(!(await pageText()).includes("Aucun partant"));
  await app.screenshot("overall-fr");
  // Opening a phase from the panel goes to its class page.
  await clickReading(app, '[data-testid="overall-panel"] button', "Terrain");
  const marathon = phases.find((row) => row.phase === "marathon");
  await waitUntil("the marathon's page", async () => (await app.session.execute("return location.hash")).endsWith(`/classes/${encodeURIComponent(marathon.id)}`));
});

test("a driver out of the cones shows the value her total counts, on screen and in the print", async () => {
  const marathon = phases.find((row) => row.phase === "marathon");
  const cones = phases.find((row) => row.phase === "cones");
  const starters = (await app.call("results", { show, class: cones.id })).lines.filter((line) => !line.not_starting);
  const [, second, third] = starters;
  // The marathon without allowed times: only the obstacles count, 0.25 a second and their penalties.
  await app.call("edit_result", { show, class: marathon.id, entry: second.entry, values: { a_start: "36000", a_finish: "37200", b_start: "38000", b_finish: "39800", h1_time: "60" } });
  await app.call("edit_result", { show, class: marathon.id, entry: third.entry, values: { a_start: "38100.5", a_finish: "39300", b_start: "40000", b_finish: "41800", h1_time: "80", h1_penalties: "5" } });
  // The third is eliminated in the cones: she counts 1.25 times the worst cones value, 6.60.
  await app.call("edit_result", { show, class: cones.id, entry: third.entry, values: { zeit_1: "130" } });
  await app.call("edit_result", { show, class: cones.id, entry: third.entry, out: 1 });
  const view = await app.call("overall", { show, class: driving });
  const at = view.phases.findIndex((phase) => phase.kind === "cones");
  const line = (entry) => view.lines.find((l) => l.entry === entry);
  assert.equal(line(second.entry).total, "21.60"); // 15.00 + 6.60
  assert.equal(line(third.entry).cells[at].out, true);
  assert.equal(line(third.entry).cells[at].value, "8.25"); // 6.60 × 1.25
  assert.equal(line(third.entry).total, "33.25"); // 25.00 + 8.25

  await open("classes", driving);
  const row = await waitUntil("the eliminated driver's line", async () => {
    const text = await app.session.execute(
      `return [...document.querySelectorAll('[data-testid="overall-panel"] tbody tr')].map((tr) => tr.innerText).find((t) => t.includes(arguments[0])) ?? ""`,
      third.rider,
    );
    return text.includes("33.25") ? text : false;
  });
  assert.match(row, /· 8\.25/);
  // One scale down the table: the marathon's 25 penalties as 25.00 beside the cones' 8.25.
  assert.match(row, /\b25\.00\b/);
  // A phase's own result as its ranking writes it: the cones' 127.20 s with two decimals.
  const secondRow = await app.session.execute(
    `return [...document.querySelectorAll('[data-testid="overall-panel"] tbody tr')].map((tr) => tr.innerText).find((t) => t.includes(arguments[0])) ?? ""`,
    second.rider,
  );
  assert.match(secondRow, /127\.20 · Rang/);
  await app.screenshot("overall-substitute-fr");

  const printed = await app.call("print", { show, what: "ranking", class: driving, language: "fr" });
  const text = execFileSync("pdftotext", ["-layout", printed.path, "-"], { encoding: "utf8" });
  const words = text.replace(/\s+/g, " ");
  assert.ok(words.includes("33.25"), "the total printed");
  assert.match(words, /· 8\.25/, `the cones cell printed with its value: ${words.slice(0, 2000)}`);
  assert.match(words, /\b25\.00\b/, "the marathon's penalties printed with their two decimals");
  assert.match(words, /127\.20 · Rang/, "the cones' time printed as the cones' print writes it");
});

test("a phase that cannot be ranked leaves the overall page its phases, its controls and a message that says where to act", async () => {
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === "CA" && row.number === "11");
  const { class: parent } = await app.call("set_up_class", { show, published: published.id });
  const rows = (await app.call("show", { show })).days.flatMap((day) => day.classes).filter((row) => row.phase_of === parent);
  const cones = rows.find((row) => row.phase === "cones");
  await app.call("number", { show, class: cones.id });
  const line = (await app.call("results", { show, class: cones.id })).lines.find((l) => !l.not_starting && l.start_number !== null);
  // A cones time typed before the allowed times are set.
  await app.call("edit_result", { show, class: cones.id, entry: line.entry, values: { zeit_1: "100" } });
  await open("classes", parent);
  for (const [language, words] of [
    ["fr", [`n° ${line.start_number} ${line.rider}`, "réglages de la maniabilité", "Ajouter la présentation"]],
    ["de", [`Nr. ${line.start_number} ${line.rider}`, "Einstellungen des Kegelfahrens"]],
    ["it", [`n. ${line.start_number} ${line.rider}`, "impostazioni dei coni"]],
  ]) {
    await setLanguage(language);
    const panel = await app.waitForText('[data-testid="overall-panel"]', words[0]);
    for (const word of words) assert.ok(panel.includes(word), `${language}: ${word} in ${panel}`);
    assert.ok(!panel.includes(String(line.entry)), `${language}: no entry id in the message`);
  }
  await setLanguage("fr");
  await app.waitForText('[data-testid="overall-error"]', "maniabilité");
  await app.screenshot("overall-without-allowed-times-fr");
  // The phases keep their links.
  await clickReading(app, '[data-testid="overall-panel"] button', "Maniabilité");
  await waitUntil("the cones' page", async () => (await app.session.execute("return location.hash")).endsWith(`/classes/${encodeURIComponent(cones.id)}`));
});

test("a team driving class shows its teams under the count of those placed", async () => {
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === "CA" && row.number === "12");
  const { class: parent } = await app.call("set_up_class", { show, published: published.id });
  const cones = (await app.call("show", { show })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent);
  // Before any result, none is placed above the empty table.
  const empty = await app.call("overall", { show, class: parent });
  assert.deepEqual([empty.lines.length, empty.placed_count], [0, 0]);
  await app.call("set_class_details", { show, class: cones.id, driving: { cones: "a", rounds: 1, international: false, allowed: { "1:FA": "150", "1:FB": "150" } } });
  const lines = (await app.call("start_list", { show, class: cones.id })).lines;
  const teams = lines.filter((line) => line.kind === "team").slice(0, 2);
  let time = 150;
  for (const line of lines.filter((l) => l.kind === "starter").slice(0, 4)) {
    await app.call("edit_result", { show, class: cones.id, entry: line.entry, values: { zeit_1: String(time++) } });
  }
  const view = await app.call("overall", { show, class: parent });
  assert.ok(view.placed_count > 0);
  assert.ok(view.lines.filter((line) => line.placed).length === view.placed_count, "every placed team has its line");
  await open("classes", parent);
  const panel = await app.waitForText('[data-testid="overall-panel"]', teams[0].name);
  assert.ok(panel.includes(teams[1].name), panel);
  await app.screenshot("overall-teams-fr");
});

test("the dressage programme is named once, on the sheet's head and on paper", async () => {
  const dressage = phases.find((row) => row.phase === "dressage");
  const { programme } = await app.call("class_details", { show, class: dressage.id });
  const name = (await app.call("programmes", { show, class: dressage.id })).find((p) => String(p.id) === String(programme)).name;
  // A driven dressage counts the plain sum of its marks as penalty points out of 160: the sheet
  // shows no coefficients and no percentage of the test's maximum, but the points that count.
  const [official] = await app.call("find_officials", { show, query: "" });
  await app.call("set_role", { show, class: dressage.id, person: official.person, role: "DRI", letter: "C" });
  const sheets = await app.call("sheets", { show, class: dressage.id });
  const [rider] = sheets.riders;
  const marks = Object.fromEntries(sheets.programmes[rider.programme].sections.flatMap((section) => section.movements.map((movement) => [movement.number, "7"])));
  await app.call("edit_sheet", { show, class: dressage.id, entry: rider.entry, judge: sheets.judges[0].assignment, marks });
  await app.session.execute(`localStorage.setItem("class-tab", "entry")`);
  await open("classes", dressage.id);
  const page = await app.waitForText('[data-testid="class-page"]', name);
  assert.ok(!page.includes(`${name} ${name}`), `${name} once on the page`);
  const judged = await waitUntil("the sheet's total on the page", async () => {
    const read = await app.session.execute(`
      const sheet = document.querySelector('[data-testid="sheet"]');
      if (!sheet) return null;
      const rows = [...sheet.querySelectorAll("tbody tr")];
      return { heads: [...sheet.querySelectorAll("thead th")].map((th) => th.textContent), total: rows[rows.length - 1].innerText };`);
    return read && /\d/.test(read.total) ? read : false;
  });
  assert.ok(!judged.heads.includes("×"), `no coefficient column: ${judged.heads}`);
  assert.ok(!judged.total.includes("%"), `no percentage: ${judged.total}`);
  assert.match(judged.total, /\d+(\.\d+)? pts/);
  await app.screenshot("driven-dressage-sheet-fr");
  await app.session.execute(`localStorage.setItem("class-tab", "list")`);
  const printed = await app.call("print", { show, what: "start_list", class: dressage.id, language: "fr" });
  const text = execFileSync("pdftotext", [printed.path, "-"], { encoding: "utf8" }).replace(/\s+/g, " ");
  assert.ok(text.includes(name) && !text.includes(`${name} ${name}`), `${name} once in the print`);
});

// The ranking tab's table as the eye reads it: its heads, and the cells of the line of a rider.
const rankingTable = (rider) =>
  app.session.execute(
    `const table = document.querySelector('[data-testid="ranking-table"]');
     if (!table) return null;
     const row = [...table.querySelectorAll("tbody tr")].find((tr) => tr.innerText.includes(arguments[0]));
     return { heads: [...table.querySelectorAll("thead th")].map((th) => th.innerText.trim()), cells: row ? [...row.children].map((td) => td.innerText.trim()) : null };`,
    rider,
  );
// A decimal with exactly two decimals, as the print writes a driving phase's totals.
const twoDecimals = (value) => {
  const [whole, fraction = ""] = String(value).split(".");
  return `${whole}.${fraction.padEnd(2, "0").slice(0, 2)}`;
};

test("the phase ranking tabs use the paper's words and scales; the status reads one word in every entry", async () => {
  const marathon = phases.find((row) => row.phase === "marathon");
  const cones = phases.find((row) => row.phase === "cones");
  const dressage = phases.find((row) => row.phase === "dressage");
  const [first, second] = (await app.call("results", { show, class: cones.id })).lines.filter((line) => !line.not_starting);
  const driven = (await app.call("ranking", { show, class: dressage.id })).lines.find((line) => line.rank !== null);
  assert.ok(driven, "the driven dressage ranks its judged driver");
  // The cones print writes every total with two decimals, 0 as 0.00.
  const printed = await app.call("print", { show, what: "ranking", class: cones.id, language: "fr" });
  const paper = execFileSync("pdftotext", ["-layout", printed.path, "-"], { encoding: "utf8" });
  assert.match(paper, new RegExp(`${first.rider}.*\\b0\\.00\\b`), "the cones' 0 printed as 0.00");
  // Its round's penalties and time, then the phase's time and total: 3 knock-downs and 3.60 s.
  assert.match(paper, /PÉN\. 1 +TEMPS 1 +TEMPS +TOTAL/);
  assert.match(paper, new RegExp(`${second.rider}.*\\b6\\.60 +127\\.20 +127\\.20 +6\\.60\\b`));
  await app.session.command("POST", "/window/rect", { width: 1440, height: 900 });
  try {
    await readPhaseTabs(first, second, driven, { marathon, cones, dressage });
  } finally {
    // The next tests open their own tabs from the classes screen, in French.
    await app.session.execute(`localStorage.setItem("class-tab", "list")`);
    await setLanguage("fr");
    await open("classes");
  }
});

async function readPhaseTabs(first, second, driven, { marathon, cones, dressage }) {
  for (const [language, words] of [
    ["fr", { penalties: "Pénalités", time: "Temps", inClass: "En compétition" }],
    ["it", { penalties: "Penalità", time: "Tempo", inClass: "In gara" }],
    ["de", { penalties: "Strafpunkte", time: "Zeit", inClass: "Im Wettbewerb" }],
  ]) {
    await app.session.execute(`localStorage.setItem("class-tab", "ranking")`);
    await setLanguage(language);
    // The marathon's time in minutes and seconds, as the overall shows it; its penalties as printed.
    await open("classes", marathon.id);
    const run = await waitUntil("the marathon's ranking", async () => ((await rankingTable(second.rider))?.cells ? rankingTable(second.rider) : false));
    assert.deepEqual(run.heads.slice(-2), [words.penalties, words.time], `${language}: the marathon's heads`);
    assert.deepEqual(run.cells.slice(-2), ["15.00", "50:00"], `${language}: the marathon's penalties and time`);
    // The cones' 0 as 0.00, beside the 6.60 of the next.
    await open("classes", cones.id);
    const round = await waitUntil("the cones' ranking", async () => ((await rankingTable(first.rider))?.cells ? rankingTable(first.rider) : false));
    assert.deepEqual(round.heads.slice(-2), [words.penalties, words.time], `${language}: the cones' heads`);
    assert.deepEqual(round.cells.slice(-2), ["0.00", "110.00"], `${language}: the cones' penalties and time`);
    assert.deepEqual((await rankingTable(second.rider)).cells.slice(-2), ["6.60", "127.20"]);
    // A driven dressage counts penalties: the judge's mark and the total with two decimals, no percentage.
    await open("classes", dressage.id);
    const judged = await waitUntil("the driven dressage's ranking", async () => ((await rankingTable(driven.rider))?.cells ? rankingTable(driven.rider) : false));
    assert.deepEqual(judged.heads.slice(-2), ["C", words.penalties], `${language}: the driven dressage's heads`);
    assert.deepEqual(judged.cells.slice(-2), [twoDecimals(driven.judges.C), twoDecimals(driven.faults)], `${language}: the driven dressage's mark and total`);
    if (language !== "de") await app.screenshot(`driven-dressage-ranking-${language}`);
    // In the entry, a driver without a result reads a dash, as a rider without a sheet does; one
    // with a result is in the class.
    await app.session.execute(`localStorage.setItem("class-tab", "entry")`);
    await open("classes", marathon.id);
    const lines = (await app.call("results", { show, class: marathon.id })).lines;
    const row = (starter) => {
      const line = lines.find((l) => l.entry === starter.entry);
      return `[data-testid="result-line-${line.start_number ?? line.position}"]`;
    };
    assert.equal(lines.find((l) => l.entry === first.entry).has_result, false, "the first driver has no marathon result");
    await app.waitForText(`${row(first)} [data-testid="status"]`, /^—$/);
    await app.waitForText(row(second), "50:00");
    await app.waitForText(`${row(second)} [data-testid="status"]`, words.inClass);
    await app.screenshot(`marathon-status-${language}`);
  }
}

test("the marathon's entry keeps who, status, rank, penalties and time in view; the status menu opens inside the window", async () => {
  const marathon = phases.find((row) => row.phase === "marathon");
  const cones = phases.find((row) => row.phase === "cones");
  await app.session.execute(`localStorage.setItem("class-tab", "entry")`);
  const inView = `
    const box = document.querySelector('[data-testid="results-scroll"]').getBoundingClientRect();
    const line = document.querySelector('[data-testid^="result-line-"]');
    const cells = [...line.children];
    const seen = (el) => { const r = el.getBoundingClientRect(); return r.left >= box.left - 1 && r.right <= Math.min(box.right, innerWidth) + 1; };
    return { who: seen(cells[2]), status: seen(line.querySelector('[data-testid="status"]')), last: cells.slice(-3).every(seen) };`;
  for (const [width, height] of [[1440, 900], [800, 600]]) {
    await app.session.command("POST", "/window/rect", { width, height });
    await open("classes", marathon.id);
    await app.waitForText('[data-testid="results-scroll"]', "A");
    // At the start and scrolled to the last obstacle.
    assert.deepEqual(await app.session.execute(inView), { who: true, status: true, last: true }, `${width} × ${height}`);
    await app.session.execute(`const b = document.querySelector('[data-testid="results-scroll"]'); b.scrollLeft = b.scrollWidth;`);
    assert.deepEqual(await app.session.execute(inView), { who: true, status: true, last: true }, `${width} × ${height}, scrolled`);
  }
  // A field typed into far to the right is brought clear of the columns that stay in view.
  const clear = await app.session.execute(`
    const box = document.querySelector('[data-testid="results-scroll"]');
    box.scrollLeft = 0;
    const line = document.querySelector('[data-testid^="result-line-"]');
    const inputs = [...line.querySelectorAll("input")];
    const field = inputs[inputs.length - 2];
    field.focus();
    const r = field.getBoundingClientRect();
    return r.left >= line.children[2].getBoundingClientRect().right - 1 && r.right <= line.querySelector('[data-testid="status"]').closest("td").getBoundingClientRect().left + 1;`);
  assert.equal(clear, true, "the focused field clear of the fixed columns");
  await app.session.command("POST", "/window/rect", { width: 1440, height: 900 });
  // A clock reading with its tenth is shown whole.
  const clock = await waitUntil("the clock reading shown", () =>
    app.session.execute(
      `const input = [...document.querySelectorAll('[data-testid="results-scroll"] input')].find((i) => i.value.startsWith("10:35"));
       return input ? { value: input.value, whole: input.scrollWidth <= input.clientWidth } : null;`,
    ),
  );
  assert.deepEqual(clock, { value: "10:35:00.5", whole: true });
  await app.screenshot("marathon-entry-fr");

  await open("classes", cones.id);
  const buttons = await waitUntil("the status buttons", async () => {
    const found = await app.session.findAll('[data-testid="status"]:not([disabled])');
    return found.length > 1 ? found : false;
  });
  for (const at of [0, buttons.length - 1]) {
    await app.session.execute(`[...document.querySelectorAll('[data-testid="status"]:not([disabled])')][arguments[0]].scrollIntoView({ block: "center" })`, at);
    await app.session.click(buttons[at]);
    const menu = await waitUntil("the status menu", () =>
      app.session.execute(`const m = document.querySelector('[role="menu"]'); if (!m) return false; const r = m.getBoundingClientRect(); return { top: r.top, bottom: r.bottom, height: innerHeight };`),
    );
    assert.ok(menu.top >= 0 && menu.bottom <= menu.height, `the menu from ${menu.top} to ${menu.bottom} in ${menu.height}`);
    await press(app, KEY.escape);
    await waitUntil("the menu closed", async () => !(await app.session.execute(`return !!document.querySelector('[role="menu"]')`)));
  }
  // The marathon lists the reasons of driving, each once: one "éliminé", none of another discipline's.
  await open("classes", marathon.id);
  const first = await waitUntil("the marathon's status buttons", async () => (await app.session.findAll('[data-testid="status"]:not([disabled])'))[0] ?? false);
  await app.session.click(first);
  const labels = await waitUntil("the marathon's status menu", () =>
    app.session.execute(`const o = [...document.querySelectorAll('[role="menu"] [role="menuitemradio"]')].map((e) => e.textContent.trim()); return o.length > 1 ? o.slice(1) : false;`),
  );
  assert.equal(labels.filter((label) => label === "éliminé").length, 1, labels.join(", "));
  assert.equal(new Set(labels).size, labels.length, labels.join(", "));
  assert.ok(labels.includes("éliminé renversement") && !labels.some((label) => label.includes("boiterie")), labels.join(", "));
  await press(app, KEY.escape);
  await waitUntil("the menu closed", async () => !(await app.session.execute(`return !!document.querySelector('[role="menu"]')`)));
  await app.session.execute(`localStorage.setItem("class-tab", "list")`);
});

// A marathon counted over 8 obstacles whose obstacle 7 holds a time: choosing fewer in its settings
// is stored at once and refused beside the select, which then reads the 8 the class keeps; another
// count chosen takes the older refusal away, and leaving the tab says nothing more elsewhere.
test("an obstacle count below a time held is refused beside its select as soon as it is chosen", async () => {
  const marathon = phases.find((row) => row.phase === "marathon");
  const kept = (await app.call("class_details", { show, class: marathon.id })).driving;
  await app.call("set_class_details", { show, class: marathon.id, driving: { ...kept, obstacles: 8 } });
  const driver = (await app.call("results", { show, class: marathon.id })).lines.find((line) => !line.not_starting);
  await app.call("edit_result", { show, class: marathon.id, entry: driver.entry, values: { h7_time: "24" } });
  const refusal = (count) => `Épreuve ${marathon.number} : avec ${count} obstacles, les valeurs de l’obstacle 7 ne compteraient plus. Effacez-les d’abord.`;
  const tab = (name) => clickReading(app, '[role="tab"]', name);
  const select = '[data-testid="driving-fields"] select';
  const shown = () =>
    app.session.execute(
      `return { count: document.querySelector(arguments[0])?.value, refusals: [...document.querySelectorAll('[data-testid="count-refusal"]')].map((e) => e.textContent), toast: document.querySelector('[data-testid="toast"]')?.textContent ?? "" }`,
      select,
    );
  // Any kind of space between the words (French typography puts narrow ones before colons).
  const spaced = (texts) => JSON.stringify(texts.map((text) => text.replace(/\s/g, " ")));
  const settled = (what, count, refusals) =>
    waitUntil(what, async () => {
      const now = await shown();
      return now.count === count && spaced(now.refusals) === spaced(refusals) ? now : false;
    });
  const choose = (count) => clickFirst(app, `${select} option[value="${count}"]`);
  try {
    await open("classes", marathon.id);
    await tab("Réglages");
    await app.waitForText('[data-testid="driving-fields"]', "Obstacles");
    await settled("the stored count", "8", []);
    await choose(4);
    let now = await settled("the refusal of 4 beside the select", "8", [refusal(4)]);
    assert.doesNotMatch(now.toast, /Effacez/);
    await choose(6);
    await settled("the refusal of 6 alone", "8", [refusal(6)]);
    await app.screenshot("obstacles-refused-fr");
    // Leaving the tab stores nothing more: no refusal on the entry tab; back, the select reads 8.
    await tab("Saisie");
    await app.waitForText('[data-testid="results-scroll"]', "A");
    assert.doesNotMatch(await pageText(), /Effacez/);
    await tab("Réglages");
    await settled("the count kept", "8", []);
    await choose(9);
    now = await settled("no refusal once a count that keeps the values is chosen", "9", []);
    assert.doesNotMatch(now.toast, /Effacez/);
    await waitUntil("9 obstacles stored", async () => (await app.call("class_details", { show, class: marathon.id })).driving?.obstacles === 9);
  } finally {
    await app.call("edit_result", { show, class: marathon.id, entry: driver.entry, values: { h7_time: null } });
    await app.call("set_class_details", { show, class: marathon.id, driving: kept });
  }
});

// The same marathon, its obstacle count chosen with the keys: going through the values with the
// arrows stores nothing and says nothing; Enter stores the value shown, once, and only its answer
// shows; a pass ended by leaving the select is stored then, as one undo step.
test("an obstacle count chosen with the arrow keys is stored once, when it is chosen", async () => {
  const marathon = phases.find((row) => row.phase === "marathon");
  const kept = (await app.call("class_details", { show, class: marathon.id })).driving;
  await app.call("set_class_details", { show, class: marathon.id, driving: { ...kept, obstacles: 8 } });
  const driver = (await app.call("results", { show, class: marathon.id })).lines.find((line) => !line.not_starting);
  await app.call("edit_result", { show, class: marathon.id, entry: driver.entry, values: { h7_time: "24" } });
  // The marathon's one select: its obstacle count.
  const select = '[data-testid="driving-fields"] select';
  const obstacles = async () => (await app.call("class_details", { show, class: marathon.id })).driving?.obstacles;
  const shown = () =>
    app.session.execute(
      `return { count: document.querySelector(arguments[0])?.value, refusals: [...document.querySelectorAll('[data-testid="count-refusal"]')].map((e) => e.textContent.replace(/\\s/g, " ")) }`,
      select,
    );
  const refusal = `Épreuve ${marathon.number} : avec 5 obstacles, les valeurs de l’obstacle 7 ne compteraient plus. Effacez-les d’abord.`;
  try {
    // From the classes screen: the class's settings are read afresh.
    await open("classes");
    await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
    await open("classes", marathon.id);
    await clickReading(app, '[role="tab"]', "Réglages");
    await waitUntil("the stored count", async () => (await shown()).count === "8");
    await app.session.execute("document.querySelector(arguments[0]).focus()", select);
    // Three values down: 7, 6 and 5 pass by; none is stored nor refused.
    await press(app, KEY.up, KEY.up, KEY.up);
    await waitUntil("the pass shown", async () => (await shown()).count === "5");
    await new Promise((done) => setTimeout(done, 800));
    assert.deepEqual(await shown(), { count: "5", refusals: [] });
    assert.equal(await obstacles(), 8, "nothing stored while the keys pass");
    // Enter chooses 5: refused once, beside the select, which reads the 8 kept.
    await press(app, KEY.enter);
    await waitUntil("the refusal of 5 alone", async () => {
      const now = await shown();
      return now.count === "8" && JSON.stringify(now.refusals) === JSON.stringify([refusal.replace(/\s/g, " ")]);
    });
    // Up to 10 and away with Tab: stored then, once.
    await press(app, KEY.down, KEY.down);
    await new Promise((done) => setTimeout(done, 500));
    assert.equal(await obstacles(), 8, "nothing stored while the keys pass");
    await press(app, KEY.tab);
    await waitUntil("10 obstacles stored", async () => (await obstacles()) === 10);
    // One undo step takes the whole pass back.
    await app.call("undo", { show });
    assert.equal(await obstacles(), 8);
  } finally {
    await app.call("edit_result", { show, class: marathon.id, entry: driver.entry, values: { h7_time: null } });
    await app.call("set_class_details", { show, class: marathon.id, driving: kept });
  }
});

test("the class made of phases has its own settings under D, and is final only once every line is complete", async () => {
  await open("classes", driving);
  await app.waitForText('[data-testid="overall-panel"]', "Dressage");
  await press(app, "d");
  await app.waitForText('[data-testid="class-details"]', "Points de rang");
  // Class 10 adds its phases by the driving rules: rank points do not apply and cannot be ticked.
  assert.deepEqual(await checkBox("Points de rang"), { checked: false, disabled: true });
  await typeInto(app, 'input[placeholder="08h00"]', "09h30");
  await clickReading(app, '[data-testid="class-page"] button', "Enregistrer");
  await waitUntil("the time saved", async () => {
    const row = (await app.call("show", { show })).days.flatMap((day) => day.classes).find((r) => r.id === driving);
    return row.time === "09h30";
  });
  await press(app, "r");
  await app.waitForText('[data-testid="overall-panel"]', "Dressage");
  // A driver has results in some of its phases only: the class is not final, and the toast says
  // which line lacks what.
  await clickFirst(app, '[data-testid="finalise"]');
  await app.waitForText('[data-testid="toast"]', "les résultats ne peuvent pas être définitifs tant qu’un concurrent n’a de résultat que dans une partie des phases");
  await app.waitForText('[data-testid="toast"]', "ni résultat ni statut dans l’épreuve 10");
  assert.notEqual((await app.call("show", { show })).days.flatMap((day) => day.classes).find((r) => r.id === driving).status, "final");
  // Once its phases are final, a driver without a value in one is out of it ("non parti"): the
  // class can be finalised.
  for (const phase of phases) await app.call("finalise", { show, class: phase.id });
  await app.reload();
  await app.waitForText('[data-testid="overall-panel"]', "Dressage");
  await clickFirst(app, '[data-testid="finalise"]');
  await waitUntil("the class final", async () => {
    const classes = (await app.call("show", { show })).days.flatMap((day) => day.classes);
    return classes.find((r) => r.id === driving).status === "final" && classes.filter((r) => r.phase_of === driving).every((r) => r.status === "final");
  });
  await waitUntil("the reopen button", () => app.session.find('[data-testid="reopen"]'));
});

test("the combined-ranking dialog offers no phase", async () => {
  // A jumping and a dressage class beside the driving class and its phases.
  for (const discipline of ["CS", "CD"]) {
    const published = (await app.call("show", { show })).not_set_up.find((row) => row.discipline === discipline && !row.team_size);
    await app.call("set_up_class", { show, published: published.id });
  }
  const rows = (await app.call("show", { show })).days.flatMap((day) => day.classes);
  await open("classes");
  // The page reads the classes set up behind its back afresh.
  await app.reload();
  await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
  await clickReading(app, '[role="tab"]', "Classements combinés");
  await clickFirst(app, '[data-testid="new-combined"]');
  await app.waitForText('[role="dialog"]', "Épreuves");
  const offered = await app.session.execute(
    `return [...document.querySelectorAll('[data-testid^="combined-class-"]')].map((b) => b.getAttribute("data-testid").slice("combined-class-".length))`,
  );
  for (const id of offered) {
    const row = rows.find((r) => r.id === id);
    assert.ok(row, `the offered class ${id} is a class of the show`);
    assert.equal(row.phase_of, null, `the offered class ${row.number} is no phase`);
  }
  assert.equal(offered.length, 2, "the jumping and the dressage class are offered");
  for (const phase of phases) assert.ok(!offered.includes(phase.id), `the phase ${phase.id} is not offered`);
});

// The timekeeper's file carries a scoring table's rounds: a driving phase's entry, whose fields are
// its own, does not offer it; a jumping class's does, to write and to read back.
test("the driving phases' entry tabs offer no timekeeper's file; a jumping class's offers both ways", async () => {
  await app.session.execute(`localStorage.setItem("class-tab", "entry")`);
  const timekeeperButtons = () => app.session.execute(`return ["timekeeper-out", "timekeeper-in"].filter((id) => document.querySelector('[data-testid="' + id + '"]'))`);
  for (const [kind, column] of [["marathon", "Neutralisé"], ["cones", "Fautes obstacles"]]) {
    await open("classes", phases.find((row) => row.phase === kind).id);
    await app.waitForText('[data-testid="results-scroll"]', column);
    assert.deepEqual(await timekeeperButtons(), [], kind);
  }
  // The jumping class set up beside the driving class for the combined ranking.
  const jumping = (await app.call("show", { show })).days.flatMap((day) => day.classes).find((row) => row.discipline === "CS" && row.phase_of === null);
  await open("classes", jumping.id);
  await waitUntil("the jumping class's timekeeper's file", async () => (await timekeeperButtons()).length === 2);
  await app.session.execute(`localStorage.setItem("class-tab", "list")`);
});

// The demonstration's class 3 set up, its multitest phase judged by one official at C: the show,
// the phase and its view.
async function judgedMultitest() {
  const { show: demo } = await app.call("load_demo", { driving: true });
  const published = (await app.call("show", { show: demo })).not_set_up.find((row) => row.number === "3");
  const { class: parent } = await app.call("set_up_class", { show: demo, published: published.id });
  const multitest = (await app.call("show", { show: demo })).days.flatMap((day) => day.classes).find((row) => row.phase_of === parent && row.phase === "multitest");
  const [official] = await app.call("find_officials", { show: demo, query: "" });
  await app.call("set_role", { show: demo, class: multitest.id, person: official.person, role: "DRI", letter: "C" });
  const view = await app.call("multitest", { show: demo, class: multitest.id });
  return { demo, multitest, view };
}

// A multitest's focus moves a moment after Enter; marks typed on in one burst meanwhile (the page's
// timers running late, as on a loaded machine) each land in their own field, through the penalties
// and on into the next rider's first items.
test("multitest marks typed in one burst with Enter each land in their own field", async () => {
  const { demo, multitest, view } = await judgedMultitest();
  const [judge] = view.judges;
  const [first, second] = view.lines.filter((line) => !line.not_starting);
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, demo, multitest.id);
  await clickReading(app, '[role="tab"]', "Saisie");
  await app.waitForText('[data-testid="multitest-entry"]', first.rider);
  const onTime = await lateTimers(app);
  try {
    await clickFirst(app, '[data-testid="multitest-entry"] input[aria-label="C Test 16"]');
    await press(app, "7", KEY.enter, "8", KEY.enter, "9", KEY.enter, "1", KEY.enter, "2.5", KEY.enter, "0", KEY.enter, "6", KEY.enter, "5", KEY.enter);
    const marks = async () => {
      const lines = (await app.call("multitest", { show: demo, class: multitest.id })).lines;
      const of = (line, field) => lines.find((l) => l.entry === line.entry).marks[judge.assignment]?.[field];
      return [...["16", "17", "18", "strafpunkte_a", "strafpunkte_b", "strafpunkte_c"].map((field) => of(first, field)), of(second, "1"), of(second, "2")];
    };
    const expected = ["7", "8", "9", "1", "2.5", "0", "6", "5"];
    let now;
    await waitUntil("every mark stored", async () => JSON.stringify((now = await marks())) === JSON.stringify(expected), { timeout: 10_000 }).catch(() => {});
    assert.deepEqual(now, expected);
    await waitUntil("the focus on the next rider's third item", async () => (await focused(app))?.label === "C Test 3");
  } finally {
    await onTime();
  }
});

// A multitest sheet without a mark for every item has no total, so the ranking lists no line for it:
// the ranking tab counts as results the lines its ranking lists (two drivers on their totals, one
// out), not that sheet.
test("the multitest ranking counts the results it lists, not a sheet without its total", async () => {
  const { demo, multitest, view } = await judgedMultitest();
  const [judge] = view.judges;
  const starters = view.lines.filter((line) => !line.not_starting && line.out === null);
  assert.ok(starters.length >= 4, "the multitest has four drivers who start");
  const marks = (items) => Object.fromEntries(Array.from({ length: items }, (_, i) => [String(i + 1), "7"]));
  // Two complete sheets, one driver out, one sheet without item 18.
  for (const [line, items] of [
    [starters[0], 18],
    [starters[1], 18],
    [starters[3], 17],
  ]) {
    await app.call("edit_sheet", { show: demo, class: multitest.id, entry: line.entry, judge: judge.assignment, marks: marks(items) });
  }
  await app.call("edit_result", { show: demo, class: multitest.id, entry: starters[2].entry, out: view.reasons[0].code });
  const ranking = await app.call("ranking", { show: demo, class: multitest.id });
  assert.equal(ranking.lines.length, 3, "the ranking lists the two totals and the driver out");

  await app.session.execute(`localStorage.setItem("class-tab", "ranking")`);
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, demo, multitest.id);
  const placed = `${ranking.placed_count} ${ranking.placed_count === 1 ? "classé" : "classés"}`;
  await app.waitForText('[data-testid="ranking-summary"]', `${placed} · 3 résultats`);
  await app.screenshot("multitest-ranking-count");
  await app.session.execute(`localStorage.setItem("class-tab", "list")`);
});
