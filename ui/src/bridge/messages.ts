// Every error that a screen sees has passed through the message translation.
// The translation itself belongs to the page's texts; they install it here
// once at start-up with setMessageTranslator. Until then messages pass as
// they are.

export type MessageTranslator = (message: string) => string;

let translator: MessageTranslator = (message) => message;

export function setMessageTranslator(translate: MessageTranslator): void {
  translator = translate;
}

export function translateMessage(message: string): string {
  return translator(message);
}

// The text of a failure: its message, or the failure itself as text.
export function failureText(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  if (typeof failure === "object" && failure !== null && "message" in failure) {
    const message = (failure as { message: unknown }).message;
    if (typeof message === "string") return message;
  }
  return String(failure);
}
