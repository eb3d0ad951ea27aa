// Dialogs left with Escape open empty next time: a search or a reason typed before is gone.

import { fireEvent, screen, waitFor } from "@testing-library/react";
import { useState, type ReactNode } from "react";
import { beforeEach, expect, it, vi } from "vitest";
import { ReferenceDataDialog } from "../frame/settings/ReferenceDataDialog";
import { Confirm } from "../widgets/Dialog";
import { FindOfficialDialog } from "./officials/FindOfficialDialog";
import { renderInShow } from "./showTesting";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn() }));
vi.mock("../bridge", () => bridge);

beforeEach(() => {
  bridge.callCommand.mockReset();
  bridge.callCommand.mockImplementation(async (command: string) => {
    if (command === "find_officials") return [{ person: 5, name: "Anna Muster", town: null, titles: [] }];
    if (command === "reference_data") return { programmes: [], scoring_tables: [] };
    throw new Error(command);
  });
});

type Dialog = (open: boolean, setOpen: (open: boolean) => void) => ReactNode;

function Opener({ dialog }: { dialog: Dialog }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        open
      </button>
      {dialog(open, setOpen)}
    </>
  );
}

it.each<[string, Dialog, string]>([
  ["the officials' search", (open, setOpen) => <FindOfficialDialog open={open} onOpenChange={setOpen} show="s" listed={new Set()} onPick={() => {}} />, "Nom ou lieu…"],
  ["the reference data's search", (open, setOpen) => <ReferenceDataDialog open={open} onOpenChange={setOpen} show="s" />, "Chercher un programme ou un barème…"],
  ["a confirmation's reason", (open, setOpen) => <Confirm open={open} onOpenChange={setOpen} title="t" message="m" confirmLabel="ok" reasonPlaceholder="raison" onConfirm={() => {}} />, "raison"],
])("%s left with Escape is empty when the dialog opens again", async (_, dialog, placeholder) => {
  renderInShow(<Opener dialog={dialog} />);
  const field = () => screen.getByPlaceholderText(placeholder) as HTMLInputElement;
  fireEvent.change(field(), { target: { value: "mus" } });
  fireEvent.keyDown(field(), { key: "Escape" });
  await waitFor(() => expect(screen.queryByPlaceholderText(placeholder)).toBeNull());
  fireEvent.click(screen.getByText("open"));
  await waitFor(() => expect(field().value).toBe(""));
});
