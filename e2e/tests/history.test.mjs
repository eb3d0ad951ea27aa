// A show's past in the real window, on a practice show. Another computer renamed a class that this
// one had renamed from the same name: its log reaches the show (its archive, with the other
// computer's operation added, is imported), the conflicts toast and indicator show when the show
// opens, and the dialog puts this computer's name back. Then the history reads in German.
// Screenshots of the indicator, the conflicts dialog and the German history are saved. Last, on an
// online show, another computer (its operations sent to the web service's stand-in by the test)
// renames a class earlier than this one did; this computer's name is kept, the other computer puts
// its own back, and this computer's card says so in French, German and Italian, shows the name it
// lost and puts that one back. Then another computer enters a rider of the practice show a second
// time with the same horse in the same class, and renames the class; once it has removed its entry
// again, the pair's card says it is settled and names the removed entry as removed, in French,
// German and Italian, and only the rename counts as still to review. Last, another computer, not
// knowing a class final, marks a rider not starting and gives another a guest horse: each card
// names the rider and the change, under who finalised and whose change was not taken, in French,
// German and Italian.

import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { after, before } from "node:test";
import { readShowArchive, writeShowArchive } from "../lib/archive.mjs";
import { clickFirst, defaultUser, startCorvano, waitUntil, windowTest } from "../lib/corvano.mjs";

const MINE = "Prix du matin";
const THEIRS = "Prix de l’après-midi";

let app;
let show;
let classId;
let publishedId;

