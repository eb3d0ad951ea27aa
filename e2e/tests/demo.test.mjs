// The demonstration shows in the real window (French page): every kind of class the practice show
// lacks is set up, drawn, numbered, entered and ranked with clicks and keys, and each total is
// checked by hand against the scoring rules: an eventing class (dressage marks, cross times and
// faults with the ideal-time penalties, jumping faults, a jury penalty, the overall of its phases),
// an eventing class of dressage and jumping ranked by rank points, and the driving event's derby
// (with its class's overall), open test and multitest (marks, coefficients, rank). The ranking tabs
// write the print's words and scales in French, Italian and German: the cross's times in minutes
// and seconds, an open test ranked by time heads its seconds as seconds and takes no points.
//
// Judges are assigned through the office (`app.call`), as the officials' own test covers their
// screen; what the page did is read back through the office's views.

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { after, before } from "node:test";
import { clickFirst, clickReading, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { focused, focusedIn, KEY, press } from "../lib/keyboard.mjs";

let app;
before(async () => {
  app = await startCorvano({ name: "demo" });
});
after(async () => app?.close());
const test = (name, body) => windowTest(name, () => app, body);

const hash = () => app.session.execute("return location.hash");
const go = (show, classId) =>
  app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes" + (arguments[1] ? "/" + encodeURIComponent(arguments[1]) : "")`, show, classId ?? "");
const tab = (name) => clickReading(app, '[role="tab"]', name);
const classRows = async (show) => (await app.call("show", { show })).days.flatMap((day) => day.classes);

// Sets the published class up from the classes screen and answers the new class's id.
async function setUp(show, published) {
  await go(show);
  await app.waitForText('[data-testid="classes-screen"]', "Épreuves");
  await tab("À préparer");
  await clickFirst(app, `[data-testid="not-set-up"][data-published="${published}"] [data-testid="set-up"]`);
  const opened = await waitUntil("the class page", async () => {
    const now = await hash();
    return /\/classes\/[^/?]+/.test(now) ? now : false;
  });
  return decodeURIComponent(opened.split("/")[4].split("?")[0]);
}

const starters = async (show, classId) => (await app.call("start_list", { show, class: classId })).lines.filter((line) => line.kind === "starter");

// Draws and numbers the class whose page is open, from its start-list tab.
async function drawAndNumber(show, classId) {
  await tab("Liste de départ");
  await clickFirst(app, '[data-testid="draw"]');
  // The draw's own toast, not the set-up's "Fait" that may still show: numbers asked for before
  // the draw is stored could be given before it.
  await app.waitForText('[data-testid="toast"]', "ordre de départ tiré au sort");
  await clickFirst(app, '[data-testid="numbers"]');
  await waitUntil("start numbers", async () => {
    const confirm = await app.session.findAll('[data-testid="confirm"]');
    if (confirm.length) await app.session.click(confirm[0]);
    return (await starters(show, classId)).every((line) => line.start_number !== null);
  });
  return starters(show, classId);
}

const ranking = async (show, classId) => (await app.call("ranking", { show, class: classId })).lines;

// Waits until what `read` answers equals `expected` (the last edits may still be on their way),
// and fails showing the difference when it never does.
async function settles(what, read, expected) {
  let now;
  await waitUntil(what, async () => {
    now = await read();
    return JSON.stringify(now) === JSON.stringify(expected);
  }).catch(() => assert.deepEqual(now, expected));
}

let riding;
let eventing; // { id, phases: { dressage, cross, jumping } }

test("an eventing class is set up, drawn and numbered", async () => {
  ({ show: riding } = await app.call("load_demo", { driving: false }));
  const published = (await app.call("show", { show: riding })).not_set_up.find((row) => row.number === "1");
  const id = await setUp(riding, published.id);
  await app.waitForText('[data-testid="overall-panel"]', "Cross");
  await app.screenshot("eventing-overall-empty");
  const phases = Object.fromEntries((await classRows(riding)).filter((row) => row.phase_of === id).map((row) => [row.phase, row.id]));
  assert.deepEqual(Object.keys(phases).sort(), ["cross", "dressage", "jumping"]);
  eventing = { id, phases };
  await clickReading(app, '[data-testid="overall-panel"] button', "Cross");
  await app.waitForText('[data-testid="class-page"]', "Cross");
  const lines = await drawAndNumber(riding, phases.cross);
  assert.equal(lines.length, 12);
  await app.screenshot("cross-start-list");
});

const number = (line) => line.start_number ?? line.position;
const input = (line, label) => `[data-testid="result-line-${number(line)}"] input[aria-label="${number(line)} ${label}"]`;
// Types one starter's result fields, each into its field and saved as the field is left.
async function typeResult(line, values) {
  for (const [label, typed] of values) await typeInto(app, input(line, label), typed, KEY.tab);
}
const results = async (show, classId) => (await app.call("results", { show, class: classId })).lines;
const resultOf = async (show, classId, line) => (await results(show, classId)).find((l) => l.entry === line.entry);

let order; // the cross's starters in start order, shared by the three phases

test("the cross is ranked on its ideal time, with the time penalties of every second begun over it", async () => {
  const cross = eventing.phases.cross;
  await tab("Réglages");
  await app.waitForText('[data-testid="class-details"]', "Temps idéal");
  await typeInto(app, '[data-testid="class-details"] input[placeholder="1:15"]', "5:00");
  await clickReading(app, '[data-testid="class-details"] label', "Pénalités au temps idéal");
  await clickFirst(app, '[data-testid="apply-details"]');
  await waitUntil("the ideal time stored", async () => {
    const details = await app.call("class_details", { show: riding, class: cross });
    return details.ideal_time === "5:00" && details.ideal_time_penalties;
  });

  order = await starters(riding, cross);
  await tab("Saisie");
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  const typed = [
    ["5:00", "0"], // on the ideal time: 0
    ["5:07.5", "0"], // 7.5 s over: 8 seconds begun, 8 × 0.4 = 3.2
    ["4:50", "20"], // 10 s under: no time penalty, 20 faults
    ["4:55", "0"], // 5 s under: 0, but 5 s from the ideal time
    ["10:01", "0"], // more than twice the ideal time: out
  ];
  for (const [k, [time, faults]] of typed.entries()) {
    await typeResult(order[k], [
      ["Temps", time],
      ["Pén.", faults],
    ]);
  }
  // Ranked by penalties, then by the gap to the ideal time.
  await settles(
    "the five cross results ranked",
    async () => {
      const all = await results(riding, cross);
      const lines = order.slice(0, 5).map((line) => all.find((l) => l.entry === line.entry));
      return {
        ranks: lines.map((line) => line.rank),
        penalties: lines.slice(0, 4).map((line) => (line.faults === null ? null : Number(line.faults))),
        out: lines[4].over_maximum, // over twice the ideal time
      };
    },
    { ranks: [1, 3, 4, 2, null], penalties: [0, 3.2, 20, 0], out: true },
  );
  // No reason was chosen for the rider over twice the ideal time, but the status says what put it
  // out, as its ranking and its print do: over the time limit, not in the class.
  const statusOf = (rider) =>
    app.session.execute(
      `const row = [...document.querySelectorAll('[data-testid="results-entry"] tr')].find((tr) => tr.innerText.includes(arguments[0]));
       return row?.querySelector('[data-testid="status"]')?.innerText.trim() ?? null;`,
      rider,
    );
  await settles("the statuses of the cross", async () => [await statusOf(order[0].rider), await statusOf(order[4].rider)], ["En compétition", "Temps maximum dépassé"]);
  await app.screenshot("cross-entry");
});

// The ranking tab's heads and the cells of each given starter's line, in the page's language.
async function rankingTab(show, classId, language, riders) {
  await app.session.execute(`localStorage.setItem("language", arguments[0]); localStorage.setItem("class-tab", "ranking")`, language);
  await app.reload();
  await go(show, classId);
  return waitUntil(`the ranking tab in ${language}`, () =>
    app.session.execute(
      `const table = document.querySelector('[data-testid="ranking-table"]');
       if (!table) return null;
       const rows = [...table.querySelectorAll("tbody tr")];
       const cells = arguments[0].map((rider) => rows.find((tr) => tr.innerText.includes(rider)));
       if (cells.some((row) => !row)) return null;
       return { heads: [...table.querySelectorAll("thead th")].map((th) => th.innerText.trim()), lines: cells.map((row) => [...row.children].map((td) => td.innerText.trim())) };`,
      riders,
    ),
  );
}
async function backToFrench() {
  await app.session.execute(`localStorage.setItem("language", "fr"); localStorage.setItem("class-tab", "list")`);
  await app.reload();
}
const printedText = async (show, classId) => {
  const printed = await app.call("print", { show, what: "ranking", class: classId, language: "fr" });
  return execFileSync("pdftotext", ["-layout", printed.path, "-"], { encoding: "utf8" });
};

test("the cross's ranking tab writes its times in minutes and seconds, its penalties and its reasons as its print does", async () => {
  const cross = eventing.phases.cross;
  const paper = await printedText(riding, cross);
  assert.match(paper, new RegExp(`${order[1].rider}.*3\\.2 +5:07\\.5`), "the print's penalties and time");
  // Over twice the ideal time: out by its time, which is printed in place of the penalties.
  assert.match(paper, new RegExp(`${order[4].rider}.*Temps maximum`), "the print's reason");
  assert.doesNotMatch(paper, /éliminé|retiré/, "no reason of its own");
  await app.session.command("POST", "/window/rect", { width: 1440, height: 900 });
  for (const [language, heads, out] of [
    ["fr", ["Pénalités", "Temps"], "Temps maximum dépassé"],
    ["it", ["Penalità", "Tempo"], "Tempo massimo superato"],
    ["de", ["Strafpunkte", "Zeit"], "Maximalzeit überschritten"],
  ]) {
    const shown = await rankingTab(riding, cross, language, [order[0].rider, order[1].rider, order[4].rider]);
    assert.deepEqual(shown.heads.slice(-2), heads, `${language}: the heads`);
    assert.deepEqual(
      shown.lines.map((cells) => cells.slice(-2)),
      [
        ["0", "5:00"],
        ["3.2", "5:07.5"],
        [out, "10:01"],
      ],
      `${language}: the penalties and times`,
    );
    if (language === "it") await app.screenshot("cross-ranking-it");
  }
  await backToFrench();
});

// Types judge C's marks from the focused first one, each with Enter, waiting for the focus to
// have moved on as the eye does (after the last mark the next rider is chosen from the list).
async function typeMarks(marks) {
  for (const [i, mark] of marks.entries()) {
    await press(app, mark, KEY.enter);
    if (i + 1 < marks.length) await waitUntil(`the focus on mark ${i + 2}`, async () => (await focused(app))?.label === `C ${i + 2}`);
  }
}

// One dressage judge at C; the programme's movements 1 to 8 (2 and 7 count twice) and four
// collective marks (each twice): 180 points at most.
const DRESSAGE_MARKS = [
  Array(12).fill("7"), // 126 of 180: 70.00 %, adds 100 − 70 = 30
  ["6", "8", "6", "6", "6", "6", "6", "6", "6", "6", "6", "6"], // 112 of 180: 62.22 %, adds 37.78
  Array(12).fill("8"), // 144 of 180: 80.00 %, adds 20
];

test("the dressage phase is judged mark by mark and ranked by its percentage", async () => {
  const dressage = eventing.phases.dressage;
  const [judge] = await app.call("find_officials", { show: riding, query: "" });
  await app.call("set_role", { show: riding, class: dressage, person: judge.person, role: "DRI", letter: "C" });
  await go(riding, eventing.id);
  await clickReading(app, '[data-testid="overall-panel"] button', "Dressage");
  await app.waitForText('[data-testid="class-page"]', "Dressage");
  await tab("Saisie");
  await app.waitForText('[data-testid="sheets-entry"]', order[0].rider);
  for (const [k, marks] of DRESSAGE_MARKS.entries()) {
    await clickReading(app, '[data-testid="sheet-riders"] button', order[k].rider);
    await app.waitForText('[data-testid="sheet"]', order[k].rider);
    await clickFirst(app, '[data-testid="sheet"] input[aria-label="C 1"]');
    await typeMarks(marks);
  }
  await settles(
    "the three sheets complete",
    async () => {
      const view = await app.call("sheets", { show: riding, class: dressage });
      return order.slice(0, 3).map((line) => Number(view.riders.find((rider) => rider.entry === line.entry)?.percentage));
    },
    [70, 62.22, 80],
  );
  const ranks = await ranking(riding, dressage);
  assert.deepEqual(
    order.slice(0, 3).map((line) => ranks.find((row) => row.id === String(line.entry))?.rank),
    [2, 3, 1],
  );
  await app.screenshot("dressage-sheet");
});

test("the jumping phase counts its faults", async () => {
  await go(riding, eventing.id);
  await clickReading(app, '[data-testid="overall-panel"] button', "Saut");
  await app.waitForText('[data-testid="class-page"]', "Saut");
  await tab("Saisie");
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  // A first field saved alone brings the line's note that its time is missing: the other fields
  // stay where they were, so the next click still lands in its field.
  const place = () => app.session.execute(`const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y]`, input(order[1], "Pén."));
  const before = await place();
  await typeResult(order[0], [["Pén.", "4"]]);
  await app.waitForText(`[data-testid="result-line-${number(order[0])}"]`, "manque");
  assert.deepEqual(await place(), before, "the fields stay in place");
  for (const [k, [faults, time]] of [
    ["4", "70"],
    ["0", "72"],
    ["8", "65"],
  ].entries()) {
    await typeResult(order[k], [
      ["Pén.", faults],
      ["Temps", time],
    ]);
  }
  await settles(
    "the three jumping results ranked",
    async () => {
      const all = await results(riding, eventing.phases.jumping);
      return order.slice(0, 3).map((line) => {
        const row = all.find((l) => l.entry === line.entry);
        return [row.rank, row.faults === null ? null : Number(row.faults)];
      });
    },
    [
      [2, 4],
      [1, 0],
      [3, 8],
    ],
  );
});

// The overall: dressage (100 − percentage, with the jury's points) + cross penalties + jumping faults.
test("the overall adds the phases up, a jury penalty included", async () => {
  await go(riding, eventing.id);
  await app.waitForText('[data-testid="overall-panel"]', order[0].rider);
  // A jury penalty of 2 on the first rider's dressage, from its cell.
  await app.session.execute(
    `const row = [...document.querySelectorAll('[data-testid="overall-panel"] tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
     row.querySelector('button[title="Pénalité du jury"]').click();`,
    order[0].rider,
  );
  await typeInto(app, '[role="dialog"] input', "2");
  await clickReading(app, '[role="dialog"] button', "Enregistrer");
  await app.waitForText('[data-testid="overall-panel"]', "pénalité du jury");

  const view = await waitUntil("the jury penalty counted", async () => {
    const now = await app.call("overall", { show: riding, class: eventing.id });
    return now.lines.some((line) => line.cells.some((cell) => cell.jury !== null)) ? now : false;
  });
  const kinds = view.phases.map((phase) => phase.kind);
  const lineOf = (k) => view.lines.find((line) => line.entry === order[k].entry);
  const cell = (k, kind) => lineOf(k).cells[kinds.indexOf(kind)];
  assert.equal(Number(cell(0, "dressage").value), 32, "30 + the jury's 2");
  assert.equal(Number(cell(0, "dressage").jury), 2);
  assert.equal(Number(cell(1, "cross").value), 3.2);
  assert.deepEqual(
    [0, 1, 2].map((k) => Number(lineOf(k).total)),
    [36, 40.98, 48],
  );
  const ranks = [0, 1, 2].map((k) => lineOf(k).rank);
  assert.ok(ranks[0] < ranks[1] && ranks[1] < ranks[2], `ranked by their totals: ${ranks}`);
  assert.equal(lineOf(4).out, true, "out in the cross, out of the class");
  assert.equal(cell(4, "cross").out, true);
  // Each cell shows what its phase counts as the phase's own ranking writes it (the cross's and the
  // jumping's penalties in short form), apart from the phase's own result (the cross's time in
  // minutes and seconds, as its entry shows it) and rank.
  await settles(
    "the second rider's cells",
    () =>
      app.session.execute(
        `const row = [...document.querySelectorAll('[data-testid="overall-panel"] tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
         return row ? [...row.querySelectorAll('[data-testid="overall-cell"]')].map((cell) => [...cell.children].slice(0, 2).map((part) => part.textContent)) : null;`,
        order[1].rider,
      ),
    kinds.map(
      (kind) =>
        ({
          dressage: ["37.78", "62.22 % · Rang 3"],
          cross: ["3.2", "5:07.5 · Rang 3"],
          jumping: ["0", "72.00 · Rang 1"],
        })[kind],
    ),
  );
  await app.screenshot("eventing-overall");
});

// The jury-penalty dialog at the keyboard: Enter saves a penalty above 0 and closes; Enter on 0
// sends nothing and the dialog stays.
test("Enter saves a jury penalty; a penalty of 0 is not sent", async () => {
  const juryOf = async () => {
    const now = await app.call("overall", { show: riding, class: eventing.id });
    const dressage = now.phases.findIndex((phase) => phase.kind === "dressage");
    return now.lines.find((line) => line.entry === order[0].entry).cells[dressage].jury;
  };
  const openDialog = async () => {
    await app.session.execute(
      `const row = [...document.querySelectorAll('[data-testid="overall-panel"] tbody tr')].find((tr) => tr.textContent.includes(arguments[0]));
       row.querySelector('button[title="Pénalité du jury"]').click();`,
      order[0].rider,
    );
    await waitUntil("the jury penalty field focused", async () => (await focused(app))?.tag === "input" && (await focusedIn(app, '[role="dialog"]')));
  };
  const dialogOpen = async () => (await app.session.findAll('[role="dialog"] input')).length > 0;
  for (const [typed, stored] of [
    ["0", "2"],
    ["3,5", "3.5"],
    ["2", "2"],
  ]) {
    if (!(await dialogOpen())) await openDialog();
    await typeInto(app, '[role="dialog"] input', typed, KEY.enter);
    if (typed === "0") {
      await new Promise((done) => setTimeout(done, 500)); // a penalty sent would be stored by now
      assert.equal(await dialogOpen(), true, "0: the dialog stays");
      assert.equal(Number(await juryOf()), Number(stored), "0: nothing sent");
      continue;
    }
    await waitUntil(`${typed} stored`, async () => Number(await juryOf()) === Number(stored));
    await waitUntil("the dialog closed", async () => !(await dialogOpen()));
  }
});

// An eventing class of dressage and jumping only adds its phases' ranks (rank points); equal sums
// are parted by the dressage penalties.
test("an eventing class of dressage and jumping is ranked by rank points", async () => {
  const published = (await app.call("show", { show: riding })).not_set_up.find((row) => row.number === "2");
  const id = await setUp(riding, published.id);
  await app.waitForText('[data-testid="overall-panel"]', "Points de rang");
  const phases = Object.fromEntries((await classRows(riding)).filter((row) => row.phase_of === id).map((row) => [row.phase, row.id]));
  const [judge] = await app.call("find_officials", { show: riding, query: "" });
  await app.call("set_role", { show: riding, class: phases.dressage, person: judge.person, role: "DRI", letter: "C" });
  await clickReading(app, '[data-testid="overall-panel"] button', "Dressage");
  await app.waitForText('[data-testid="class-page"]', "Dressage");
  const riders = (await drawAndNumber(riding, phases.dressage)).slice(0, 2);
  await tab("Saisie");
  await app.waitForText('[data-testid="sheets-entry"]', riders[0].rider);
  for (const [k, mark] of ["8", "7"].entries()) {
    await clickReading(app, '[data-testid="sheet-riders"] button', riders[k].rider);
    await app.waitForText('[data-testid="sheet"]', riders[k].rider);
    await clickFirst(app, '[data-testid="sheet"] input[aria-label="C 1"]');
    await typeMarks(Array(12).fill(mark));
  }
  await go(riding, id);
  await clickReading(app, '[data-testid="overall-panel"] button', "Saut");
  await app.waitForText('[data-testid="class-page"]', "Saut");
  await tab("Saisie");
  await app.waitForText('[data-testid="results-entry"]', "Statut");
  for (const [k, [faults, time]] of [
    ["8", "66"], // dressage 1st (80 %), jumping 2nd: 3 points
    ["0", "71"], // dressage 2nd (70 %), jumping 1st: 3 points
  ].entries()) {
    await typeResult(riders[k], [
      ["Pén.", faults],
      ["Temps", time],
    ]);
  }
  await settles(
    "the rank points added up",
    async () => {
      const view = await app.call("overall", { show: riding, class: id });
      return [view.rank_points, ...riders.map((rider) => {
        const line = view.lines.find((l) => l.entry === rider.entry);
        return [line.rank, Number(line.total)];
      })];
    },
    [true, [1, 3], [2, 3]],
  );
  // Rank points are whole numbers, in the cells and in the total.
  await go(riding, id);
  await settles(
    "the rank points shown whole",
    () =>
      app.session.execute(
        `return arguments[0].map((rider) => {
           const row = [...document.querySelectorAll('[data-testid="overall-panel"] tbody tr')].find((tr) => tr.textContent.includes(rider));
           return row ? [...row.querySelectorAll("td")].slice(2).map((td) => (td.querySelector('[data-testid="overall-cell"] > span') ?? td).textContent) : null;
         });`,
        riders.map((rider) => rider.rider),
      ),
    [
      ["1", "2", "3"],
      ["2", "1", "3"],
    ],
  );
});

let driving;
const phaseOf = async (show, published, kind) => {
  const parent = await setUp(show, published);
  const phase = (await classRows(show)).find((row) => row.phase_of === parent && row.phase === kind);
  return { parent, id: phase.id };
};
const openPhase = async (show, phase, name) => {
  await go(show, phase.parent);
  await clickReading(app, '[data-testid="overall-panel"] button', name);
  await app.waitForText('[data-testid="class-page"]', name);
};

test("a derby counts its time, knock-downs and other faults at a quarter each", async () => {
  ({ show: driving } = await app.call("load_demo", { driving: true }));
  const published = (await app.call("show", { show: driving })).not_set_up.find((row) => row.number === "1");
  const derby = await phaseOf(driving, published.id, "derby");
  await openPhase(driving, derby, "Derby");
  const lines = await drawAndNumber(driving, derby.id);
  await tab("Saisie");
  await app.waitForText('[data-testid="results-entry"]', "Barres");
  for (const [k, [time, knocks, others]] of [
    ["62.5", "0", "0"], // 15.63
    ["61.3", "4.1", "0"], // 15.33 + 1.03 = 16.36
    ["58", "10", "5"], // 14.50 + 2.50 + 1.25 = 18.25
  ].entries()) {
    await typeResult(lines[k], [
      ["Temps", time],
      ["Barres (s)", knocks],
      ["Autres", others],
    ]);
  }
  await settles(
    "the three derby results ranked",
    async () => {
      const all = await results(driving, derby.id);
      return lines.slice(0, 3).map((line) => {
        const row = all.find((l) => l.entry === line.entry);
        return [row.rank, row.faults === null ? null : Number(row.faults)];
      });
    },
    [
      [1, 15.63],
      [2, 16.36],
      [3, 18.25],
    ],
  );
  await app.screenshot("derby-entry");
  // Before its dressage is judged, the class's overall is its derby.
  await go(driving, derby.parent);
  await app.waitForText('[data-testid="overall-panel"]', "18.25");
  const overall = await app.call("overall", { show: driving, class: derby.parent });
  assert.deepEqual(
    lines.slice(0, 3).map((line) => {
      const row = overall.lines.find((l) => l.entry === line.entry);
      return [row.rank, Number(row.total)];
    }),
    [
      [1, 15.63],
      [2, 16.36],
      [3, 18.25],
    ],
  );
});

let open; // the open test's phase and its starters
test("an open test ranked by time heads its seconds as seconds and takes no points, on screen and on paper", async () => {
  const published = (await app.call("show", { show: driving })).not_set_up.find((row) => row.number === "2");
  const phase = await phaseOf(driving, published.id, "open");
  await openPhase(driving, phase, "Épreuve spéciale");
  open = { ...phase, lines: await drawAndNumber(driving, phase.id) };
  assert.equal((await app.call("class_details", { show: driving, class: phase.id })).driving?.open, "time");
  await tab("Saisie");
  await app.waitForText('[data-testid="results-entry"]', "Secondes");
  const [first] = open.lines;
  await typeResult(first, [["Secondes", "95"]]);
  await settles("the seconds ranked", async () => (await resultOf(driving, phase.id, first)).rank, 1);
  // Its points count nothing: the field takes nothing and says why.
  await app.session.command("POST", "/window/rect", { width: 1440, height: 900 });
  for (const [language, why, points, seconds] of [
    ["fr", "Épreuve classée au temps", "Points", "Secondes"],
    ["it", "Prova classificata a tempo", "Punti", "Secondi"],
    ["de", "Prüfung nach Zeit", "Punkte", "Sekunden"],
  ]) {
    await app.session.execute(`localStorage.setItem("language", arguments[0]); localStorage.setItem("class-tab", "entry")`, language);
    await app.reload();
    await go(driving, phase.id);
    await app.waitForText('[data-testid="results-entry"]', why);
    const field = await app.session.execute(
      `const input = document.querySelector(arguments[0]);
       return input && { disabled: input.disabled, why: input.closest("[title]")?.getAttribute("title") ?? "" };`,
      input(first, points),
    );
    assert.equal(field?.disabled, true, `${language}: the points field disabled`);
    assert.ok(field.why.startsWith(why), `${language}: the points field says why: ${field.why}`);
    if (language === "fr") await app.screenshot("open-by-time-entry-fr");
    // The ranking heads the seconds as seconds, once, with the two decimals of the print.
    const shown = await rankingTab(driving, phase.id, language, [first.rider]);
    assert.equal(shown.heads[shown.heads.length - 1], seconds, `${language}: the total headed as seconds`);
    assert.ok(!shown.heads.includes(points), `${language}: no points column: ${shown.heads}`);
    assert.equal(shown.lines[0][shown.lines[0].length - 1], "95.00", `${language}: the seconds`);
  }
  await backToFrench();
  const paper = await printedText(driving, phase.id);
  assert.match(paper, new RegExp(`${first.rider}.*95\\.00 +95\\.00`), "the print's seconds and total");
  assert.match(paper, /SECONDES +TOTAL/, "no points column on paper");
  await go(driving, phase.id);
  await app.waitForText('[data-testid="class-page"]', "Épreuve spéciale");
});

test("an open test ranked by points, then by time", async () => {
  const lines = open.lines;
  await tab("Réglages");
  await app.waitForText('[data-testid="class-details"]', "Classement");
  const option = await app.session.find('[data-testid="class-details"] select option[value="points_then_time"]');
  await app.session.click(option);
  await clickFirst(app, '[data-testid="apply-details"]');
  await waitUntil("the open test ranked by points then time", async () => (await app.call("class_details", { show: driving, class: open.id })).driving?.open === "points_then_time");
  await tab("Saisie");
  await app.waitForText('[data-testid="results-entry"]', "Secondes");
  for (const [k, [points, seconds]] of [
    ["80", "95"],
    ["85", "99"],
    ["80", "91.5"],
  ].entries()) {
    await typeResult(lines[k], [
      ["Points", points],
      ["Secondes", seconds],
    ]);
  }
  // More points first; on equal points the faster.
  await settles(
    "the three open results ranked",
    async () => {
      const all = await results(driving, open.id);
      return lines.slice(0, 3).map((line) => all.find((l) => l.entry === line.entry).rank);
    },
    [3, 1, 2],
  );
  // The computed column counts points: it says so, in every language.
  for (const [language, heads] of [
    ["fr", ["Points", "Temps"]],
    ["de", ["Punkte", "Zeit"]],
    ["it", ["Punti", "Tempo"]],
  ]) {
    await app.session.execute(`localStorage.setItem("language", arguments[0])`, language);
    await app.reload();
    await app.waitForText('[data-testid="results-entry"]', heads[0]);
    const shown = await app.session.execute(`return [...document.querySelectorAll('[data-testid="results-entry"] thead tr:last-child th')].map((th) => th.innerText.trim()).slice(-2)`);
    assert.deepEqual(shown, heads, `${language}: the points and the time`);
  }
  await app.session.execute(`localStorage.setItem("language", "fr")`);
  await app.reload();
  await app.waitForText('[data-testid="results-entry"]', "Secondes");
});

// The multitest's 18 items (B4): items 12, 16, 17 and 18 count twice, the others once (22 in all).
test("a multitest is marked item by item, weighted by its coefficients and ranked highest first", async () => {
  const published = (await app.call("show", { show: driving })).not_set_up.find((row) => row.number === "3");
  const multitest = await phaseOf(driving, published.id, "multitest");
  const [judge] = await app.call("find_officials", { show: driving, query: "" });
  await app.call("set_role", { show: driving, class: multitest.id, person: judge.person, role: "DRI", letter: "C" });
  await openPhase(driving, multitest, "Multitest");
  const lines = await drawAndNumber(driving, multitest.id);
  await tab("Saisie");
  await app.waitForText('[data-testid="multitest-entry"]', "Coeff.");
  const sheets = [
    [...Array(18).fill("7"), "", "", ""], // 7 × 22 = 154
    [...Array(11).fill("8"), "6", ...Array(6).fill("8"), "2", "1.5", "0"], // 8 × 20 + 6 × 2 = 172, − 3.5 = 168.5
  ];
  // The focus moves on a moment after Enter: each mark waits for it, as the eye does.
  const fields = [...Array.from({ length: 18 }, (_, i) => `C Test ${i + 1}`), "C Pénalités A", "C Pénalités B", "C Pénalités C", "C Test 1"];
  for (const [k, marks] of sheets.entries()) {
    await clickReading(app, '[data-testid="multitest-entry"] button', lines[k].rider);
    await clickFirst(app, '[data-testid="multitest-entry"] input[aria-label="C Test 1"]');
    for (const [i, mark] of marks.entries()) {
      await press(app, mark, KEY.enter);
      await waitUntil(`the focus on ${fields[i + 1]}`, async () => (await focused(app))?.label === fields[i + 1]);
    }
  }
  await settles(
    "both sheets totalled",
    async () => {
      const view = await app.call("multitest", { show: driving, class: multitest.id });
      return lines.slice(0, 2).map((line) => {
        const row = view.lines.find((l) => l.entry === line.entry);
        return [row.total === null ? null : Number(row.total), row.rank];
      });
    },
    [
      [154, 2],
      [168.5, 1],
    ],
  );
  // The judge's total with the two decimals of the print and the ranking tab (7 × 22 = 154 for
  // the first rider, shown again).
  await clickReading(app, '[data-testid="multitest-entry"] button', lines[0].rider);
  await waitUntil("the judge's total as printed", async () => {
    const row = await app.session.execute(`const rows = [...document.querySelectorAll('[data-testid="multitest-entry"] tbody tr')]; return rows[rows.length - 1]?.innerText ?? ""`);
    return /\b154\.00$/.test(row.trim());
  });
  await app.screenshot("multitest-entry");
});
