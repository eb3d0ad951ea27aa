// Client of the desktop shell's page interface. The shell registers one
// script message handler, "corvano", that answers every message with a reply:
// the message is {command, args}, the reply the command's JSON answer, or a
// rejection whose message is the failure's text. Native-to-page events arrive
// through window.__corvanoEvent(name, payload), which the shell evaluates on
// its main loop.
//
// This module is loaded on first use only, so a page in an ordinary browser
// never loads it.

export type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

interface ShellHandler {
  postMessage(message: unknown): Promise<unknown>;
}

interface ShellWindow {
  webkit?: { messageHandlers?: { corvano?: ShellHandler } };
  __corvanoEvent?: (name: string, payload: unknown) => void;
}

const listeners = new Map<string, Set<(payload: unknown) => void>>();

function shellWindow(): ShellWindow {
  return window as unknown as ShellWindow;
}

export function shellPresent(): boolean {
  return typeof shellWindow().webkit?.messageHandlers?.corvano?.postMessage === "function";
}

// Sends one native command and gives its answer; a failure is thrown as it
// came (an error or a text).
export async function invoke(command: string, args: Record<string, unknown>): Promise<unknown> {
  const handler = shellWindow().webkit?.messageHandlers?.corvano;
  if (!handler) throw new Error("the Corvano window is not there");
  // The shell answers with the JSON text of the value, so that null, numbers
  // and nested objects arrive exactly as the native side wrote them.
  const reply = await handler.postMessage({ command, args: JSON.parse(JSON.stringify(args)) });
  return typeof reply === "string" ? (JSON.parse(reply) as unknown) : reply;
}

// Starts listening to a native event; the returned function stops it.
export function listen(name: string, listener: (payload: unknown) => void): () => void {
  const win = shellWindow();
  if (!win.__corvanoEvent) {
    win.__corvanoEvent = (event, payload) => {
      for (const each of [...(listeners.get(event) ?? [])]) each(payload);
    };
  }
  let set = listeners.get(name);
  if (!set) listeners.set(name, (set = new Set()));
  set.add(listener);
  return () => {
    set.delete(listener);
  };
}