before(async () => {
  app = await startCorvano({ name: "history" });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

// Waits for a toast that reads the text, among all those showing.
const toastReading = (text) =>
  waitUntil(`a toast reading ${text}`, async () => {
    for (const toast of await app.session.findAll('[data-testid="toast"]')) {
      if ((await app.session.text(toast)).includes(text)) return true;
    }
    return false;
  });

const className = async () => (await app.call("start_list", { show, class: classId })).class.name;

test("a class renamed on two computers shows as a conflict, and this computer's name is put back", async () => {
  ({ show } = await app.call("create_practice", { language: "fr" }));
  const published = (await app.call("show", { show })).not_set_up.find((row) => row.entries >= 2);
  assert.ok(published, "the practice show has a class with entries");
  publishedId = published.id;
  ({ class: classId } = await app.call("set_up_class", { show, published: published.id }));
  await app.call("edit_class", { show, class: classId, name: MINE });

  // The other computer's log: this show's and, after it, its own rename from the same name.
  const path = join(app.dataFolder, "other-computer.zip");
  await app.call("export_show", { show, path, private: true });
  const archive = readShowArchive(path);
  const mine = JSON.parse(archive.lines.at(-1));
  assert.equal(mine.change.kind, "ClassSet");
  const device = "tablet-bert";
  const millis = mine.stamp.millis + 1;
  const theirs = {
    id: `${device}:${millis}:0`,
    stamp: { millis, counter: 0, device },
    author: "Bert",
    change: { ...mine.change, class: { ...mine.change.class, name: THEIRS } },
  };
  writeShowArchive(path, { manifest: archive.manifest, lines: [...archive.lines, JSON.stringify(theirs)] });
  // The import merges the other computer's one operation into the show already here.
  assert.deepEqual(await app.call("import_show", { path }), { show, merged: true, added: 1 });
  assert.equal(await className(), THEIRS);

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, show);
  await toastReading("1 changement fait sur deux ordinateurs");
  await app.waitForText('[data-testid="conflicts-indicator"]', "1 à revoir");
  await app.screenshot("conflict-indicator");

  await clickFirst(app, '[data-testid="conflicts-indicator"]');
  const card = await app.waitForText('[data-testid="conflict-card"]', "Réglages");
  assert.match(card, new RegExp(`Gardé\\s+Bert`));
  assert.ok(card.includes(THEIRS) && card.includes(MINE), card);
  await app.screenshot("conflicts-dialog");

  await clickFirst(app, '[data-testid="conflict-restore"]');
  await waitUntil("this computer's name back", async () => (await className()) === MINE);
  await toastReading("version remise");
  await waitUntil("the indicator gone", async () => (await app.session.findAll('[data-testid="conflicts-indicator"]')).length === 0);
  const { conflicts } = await app.call("conflicts", { show });
  assert.deepEqual(conflicts.map((c) => c.seen), [true]);
});

test("the history reads in German, with the other computer's change under its author and device", async () => {
  const lines = await app.call("history", { show, language: "de", query: "", limit: 400 });
  const theirs = lines.find((line) => line.device === "tablet-bert");
  assert.ok(theirs, "the other computer's change is in the history");
  await app.session.execute('localStorage.setItem("language", "de")');
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/history"`, show);
  await app.reload();
  await app.waitForText('[data-testid="history-screen"]', theirs.text);
  await app.waitForText('[data-testid="history-screen"]', "Bert · tablet-bert");
  await app.screenshot("history-de");
});

// The web service's stand-in as another computer of the same user sees it: its operation log of an
// online show, and the operations it sends there.
async function otherComputer() {
  const ask = async (path, body) => {
    const answer = await fetch(`${app.service.base}/api${path}`, {
      method: body ? "POST" : "GET",
      headers: { "content-type": "application/json", ...(token ? { authorization: `Bearer ${token}` } : {}) },
      body: body ? JSON.stringify(body) : undefined,
    });
    assert.equal(answer.status, 200, `${path}: ${answer.status}`);
    return answer.json();
  };
  let token = null;
  ({ token } = await ask("/login", { email: defaultUser.email, password: defaultUser.password }));
  return {
    async log(remote) {
      const ops = [];
      for (let cursor = 0, more = true; more; ) {
        const page = await ask(`/shows/${encodeURIComponent(remote)}/ops?after=${cursor}`);
        ops.push(...page.ops);
        ({ cursor, more } = page);
      }
      return ops;
    },
    send: (remote, ops) => ask(`/shows/${encodeURIComponent(remote)}/ops`, { ops }),
  };
}

test("a conflict card stays true after the other computer puts its version back, in three languages", async () => {
  const veltraFile = resolve(import.meta.dirname, "..", "..", "lib", "veltra", "tests", "data", "ended_event.txt");
  const [event] = await app.call("veltra_events", { path: veltraFile });
  const { show: online } = await app.call("import_veltra", { path: veltraFile, event: event.id, mode: "ended" });
  const summary = (await app.call("library")).find((each) => each.id === online);
  await app.service.command({ add_event: { access_key: "e2e-history-key", event_id: summary.event.id, name: online } });
  const made = await app.call("put_online", { show: online, access_key: "e2e-history-key" });
  assert.equal(made.outcome, "made", JSON.stringify(made));
  // A class of the show that is not final.
  const view = await app.call("show", { show: online });
  const open = view.days.flatMap((day) => day.classes).find((each) => each.status !== "final");
  const classId = open?.id ?? (await app.call("set_up_class", { show: online, published: view.not_set_up[0].id })).class;
  const name = async () => (await app.call("start_list", { show: online, class: classId })).class.name;
  // Synchronises until the check holds (the page synchronises too, and a second synchronisation
  // meanwhile answers at once).
  const syncUntil = (what, check) =>
    waitUntil(
      what,
      async () => {
        await app.call("sync", { show: online });
        return check();
      },
      { timeout: 60_000 },
    );

  // This computer's name, sent; the other computer's, from the same name a moment before.
  await app.call("edit_class", { show: online, class: classId, name: "(B)" });
  const other = await otherComputer();
  const mine = await syncUntil("this computer's name sent", async () => {
    const sent = (await other.log(made.remote)).findLast((op) => op.change.kind === "ClassSet");
    return sent?.change.class.name === "(B)" && sent;
  });
  const device = "tablet-albert";
  const theirs = (millis, change) => ({ id: `${device}:${millis}:0`, stamp: { millis, counter: 0, device }, author: "Albert", change });
  await other.send(made.remote, [theirs(mine.stamp.millis - 1, { ...mine.change, class: { ...mine.change.class, name: "(A)" } })]);
  await syncUntil("the collision", async () => (await app.call("conflicts", { show: online })).conflicts.length === 1);
  assert.equal(await name(), "(B)");
  // The other computer puts its name back over this one's.
  await other.send(made.remote, [theirs(mine.stamp.millis + 1, { kind: "ClassSet", class: { ...mine.change.class, name: "(A)" }, seen: mine.change.class })]);
  await syncUntil("the other computer's name back", async () => (await name()) === "(A)");

  const cases = [
    { language: "it", told: "In seguito Albert ha ripristinato l’altra versione.", restore: "Ripristinare la mia versione" },
    { language: "de", told: "Danach hat Albert die andere Version wiederhergestellt.", restore: "Meine Version wiederherstellen" },
    { language: "fr", told: "Par la suite, Albert a remis l’autre version.", restore: "Remettre ma version" },
  ];
  for (const { language, told, restore } of cases) {
    await app.session.execute("localStorage.setItem('language', arguments[0])", language);
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, online);
    await app.reload();
    await clickFirst(app, '[data-testid="conflicts-indicator"]');
    await app.waitForText('[data-testid="conflict-restored"]', told);
    const card = await app.waitForText('[data-testid="conflict-card"]', "(B)");
    // Kept: the other computer's name; replaced: this one's, which the button puts back.
    assert.match(card, /\(A\)\s+\(B\)/);
    await app.waitForText('[data-testid="conflict-restore"]', restore);
    if (language === "it") await app.screenshot("conflict-restored-it");
  }
  await clickFirst(app, '[data-testid="conflict-restore"]');
  await waitUntil("this computer's name back", async () => (await name()) === "(B)");
  const { conflicts } = await app.call("conflicts", { show: online });
  assert.deepEqual(
    conflicts.map((c) => [c.seen, c.restored, c.items[0].kept]),
    [[true, false, "(B)"]],
  );
});

