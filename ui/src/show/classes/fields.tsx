// Plain pieces of the class screens: the text input (of the shared widgets), a native select in the
// page's look, and the skeleton a dialog shows until its view arrives (or the view's error).

import { ErrorNotice } from "../../widgets/basics";
import type { SelectHTMLAttributes } from "react";

export { TextInput } from "../../widgets/inputs";

export interface SelectOption {
  value: string;
  label: string;
}

export function Select({ options, className = "", ...rest }: SelectHTMLAttributes<HTMLSelectElement> & { options: readonly SelectOption[] }) {
  return (
    <select className={`h-9 min-w-0 rounded-md border border-line-strong bg-surface px-2 disabled:opacity-50 ${className}`} {...rest}>
      {options.map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );
}

/** The view's error, else pulsing rows while it loads. */
export function LoadingRows({ error, rows, height }: { error?: string; rows: number; height: string }) {
  if (error) return <ErrorNotice error={error} />;
  return (
    <div aria-busy className="flex flex-col gap-2">
      {Array.from({ length: rows }, (_, i) => (
        <div key={i} className={`${height} animate-pulse rounded-lg bg-surface-3`} />
      ))}
    </div>
  );
}
