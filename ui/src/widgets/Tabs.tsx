// Tabs with optional counts and a dot for attention.

import { Tabs as RadixTabs } from "radix-ui";
import type { ReactNode } from "react";

export interface TabItem<T extends string> {
  value: T;
  label: string;
  count?: number;
  attention?: boolean;
  content: ReactNode;
}

export function Tabs<T extends string>({ value, onChange, items, sticky }: { value: T; onChange(value: T): void; items: TabItem<T>[]; sticky?: boolean }) {
  return (
    <RadixTabs.Root value={value} onValueChange={(next) => onChange(next as T)} className="flex min-h-0 flex-col">
      <RadixTabs.List className={`flex gap-1 overflow-x-auto border-b border-line ${sticky ? "sticky top-0 z-10 bg-surface" : ""}`}>
        {items.map((item) => (
          <RadixTabs.Trigger
            key={item.value}
            value={item.value}
            className="relative -mb-px flex items-center gap-1.5 border-b-2 border-transparent px-3 py-2 font-medium whitespace-nowrap text-ink-3 hover:text-ink data-[state=active]:border-accent data-[state=active]:text-ink"
          >
            {item.label}
            {item.count !== undefined && <span className="rounded-full bg-surface-3 px-1.5 text-[11px] tabular-nums text-ink-3">{item.count}</span>}
            {item.attention && <span className="h-1.5 w-1.5 rounded-full bg-accent" />}
          </RadixTabs.Trigger>
        ))}
      </RadixTabs.List>
      {items.map((item) => (
        <RadixTabs.Content key={item.value} value={item.value} className="min-h-0 flex-1 pt-4 outline-none">
          {item.content}
        </RadixTabs.Content>
      ))}
    </RadixTabs.Root>
  );
}
