// The account and the online shows in the real window, against the stand-in of the web service:
// a new user sees the welcome screen, signs in there and gets the library with the account button;
// a show of the user's on the web service that is not on this computer is listed in the library;
// the show opens by its event's key from the import menu, downloaded from the web service; and an
// edit of the open show goes to the web service from the synchronisation dialog. That dialog, open
// on the owner's computer, follows the requests another office makes and takes back (the stand-in's
// commands act as the other office), refuses to answer one taken back and lists an accepted asker
// at once. Then the show is another office's: a request for access from the open-with-key dialog,
// once the owner accepts it, opens the show, a refusal says so, and one taken back reads withdrawn.
// A change that an entry removed on another office left unapplied is named beside the sync's state
// until it is read; so is the number the merge gave anew to this office's late entry, in the class
// by its number (fr, de, it), and not that of an entry this office never showed; a result typed
// there for an entry removed here locks nothing: the class still opens its division into series,
// and the library counts no class with results; undoing the removal brings the entry back with it,
// and the notice of that result reads settled.
// Screenshots of the welcome screen, the library with the online show, the opened show and the
// dialogs.
//
// Every wait is for a state, never for a time: the program may run slowly (AddressSanitizer on a
// small machine). The waits read the page's own content through a script.

import assert from "node:assert/strict";
import { join, resolve } from "node:path";
import { after, before } from "node:test";
import { readShowArchive } from "../lib/archive.mjs";
import { clickFirst, clickReading, defaultUser, startCorvano, typeInto, waitUntil, windowTest } from "../lib/corvano.mjs";

// Generous bounds for a slow machine; the waits end as soon as the state is there.
const SLOW = { timeout: 90_000 };
// A Veltra export of an ended event: the show the user puts online.
const veltraFile = resolve(import.meta.dirname, "..", "..", "lib", "veltra", "tests", "data", "ended_event.txt");
const accessKey = "e2e-online-key";

let app;
let onlineName;

before(async () => {
  app = await startCorvano({ name: "online", signedIn: false });
});
after(async () => app?.close());

const test = (name, body) => windowTest(name, () => app, body);

// The text in the element's content, hidden parts included.
const contentOf = (css) => app.session.execute("return document.querySelector(arguments[0])?.textContent ?? ''", css);
const waitContent = (css, text) =>
  waitUntil(
    `${css} to hold ${text}`,
    async () => {
      const content = await contentOf(css);
      return content.includes(text) ? content : false;
    },
    SLOW,
  );
const onlineShows = () => app.service.command({ shows: null });

test("a new user sees the welcome screen with the web service's address", async () => {
  await waitContent('[data-testid="welcome-screen"] h1', "Bienvenue dans Corvano");
  await waitContent('[data-testid="welcome-server"]', app.service.base);
  assert.equal((await app.call("account")).signed_in, false);
  await app.screenshot("welcome");
});

test("signing in on the welcome screen opens the library with the account button", async () => {
  await typeInto(app, '[data-testid="sign-in-form"] input[type="email"]', defaultUser.email);
  await typeInto(app, '[data-testid="sign-in-form"] input[type="password"]', defaultUser.password);
  await clickFirst(app, '[data-testid="sign-in-form"] button[type="submit"]');
  await waitContent('[data-testid="library-screen"] h1', "Concours");
  await waitContent('[data-testid="account-button"]', defaultUser.name);
  const account = await app.call("account");
  assert.equal(account.signed_in, true);
  assert.equal(account.account.email, defaultUser.email);
});

test("the library lists the user's online show that is not on this computer", async () => {
  // A show of this user's on the web service: a Veltra event imported, put online with its key,
  // then taken off this computer (the copy on the web service stays).
  const [event] = await app.call("veltra_events", { path: veltraFile });
  const { show } = await app.call("import_veltra", { path: veltraFile, event: event.id, mode: "ended" });
  const summary = (await app.call("library")).find((each) => each.id === show);
  onlineName = summary.event.title[0];
  await app.service.command({ add_event: { access_key: accessKey, event_id: summary.event.id, name: onlineName } });
  const made = await app.call("put_online", { show, access_key: accessKey });
  assert.equal(made.outcome, "made", JSON.stringify(made));
  const [online] = await onlineShows();
  assert.equal(online.name, onlineName);
  assert.ok(online.ops > 0, "the first synchronisation pushed the show's log");
  await app.call("delete_show", { show });

  await app.reload();
  const row = await waitContent('[data-testid="online-show"]', onlineName);
  assert.match(row, /pas encore sur cet ordinateur · Responsable/);
  await waitContent('[data-testid="online-shows"]', "Sur corvano.app");
  await app.screenshot("online-shows");
});

