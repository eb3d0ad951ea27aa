import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import App from "./App";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), setMessageTranslator: vi.fn(), openFile: vi.fn(), saveFile: vi.fn(), inShell: false }));
vi.mock("./bridge", () => bridge);

// The office as the root screen sees it: signed out until `sign_in`, signed out again after `sign_out`.
function office() {
    let signedIn = false;
    bridge.callCommand.mockImplementation(async (command: string) => {
      switch (command) {
        case "account":
          return signedIn
            ? { server: "https://corvano.app", signed_in: true, account: { id: 1, name: "Anna", email: "a@x.ch", language: "fr", server: "https://corvano.app" } }
            : { server: "https://corvano.app", signed_in: false };
        case "sign_in":
          signedIn = true;
          return { ok: true };
        case "sign_out":
          signedIn = false;
          return { server: "https://corvano.app", signed_in: false };
        case "library":
          return [];
        case "online_shows":
          return { ok: true, shows: [], requests: [] };
        case "account_settings":
          return { ok: true, account: { archive_after_weeks: null } };
        default:
          return {};
      }
    });
}

describe("root screen", () => {
  afterEach(() => {
    cleanup();
    bridge.callCommand.mockReset();
    window.location.hash = "";
  });

  it("shows the welcome screen while signed out, the library once signed in, and the welcome screen again after signing out", async () => {
    office();
    window.location.hash = "#/show/E9/classes";
    render(<App />);
    await screen.findByTestId("welcome-screen");
    expect(screen.getByTestId("welcome-server").textContent).toBe("https://corvano.app");
    expect(bridge.callCommand).not.toHaveBeenCalledWith("show", expect.anything());
    window.location.hash = "";

    fireEvent.change(screen.getByLabelText("Adresse e-mail"), { target: { value: "a@x.ch" } });
    fireEvent.change(screen.getByLabelText("Mot de passe"), { target: { value: "secret-secret" } });
    fireEvent.submit(screen.getByTestId("sign-in-form"));
    await screen.findByTestId("library-screen");
    await waitFor(() => expect(screen.getByTestId("account-button").textContent).toContain("Anna"));

    fireEvent.click(screen.getByTestId("account-button"));
    fireEvent.click(await screen.findByText("Se déconnecter"));
    await screen.findByTestId("welcome-screen");
    expect(screen.queryByTestId("library-screen")).toBeNull();
  });

  it("shows only the account's failure when the account cannot be read", async () => {
    bridge.callCommand.mockRejectedValue(new Error("Le trousseau est verrouillé."));
    render(<App />);
    await screen.findByText("Le trousseau est verrouillé.");
    expect(screen.queryByTestId("welcome-screen")).toBeNull();
    expect(screen.queryByTestId("library-screen")).toBeNull();
  });
});
