import { beforeEach, describe, expect, it } from "vitest";
import { formatPlace, parsePlace } from "./place";
import { preferences } from "./preferences";
import { shortcutOf } from "./shortcuts";
import { readChoice } from "./storage";
import { ACCENTS, nextThemeChoice, THEME_CHOICES } from "./theme";
import { readZoom, stepZoom, zoomStep } from "./zoom";

describe("places", () => {
  it.each([
    ["#/", { view: "classes" }],
    ["", { view: "classes" }],
    ["#/show/", { view: "classes" }],
    ["#/archives", { view: "classes", archives: true }],
    ["#/show/a%20b/nowhere", { show: "a b", view: "classes" }],
    ["#/show/s/combined", { show: "s", view: "combined" }],
    ["#/show/s/classes/12?entry=7", { show: "s", view: "classes", class: "12", entry: 7 }],
    ["#/show/s/classes/12?entry=0", { show: "s", view: "classes", class: "12" }],
    ["#/show/s/classes/12?entry=x", { show: "s", view: "classes", class: "12" }],
    ["#show/s/participants?peek=r%2F1", { show: "s", view: "participants", peek: "r/1" }],
    ["#/show/%E0%A4%A/history", { show: "%E0%A4%A", view: "history" }],
  ])("%s", (fragment, place) => {
    expect(parsePlace(fragment)).toEqual(place);
  });

  it("formats what it parses", () => {
    expect(formatPlace({ show: "a b", view: "classes", class: "12", entry: 7 })).toBe("#/show/a%20b/classes/12?entry=7");
    expect(formatPlace({ view: "classes", archives: true })).toBe("#/archives");
    expect(formatPlace({ view: "history" })).toBe("#/");
    const place = { show: "Été/2026", view: "participants" as const, peek: "x y", entry: 3 };
    expect(parsePlace(formatPlace(place))).toEqual(place);
  });
});

describe("stored preferences", () => {
  beforeEach(() => localStorage.clear());

  it("fall back to the default for values that are not allowed", () => {
    localStorage.setItem("accent", "rose");
    localStorage.setItem("theme", "blue");
    expect(readChoice("accent", ACCENTS, "corail")).toBe("corail");
    expect(readChoice("theme", THEME_CHOICES, "system")).toBe("system");
    localStorage.setItem("accent", "laiton");
    expect(readChoice("accent", ACCENTS, "corail")).toBe("laiton");
    expect(nextThemeChoice("system")).toBe("light");
    expect(nextThemeChoice("dark")).toBe("system");
  });

  it("survive a storage that refuses to work", () => {
    const original = Storage.prototype.getItem;
    Storage.prototype.getItem = () => {
      throw new Error("denied");
    };
    try {
      expect(readZoom()).toBe(1);
      expect(readChoice("theme", THEME_CHOICES, "system")).toBe("system");
    } finally {
      Storage.prototype.getItem = original;
    }
  });

  it("step the zoom within its eleven steps", () => {
    for (const stored of ["1.25", "abc"]) {
      localStorage.setItem("zoom", stored);
      expect(readZoom()).toBe(1);
    }
    expect(zoomStep(1.5, 1)).toBe(1.5);
    expect(zoomStep(0.5, -1)).toBe(0.5);
    expect(zoomStep(1.3, 0)).toBe(1);
    expect(zoomStep(1.25, 1)).toBe(1.1);
    localStorage.setItem("zoom", "0.9");
    let announced = 0;
    window.addEventListener("zoom", (event) => (announced = (event as CustomEvent<number>).detail), { once: true });
    stepZoom(1);
    expect(localStorage.getItem("zoom")).toBe("1");
    expect(announced).toBe(1);
  });
});

describe("shortcuts", () => {
  const calls: string[] = [];
  const handlers = {
    undo: () => calls.push("undo"),
    redo: () => calls.push("redo"),
    toggleSidebar: () => calls.push("fold"),
    navigate: (digit: number) => calls.push(`go ${digit}`),
  };
  const press = (init: KeyboardEventInit, target: Element = document.body) => {
    const event = new KeyboardEvent("keydown", init);
    Object.defineProperty(event, "target", { value: target });
    const action = shortcutOf(event, handlers);
    action?.();
    return action !== null;
  };

  beforeEach(() => {
    calls.length = 0;
    document.body.innerHTML = "";
  });

  it("undo and redo unless the focus is in a text field", () => {
    expect(press({ key: "z", ctrlKey: true })).toBe(true);
    expect(press({ key: "Z", ctrlKey: true, shiftKey: true })).toBe(true);
    expect(press({ key: "y", ctrlKey: true })).toBe(true);
    expect(press({ key: "y", metaKey: true })).toBe(false);
    expect(press({ key: "z", ctrlKey: true, altKey: true })).toBe(false);
    const input = document.createElement("input");
    expect(press({ key: "z", ctrlKey: true }, input)).toBe(false);
    const row = document.createElement("tr");
    expect(press({ key: "z", metaKey: true }, row)).toBe(true);
    expect(calls).toEqual(["undo", "redo", "redo", "undo"]);
  });

  it("fold and navigate only while no dialog or menu is open", () => {
    expect(press({ key: "b", ctrlKey: true })).toBe(true);
    expect(press({ key: "b", ctrlKey: true, shiftKey: true })).toBe(false);
    expect(press({ key: "3", metaKey: true })).toBe(true);
    expect(press({ key: "7", ctrlKey: true })).toBe(false);
    document.body.innerHTML = '<div role="menu"></div>';
    expect(press({ key: "b", ctrlKey: true })).toBe(false);
    expect(press({ key: "2", ctrlKey: true })).toBe(false);
    expect(calls).toEqual(["fold", "go 3"]);
  });

  it("zoom on every screen", () => {
    localStorage.setItem("zoom", "1.5");
    const none = {};
    const zoomIn = new KeyboardEvent("keydown", { key: "+", ctrlKey: true });
    shortcutOf(zoomIn, none)?.();
    expect(readZoom()).toBe(1.5);
    shortcutOf(new KeyboardEvent("keydown", { key: "0", ctrlKey: true }), none)?.();
    expect(readZoom()).toBe(1);
    expect(shortcutOf(new KeyboardEvent("keydown", { key: "z", ctrlKey: true }), none)).toBeNull();
  });
});


describe("the page's stored keys", () => {
  beforeEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  it("read their defaults and keep what is written", () => {
    expect(preferences.classTab()).toBe("list");
    expect(preferences.cardPaper()).toBe("a4");
    expect(preferences.labelSheet()).toBe("3475");
    expect(preferences.startListColumns()).toEqual(["remarks"]);
    expect(preferences.classesTab()).toBe("programme");
    expect(preferences.officialsTab()).toBe("event");
    expect(preferences.letterText("s")).toBe("");
    localStorage.setItem("start-list-columns-2", "{broken");
    expect(preferences.startListColumns()).toEqual(["remarks"]);
    preferences.setStartListColumns(["town", "club"]);
    expect(preferences.startListColumns()).toEqual(["town", "club"]);
    preferences.setStartListColumns(null);
    expect(localStorage.getItem("start-list-columns-2")).toBeNull();
    preferences.setClassesTab("combined");
    expect(sessionStorage.getItem("classes-tab")).toBe("combined");
    preferences.setLetterText("a b", "Bonjour");
    expect(localStorage.getItem("letter-text:a b")).toBe("Bonjour");
  });
});
