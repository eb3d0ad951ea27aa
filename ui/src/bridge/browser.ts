// Browser mode: the page is served by corvano-dev-server (or by Vite with its
// proxy to it), which relays commands and keeps files where the office can
// reach them.

import { translateMessage } from "./messages";

export interface UploadedFile {
  path: string;
  url: string;
}

async function readJson(response: Response): Promise<{ ok: true; body: unknown } | { ok: false }> {
  try {
    return { ok: true, body: (await response.json()) as unknown };
  } catch {
    return { ok: false };
  }
}

function errorOf(body: unknown): string | undefined {
  if (typeof body === "object" && body !== null && "error" in body) {
    const error = (body as { error: unknown }).error;
    if (typeof error === "string") return error;
  }
  return undefined;
}

export async function postCommand(command: string, args: Record<string, unknown>): Promise<unknown> {
  let response: Response;
  try {
    response = await fetch(`/api/${command}`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(args),
    });
  } catch {
    throw new Error(translateMessage("Corvano does not answer"));
  }
  const read = await readJson(response);
  if (!read.ok) throw new Error(translateMessage(`Corvano does not answer (${response.status})`));
  if (!response.ok) throw new Error(translateMessage(errorOf(read.body) ?? response.statusText));
  return read.body;
}

// Lets the user choose a file; null when the chooser is cancelled.
export function pickFile(extensions: string[]): Promise<File | null> {
  return new Promise((resolve) => {
    const input = document.createElement("input");
    input.type = "file";
    input.accept = extensions.map((extension) => `.${extension}`).join(",");
    input.addEventListener("change", () => resolve(input.files?.[0] ?? null), { once: true });
    input.addEventListener("cancel", () => resolve(null), { once: true });
    input.click();
  });
}

export async function uploadFile(name: string, body?: BodyInit | null): Promise<UploadedFile> {
  const response = await fetch(`/files/${encodeURIComponent(name)}`, { method: "POST", body: body ?? "" });
  const read = await readJson(response);
  const answer = read.ok ? read.body : undefined;
  const path =
    typeof answer === "object" && answer !== null && "path" in answer ? (answer as { path: unknown }).path : undefined;
  if (!response.ok || typeof path !== "string") {
    throw new Error(translateMessage(errorOf(answer) ?? `Corvano does not answer (${response.status})`));
  }
  return answer as UploadedFile;
}
