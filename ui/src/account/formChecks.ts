// The page checks the account forms itself, before any command, and says what is wrong in the
// user's language: the web engine's own bubbles ("Please fill out this field") speak the engine's
// language, not the page's. The limits are those the web service applies.

import type { TextKey } from "../i18n/dictionaries";

export const PASSWORD_MIN = 10;
export const PASSWORD_MAX = 200;

// Something, an "@", something, a dot and something, without blanks: enough to catch a slip of the
// keyboard; the web service has the last word.
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** What is wrong with a typed e-mail address, or null. */
export function emailProblem(email: string): TextKey | null {
  if (email.trim() === "") return "online_err_no_email";
  return EMAIL.test(email.trim()) ? null : "online_err_email";
}

export interface AccountForm {
  mode: "in" | "up" | "forgot";
  name: string;
  email: string;
  password: string;
}

/** The first problem of the sign-in form, field by field from the top, or null. */
export function accountFormProblem(form: AccountForm): { field: "name" | "email" | "password"; text: TextKey } | null {
  if (form.mode === "up" && form.name.trim() === "") return { field: "name", text: "online_err_name" };
  const email = emailProblem(form.email);
  if (email) return { field: "email", text: email };
  if (form.mode === "forgot") return null;
  if (form.password === "") return { field: "password", text: "online_err_no_password" };
  const length = [...form.password].length;
  if (form.mode === "up" && (length < PASSWORD_MIN || length > PASSWORD_MAX)) return { field: "password", text: "online_err_password" };
  return null;
}
