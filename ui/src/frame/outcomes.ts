// The texts of the web service's outcome codes (the `code` of an answer whose `ok` is false).

import type { TextKey } from "../i18n/dictionaries";
import type { Texts } from "../i18n/I18n";

const OUTCOME_KEYS: Record<string, TextKey> = {
  signed_out: "online_signed_out_long",
  no_access: "online_no_access_long",
  offline: "online_err_offline",
  too_many: "online_err_too_many",
  taken: "online_err_taken",
  email: "online_err_email",
  password: "online_err_password",
  name: "online_err_name",
  key: "online_err_key",
  account: "online_err_account",
  member: "online_err_member",
  owner: "online_err_owner",
  answered: "online_err_answered",
  need_key: "online_err_need_key",
  empty: "online_err_empty",
  not_owner: "online_err_not_owner",
  training: "online_err_training",
  voziv_ivuradadud: "online_err_voziv_ivuradadud",
  no_voziv_ivuradadud: "online_err_no_voziv_ivuradadud",
};

export function outcomeText(texts: Texts, code: string | null | undefined): string {
  const known = code && Object.hasOwn(OUTCOME_KEYS, code) ? OUTCOME_KEYS[code] : undefined;
  if (known) return texts.t(known);
  return `${texts.t("online_err_other")} (${code || "error"}).`;
}
