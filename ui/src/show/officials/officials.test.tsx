import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { textsFor } from "../../i18n/I18n";
import { renderInShow } from "../showTesting";
import { daysValue } from "./OfficialsScreen";
import { OfficialsDayGrid } from "./OfficialsDayGrid";
import { applyKey, cellFace, keyWithoutRole, positionClash, roleForKey, type ClassHead, type OfficialRow, type OfficialsDay } from "./gridKeys";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), printAndOpen: vi.fn() }));
vi.mock("../../bridge", () => bridge);

namespace officialsTest {
  export const head = (id: string, patch: Partial<ClassHead> = {}): ClassHead => ({
    id,
    number: id.toUpperCase(),
    discipline: "CD",
    letters: "",
    driving: false,
    category: "L",
    time: null,
    scoring: null,
    locked: false,
    ...patch,
  });
  export const dressage = head("d1");
  export const jumping = head("j1", { discipline: "CS" });
  export const driving = head("v1", { driving: true });
  export const row = (person: number, cells: OfficialRow["cells"] = {}): OfficialRow => ({ person, name: `Person ${person}`, town: null, cells });
}
const { head, dressage, jumping, driving, row } = officialsTest;

describe("grid keys", () => {
  it.each([
    ["C on a dressage class", "c", dressage, undefined, { role: "DRI", letter: "C" }],
    ["C on a jumping class", "C", jumping, undefined, undefined],
    ["a letter outside the class's positions", "C", head("d2", { letters: "EHM" }), undefined, undefined],
    ["T on a judge at C", "T", dressage, { role: "DRI", letter: "C", marked: false }, { role: "DRITdj", letter: "C" }],
    ["T again", "t", dressage, { role: "DRITdj", letter: "C", marked: false }, { role: "DRI", letter: "C" }],
    ["T on a driven dressage class", "T", driving, { role: "DRI", letter: "C", marked: false }, undefined],
    ["a letter keeps the youth day", "M", dressage, { role: "DRITdj", letter: "C", marked: false }, { role: "DRITdj", letter: "M" }],
    ["P", "p", jumping, undefined, { role: "P", letter: null }],
    ["G gives a judge", "G", jumping, undefined, { role: "R", letter: null }],
    ["S on jumping is style", "S", jumping, undefined, { role: "co-style", letter: null }],
    ["S on dressage does nothing", "S", dressage, undefined, undefined],
    ["Backspace removes", "Backspace", jumping, undefined, { role: null, letter: null }],
    ["another key", "x", jumping, undefined, undefined],
  ] as const)("%s", (_, key, cls, cell, expected) => {
    expect(roleForKey(key, cls, cell)).toEqual(expected);
  });

  it("a judge with marks moves to another letter but is not made president", () => {
    const marked = row(1, { d1: { role: "DRI", letter: "C", marked: true } });
    expect(applyKey("M", [dressage], marked)).toEqual({ send: [{ class: "d1", role: "DRI", letter: "M" }], kept: [], consumed: true });
    expect(applyKey("P", [dressage], marked)).toEqual({ send: [], kept: ["D1"], consumed: true });
  });

  it("a range skips final classes", () => {
    const classes = [head("a", { discipline: "CS" }), head("b", { discipline: "CS", locked: true }), head("c", { discipline: "CS" }), head("d", { discipline: "CS" })];
    expect(applyKey("P", classes, row(1)).send.map((s) => s.class)).toEqual(["a", "c", "d"]);
  });

  it("cell texts follow the language and two judges at one letter clash", () => {
    expect(cellFace({ role: "R", letter: null, marked: false }, "fr").text).toBe("J");
    expect(cellFace({ role: "R", letter: null, marked: false }, "it").text).toBe("G");
    expect(cellFace({ role: "RW", letter: null, marked: false }, "de").text).toBe("RW");
    expect(cellFace({ role: "DRITdj", letter: "C", marked: false }, "fr")).toEqual({ text: "C·T", tone: "info" });
    const rows = [row(1, { d1: { role: "DRI", letter: "E", marked: false } }), row(2, { d1: { role: "DRITdj", letter: "E", marked: false } }), row(3, { d1: { role: "DRI", letter: "C", marked: false } })];
    expect([1, 2, 3].map((p) => positionClash(rows, p, "d1"))).toEqual([true, true, false]);
  });

  it("knows its keys that give no role in a class", () => {
    const day = [head("p", { discipline: "CA" }), head("d", { letters: "EHCMBKF" })];
    expect(["c", "K", "t", "P", "x", "Enter", "1"].map((k) => keyWithoutRole(k, day))).toEqual(["position", "position", "role", "role", null, null, null]);
  });

  it("days worked are blank or whole", () => {
    expect([daysValue(""), daysValue(" 3 "), daysValue("2.5")]).toEqual([{ valid: true, days: null }, { valid: true, days: 3 }, { valid: false, days: null }]);
  });
});