test("a show opens by its key from the import menu, downloaded from the web service", async () => {
  await clickFirst(app, '[data-testid="import-menu"]');
  await clickReading(app, '[role="menuitem"]', "Ouvrir avec la clé");
  await typeInto(app, '[data-testid="open-key-form"] input', accessKey);
  await clickReading(app, '[role="dialog"] button', "Ouvrir");

  const expected = `#/show/${encodeURIComponent(onlineName)}/classes`;
  await waitUntil("the downloaded show to open", async () => (await app.session.url()).endsWith(expected), SLOW);
  await waitContent("body", "Sautherin");
  const opened = (await app.call("library")).find((each) => each.id === onlineName);
  assert.equal(opened?.online, true, "the downloaded show is linked to the web service");
  assert.equal(opened.role, "owner");
  await app.screenshot("opened-by-key");
});

test("an edit of the open show goes to the web service from the synchronisation dialog", async () => {
  await waitContent('[data-testid="sync-button"]', "En ligne");
  const [before] = await onlineShows();
  const { event } = (await app.call("library")).find((each) => each.id === onlineName);
  const edit = await app.call("set_fixed_numbers", { show: onlineName, fixed: !event.fixed_numbers });
  assert.ok(!edit.unchanged, "the edit changed the show");

  await clickFirst(app, '[data-testid="sync-button"]');
  await waitContent('[data-testid="sync-linked"]', "Responsable");
  await clickReading(app, '[data-testid="sync-linked"] button', "Synchroniser maintenant");
  await waitUntil("the edit on the web service", async () => (await onlineShows())[0].ops > before.ops, SLOW);
  await waitUntil("nothing left to send", async () => (await app.call("sync_status", { show: onlineName })).pending === 0, SLOW);
  await waitContent('[data-testid="sync-linked"]', "Dernière synchronisation");
  await waitContent('[data-testid="sync-people"]', defaultUser.email);
  await app.screenshot("sync-dialog");
});

test("a sync names the change that an entry removed on another computer left unapplied, beside the sync's state, until it is read", async () => {
  // This office writes a comment on a rider's entry while another office, not yet in step, removes
  // that entry (the stand-in takes its operation as sent from there): after the sync the comment
  // does not apply, and the sync says so, named, where its state is shown.
  const [online] = await onlineShows();
  const [row] = await app.call("participants", { show: onlineName });
  const millis = Date.now();
  await app.call("edit_entry_details", { show: onlineName, entry: row.id, comment: "arrives at noon" });
  const removal = { id: `other-1:${millis - 1000}:0`, stamp: { millis: millis - 1000, counter: 0, device: "other-1" }, author: "Beat Keller", change: { kind: "EntryRemoved", entry: row.id } };
  await app.service.command({ add_ops: { show: online.id, ops: [removal] } });
  await app.reload();
  await waitContent('[data-testid="sync-notices"]', "1 à lire");
  await clickFirst(app, '[data-testid="sync-notices"]');
  const told = await waitContent('[data-testid="sync-notices-list"]', "retirée sur un autre ordinateur");
  assert.ok(told.includes("La modification de l’inscription"), told);
  assert.ok(told.includes(row.rider), told);
  await app.screenshot("sync-notices");
  // Another sync says nothing new; the notice stays until it is read.
  await clickReading(app, '[data-testid="sync-linked"] button', "Synchroniser maintenant");
  await waitContent('[data-testid="sync-notices-list"]', row.rider);
  await clickReading(app, '[data-testid="sync-notices-list"] button', "Lu");
  const gone = () => app.session.execute(`return document.querySelector('[data-testid="sync-notices"]') === null`);
  await waitUntil("the notice read to go", gone, SLOW);
  await app.reload();
  await waitContent('[data-testid="sync-button"]', "En ligne");
  assert.equal(await gone(), true, "a notice read stays read");
});

