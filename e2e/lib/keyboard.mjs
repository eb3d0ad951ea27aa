// Keys and pointer steps of the entry tests, sent through WebDriver's actions as a person at the
// keyboard sends them (to whatever has the focus), and what the page shows of the focus.
//
//   await press(app, "8", KEY.enter);          // types 8, then Enter
//   await press(app, KEY.down, KEY.down);      // two quick arrows
//   await chord(app, KEY.control, "z");        // Ctrl+Z
//   await focusedIn(app, '[data-testid="toast"]')

export const KEY = {
  enter: "\uE007",
  tab: "\uE004",
  backspace: "\uE003",
  escape: "\uE00C",
  up: "\uE013",
  down: "\uE015",
  shift: "\uE008",
  control: "\uE009",
  alt: "\uE00A",
};

function send(app, actions) {
  return app.session.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
}

// Each piece is a key (one of KEY) or a text typed letter by letter.
export function press(app, ...pieces) {
  const keys = pieces.flatMap((piece) => (Object.values(KEY).includes(piece) ? [piece] : [...piece]));
  return send(app, keys.flatMap((key) => [{ type: "keyDown", value: key }, { type: "keyUp", value: key }]));
}

// The same keys with a pause before each key after the first, as a person types: `pause` is the
// milliseconds between two keys, or a function of the key's place (from 1) that answers them.
export function pressPaced(app, pause, ...pieces) {
  const keys = pieces.flatMap((piece) => (Object.values(KEY).includes(piece) ? [piece] : [...piece]));
  const wait = typeof pause === "function" ? pause : () => pause;
  return send(
    app,
    keys.flatMap((key, at) => [...(at > 0 ? [{ type: "pause", duration: wait(at) }] : []), { type: "keyDown", value: key }, { type: "keyUp", value: key }]),
  );
}

// Keys held together: the first ones held while the last is pressed.
export function chord(app, ...keys) {
  return send(app, [...keys.map((key) => ({ type: "keyDown", value: key })), ...keys.reverse().map((key) => ({ type: "keyUp", value: key }))]);
}

// Whether the focused element lies inside the first element of the selector.
export function focusedIn(app, css) {
  return app.session.execute("const box = document.querySelector(arguments[0]); return !!box && box.contains(document.activeElement)", css);
}

// What the focused element is: its tag, its accessible name and its value.
export function focused(app) {
  return app.session.execute(`
    const el = document.activeElement;
    return el ? { tag: el.tagName.toLowerCase(), label: el.getAttribute("aria-label"), value: el.value ?? null, testid: el.dataset?.testid ?? null } : null;`);
}

// Opens a class's page at the given hash route and waits for it.
export async function openClass(app, show, classId, number) {
  await app.session.execute(`location.hash = "#/show/" + encodeURIComponent(arguments[0]) + "/classes/" + encodeURIComponent(arguments[1])`, show, classId);
  await app.waitForText('[data-testid="class-page"]', number);
}

// Sets up a dressage class of the practice show with at least two entries, judges C and E and a
// programme: answers { id, number, sheets } (its sheets view).
export async function dressageWithJudges(app, show) {
  const view = await app.call("show", { show });
  const published = view.not_set_up.find((row) => row.discipline === "CD" && row.entries >= 2);
  const { class: id } = await app.call("set_up_class", { show, published: published.id });
  const officials = await app.call("find_officials", { show, query: "" });
  for (const [k, letter] of ["C", "E"].entries()) await app.call("set_role", { show, class: id, person: officials[k].person, role: "DRI", letter });
  let sheets = await app.call("sheets", { show, class: id });
  if (!sheets.riders.some((rider) => rider.programme !== null)) {
    const [programme] = await app.call("programmes", { show, class: id });
    await app.call("edit_class", { show, class: id, programme: programme.id });
    sheets = await app.call("sheets", { show, class: id });
  }
  return { id, number: published.number, sheets };
}

// Makes the page's timers fire 150 ms late, as on a loaded machine, while keys still come at the
// keyboard's pace: whatever the page does "a moment later" comes after the next keys. Answers a
// function that puts the timers right again.
export async function lateTimers(app) {
  await app.session.execute(`
    window.__onTime = window.setTimeout;
    window.setTimeout = (run, millis, ...rest) => window.__onTime(run, (millis ?? 0) + 150, ...rest);`);
  return () => app.session.execute("window.setTimeout = window.__onTime");
}

// A jump that goes nowhere (a starter who does not start, a number on no line): Ctrl+J, the number
// and Enter, then at once the keys meant for the starter. Waits until the box's note says `says`
// and names the number, checks that the box kept the focus, and empties it with Escape.
export async function jumpNowhere(app, number, says, ...typedOn) {
  await chord(app, KEY.control, "j");
  await press(app, number, KEY.enter, ...typedOn);
  const note = await app.waitForText('[data-testid="jump-note"]', says);
  if (!note.includes(number)) throw new Error(`the jump box's note does not name ${number}: ${note}`);
  const now = await focused(app);
  if (now?.testid !== "jump-box") throw new Error(`the focus left the jump box for ${JSON.stringify(now)}`);
  await press(app, KEY.escape);
}
