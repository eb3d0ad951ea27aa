// The reference data of a show (developer mode): its dressage programmes and jumping scoring tables,
// searched, and the JSON definition of one of them corrected for this show only. Each opening starts
// with an empty search and the lists.

import { ArrowLeft } from "lucide-react";
import { useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../changeContext";
import { errorText, useLoader } from "../loader";
import { useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, Notice } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";

interface ReferenceData {
  programmes: { id: string | number; name: string; title: string }[];
  scoring_tables: { id: string | number; code: string; name: string }[];
}

type Kind = "programme" | "scoring_table";

interface Item {
  kind: Kind;
  id: string | number;
  bold: string;
  grey: string;
}

/** Whether every word of the search (lower-cased, cut at white space) occurs in the lower-cased text. */
export function matchesSearch(text: string, search: string): boolean {
  const haystack = text.toLowerCase();
  return search
    .toLowerCase()
    .split(/\s+/)
    .filter(Boolean)
    .every((word) => haystack.includes(word));
}

/** The parser's message when the text is not JSON, else null. */
export function jsonProblem(text: string): string | null {
  try {
    JSON.parse(text);
    return null;
  } catch (failure) {
    return errorText(failure);
  }
}

interface ReferenceDataDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  show: string;
}

export const ReferenceDataDialog = freshEachOpening(ReferenceDataBody);

function ReferenceDataBody({ open, onOpenChange, show }: ReferenceDataDialogProps) {
  const texts = useTexts();
  const [search, setSearch] = useState("");
  const [editing, setEditing] = useState<{ item: Item; text: string } | null>(null);
  const [error, setError] = useState<string | null>(null);
  const data = useLoader(() => callCommand<ReferenceData>("reference_data", { show }), [show]);

  const items = (data.data?.programmes ?? []).map((p): Item => ({ kind: "programme", id: p.id, bold: p.name, grey: p.title }));
  const tables = (data.data?.scoring_tables ?? []).map((s): Item => ({ kind: "scoring_table", id: s.id, bold: s.code, grey: s.name }));
  const shown = (list: Item[]) => list.filter((item) => matchesSearch(`${item.bold} ${item.grey}`, search));

  const choose = async (item: Item) => {
    setError(null);
    try {
      const answer = await callCommand<{ definition: string }>("definition", { show, kind: item.kind, id: item.id });
      setEditing({ item, text: answer.definition });
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  const section = (title: string, list: Item[]) => (
    <section>
      <h3 className="mb-1 text-[13px] font-semibold text-ink-3">{title}</h3>
      <ul className="flex flex-col">
        {shown(list).map((item) => (
          <li key={`${item.kind}-${item.id}`}>
            <button type="button" className="w-full rounded-md px-2 py-1.5 text-left hover:bg-hover" onClick={() => void choose(item)}>
              <span className="font-semibold">{item.bold}</span> <span className="text-ink-3">{item.grey}</span>
            </button>
          </li>
        ))}
      </ul>
    </section>
  );

  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={texts.t("reference_data")} width="large">
      <ErrorNotice error={data.error ?? error} />
      {editing ? (
        <DefinitionEditor item={editing.item} text={editing.text} onBack={() => setEditing(null)} />
      ) : (
        <div className="flex flex-col gap-4">
          <input
            value={search}
            placeholder={texts.t("reference_search")}
            onChange={(event) => setSearch(event.target.value)}
            className="h-9 rounded-md border border-line-strong bg-surface px-3 outline-none focus:border-accent"
          />
          {section(texts.t("reference_tests"), items)}
          {section(texts.t("reference_tables"), tables)}
        </div>
      )}
    </Dialog>
  );
}

function DefinitionEditor({ item, text, onBack }: { item: Item; text: string; onBack(): void }) {
  const texts = useTexts();
  const { change } = useChange();
  const [value, setValue] = useState(text);
  const [problem, setProblem] = useState<string | null>(null);
  const [saved, setSaved] = useState(false);
  const [busy, setBusy] = useState(false);
  const save = async () => {
    const wrong = jsonProblem(value);
    setProblem(wrong);
    if (wrong) return;
    setBusy(true);
    const answer = await change("set_definition", { kind: item.kind, id: item.id, definition: value });
    setBusy(false);
    if (answer !== false) setSaved(true);
  };
  return (
    <div className="flex flex-col gap-3">
      <button type="button" onClick={onBack} className="inline-flex w-fit items-center gap-1 text-[13px] text-accent">
        <ArrowLeft size={14} />
        {texts.t("reference_data")}
      </button>
      <div className="font-semibold">{`${item.bold} · ${item.grey}`}</div>
      <Notice tone="warn">{texts.t("reference_warning")}</Notice>
      <textarea
        value={value}
        spellCheck={false}
        rows={18}
        onChange={(event) => {
          setValue(event.target.value);
          setSaved(false);
        }}
        className="w-full rounded-md border border-line-strong bg-surface px-3 py-2 font-mono text-[12px] outline-none focus:border-accent"
        data-testid="definition-text"
      />
      {problem && <p className="text-danger" role="alert">{problem}</p>}
      <div className="flex items-center justify-end gap-2">
        {saved && <span className="text-ok">✓</span>}
        <Button look="primary" busy={busy} onClick={() => void save()} data-testid="definition-save">
          {texts.t("save")}
        </Button>
      </div>
    </div>
  );
}
