import { beforeEach, describe, expect, it, vi } from "vitest";

type Bridge = typeof import("./index");

interface Sent {
  command: string;
  args: Record<string, unknown>;
}

// Installs a fake shell page interface: `answer` gives the reply of each
// message (a value is sent back as JSON text, as the shell does; a thrown
// value rejects).
function fakeShell(answer: (sent: Sent) => unknown) {
  const sent: Sent[] = [];
  const postMessage = vi.fn(async (message: Sent) => {
    sent.push(message);
    return JSON.stringify(await answer(message));
  });
  vi.stubGlobal("webkit", { messageHandlers: { corvano: { postMessage } } });
  return sent;
}

async function loadBridge(): Promise<Bridge> {
  vi.resetModules();
  return import("./index");
}

function emit(name: string, payload: unknown) {
  (window as unknown as { __corvanoEvent: (n: string, p: unknown) => void }).__corvanoEvent(name, payload);
}

const busyFr = "Corvano est occupé : réessayez dans un instant.";
const translate = (text: string) => (text === "the library is busy" ? busyFr : `?${text}`);

describe("bridge inside the shell", () => {
  let bridge: Bridge;
  let sent: Sent[];
  let reply: (sent: Sent) => unknown;

  beforeEach(async () => {
    reply = () => null;
    sent = fakeShell((message) => reply(message));
    bridge = await loadBridge();
    bridge.setMessageTranslator(translate);
  });

  it("is in the shell and sends args as an empty object when omitted", async () => {
    reply = () => [{ id: "a" }];
    expect(bridge.inShell).toBe(true);
    expect(await bridge.callCommand("library")).toEqual([{ id: "a" }]);
    expect(sent).toEqual([{ command: "call", args: { command: "library", args: {} } }]);
  });

  it("passes answers through unchanged, null and texts included", async () => {
    for (const value of [null, "text", 0, { nested: [1, "2"] }]) {
      reply = () => value;
      expect(await bridge.callCommand("x", { show: "s" })).toEqual(value);
    }
    expect(sent.at(-1)).toEqual({ command: "call", args: { command: "x", args: { show: "s" } } });
  });

  it("translates the office's failure, given as an error or as a text", async () => {
    for (const failure of [new Error("the library is busy"), "the library is busy"]) {
      reply = () => {
        throw failure;
      };
      await expect(bridge.callCommand("show", { show: "s" })).rejects.toThrow(busyFr);
    }
  });

  it("sends no command when a dialog is cancelled", async () => {
    const write = vi.fn();
    reply = () => null;
    expect(await bridge.openFile(["zip"], "Corvano")).toBeNull();
    expect(await bridge.saveFile("show.zip", "zip", write)).toBeNull();
    expect(write).not.toHaveBeenCalled();
    expect(sent.map((s) => s.command)).toEqual(["dialog.open", "dialog.save"]);
    expect(sent[0].args).toEqual({ multiple: false, filters: [{ name: "Corvano", extensions: ["zip"] }] });
    expect(sent[1].args).toEqual({ defaultPath: "show.zip", filters: [{ name: "Corvano", extensions: ["zip"] }] });
  });

  it("writes through the chosen save path and answers it", async () => {
    reply = () => "/tmp/out.xlsx";
    const write = vi.fn(async (path: string) => bridge.callCommand("export_excel", { path }));
    expect(await bridge.saveFile("classes.xlsx", "xlsx", write)).toBe("/tmp/out.xlsx");
    expect(write).toHaveBeenCalledWith("/tmp/out.xlsx");
    expect(sent.at(-1)).toEqual({ command: "call", args: { command: "export_excel", args: { path: "/tmp/out.xlsx" } } });
  });

  it("prints and opens the written file through the opener", async () => {
    reply = (message) => (message.command === "call" ? { path: "/data/prints/s/list.pdf" } : null);
    await bridge.printAndOpen({ show: "s", kind: "start_list" });
    expect(sent).toEqual([
      { command: "call", args: { command: "print", args: { show: "s", kind: "start_list" } } },
      { command: "opener.open", args: { path: "/data/prints/s/list.pdf" } },
    ]);
  });

  it("checks for updates directly, failures untranslated", async () => {
    reply = () => ({ current: "0.1.0", on: true, version: "0.2.0", date: null });
    expect(await bridge.checkForUpdate()).toEqual({ current: "0.1.0", on: true, version: "0.2.0", date: null });
    expect(sent.at(-1)).toEqual({ command: "update_check", args: {} });
    reply = () => {
      throw "Could not fetch a valid release JSON from the remote";
    };
    await expect(bridge.checkForUpdate()).rejects.toThrow(/^Could not fetch a valid release JSON from the remote$/);
  });

  it("passes progress to the installer's listener and stops listening when the install fails", async () => {
    const progress = vi.fn();
    let fail!: (text: string) => void;
    reply = () =>
      new Promise((_, reject) => {
        fail = reject;
      });
    const install = bridge.installUpdate(progress);
    await vi.waitFor(() => expect(sent.at(-1)?.command).toBe("update_install"));
    emit("update-progress", { done: 10, total: null });
    emit("update-progress", { installing: true });
    fail("no update waiting");
    await expect(install).rejects.toThrow("no update waiting");
    emit("update-progress", { done: 20, total: null });
    expect(progress.mock.calls).toEqual([[{ done: 10, total: null }], [{ installing: true }]]);
  });
});

