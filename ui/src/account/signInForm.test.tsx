import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { LanguageProvider } from "../i18n/I18n";
import type { Language } from "../i18n/language";
import { SignInForm } from "./SignInForm";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), inShell: false }));
vi.mock("../bridge", () => bridge);

function mount(language: Language) {
  render(
    <LanguageProvider language={language}>
      <SignInForm done={vi.fn()} />
    </LanguageProvider>,
  );
  return screen.getByTestId("sign-in-form");
}

function fill(form: HTMLElement, values: { name?: string; email?: string; password?: string }) {
  const name = form.querySelector('input[autocomplete="name"]');
  if (values.name !== undefined && name) fireEvent.change(name, { target: { value: values.name } });
  if (values.email !== undefined) fireEvent.change(form.querySelector('input[type="email"]')!, { target: { value: values.email } });
  if (values.password !== undefined) fireEvent.change(form.querySelector('input[type="password"]')!, { target: { value: values.password } });
}

describe("sign-in form checks", () => {
  beforeEach(() => bridge.callCommand.mockReset());
  afterEach(() => cleanup());

  it.each([
    ["de", { name: "Anna", email: "a@x.ch", password: "123456789" }, "password", "Das Passwort muss 10 bis 200 Zeichen lang sein."],
    ["it", { name: "", email: "a@x.ch", password: "1234567890" }, "name", null],
    ["fr", { name: "Anna", email: "anna.x.ch", password: "1234567890" }, "email", "Cette adresse e-mail n’est pas valable."],
    ["de", { name: "Anna", email: "", password: "1234567890" }, "email", "Bitte die E-Mail-Adresse eingeben."],
  ] as const)("%s: creating an account with %o says so and sends nothing", (language, values, field, shown) => {
    const form = mount(language);
    fireEvent.click(screen.getAllByRole("tab")[1]);
    fill(form, values);
    fireEvent.submit(form);
    const alert = screen.getByRole("alert");
    if (shown) expect(alert.textContent).toBe(shown);
    expect(alert.textContent).not.toMatch(/Use at least|Please|characters/);
    expect(form.querySelector(`[aria-invalid="true"]`)?.getAttribute("autocomplete")).toMatch(field === "password" ? /password/ : field);
    expect(bridge.callCommand).not.toHaveBeenCalled();
  });

  it("signs in with any password but an empty one, and creates an account with ten characters", async () => {
    bridge.callCommand.mockResolvedValue({ ok: true });
    const form = mount("it");
    fill(form, { email: "a@x.ch", password: "" });
    fireEvent.submit(form);
    expect(screen.getByRole("alert").textContent).toBe("Inserire la password.");
    fill(form, { password: "short" });
    fireEvent.submit(form);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenCalledWith("sign_in", { email: "a@x.ch", password: "short" }));
    await waitFor(() => expect(form.querySelector('button[type="submit"]')!.hasAttribute("disabled")).toBe(false));
    fireEvent.click(screen.getAllByRole("tab")[1]);
    fill(form, { name: "Anna", password: "1234567890" });
    fireEvent.submit(form);
    await waitFor(() => expect(bridge.callCommand).toHaveBeenLastCalledWith("sign_up", { name: "Anna", email: "a@x.ch", password: "1234567890", language: "it" }));
  });

  it("lets the form check itself rather than the web engine", () => {
    expect((mount("fr") as HTMLFormElement).noValidate).toBe(true);
  });
});