test("a sync names the number it gave anew to this office's late entry, in the class by its number, and nothing of the other office's entry (fr, de, it)", async () => {
  // A class set up and numbered, numbers by class; this office enters the show's rider late there,
  // who takes the next number; another office, not yet in step, entered that rider on a guest horse
  // a moment before with that same number (the stand-in takes its operations as sent from there).
  // After the sync this office's rider carries the number after it, and the sync says so where its
  // state is shown. The other office entered the rider on another guest horse a moment after, with
  // that number too, and the merge gave that entry a number after both; of it, which this office
  // never showed with another number, the sync says nothing.
  const show = onlineName;
  await app.call("set_fixed_numbers", { show, fixed: false });
  const [published] = (await app.call("show", { show })).not_set_up;
  assert.ok(published, "the show has a class to set up");
  const { class: classId } = await app.call("set_up_class", { show, published: published.id });
  await app.call("number", { show, class: classId });
  const listed = () => app.call("start_list", { show, class: classId });
  const path = join(app.dataFolder, "renumbered.zip");
  const log = async () => {
    await app.call("export_show", { show, path, private: true });
    return readShowArchive(path).lines.map((line) => JSON.parse(line));
  };
  // A rider and a horse that the other office added to the show, for this office to enter late.
  const imported = (await log()).find((op) => op.change.kind === "EventImported");
  const [person] = imported.change.persons;
  const [mount] = imported.change.horses;
  assert.ok(person && mount, "the event has a rider and a horse");
  const rider = { ...person, id: person.id + 1_000_003, first_name: "Andrea", last_name: "Brunner" };
  const horse = { ...mount, id: mount.id + 1_000_003, name: "Espoir vom Moos" };
  const device = "other-2";
  const [remote] = await onlineShows();
  const other = (millis, change) => ({ id: `${device}:${millis}:0`, stamp: { millis, counter: 0, device }, author: "Beat Keller", change });
  const early = imported.stamp.millis + 1;
  await app.service.command({
    add_ops: { show: remote.id, ops: [other(early, { kind: "PersonAdded", person: rider }), other(early + 1, { kind: "HorseAdded", horse })] },
  });
  await app.call("sync", { show });
  const added = await app.call("add_entry", { show, published: [published.id], rider: { person: rider.id }, horse: { horse: horse.id } });
  const numberOf = async (id) => (await listed()).lines.find((line) => line.entry === id)?.start_number;
  const given = await numberOf(added.entry);
  assert.ok(given, "the late entry took a number");
  const ours = (await listed()).lines.find((line) => line.entry === added.entry);
  const ops = await log();
  const entered = ops.findLast((op) => op.change.kind === "EntryAdded" && op.change.entry?.id === added.entry);
  const placed = ops.findLast((op) => op.change.kind === "StartsSet" && op.change.class === classId);
  assert.ok(entered && placed, "the log holds the late entry and its start");
  const before = ops[ops.indexOf(entered) - 1];
  const millis = entered.stamp.millis - 2;
  assert.ok(millis > before.stamp.millis, "the other office's entry comes between");
  // The other office's late entries, as this office's was made: one a moment before it, one a
  // moment after it, each with the number this office's took.
  const { horse: _, ...entry } = entered.change.entry;
  const enteredThere = (id, guest, at) => {
    const instead = (each) => (each === added.entry ? id : each);
    return [
      other(at, { ...entered.change, entry: { ...entry, id, guest_horse: guest } }),
      other(at + 1, { ...placed.change, starts: placed.change.starts.map((row) => ({ ...row, entry: instead(row.entry) })), next_numbers: placed.change.next_numbers?.map(instead) }),
    ];
  };
  const theirs = added.entry + 1_000_003;
  const later = added.entry + 2_000_006;
  await app.service.command({
    add_ops: { show: remote.id, ops: [...enteredThere(theirs, "Gastpferd", millis), ...enteredThere(later, "Gastpferd II", placed.stamp.millis + 1)] },
  });
  const cls = (await listed()).class.number;
  const pair = `${ours.rider} / ${ours.horse}`;
  const words = {
    fr: { short: "à lire", line: `${pair}, épreuve ${cls} : le N° ${given} est devenu le N° ${given + 1}`, read: "Lu" },
    de: { short: "zu lesen", line: `${pair}, Prüfung ${cls}: aus Nr. ${given} wurde Nr. ${given + 1}`, read: "Gelesen" },
    it: { short: "da leggere", line: `${pair}, gara ${cls}: il N. ${given} è diventato il N. ${given + 1}`, read: "Letto" },
  };
  const plain = (text) => text.replace(/[\u00a0\u202f]/g, " ");
  for (const language of ["fr", "de", "it"]) {
    await app.session.execute("localStorage.setItem('language', arguments[0])", language);
    await app.reload();
    await waitContent('[data-testid="sync-notices"]', words[language].short);
    await clickFirst(app, '[data-testid="sync-notices"]');
    const told = plain(await waitContent('[data-testid="sync-notices-list"]', ours.rider));
    assert.ok(told.includes(words[language].line), `${told} holds ${words[language].line}`);
    assert.ok(!told.includes("Gastpferd"), told);
    if (language === "it") await app.screenshot("sync-renumbered");
  }
  assert.equal(await numberOf(added.entry), given + 1);
  assert.equal(await numberOf(theirs), given);
  assert.equal(await numberOf(later), given + 2);
  await clickReading(app, '[data-testid="sync-notices-list"] button', words.it.read);
  await app.session.execute("localStorage.setItem('language', 'fr')");
  await app.reload();
  await waitContent('[data-testid="sync-button"]', "En ligne");
});

