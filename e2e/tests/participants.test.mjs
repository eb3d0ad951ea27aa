// The participants screen of a practice show in the real window: a late entry is taken by keyboard
// and search (rider, horse, class), its horse is changed from the participant dialog (the toast
// names the rider, the horses and the class), and the change is undone with Ctrl+Z. Screenshots of the screen, the late entry and the dialog are saved.
//
// What the page did is read back through the office's own views (`app.call`).

import assert from "node:assert/strict";
import { after, before } from "node:test";
import { clickFirst, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";
import { focused, KEY, press } from "../lib/keyboard.mjs";

const CONTROL = "\uE009";

let app;
let show;
let added;

before(async () => {
  app = await startCorvano({ name: "participants" });
});
after(async () => app?.close());

// Once the show is made, each test begins on its participants screen in the language it names,
// whatever the test before left open.
async function participantsScreen(language) {
  if (!show) return;
  const was = (await app.session.execute(`return localStorage.getItem("language")`)) ?? "fr";
  await app.session.execute(`localStorage.setItem("language", arguments[1]); location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/participants"`, show, language);
  if (was !== language) await app.reload();
  await waitUntil("the participants screen", () => app.session.find('[data-testid="participants-screen"]'));
}

const test = (name, body, language = "fr") => windowTest(name, () => app, body, { start: () => participantsScreen(language) });

// Types on whatever has the focus, as a person at the keyboard does; [CONTROL, "z"] holds Control.
function keys(text, held = []) {
  const down = held.map((key) => ({ type: "keyDown", value: key }));
  const up = held.map((key) => ({ type: "keyUp", value: key }));
  const typed = [...text].flatMap((key) => [
    { type: "keyDown", value: key },
    { type: "keyUp", value: key },
  ]);
  return app.session.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: [...down, ...typed, ...up] }] });
}

const lastWord = (name) => name.trim().split(/\s+/).pop();
// Whether two names are the same, letter case, accents and blanks aside.
const nameForm = (name) => name.normalize("NFD").replace(/\p{M}/gu, "").toLowerCase().trim().split(/\s+/).join(" ");
const sameName = (a, b) => nameForm(a) === nameForm(b);

test("a late entry is taken from the participants screen", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const rows = await app.call("participants", { show });
  const published = await app.call("published", { show });
  // A rider with a horse of the show, entered in a class that pair is not in yet.
  const pair = rows.find((row) => row.horse_id !== null && !row.guest_horse);
  assert.ok(pair, "the practice show has a rider with a horse");
  const target = published.find((c) => !c.teams && c.discipline === pair.discipline && !rows.some((row) => row.rider_id === pair.rider_id && row.horse_id === pair.horse_id && row.published === c.id));
  assert.ok(target, "a class the pair is not entered in");

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/participants"`, show);
  await app.waitForText('[data-testid="participants-screen"]', `${rows.length} inscriptions`);
  await app.screenshot("screen-fr");

  await keys("+");
  await app.waitForText('[data-testid="late-entry"]', "Épreuves");
  await typeInto(app, '[data-testid="rider-search"]', lastWord(pair.rider));
  await clickFirst(app, `[data-testid="rider-${pair.rider_id}"]`);
  await typeInto(app, '[data-testid="horse-search"]', pair.horse);
  await clickFirst(app, `[data-testid="horse-${pair.horse_id}"]`);
  await typeInto(app, '[data-testid="class-search"]', target.number, KEY.enter);
  await app.waitForText('[data-testid="late-entry"]', pair.horse);
  await app.screenshot("late-entry-fr");
  await clickFirst(app, '[data-testid="late-enter"]');

  added = await waitUntil("the late entry", async () => {
    const now = await app.call("participants", { show });
    return now.find((row) => row.published === target.id && row.rider_id === pair.rider_id && row.organiser_place);
  });
  assert.equal(added.horse_id, pair.horse_id);
  await keys("\uE00C"); // Escape closes the late entry
  await app.waitForText('[data-testid="participants-screen"]', `${rows.length + 1} inscriptions`);
});

