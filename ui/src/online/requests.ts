// The user's own requests to the owners of online shows, as the library and the dialogs that ask an
// owner show them: the words of their kind and state, and taking a pending one back.

import { callCommand } from "../bridge";
import { outcomeText } from "../frame/outcomes";
import type { TextKey } from "../i18n/dictionaries";
import type { Texts } from "../i18n/I18n";

export interface OnlineRequest {
  id: number;
  show_name?: string;
  kind?: string;
  status?: string;
}

const STATUS_KEYS: Record<string, TextKey> = {
  pending: "online_status_pending",
  accepted: "online_status_accepted",
  refused: "online_status_refused",
  withdrawn: "online_status_withdrawn",
};

/** The word of a request's state; an unknown state reads as pending. */
export const requestStatusKey = (status: string | undefined): TextKey => STATUS_KEYS[status ?? ""] ?? "online_status_pending";

const STATUS_LOOKS: Record<string, string> = {
  pending: "text-warn",
  accepted: "text-ok",
  refused: "text-danger",
};

/** The colour of a request's state: an answer in green or red, a request taken back plain. */
export const requestStatusLook = (status: string | undefined) => STATUS_LOOKS[status ?? ""] ?? "text-ink-3";

/** Whether the state is one that ends a request (the owner answered, or the asker took it back). */
export const requestEnded = (status: string | undefined) => status !== undefined && status !== "pending" && status in STATUS_KEYS;

export const requestKindKey = (kind: string | undefined): TextKey => (kind === "ownership" ? "online_ask_ownership" : "online_ask_access");

/**
 * Takes the user's pending request back and answers it as it now stands ("withdrawn"). The web
 * service refuses when the owner answered it first ("answered"): that refusal is thrown as its text
 * in the page's language, for the dialog to show.
 */
export async function withdrawRequest(texts: Texts, request: OnlineRequest): Promise<OnlineRequest> {
  const answer = await callCommand<{ ok?: boolean; code?: string } | null>("withdraw_request", { id: request.id });
  if (answer?.ok === false) throw new Error(outcomeText(texts, answer.code));
  return { ...request, status: "withdrawn" };
}
