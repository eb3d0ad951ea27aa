import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useAutoUpdateCheck } from "./UpdatePanel";
import { resetUpdateState, updateState } from "./updateState";

const bridge = vi.hoisted(() => ({ callCommand: vi.fn(), checkForUpdate: vi.fn(), installUpdate: vi.fn(), inShell: true }));
vi.mock("../../bridge", () => bridge);

function Header() {
  useAutoUpdateCheck();
  return null;
}

describe("automatic update check", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    resetUpdateState();
    bridge.checkForUpdate.mockReset().mockResolvedValue({ current: "1.0.0", on: true, version: "1.1.0" });
  });
  afterEach(() => vi.useRealTimers());

  it("runs 3 s after the header shows, not when it is left sooner, and once per page", async () => {
    const first = render(<Header />);
    await act(async () => void vi.advanceTimersByTime(2900));
    first.unmount();
    await act(async () => void vi.advanceTimersByTime(1000));
    expect(bridge.checkForUpdate).not.toHaveBeenCalled();

    const second = render(<Header />);
    await act(async () => void vi.advanceTimersByTime(3000));
    expect(bridge.checkForUpdate).toHaveBeenCalledTimes(1);
    expect(updateState().state?.version).toBe("1.1.0");
    second.unmount();

    render(<Header />);
    await act(async () => void vi.advanceTimersByTime(5000));
    expect(bridge.checkForUpdate).toHaveBeenCalledTimes(1);
  });
});