test("a result typed on another computer for an entry removed here locks nothing: the class opens its division into series, and the library counts no class with results", async () => {
  // The class is set up and a rider enters late; this office takes the entry back while another
  // office, not yet in step, types her time (the stand-in takes its operation as sent from there).
  const [online] = await onlineShows();
  // The class of published class 100, set up here unless a test before did.
  const { days } = await app.call("show", { show: onlineName });
  const held = days.flatMap((day) => day.classes).find((row) => row.published === 100);
  const classId = held ? held.id : (await app.call("set_up_class", { show: onlineName, published: 100 })).class;
  const { entry } = await app.call("add_entry", { show: onlineName, published: [100], rider: { person: 13 }, horse: { horse: 731 } });
  const millis = Date.now();
  await app.call("remove_entry", { show: onlineName, entry });
  const result = { kind: "ResultEntered", class: classId, entry, values: { zeit_initial_1: "61" }, out: null };
  const typed = { id: `other-1:${millis - 1000}:0`, stamp: { millis: millis - 1000, counter: 0, device: "other-1" }, author: "Beat Keller", change: result };
  await app.service.command({ add_ops: { show: online.id, ops: [typed] } });
  await app.reload();
  await waitContent('[data-testid="sync-notices"]', "1 à lire");
  // No screen shows the result, and nothing counts or locks by it.
  const plan = await app.call("sections", { show: onlineName, published: 100 });
  assert.equal(plan.locked, null, JSON.stringify(plan.locked));
  const listed = (await app.call("library")).find((each) => each.id === onlineName);
  assert.equal(listed.results, 0);

  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, onlineName, classId);
  await clickFirst(app, '[data-testid="sections"]');
  await waitUntil("the division of the class", () => app.session.find('[data-testid="apply-sections"]'), SLOW);
  await clickReading(app, '[role="dialog"] [role="radio"]', "1");
  // The page's button follows the plan's lock: open.
  await waitUntil(
    "the division to be open",
    () => app.session.execute(`return document.querySelector('[data-testid="apply-sections"]')?.disabled === false`),
    SLOW,
  );
  assert.ok(!(await contentOf('[role="dialog"]')).includes("a déjà des résultats"), "no lock is said");
  await app.screenshot("division-open");
  await clickReading(app, '[role="dialog"] button', "Annuler");
  await waitUntil("the dialog closed", async () => (await app.session.findAll('[data-testid="apply-sections"]')).length === 0, SLOW);
});

