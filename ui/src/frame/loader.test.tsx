import { act, render, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { useLoader } from "./loader";

// A view command whose answers come when the test says: each call waits for its own release.
function pendingCalls() {
  const calls: { version: number; release(answer?: string): void; fail(text: string): void }[] = [];
  const load = (version: number) =>
    new Promise<string>((resolve, reject) => {
      calls.push({ version, release: (answer = `answer ${version}`) => resolve(answer), fail: (text) => reject(new Error(text)) });
    });
  return { calls, load };
}

function View({ version, load }: { version: number; load: (version: number) => Promise<string> }) {
  const view = useLoader(() => load(version), [version]);
  return <span data-testid="view">{view.error ?? view.data ?? "none"}</span>;
}

const shown = () => screen.getByTestId("view").textContent;

describe("the view loader", () => {
  it("asks once more, with the latest values, for all the changes made while a call runs", async () => {
    const { calls, load } = pendingCalls();
    const { rerender } = render(<View version={1} load={load} />);
    for (const version of [2, 3, 4]) rerender(<View version={version} load={load} />);
    expect(calls.map((c) => c.version)).toEqual([1]);
    await act(async () => calls[0].release());
    // The first answer is out of date: it is not shown, and the one call more is for version 4.
    expect(shown()).toBe("none");
    expect(calls.map((c) => c.version)).toEqual([1, 4]);
    await act(async () => calls[1].release());
    expect(shown()).toBe("answer 4");
    rerender(<View version={5} load={load} />);
    expect(calls.map((c) => c.version)).toEqual([1, 4, 5]);
    // The previous answer stays until the next one comes; a failure of the latest call shows.
    expect(shown()).toBe("answer 4");
    await act(async () => calls[2].fail("the show is closed"));
    expect(shown()).toBe("the show is closed");
  });

  it("drops the answer of a call that ends after the screen closed", async () => {
    const { calls, load } = pendingCalls();
    const { unmount, rerender } = render(<View version={1} load={load} />);
    rerender(<View version={2} load={load} />);
    unmount();
    await act(async () => calls[0].release());
    expect(calls).toHaveLength(1);
  });
});