// The texts of the conflict cards the dialog shows, read as the page stands.
const cardTexts = () => app.session.execute(`return [...document.querySelectorAll('[data-testid="conflict-card"]')].map((card) => card.innerText)`);

test("a pair entered twice says it is settled once the other computer removed its entry, in three languages", async () => {
  await app.call("number", { show, class: classId });
  // This computer's rename, which the other computer's rename from the same name meets.
  await app.call("edit_class", { show, class: classId, name: "Prix de midi" });
  const path = join(app.dataFolder, "pair-twice.zip");
  await app.call("export_show", { show, path, private: true });
  const archive = readShowArchive(path);
  const ops = archive.lines.map((line) => JSON.parse(line));
  // A rider of the class who starts, with a number and a horse, and the entry as the show's log
  // holds it. The class's order is drawn, and a rider who does not start (struck through, still
  // numbered) may come first: entered again, that entry is no second start of a pair.
  const { lines } = await app.call("start_list", { show, class: classId });
  const logged = (id) =>
    ops
      .flatMap((op) => [...(op.change.entries ?? []), ...(op.change.entry && typeof op.change.entry === "object" ? [op.change.entry] : [])])
      .findLast((each) => each.id === id && each.published === publishedId);
  const line = lines.find(
    (each) => each.kind === "starter" && each.start_number !== null && each.horse && !each.not_starting && logged(each.entry)?.status === "Entered",
  );
  assert.ok(line, "the class has a numbered rider who starts on a horse");
  const entry = logged(line.entry);
  const renamed = ops.at(-1);
  assert.equal(renamed.change.kind, "ClassSet");
  const device = "tablet-carla";
  let millis = ops.at(-1).stamp.millis + 1;
  const theirs = (change) => {
    const at = millis++;
    return { id: `${device}:${at}:0`, stamp: { millis: at, counter: 0, device }, author: "Carla", change };
  };
  const again = entry.id + 1_000_003;
  const send = async (changes) => {
    writeShowArchive(path, { manifest: archive.manifest, lines: [...archive.lines, ...changes.map((change) => JSON.stringify(theirs(change)))] });
    const answer = await app.call("import_show", { path });
    assert.equal(answer.merged, true, JSON.stringify(answer));
  };
  // The other computer enters the pair again and renames the class.
  await send([
    { kind: "EntryAdded", entry: { ...entry, id: again } },
    { ...renamed.change, class: { ...renamed.change.class, name: "Prix du soir" } },
  ]);
  const open = async (language) => {
    await app.session.execute("localStorage.setItem('language', arguments[0])", language);
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, show);
    await app.reload();
    await clickFirst(app, '[data-testid="conflicts-indicator"]');
    await app.waitForText('[data-testid="conflict-card"]', /./);
  };
  const pairCard = async (title) => {
    let card;
    await waitUntil(`the card ${title}`, async () => (card = (await cardTexts()).find((text) => text.includes(title))));
    return card;
  };
  // The pair as the office names it, with the horse of the start list.
  const pairView = async () => (await app.call("conflicts", { show })).conflicts.find((c) => c.kind === "pair_twice");
  const name = (await pairView()).items[0].rider;
  assert.ok(name.endsWith(line.horse), name);
  await open("fr");
  await app.waitForText('[data-testid="conflicts-indicator"]', "2 à revoir");
  let card = await pairCard("Un couple inscrit deux fois");
  assert.match(card, /Retirez-en une/);
  assert.ok(card.includes(`${line.start_number} ${name}`), card);

  // The other computer removes its entry again: the pair starts once, only the rename is to review.
  await send([{ kind: "EntryRemoved", entry: again }]);
  assert.equal((await pairView()).settled, true);
  const cases = [
    { language: "it", title: "Una coppia iscritta due volte", settled: "Risolto", removed: "iscrizione ritirata", count: "1 da rivedere", ask: /Toglietene una/ },
    { language: "de", title: "Ein Paar doppelt genannt", settled: "Erledigt", removed: "Nennung zurückgenommen", count: "1 zu prüfen", ask: /Entfernen Sie eine/ },
    { language: "fr", title: "Un couple inscrit deux fois", settled: "Réglé", removed: "inscription retirée", count: "1 à revoir", ask: /Retirez-en une/ },
  ];
  for (const { language, title, settled, removed, count, ask } of cases) {
    await open(language);
    await app.waitForText('[data-testid="conflicts-indicator"]', count);
    card = await pairCard(title);
    assert.ok(card.includes(settled), card);
    assert.doesNotMatch(card, ask);
    assert.ok(card.includes(`${line.start_number} ${name}`), card);
    assert.ok(card.includes(`${name} (${removed})`), card);
    assert.doesNotMatch(card, /#\d/);
    if (language === "fr") await app.screenshot("pair-twice-settled");
  }
  await clickFirst(app, '[data-testid="conflicts-ok"]');
  await waitUntil("the indicator gone", async () => (await app.session.findAll('[data-testid="conflicts-indicator"]')).length === 0);
});