test("undoing the removal brings the entry back with the result typed elsewhere, and the sync's notice of that result reads settled", async () => {
  // The notice of the test before still stands unread: the result was not taken, the entry removed here.
  await waitContent('[data-testid="sync-notices"]', "1 à lire");
  const undone = await app.call("undo", { show: onlineName, confirmed: true });
  assert.equal(undone.undone, "remove_entry", JSON.stringify(undone));
  // The page asks again whether its notices still hold when it shows them.
  await app.reload();
  await clickFirst(app, '[data-testid="sync-notices"]');
  const told = await waitContent('[data-testid="sync-notices-list"]', "Réglé");
  assert.ok(told.includes("retirée sur cet ordinateur"), told);
  await app.screenshot("sync-notice-settled");
  await clickReading(app, '[data-testid="sync-notices-list"] button', "Lu");
  await waitUntil("the notices read", () => app.session.execute(`return document.querySelector('[data-testid="sync-notices"]') === null`), SLOW);
  // The undo is sent before the tests after it take the show away.
  await waitUntil("nothing left to send", async () => (await app.call("sync_status", { show: onlineName })).pending === 0, SLOW);
});

// The words of the owner's synchronisation dialog in each language.
const OWNER_WORDS = {
  fr: { wants: "demande l’accès", accept: "Accepter", answered: "Déjà répondu." },
  de: { wants: "bittet um Zugang", accept: "Annehmen", answered: "Bereits beantwortet." },
  it: { wants: "chiede l’accesso", accept: "Accettare", answered: "Già risposto." },
};

test("the owner's open synchronisation dialog follows the requests another office makes and takes back, refuses to answer one taken back, and lists an accepted asker at once (fr, de, it)", async () => {
  // Carla asks from an office of her own (the stand-in's commands act as her office) while the
  // owner's dialog stays open on this computer. Each language has one of the three ends of her
  // request (the page's own tests go through all three in each language): taken back, taken back
  // while the owner accepts it, accepted.
  const [online] = await onlineShows();
  const { id: carla } = await app.service.command({ add_user: { name: "Carla Rossi", email: "carla@example.ch", password: "carla-secret-1" } });
  const rows = () => app.session.execute(`return document.querySelectorAll('[data-testid="sync-request"]').length`);
  const waitRows = (what, count) => waitUntil(what, async () => (await rows()) === count, SLOW);
  for (const [language, end] of [["fr", "taken back"], ["de", "taken back while accepted"], ["it", "accepted"]]) {
    const words = OWNER_WORDS[language];
    await app.session.execute(`localStorage.setItem("language", arguments[0])`, language);
    await app.reload();
    await waitUntil("the synchronisation button", () => app.session.execute(`return document.querySelector('[data-testid="sync-button"]')?.disabled === false`), SLOW);
    await clickFirst(app, '[data-testid="sync-button"]');
    await waitContent('[data-testid="sync-people"]', defaultUser.email);
    assert.equal(await rows(), 0, `${language}: no request yet`);

    // Asked while the dialog is open: the request shows in it.
    await app.service.command({ ask: { show: online.id, user: carla, kind: "access" } });
    await waitContent('[data-testid="sync-request"]', `carla@example.ch · ${words.wants}`);
    if (end === "taken back") {
      await app.service.command({ withdraw_requests: { show: online.id } });
      await waitRows(`${language}: the request taken back to go`, 0);
    } else if (end === "taken back while accepted") {
      // Taken back while the dialog's look at the requests waits on the web service: the dialog
      // still offers to accept it, and accepting it is refused as answered already; then it goes.
      await app.service.command({ hold: `/api/shows/${online.id}/requests` });
      try {
        const { withdrawn } = await app.service.command({ withdraw_requests: { show: online.id } });
        assert.equal(withdrawn, 1);
        await clickReading(app, '[data-testid="sync-request"] button', words.accept);
        await waitContent('[data-testid="sync-requests-section"]', words.answered);
        await app.screenshot("request-answered-already");
      } finally {
        await app.service.command({ release: null });
      }
      await waitRows(`${language}: the request answered already to go`, 0);
      // The answer stays with the request it answered, in a row of its own without buttons.
      await waitContent('[data-testid="sync-request-answered"]', words.answered);
      await app.screenshot("request-answered-gone");
      assert.ok(!(await contentOf('[data-testid="sync-people"]')).includes("carla@example.ch"), `${language}: Carla is no member`);
    } else {
      // Accepted: Carla is among the people without the dialog being opened again.
      await clickReading(app, '[data-testid="sync-request"] button', words.accept);
      await waitContent('[data-testid="sync-people"]', "carla@example.ch");
      await waitRows(`${language}: the accepted request to go`, 0);
      await app.service.command({ remove_member: { show: online.id, user: carla } });
    }
  }
});