describe("day grid", () => {
  const day: OfficialsDay = {
    date: "2026-06-14",
    classes: [head("a"), head("b", { discipline: "CS" }), head("c", { discipline: "CS", locked: true }), head("d", { discipline: "CS" }), head("e", { discipline: "CS" })],
    rows: [row(7), row(8)],
  };
  beforeEach(() => {
    bridge.callCommand.mockReset();
    bridge.callCommand.mockResolvedValue({ undo: "set_role" });
  });

  const key = (k: string, shiftKey = false) => act(() => void fireEvent.keyDown(window, { key: k, shiftKey }));

  it("typing C on a dressage cell sends the judge at C", async () => {
    renderInShow(<OfficialsDayGrid show="s" day={day} roles={[]} go={() => {}} />);
    fireEvent.click(screen.getByTestId("cell-7-a"));
    key("Escape");
    key("c");
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("set_role", { show: "s", class: "a", person: 7, role: "DRI", letter: "C" }));
  });

  it("Shift+ArrowRight three times then P sends one set_roles without the final class", async () => {
    renderInShow(<OfficialsDayGrid show="s" day={day} roles={[]} go={() => {}} />);
    fireEvent.click(screen.getByTestId("cell-8-b"));
    for (let i = 0; i < 3; i++) key("ArrowRight", true);
    key("p");
    await waitFor(() =>
      expect(bridge.callCommand).toHaveBeenCalledWith("set_roles", {
        show: "s",
        person: 8,
        roles: ["b", "d", "e"].map((c) => ({ class: c, role: "P", letter: null })),
      }),
    );
  });

  it("the arrows wrap around the classes and the officials", () => {
    renderInShow(<OfficialsDayGrid show="s" day={day} roles={[]} go={() => {}} />);
    fireEvent.click(screen.getByTestId("cell-8-e"));
    key("ArrowRight");
    expect(screen.getByTestId("cell-8-a").dataset.selected).toBe("true");
    key("ArrowDown");
    expect(screen.getByTestId("cell-7-a").dataset.selected).toBe("true");
  });

  // A driving combination's day begins with the class made of its phases, where a judge's letter
  // gives no role: a letter typed there is not lost without a word, it says where letters count, in
  // every language; the next class (its dressage phase) takes it at once.
  it.each([
    ["fr", "« C » ne donne aucun rôle dans l’épreuve 1 : les juges prennent leur lettre dans le dressage et le multitest."],
    ["de", "«C» gibt in Prüfung 1 keine Funktion: Richter erhalten ihren Buchstaben in Dressur und Multitest."],
    ["it", "«C» non dà alcun ruolo nella gara 1: i giudici ricevono la loro lettera nel dressage e nel multitest."],
  ] as const)("in %s a letter typed on a class made of phases says where letters give a role", async (language, notice) => {
    const combination: OfficialsDay = { date: "2026-06-14", classes: [head("p", { number: "1", discipline: "CA" }), head("p-cd", { number: "1", discipline: "CD", driving: true })], rows: [row(7)] };
    renderInShow(<OfficialsDayGrid show="s" day={combination} roles={[]} go={() => {}} />, language);
    fireEvent.click(screen.getByTestId("cell-7-p"));
    key("Escape");
    key("c");
    expect((await screen.findByTestId("toast")).textContent?.replace(/\s+/g, " ")).toContain(notice);
    expect(bridge.callCommand).not.toHaveBeenCalled();
    key("x");
    expect(screen.getAllByTestId("toast")).toHaveLength(1);
    key("ArrowRight");
    key("c");
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("set_role", { show: "s", class: "p-cd", person: 7, role: "DRI", letter: "C" }));
  });

  // The roles of a final class stay until it is reopened: removing its official is refused at
  // once, in the page's words, and nothing is asked nor sent.
  it.each(["fr", "de", "it"] as const)("in %s, removing an official with a role in a final class says it is final and asks nothing", async (language) => {
    const judged: OfficialsDay = { ...day, rows: [row(7, { b: { role: "P", letter: null, marked: false }, c: { role: "P", letter: null, marked: false } })] };
    renderInShow(<OfficialsDayGrid show="s" day={judged} roles={[]} go={() => {}} />, language);
    fireEvent.click(screen.getByLabelText(textsFor(language).t("remove_official_day")));
    const final = await screen.findByTestId("final-roles");
    expect(within(final).getAllByRole("listitem").map((item) => item.textContent)).toEqual([expect.stringMatching(/^C/)]);
    expect(screen.getByText(textsFor(language).t("final_locked").replace(/\s+/g, " "))).toBeTruthy();
    expect(screen.queryByTestId("confirm")).toBeNull();
    expect(bridge.callCommand).not.toHaveBeenCalled();
  });

  it("removing an official without roles sends nothing", async () => {
    renderInShow(<OfficialsDayGrid show="s" day={day} roles={[]} go={() => {}} />);
    fireEvent.click(screen.getAllByLabelText("Retirer de ce jour")[0]);
    fireEvent.click(await screen.findByTestId("confirm"));
    await waitFor(() => expect(screen.queryByTestId("confirm")).toBeNull());
    expect(bridge.callCommand).not.toHaveBeenCalled();
  });
});