test("a final class's cards name each entry and the change another computer made, under who finalised, in three languages", async () => {
  const veltraFile = resolve(import.meta.dirname, "..", "..", "lib", "veltra", "tests", "data", "ended_event.txt");
  const [event] = await app.call("veltra_events", { path: veltraFile });
  const { show: ended } = await app.call("import_veltra", { path: veltraFile, event: event.id, mode: "ended" });
  // A class with two riders on horses, set up, numbered and finalised here.
  const view = await app.call("show", { show: ended });
  let starters = [];
  let final;
  const refused = [];
  for (const published of view.not_set_up) {
    const { class: id } = await app.call("set_up_class", { show: ended, published: published.id });
    await app.call("number", { show: ended, class: id }).catch((e) => void refused.push(e.message));
    const { lines } = await app.call("start_list", { show: ended, class: id });
    starters = lines.filter((line) => line.kind === "starter" && line.start_number !== null && line.horse);
    if (starters.length < 2) continue;
    if (!(await app.call("finalise", { show: ended, class: id }).then(() => true, (e) => void refused.push(e.message)))) continue;
    final = id;
    break;
  }
  assert.ok(final, `a class of the show with two numbered riders on horses is final: ${refused.join("; ")}`);
  const [withdrawn, horseChanged] = starters;
  // The other computer, not knowing the class final, marks one not starting and gives the other a
  // guest horse.
  const path = join(app.dataFolder, "final-kept.zip");
  await app.call("export_show", { show: ended, path, private: true });
  const archive = readShowArchive(path);
  let millis = JSON.parse(archive.lines.at(-1)).stamp.millis + 1;
  const device = "tablet-dora";
  const theirs = (change) => {
    const at = millis++;
    return JSON.stringify({ id: `${device}:${at}:0`, stamp: { millis: at, counter: 0, device }, author: "Dora", change });
  };
  writeShowArchive(path, {
    manifest: archive.manifest,
    lines: [
      ...archive.lines,
      theirs({ kind: "EntryEdited", entry: withdrawn.entry, edit: { status: "NotStarting" } }),
      theirs({ kind: "EntryEdited", entry: horseChanged.entry, edit: { horse: { horse: 5, guest_horse: "IRIS DE LA ROCHE", horses_on_entry: [] } } }),
    ],
  });
  const imported = await app.call("import_show", { path });
  assert.equal(imported.merged, true, JSON.stringify(imported));
  // The show the archive's log belongs to.
  const merged = imported.show;
  const { conflicts } = await app.call("conflicts", { show: merged });
  const named = (entry) => conflicts.flatMap((c) => c.items).find((item) => item.rider.startsWith(entry.rider));
  const [first, second] = [named(withdrawn), named(horseChanged)];
  assert.ok(first && second, JSON.stringify({ ended, conflicts, imported }));

  const plain = (text) => text.replace(/[\u00a0\u202f]/g, " ");
  const cases = [
    { language: "it", finalised: "Chiusa da", notTaken: "Non ripreso, fatto da Dora", out: ": «Non parte»", horse: ": il cambio di cavallo con IRIS DE LA ROCHE", kept: /Tenuto/ },
    { language: "de", finalised: "Abgeschlossen von", notTaken: "Nicht übernommen, gemacht von Dora", out: ": «Startet nicht»", horse: ": der Pferdewechsel auf IRIS DE LA ROCHE", kept: /Behalten/ },
    { language: "fr", finalised: "Clôturée par", notTaken: "Non repris, fait par Dora", out: " : « Ne part pas »", horse: " : le changement de cheval pour IRIS DE LA ROCHE", kept: /Gardé/ },
  ];
  for (const { language, finalised, notTaken, out, horse, kept } of cases) {
    await app.session.execute("localStorage.setItem('language', arguments[0])", language);
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, merged);
    await app.reload();
    await clickFirst(app, '[data-testid="conflicts-indicator"]');
    await app.waitForText('[data-testid="conflict-card"]', finalised);
    const cards = (await cardTexts()).map(plain);
    const card = (item) => cards.find((text) => text.includes(`${item.number} ${item.rider}`));
    assert.ok(card(first)?.includes(`${first.number} ${first.rider}${out}`), cards.join("\n---\n"));
    assert.ok(card(second)?.includes(`${second.number} ${second.rider}${horse}`), cards.join("\n---\n"));
    for (const text of [card(first), card(second)]) {
      assert.ok(text.includes(finalised) && text.includes(notTaken), text);
      assert.doesNotMatch(text, kept);
    }
    if (language === "fr") await app.screenshot("final-kept-cards");
  }
  await clickFirst(app, '[data-testid="conflicts-ok"]');
  await waitUntil("the indicator gone", async () => (await app.session.findAll('[data-testid="conflicts-indicator"]')).length === 0);
});

