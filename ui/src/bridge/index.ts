// The page's only road to the native side. Inside the desktop shell each
// operation uses the shell's native commands (call, update_check,
// update_install) and its dialog and opener; in an ordinary browser it talks
// HTTP to the development server. Office failures reach the screens already
// translated (setMessageTranslator); the update commands' texts do not.

import { pickFile, postCommand, uploadFile } from "./browser";
import { failureText, translateMessage } from "./messages";

export { pickFile, uploadFile } from "./browser";
export type { UploadedFile } from "./browser";
export { setMessageTranslator } from "./messages";
export type { MessageTranslator } from "./messages";

declare global {
  interface Window {
    showSaveFilePicker?: (options: {
      suggestedName?: string;
      types?: { description: string; accept: Record<string, string[]> }[];
    }) => Promise<FileSystemFileHandleLike>;
  }
}

interface FileSystemFileHandleLike {
  name: string;
  createWritable(): Promise<{ write(data: BlobPart): Promise<void>; close(): Promise<void> }>;
}

export interface UpdateCheck {
  current: string;
  on: boolean;
  version?: string;
  date?: unknown;
}

export type UpdateProgress = { done: number; total: number | null } | { installing: true };

type Args = Record<string, unknown>;

function detectShell(): boolean {
  const handlers = (window as unknown as { webkit?: { messageHandlers?: { corvano?: { postMessage?: unknown } } } })
    .webkit?.messageHandlers;
  return typeof handlers?.corvano?.postMessage === "function";
}

// True inside the desktop shell; computed once when the page loads.
export const inShell: boolean = typeof window !== "undefined" && detectShell();

const shell = () => import("./shell");

export async function callCommand<T = unknown>(command: string, args: Args = {}): Promise<T> {
  if (!inShell) return (await postCommand(command, args)) as T;
  const { invoke } = await shell();
  try {
    return (await invoke("call", { command, args })) as T;
  } catch (failure) {
    throw new Error(translateMessage(failureText(failure)));
  }
}

export async function openFile(extensions: string[], filterName: string): Promise<string | null> {
  if (!inShell) {
    const file = await pickFile(extensions);
    if (!file) return null;
    return (await uploadFile(file.name, file)).path;
  }
  const { invoke } = await shell();
  const chosen = await invoke("dialog.open", { multiple: false, filters: [{ name: filterName, extensions }] });
  return typeof chosen === "string" ? chosen : null;
}

/** A kind of file a save dialog offers, by its name. */
export interface FileKind {
  name: string;
  extension: string;
}

/** `kinds`, when given, are the kinds of file the dialog offers by name (the first is the proposed
 * name's); else one filter "Corvano" with the extension. */
export async function saveFile(
  name: string,
  extension: string,
  write: (path: string) => Promise<unknown>,
  kinds?: FileKind[],
): Promise<string | null> {
  const offered = kinds ?? [{ name: "Corvano", extension }];
  if (inShell) {
    const { invoke } = await shell();
    const chosen = await invoke("dialog.save", {
      defaultPath: name,
      filters: offered.map((kind) => ({ name: kind.name, extensions: [kind.extension] })),
    });
    if (typeof chosen !== "string") return null;
    await write(chosen);
    return chosen;
  }
  let handle: FileSystemFileHandleLike | null = null;
  if (typeof window.showSaveFilePicker === "function") {
    try {
      handle = await window.showSaveFilePicker({
        suggestedName: name,
        types: kinds
          ? kinds.map((kind) => ({ description: kind.name, accept: { "application/octet-stream": [`.${kind.extension}`] } }))
          : [{ description: name, accept: { "application/octet-stream": [`.${extension}`] } }],
      });
    } catch (failure) {
      if (failure instanceof DOMException && failure.name === "AbortError") return null;
      handle = null;
    }
  }
  const { path, url } = await uploadFile(name);
  await write(path);
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  const bytes = await response.blob();
  if (handle) {
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
    return handle.name;
  }
  const address = URL.createObjectURL(bytes);
  const link = document.createElement("a");
  link.href = address;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), 60_000);
  return name;
}

function decodeBase64(text: string): Uint8Array<ArrayBuffer> {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** Where a print was written, and whether a program opened it. */
export interface Printed {
  path: string;
  name: string;
  /** False when no program of this computer opens the PDF (the file is written all the same). */
  opened: boolean;
}

export async function printAndOpen(args: Args): Promise<Printed> {
  if (inShell) {
    const { path, name } = await callCommand<{ path: string; name: string }>("print", args);
    const { invoke } = await shell();
    const answer = (await invoke("opener.open", { path })) as { opened?: boolean } | null;
    return { path, name, opened: answer?.opened !== false };
  }
  // The tab opens before any waiting, so that the browser allows it.
  const tab = window.open("", "_blank");
  try {
    const { pdf, name, path } = await callCommand<{ pdf: string; name: string; path: string }>("print", { ...args, inline: true });
    const { url } = await uploadFile(name, new Blob([decodeBase64(pdf)], { type: "application/pdf" }));
    if (tab) tab.location.href = url;
    else window.open(url, "_blank");
    return { path, name, opened: true };
  } catch (failure) {
    tab?.close();
    throw failure;
  }
}

/** Opens a folder of printed files with the desktop's file manager (inside the shell only). */
export async function openPrintsFolder(folder: string): Promise<void> {
  if (!inShell) return;
  const { invoke } = await shell();
  try {
    await invoke("opener.open", { folder });
  } catch (failure) {
    throw new Error(translateMessage(failureText(failure)));
  }
}

export async function checkForUpdate(): Promise<UpdateCheck | null> {
  if (!inShell) return null;
  const { invoke } = await shell();
  try {
    return (await invoke("update_check", {})) as UpdateCheck;
  } catch (failure) {
    throw new Error(failureText(failure));
  }
}

export async function installUpdate(progress: (payload: UpdateProgress) => void): Promise<void> {
  const { invoke, listen } = await shell();
  const stop = listen("update-progress", (payload) => progress(payload as UpdateProgress));
  try {
    await invoke("update_install", {});
  } catch (failure) {
    throw new Error(failureText(failure));
  } finally {
    stop();
  }
}
