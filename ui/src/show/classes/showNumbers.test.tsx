// The show numbers' dialog says what fixed numbers are: one number per rider and horse pair,
// kept in all the pair's classes (a rider with two horses has two numbers).

import { screen } from "@testing-library/react";
import { expect, it, vi } from "vitest";
import { renderInShow } from "../showTesting";
import { ShowNumbersDialog } from "./ClassesDialogs";

vi.mock("../../bridge", () => ({ callCommand: vi.fn() }));

it.each([
  ["fr", "Avec des numéros fixes, chaque couple cavalier-cheval garde son numéro dans toutes ses épreuves du concours\u202f: un cavalier avec deux chevaux a deux numéros."],
  ["de", "Mit festen Nummern behält jedes Paar aus Reiter und Pferd seine Nummer in allen seinen Prüfungen des Turniers: Ein Reiter mit zwei Pferden hat zwei Nummern."],
  ["it", "Con i numeri fissi ogni coppia cavaliere-cavallo mantiene il suo numero in tutte le sue gare del concorso: un cavaliere con due cavalli ha due numeri."],
] as const)("in %s the fixed numbers' hint gives each rider and horse pair its number", (language, hint) => {
  renderInShow(<ShowNumbersDialog open onOpenChange={() => {}} fixed={false} assigned={false} rows={[]} />, language);
  expect(screen.getByRole("dialog").textContent).toContain(hint);
});