describe("bridge in a browser", () => {
  let bridge: Bridge;
  let fetchMock: ReturnType<typeof vi.fn>;

  beforeEach(async () => {
    fetchMock = vi.fn();
    vi.stubGlobal("fetch", fetchMock);
    bridge = await loadBridge();
    bridge.setMessageTranslator(translate);
  });

  const json = (body: unknown, status = 200) =>
    new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });

  it("posts the command with its arguments, an empty object by default", async () => {
    fetchMock.mockResolvedValue(json([]));
    expect(bridge.inShell).toBe(false);
    expect(await bridge.callCommand("library")).toEqual([]);
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe("/api/library");
    expect(init.method).toBe("POST");
    expect(init.body).toBe("{}");
  });

  it.each([
    ["an error status", () => json({ error: "the library is busy" }, 500), busyFr],
    ["an error status without error", () => new Response("{}", { status: 404, statusText: "Not Found" }), "?Not Found"],
    ["a body that is not JSON", () => new Response("<html>", { status: 502 }), "?Corvano does not answer (502)"],
    ["no answer at all", () => Promise.reject(new TypeError("fetch failed")), "?Corvano does not answer"],
  ])("translates %s", async (_, answer, message) => {
    fetchMock.mockImplementation(answer);
    await expect(bridge.callCommand("show", { show: "s" })).rejects.toThrow(message);
  });

  it("has no updates outside the shell", async () => {
    expect(await bridge.checkForUpdate()).toBeNull();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("opens the print tab at once and closes it when the print fails", async () => {
    const tab = { close: vi.fn(), location: { href: "" } };
    const open = vi.spyOn(window, "open").mockReturnValue(tab as unknown as Window);
    fetchMock.mockResolvedValue(json({ error: "class 12 is final" }, 400));
    await expect(bridge.printAndOpen({ show: "s" })).rejects.toThrow("?class 12 is final");
    expect(open).toHaveBeenCalledWith("", "_blank");
    expect(tab.close).toHaveBeenCalled();
    expect(JSON.parse(fetchMock.mock.calls[0][1].body)).toEqual({ show: "s", inline: true });
  });

  it("uploads the printed PDF and points the tab at it", async () => {
    const tab = { close: vi.fn(), location: { href: "" } };
    vi.spyOn(window, "open").mockReturnValue(tab as unknown as Window);
    fetchMock
      .mockResolvedValueOnce(json({ pdf: btoa("%PDF-1.7"), name: "Start list.pdf" }))
      .mockResolvedValueOnce(json({ path: "/tmp/files/Start list.pdf", url: "/files/Start%20list.pdf" }));
    await bridge.printAndOpen({ show: "s" });
    expect(fetchMock.mock.calls[1][0]).toBe("/files/Start%20list.pdf");
    const uploaded = fetchMock.mock.calls[1][1].body as Blob;
    expect([uploaded.size, uploaded.type]).toEqual([8, "application/pdf"]);
    expect(tab.location.href).toBe("/files/Start%20list.pdf");
    expect(tab.close).not.toHaveBeenCalled();
  });

  it("sends nothing when the save picker is cancelled", async () => {
    vi.stubGlobal("showSaveFilePicker", vi.fn().mockRejectedValue(new DOMException("cancelled", "AbortError")));
    const write = vi.fn();
    expect(await bridge.saveFile("show.zip", "zip", write)).toBeNull();
    expect(write).not.toHaveBeenCalled();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("saves through an upload, the write function and a download", async () => {
    fetchMock
      .mockResolvedValueOnce(json({ path: "/tmp/files/show.zip", url: "/files/show.zip" }))
      .mockResolvedValueOnce(new Response("zip bytes"));
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: vi.fn(() => "blob:x"), revokeObjectURL: vi.fn() }));
    const write = vi.fn(async () => ({}));
    expect(await bridge.saveFile("show.zip", "zip", write)).toBe("show.zip");
    expect(write).toHaveBeenCalledWith("/tmp/files/show.zip");
    expect(fetchMock.mock.calls[0][0]).toBe("/files/show.zip");
  });

  it("gives the fetched file's status when the written file cannot be read", async () => {
    fetchMock
      .mockResolvedValueOnce(json({ path: "/tmp/files/a.xlsx", url: "/files/a.xlsx" }))
      .mockResolvedValueOnce(new Response("", { status: 404 }));
    await expect(bridge.saveFile("a.xlsx", "xlsx", async () => ({}))).rejects.toThrow(/^a\.xlsx: 404$/);
  });

  it("answers null and uploads nothing when the file chooser is cancelled", async () => {
    const click = vi.spyOn(HTMLInputElement.prototype, "click").mockImplementation(function (this: HTMLInputElement) {
      this.dispatchEvent(new Event("cancel"));
    });
    expect(await bridge.openFile(["txt", "csv"], "Veltra")).toBeNull();
    expect((click.mock.contexts[0] as HTMLInputElement).accept).toBe(".txt,.csv");
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