test("the new entry's horse is changed in the participant dialog and the change undone", async () => {
  const horses = await app.call("find_horses", { show, query: "a", entry: added.id });
  const other = horses.found.find((horse) => horse.horse !== added.horse_id && horse.paid && horse.in_show);
  assert.ok(other, "another horse of the show");

  await clickFirst(app, `[data-testid="participant-${added.id}"] td:nth-child(2)`);
  await app.waitForText('[data-testid="participant-dialog"]', added.horse);
  await app.screenshot("dialog-fr");
  const group = `[data-testid="horse-group-${added.horse}"]`;
  await waitUntil("the new entry in its horse's box", async () => (await app.session.findAll(`${group} [data-testid="participant-entry-${added.id}"]`)).length > 0);
  await clickFirst(app, `${group} [data-testid="change-horse-of"]`);
  await typeInto(app, '[data-testid="change-pair"] [data-testid="horse-search"]', other.name);
  await clickFirst(app, `[data-testid="horse-${other.horse}"]`);
  // The pair of the new entry's horse may hold other entries of the rider: change only this one.
  // Either the entries to change are asked for, or the one entry changed at once (its toast).
  const several = await waitUntil("the entries asked for or the change made", async () => {
    if ((await app.session.findAll('[data-testid="change-entries-dialog"]')).length) return "several";
    const toast = await app.session.execute(`return document.querySelector('[data-testid="toast"]')?.innerText ?? ""`);
    return toast.includes("cheval changé") ? "one" : false;
  });
  if (several === "several") {
    for (const box of await app.session.findAll('[data-testid^="pair-entry-"] button[data-state="checked"]')) await app.session.click(box);
    await clickFirst(app, `[data-testid="pair-entry-${added.id}"] button`);
    await clickFirst(app, '[data-testid="change-entries"]');
  }
  // The toast says whose horse was changed, for which, and in which class (that of this entry
  // alone, whatever the pair's other classes).
  // Any kind of space between the words (the names as the registry writes them).
  const words = (...texts) => new RegExp(texts.join(" ").trim().split(/\s+/).map((word) => word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("\\s+"));
  await app.waitForText('[data-testid="toast"]', words("cheval changé ·", added.rider, ":", added.horse, "remplacé par", other.name, "· Épreuve", `${added.class_number}`));
  await waitUntil("the new horse", async () => (await app.call("participants", { show })).find((row) => row.id === added.id)?.horse_id === other.horse);
  await app.waitForText('[data-testid="participant-dialog"]', other.name);

  await keys("\uE00C"); // Escape closes the dialog; the focus leaves the fields
  await waitUntil("the dialog closed", async () => (await app.session.findAll('[data-testid="participant-dialog"]')).length === 0);
  await keys("z", [CONTROL]);
  await waitUntil("the horse back", async () => (await app.call("participants", { show })).find((row) => row.id === added.id)?.horse_id === added.horse_id);
  await app.waitForText('[data-testid="participants-screen"]', added.horse);

  await app.session.execute('localStorage.setItem("language", "de")');
  await app.reload();
  await app.waitForText('[data-testid="participants-screen"]', "Nachnennung");
  await app.screenshot("screen-de");
});

// A late entry typed at the ring, on the German page: each search is typed with Enter at once (the
// hit is taken when its answer comes, never one of an older text), ↓ chooses among the hits, and
// after each pick the focus is on the next field to fill, up to the button that enters.
test("a late entry by keys alone: Enter and the arrows take the hits, the focus goes on to the next field", async () => {
  const rows = await app.call("participants", { show });
  const published = await app.call("published", { show });
  const pair = rows.find((row) => row.horse_id !== null && !row.guest_horse && row.rider_id !== added.rider_id);
  const target = published.find((c) => !c.teams && c.discipline === pair.discipline && !rows.some((row) => row.rider_id === pair.rider_id && row.horse_id === pair.horse_id && row.published === c.id));
  assert.ok(target, "a class the pair is not entered in");
  const riderQuery = lastWord(pair.rider);
  const riderHits = (await app.call("find_riders", { show, query: riderQuery })).found.map((rider) => `rider-${rider.person}`);
  const riderAt = riderHits.indexOf(`rider-${pair.rider_id}`);
  const horses = (await app.call("find_horses", { show, query: pair.horse })).found;
  const horseHits = horses.filter((horse) => horse.paid);
  const horseAt = horseHits.findIndex((horse) => horse.horse === pair.horse_id);
  assert.ok(riderAt >= 0 && horseAt >= 0, "the rider and the horse are found");
  const focusedOn = (testid) => waitUntil(`the focus on ${testid}`, async () => (await focused(app))?.testid === testid);
  // The arrows choose among the hits shown: they are pressed once the whole text's hits show.
  const hitsShown = (prefix, expected) =>
    waitUntil(`the hits ${expected}`, async () => {
      const shown = await app.session.execute(`return [...document.querySelectorAll('[data-testid="late-entry"] button[data-testid^="' + arguments[0] + '-"]')].map((b) => b.dataset.testid)`, prefix);
      return JSON.stringify(shown) === JSON.stringify(expected);
    });

  await app.waitForText('[data-testid="participants-screen"]', "Nachnennung");
  await keys("+");
  await app.waitForText('[data-testid="late-entry"]', "Prüfungen");
  await focusedOn("rider-search");
  await press(app, riderQuery);
  await hitsShown("rider", riderHits);
  await press(app, ...Array(riderAt + 1).fill(KEY.down), KEY.enter);
  await app.waitForText('[data-testid="late-rider"]', pair.rider);
  await focusedOn("horse-search");
  await press(app, pair.horse);
  await hitsShown("horse", horses.map((horse) => `horse-${horse.horse}`));
  await press(app, ...Array(horseAt + 1).fill(KEY.down), KEY.enter);
  await app.waitForText('[data-testid="late-horse"]', pair.horse);
  await focusedOn("class-search");
  await press(app, target.number, KEY.enter);
  await app.waitForText(`[data-testid="late-class-${target.number}"]`, target.number);

  // The horse changed again: the search has the focus; Enter at once takes the hit the answer to
  // the whole name lists under that name (the first when none is), and then only the button is left.
  const typedHorse = horseHits.find((horse) => sameName(horse.name, pair.horse)) ?? horseHits[0];
  await clickFirst(app, '[data-testid="late-horse"] button');
  await focusedOn("horse-search");
  await press(app, pair.horse, KEY.enter);
  await app.waitForText('[data-testid="late-horse"]', typedHorse.name);
  await focusedOn("late-enter");
  await press(app, KEY.enter);
  const entered = await waitUntil("the late entry", async () =>
    (await app.call("participants", { show })).find((row) => row.published === target.id && row.rider_id === pair.rider_id && row.organiser_place && !rows.some((old) => old.id === row.id)),
  );
  assert.equal(entered.horse_id, typedHorse.horse);
  // The next late entry begins with its rider.
  await focusedOn("rider-search");
  await keys("\uE00C");
}, "de");

// Samuel Moser's own "Sultan CH" typed whole: the search lists "SULTAN VOM MOOS" of another owner
// first (its owner's town holds "ch"), and Enter takes the horse named as typed all the same; the
// rider typed whole is taken the same way. The toast names the pair entered and the class.
test("Enter in the late entry's searches takes the rider and the horse named as typed, not the first hit; the toast names both", async () => {
  const rows = await app.call("participants", { show });
  const published = await app.call("published", { show });
  const pair = rows.find((row) => row.horse_id === 300951 && !row.guest_horse);
  assert.ok(pair, "the practice show's Sultan CH with its rider");
  const horses = (await app.call("find_horses", { show, query: "Sultan CH" })).found.filter((horse) => horse.paid);
  assert.notEqual(horses[0]?.horse, pair.horse_id, "another horse listed first");
  assert.ok(horses.some((horse) => horse.horse === pair.horse_id && sameName(horse.name, "Sultan CH")), "Sultan CH among the hits");
  const target = published.find((c) => !c.teams && c.discipline === pair.discipline && !rows.some((row) => row.rider_id === pair.rider_id && row.horse_id === pair.horse_id && row.published === c.id));
  assert.ok(target, "a class the pair is not entered in");
  const rider = (await app.call("find_riders", { show, query: lastWord(pair.rider) })).found.find((hit) => hit.person === pair.rider_id);
  assert.ok(rider, "the rider found");
  const focusedOn = (testid) => waitUntil(`the focus on ${testid}`, async () => (await focused(app))?.testid === testid);
  // The names as the registry writes them: any kind of space between the words.
  const spaced = (text) => new RegExp(text.trim().split(/\s+/).map((word) => word.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")).join("\\s+"));

  await app.waitForText('[data-testid="participants-screen"]', "Nachnennung");
  await keys("+");
  await app.waitForText('[data-testid="late-entry"]', "Prüfungen");
  await focusedOn("rider-search");
  await press(app, rider.name, KEY.enter);
  await app.waitForText('[data-testid="late-rider"]', spaced(rider.name));
  await focusedOn("horse-search");
  await press(app, "Sultan CH", KEY.enter);
  await app.waitForText('[data-testid="late-horse"]', "Sultan CH");
  await focusedOn("class-search");
  await press(app, target.number, KEY.enter);
  await app.waitForText(`[data-testid="late-class-${target.number}"]`, target.number);
  await clickFirst(app, '[data-testid="late-enter"]');
  const entered = await waitUntil("the late entry", async () =>
    (await app.call("participants", { show })).find((row) => row.published === target.id && row.rider_id === pair.rider_id && !rows.some((old) => old.id === row.id)),
  );
  assert.equal(entered.horse_id, pair.horse_id);
  // ... and the class: after the pair when the class has no start list yet, else where it starts.
  await app.waitForText('[data-testid="toast"]', new RegExp(`${spaced(`Nachnennung · ${rider.name} mit Sultan CH`).source}\\s+[·—]\\s+Prüfung\\s+${target.number}(?![0-9])`));
  await app.screenshot("late-entry-named-de");
  await keys("\uE00C");
}, "de");

// A late entry begun and left with Escape: opened again it holds no rider, no horse and no class
// search, so that the next class number typed is not put behind the old one ("1" then "3" is 13).
test("a late entry left with Escape opens empty: no rider, no horse, no class search to extend", async () => {
  const rows = await app.call("participants", { show });
  const pair = rows.find((row) => row.horse_id !== null && !row.guest_horse);
  const focusedOn = (testid) => waitUntil(`the focus on ${testid}`, async () => (await focused(app))?.testid === testid);
  const value = (testid) => app.session.execute(`return document.querySelector('[data-testid="late-entry"] [data-testid="' + arguments[0] + '"]')?.value ?? null`, testid);

  await app.waitForText('[data-testid="participants-screen"]', "Inscription tardive");
  await keys("+");
  await focusedOn("rider-search");
  await press(app, lastWord(pair.rider));
  await clickFirst(app, `[data-testid="rider-${pair.rider_id}"]`);
  await focusedOn("horse-search");
  await press(app, pair.horse);
  await clickFirst(app, `[data-testid="horse-${pair.horse_id}"]`);
  await focusedOn("class-search");
  await press(app, "1");
  await waitUntil("the class search typed", async () => (await value("class-search")) === "1");
  await app.waitForText('[data-testid="late-rider"]', lastWord(pair.rider));
  await press(app, KEY.escape);
  await waitUntil("the late entry closed", async () => (await app.session.findAll('[data-testid="late-entry"]')).length === 0);

  await keys("+");
  await focusedOn("rider-search");
  assert.equal(await value("rider-search"), "", "the rider search is empty");
  assert.deepEqual(await app.session.findAll('[data-testid="late-rider"], [data-testid="late-horse"]'), [], "no rider and no horse chosen");
  assert.equal(await value("horse-search"), "", "the horse search is there again, empty");
  assert.equal(await value("class-search"), "", "the class search is empty");
  await clickFirst(app, '[data-testid="class-search"]');
  await press(app, "3");
  await waitUntil("the class search reading 3", async () => (await value("class-search")) === "3");
  await app.screenshot("late-entry-afresh-fr");
  await press(app, KEY.escape);
});

// A phase of a class made of phases is final: on another phase's start list, the toggles of its
// riders say at once why they cannot act, in the user's language, and ask nothing.
const PHASE_FINAL = { fr: "Rouvrez d’abord cette phase.", de: "Zuerst diese Phase wieder öffnen.", it: "Riaprire prima questa fase." };

test("a start list's toggles refuse at once a rider that a final phase holds (fr, de, it)", async () => {
  const { show: demo } = await app.call("load_demo", { driving: false });
  const classes = async () => (await app.call("show", { show: demo })).days.flatMap((day) => day.classes);
  const eventing = (await app.call("show", { show: demo })).not_set_up.find((row) => row.discipline === "CC" || row.number === "1");
  assert.ok(eventing, "the demo show has a class made of phases");
  const { class: parent } = await app.call("set_up_class", { show: demo, published: eventing.id });
  const phases = (await classes()).filter((row) => row.phase_of === parent);
  const dressage = phases.find((row) => row.phase === "dressage");
  const other = phases.find((row) => row.phase !== "dressage");
  assert.ok(dressage && other, "a dressage phase and another phase");
  const { lines } = await app.call("start_list", { show: demo, class: other.id });
  const starter = lines.find((line) => line.kind === "starter");
  assert.ok(starter, "the other phase has a starter");
  const finalised = await app.call("finalise", { show: demo, class: dressage.id }).then(() => true, () => false);
  if (!finalised) {
    const held = (await app.call("start_list", { show: demo, class: dressage.id })).lines.filter((line) => line.kind === "starter");
    for (const line of held) await app.call("edit_entry", { show: demo, entry: line.entry, not_starting: true });
    await app.call("finalise", { show: demo, class: dressage.id });
  }
  assert.equal((await classes()).find((row) => row.id === dressage.id).status, "final");
  const flag = async () => (await app.call("start_list", { show: demo, class: other.id })).lines.find((line) => line.entry === starter.entry).not_starting;
  const before = await flag();
  try {
    for (const language of ["fr", "de", "it"]) {
      await app.session.execute(`localStorage.setItem("language", arguments[0]); localStorage.setItem("class-tab", "list"); location.hash = "#/show/" + encodeURIComponent(arguments[1]) + "/classes/" + encodeURIComponent(arguments[2])`, language, demo, other.id);
      await app.reload();
      const toggle = `[data-testid="starter-row"][data-entry="${starter.entry}"] button[aria-pressed]`;
      await waitUntil(`${language}: the toggle says the refusal`, async () =>
        (await app.session.execute(`const b = document.querySelector(arguments[0]); return b ? b.getAttribute("aria-disabled") === "true" && b.getAttribute("aria-label").includes(arguments[1]) : false`, toggle, PHASE_FINAL[language])),
      );
      await clickFirst(app, toggle);
      await app.waitForText('[data-testid="toast"]', PHASE_FINAL[language]);
      assert.equal((await app.session.findAll('[data-testid="confirm"]')).length, 0, `${language}: nothing is asked`);
      assert.equal(await flag(), before, `${language}: the entry is unchanged`);
    }
  } finally {
    await app.session.execute('localStorage.setItem("language", "fr")');
  }
});

// A rider whose one entry a final class holds: "change the horse" and "replace the rider" open
// saying the office's refusal, in the user's language, with nothing to search and nothing asked
// about the entry's result; the name typed and Enter change nothing, and the dialog stays open.
const CLASS_FINAL = {
  fr: (n) => new RegExp(`L’épreuve ${n} est définitive\\s:\\srouvrez-la d’abord`),
  de: (n) => new RegExp(`Prüfung ${n} ist definitiv: zuerst wieder öffnen`),
  it: (n) => new RegExp(`La gara ${n} è definitiva: riaprirla prima`),
};

test("a new horse or rider for an entry a final class holds says the refusal at once (fr, de, it)", async () => {
  const rows = await app.call("participants", { show });
  const entriesOf = (rider) => rows.filter((row) => row.rider_id === rider).length;
  const view = await app.call("show", { show });
  // A jumping class not set up yet with a rider who has no other entry.
  const published = view.not_set_up.find((c) => c.discipline === "CS" && rows.some((row) => row.published === c.id && row.horse_id !== null && entriesOf(row.rider_id) === 1));
  assert.ok(published, "a jumping class with a rider entered in it alone");
  const entry = rows.find((row) => row.published === published.id && row.horse_id !== null && entriesOf(row.rider_id) === 1);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  const { fields, lines } = await app.call("results", { show, class: id });
  for (const line of lines.filter((l) => !l.not_starting)) {
    await app.call("edit_result", { show, class: id, entry: line.entry, values: Object.fromEntries(fields.map((f) => [f, f.startsWith("zeit") ? "70" : "0"])) });
  }
  await app.call("finalise", { show, class: id });
  const horses = await app.call("find_horses", { show, query: "a", entry: entry.id });
  const otherHorse = horses.found.find((horse) => horse.horse !== entry.horse_id && horse.paid);
  const otherRider = rows.find((row) => row.rider_id !== entry.rider_id);
  const unchanged = async () => {
    const now = (await app.call("participants", { show })).find((row) => row.id === entry.id);
    return now.horse_id === entry.horse_id && now.rider_id === entry.rider_id;
  };
  try {
    for (const language of ["fr", "de", "it"]) {
      // The class was finalised behind the page's back: the page reads the participants afresh.
      await app.session.execute(`localStorage.setItem("language", arguments[1]); location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/participants"`, show, language);
      await app.reload();
      await waitUntil("the participants screen", () => app.session.find('[data-testid="participants-screen"]'));
      await clickFirst(app, `[data-testid="participant-${entry.id}"] td:nth-child(2)`);
      await app.waitForText('[data-testid="participant-dialog"]', entry.horse);
      for (const [button, typed] of [
        [`[data-testid="horse-group-${entry.horse}"] [data-testid="change-horse-of"]`, otherHorse.name],
        ['[data-testid="change-rider-all"]', otherRider.rider],
      ]) {
        await clickFirst(app, button);
        await app.waitForText('[data-testid="change-pair"]', CLASS_FINAL[language](published.number));
        await press(app, typed, KEY.enter);
        await new Promise((done) => setTimeout(done, 300));
        assert.equal((await app.session.findAll('[data-testid="ridden-confirm"]')).length, 0, `${language}: nothing asked about the result`);
        assert.equal((await app.session.findAll('[data-testid="change-pair"] input')).length, 0, `${language}: nothing to search`);
        await app.waitForText('[data-testid="change-pair"]', CLASS_FINAL[language](published.number));
        assert.ok(await unchanged(), `${language}: the entry keeps its horse and rider`);
        await press(app, KEY.escape);
        await waitUntil("the change dialog closed", async () => (await app.session.findAll('[data-testid="change-pair"]')).length === 0);
      }
      await press(app, KEY.escape);
      await waitUntil("the participant dialog closed", async () => (await app.session.findAll('[data-testid="participant-dialog"]')).length === 0);
    }
  } finally {
    await app.call("reopen", { show, class: id, reason: "window test" });
    await app.session.execute('localStorage.setItem("language", "fr")');
  }
});