// The words of the open-with-key dialog in each language.
const KEY_WORDS = {
  fr: { menu: "Ouvrir avec la clé", go: "Ouvrir", ask: "Demander l’accès", waiting: "Demande envoyée, en attente", refused: "Demander l’accès · refusée", withdraw: "Retirer la demande", withdrawn: "Demander l’accès · retirée" },
  de: { menu: "Mit dem Schlüssel öffnen", go: "Öffnen", ask: "Zugang anfragen", waiting: "Anfrage gesendet, ausstehend", refused: "Zugang anfragen · abgelehnt", withdraw: "Anfrage zurückziehen", withdrawn: "Zugang anfragen · zurückgezogen" },
  it: { menu: "Aprire con la chiave", go: "Aprire", ask: "Chiedere l’accesso", waiting: "Richiesta inviata, in attesa", refused: "Chiedere l’accesso · rifiutata", withdraw: "Ritirare la richiesta", withdrawn: "Chiedere l’accesso · ritirata" },
};

test("a request for access sent from the open-with-key dialog is answered on the owner's office: the dialog opens the show once accepted, or says it was refused; taken back, it reads withdrawn (fr, de, it)", async () => {
  // The event's online show now belongs to another office: Beat owns it alone, and this computer
  // has no copy of it. Beat's office answers the requests through the web service.
  const { id: beat } = await app.service.command({ add_user: { name: "Beat Keller", email: "beat@example.ch", password: "beat-secret-1" } });
  const [online] = await onlineShows();
  for (const [language, accept] of [["fr", true], ["de", false], ["it", true]]) {
    const words = KEY_WORDS[language];
    await app.service.command({ give_show: { show: online.id, to: beat } });
    await app.session.execute(`localStorage.setItem("language", arguments[0]); location.hash = "#/"`, language);
    if ((await app.call("library")).some((each) => each.id === onlineName)) await app.call("delete_show", { show: onlineName });
    await app.reload();

    await clickFirst(app, '[data-testid="import-menu"]');
    await clickReading(app, '[role="menuitem"]', words.menu);
    await typeInto(app, '[data-testid="open-key-form"] input', accessKey);
    await clickReading(app, '[role="dialog"] button', words.go);
    await waitContent('[data-testid="open-key-owned"]', "Beat Keller");
    // Asked, then taken back: the dialog says so, and offers to ask again.
    await clickReading(app, '[data-testid="open-key-owned"] button', words.ask);
    await waitContent('[data-testid="open-key-owned"]', words.waiting);
    await clickReading(app, '[data-testid="open-key-owned"] button', words.withdraw);
    await waitContent('[data-testid="request-answered"]', words.withdrawn);
    if (language === "fr") await app.screenshot("request-withdrawn");
    await clickReading(app, '[data-testid="open-key-owned"] button', words.ask);
    await waitContent('[data-testid="open-key-owned"]', words.waiting);

    const { answered } = await app.service.command({ answer_requests: { show: online.id, accept } });
    assert.equal(answered, 1, `${language}: the request reached the owner`);
    if (accept) {
      const expected = `#/show/${encodeURIComponent(onlineName)}/classes`;
      await waitUntil(`${language}: the show to open once the request is accepted`, async () => (await app.session.url()).endsWith(expected), SLOW);
      await waitContent("body", "Sautherin");
      const opened = (await app.call("library")).find((each) => each.id === onlineName);
      assert.equal(opened?.online, true, `${language}: the show is linked to the web service`);
      assert.notEqual(opened.role, "owner", `${language}: the show is Beat's`);
    } else {
      await waitContent('[data-testid="request-answered"]', words.refused);
      await waitContent('[data-testid="open-key-owned"]', words.ask);
      assert.equal((await app.call("library")).some((each) => each.id === onlineName), false, `${language}: nothing downloaded`);
      await app.screenshot("request-refused");
    }
  }
  await app.screenshot("opened-after-acceptance");
});
