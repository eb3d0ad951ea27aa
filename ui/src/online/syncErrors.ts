// The text of a failed synchronisation's note. The office's own messages are translated; a text
// that no message of the office matches is the web service's own answer and is shown as it came,
// said to be the service's.

import type { Texts } from "../i18n/I18n";
import { translateAt } from "../i18n/messages";

export function syncErrorText(error: string, texts: Pick<Texts, "language" | "t">): string {
  return translateAt(error, texts.language, 0) ?? texts.t("online_service_said", { text: error.trim() });
}