test("every change another computer made into a final class is one card naming it and its values, settled once made again, in three languages", async () => {
  const { show: ended } = await app.call("create_practice", { language: "fr" });
  // A class with result fields, each rider's result typed, finalised here.
  let final;
  let fields = [];
  let entry;
  const refused = [];
  for (const published of (await app.call("show", { show: ended })).not_set_up.filter((row) => row.entries >= 2 && row.entries <= 30)) {
    const { class: id } = await app.call("set_up_class", { show: ended, published: published.id });
    await app.call("number", { show: ended, class: id }).catch((e) => void refused.push(e.message));
    const results = await app.call("results", { show: ended, class: id });
    if (results.fields.length === 0 || results.lines.length < 2) continue;
    for (const line of results.lines) {
      const values = Object.fromEntries(results.fields.map((field) => [field, "1"]));
      await app.call("edit_result", { show: ended, class: id, entry: line.entry, values }).catch((e) => void refused.push(e.message));
    }
    if (await app.call("finalise", { show: ended, class: id }).then(() => true, (e) => void refused.push(e.message))) {
      [final, fields, entry] = [id, results.fields.slice(0, 2), results.lines[0]];
      break;
    }
  }
  assert.ok(final, `a class of the show with result fields is final: ${refused.join("; ")}`);
  const path = join(app.dataFolder, "every-change.zip");
  await app.call("export_show", { show: ended, path, private: true });
  const archive = readShowArchive(path);
  const stored = archive.lines.map((line) => JSON.parse(line));
  const setUp = stored.findLast((op) => op.change.kind === "ClassSet" && op.change.class.id === final);
  assert.ok(setUp, "the class's settings are in its log");
  // The other computer, not knowing the class final: 3 placed, the result typed again field by
  // field, then the start lists removed.
  let millis = stored.at(-1).stamp.millis + 1;
  const device = "tablet-emil";
  const theirs = (change) => {
    const at = millis++;
    return JSON.stringify({ id: `${device}:${at}:0`, stamp: { millis: at, counter: 0, device }, author: "Emil", change });
  };
  const placed = { ...setUp.change.class, options: { ...setUp.change.class.options, placed_count: 3 } };
  writeShowArchive(path, {
    manifest: archive.manifest,
    lines: [
      ...archive.lines,
      theirs({ kind: "ClassSet", class: placed, seen: setUp.change.class }),
      ...fields.map((field) => theirs({ kind: "ResultEdited", class: final, entry: entry.entry, changes: [{ field, from: "1", to: "7" }] })),
      theirs({ kind: "ClassRemoved", class: final }),
    ],
  });
  const imported = await app.call("import_show", { path });
  assert.equal(imported.merged, true, JSON.stringify(imported));
  const merged = imported.show;
  const finalCards = async () => (await app.call("conflicts", { show: merged })).conflicts.filter((c) => c.kind === "final_kept" || c.kind === "late_final");
  const answered = await finalCards();
  assert.equal(answered.length, 3, JSON.stringify(answered));
  for (const card of answered) assert.ok(card.kept && card.kept.here && card.replaced?.author === "Emil", JSON.stringify(card));

  // Reopened here and the placed count set again: that card is settled.
  await app.call("reopen", { show: merged, class: final, reason: "the other computer's settings" });
  await app.call("set_class_details", { show: merged, class: final, placed_count: 3 });
  await app.call("finalise", { show: merged, class: final }).catch(() => undefined);
  assert.deepEqual((await finalCards()).map((c) => c.settled === true).sort(), [false, false, true]);

  const plain = (text) => text.replace(/[\u00a0\u202f]/g, " ");
  const cases = [
    { language: "it", finalised: "Chiusa da", notTaken: "Non ripreso, fatto da Emil", placed: "Classificati: 3", result: ": il risultato (", removed: "La rimozione delle liste di partenza", settled: "Risolto: questa modifica è stata rifatta" },
    { language: "de", finalised: "Abgeschlossen von", notTaken: "Nicht übernommen, gemacht von Emil", placed: "Klassierte: 3", result: ": das Resultat (", removed: "Das Entfernen der Startlisten", settled: "Erledigt: Diese Änderung wurde seither wieder gemacht" },
    { language: "fr", finalised: "Clôturée par", notTaken: "Non repris, fait par Emil", placed: "Classés : 3", result: " : le résultat (", removed: "Le retrait des listes de départ", settled: "Réglé : ce changement a été refait depuis" },
  ];
  for (const { language, finalised, notTaken, placed: placedText, result: resultText, removed, settled } of cases) {
    await app.session.execute("localStorage.setItem('language', arguments[0])", language);
    await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes"`, merged);
    await app.reload();
    await clickFirst(app, '[data-testid="conflicts-indicator"]');
    await app.waitForText('[data-testid="conflict-card"]', finalised);
    const cards = (await cardTexts()).map(plain).filter((text) => text.includes(finalised));
    assert.equal(cards.length, 3, cards.join("\n---\n"));
    const card = (text) => cards.filter((shown) => shown.includes(text));
    assert.equal(card(placedText).length, 1, cards.join("\n---\n"));
    assert.ok(card(placedText)[0].includes(settled), card(placedText)[0]);
    assert.equal(card(resultText).length, 1, cards.join("\n---\n"));
    assert.ok(card(resultText)[0].includes("7, ") || fields.length === 1, card(resultText)[0]);
    assert.equal(card(removed).length, 1, cards.join("\n---\n"));
    for (const text of cards) assert.ok(text.includes(notTaken), text);
    if (language === "fr") await app.screenshot("final-every-change-cards");
  }
  await clickFirst(app, '[data-testid="conflicts-ok"]');
  await waitUntil("the indicator gone", async () => (await app.session.findAll('[data-testid="conflicts-indicator"]')).length === 0);
});
