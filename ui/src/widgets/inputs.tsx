// The text input in the page's look, and the rule that a field holding one whole value (a time, a
// number, an amount) is replaced by what is typed into it: reaching it, by Tab, by the dialog's
// first focus or by a click, selects its whole text. A click into a text already being edited
// (part of it selected, or the caret placed) places the caret as usual.

import { forwardRef, useRef, type FocusEvent, type InputHTMLAttributes, type MouseEvent } from "react";

export interface WholeTextHandlers {
  onMouseDown(event: MouseEvent<HTMLInputElement>): void;
  onMouseUp(event: MouseEvent<HTMLInputElement>): void;
  onFocus(event: FocusEvent<HTMLInputElement>): void;
}

/** The handlers that make focus and a first click select the whole text of a field. */
export function useWholeText(): WholeTextHandlers {
  // Set by a click that focuses the field, or that lands in it while all its text is selected (as
  // Tab left it): its mouse-up keeps the whole text selected instead of placing the caret.
  const clickSelects = useRef(false);
  return {
    onMouseDown: (event) => {
      const field = event.currentTarget;
      clickSelects.current = document.activeElement !== field || (field.selectionStart === 0 && field.selectionEnd === field.value.length);
    },
    onMouseUp: (event) => {
      if (!clickSelects.current) return;
      clickSelects.current = false;
      event.preventDefault();
      event.currentTarget.select();
    },
    onFocus: (event) => event.currentTarget.select(),
  };
}

export interface TextInputProps extends InputHTMLAttributes<HTMLInputElement> {
  invalid?: boolean;
  /**
   * The field holds one whole value, replaced when typed into (see above). On by default for
   * numeric and decimal fields; time fields ask for it.
   */
  whole?: boolean;
}

export const TextInput = forwardRef<HTMLInputElement, TextInputProps>(function TextInput({ invalid, whole, className = "", onMouseDown, onMouseUp, onFocus, ...rest }, ref) {
  const wholeText = useWholeText();
  const selects = whole ?? (rest.inputMode === "numeric" || rest.inputMode === "decimal");
  return (
    <input
      ref={ref}
      aria-invalid={invalid || undefined}
      className={`h-9 min-w-0 rounded-md border bg-surface px-3 disabled:opacity-50 ${invalid ? "border-accent ring-1 ring-accent" : "border-line-strong"} ${className}`}
      onMouseDown={(event) => {
        if (selects) wholeText.onMouseDown(event);
        onMouseDown?.(event);
      }}
      onMouseUp={(event) => {
        if (selects) wholeText.onMouseUp(event);
        onMouseUp?.(event);
      }}
      onFocus={(event) => {
        if (selects) wholeText.onFocus(event);
        onFocus?.(event);
      }}
      {...rest}
    />
  );
});
