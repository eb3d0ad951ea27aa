// The editor of a combined ranking: its name, the number the office would give it, the chosen
// classes, and the way of adding up with its tie-break (only the ways the chosen classes allow).

import { useEffect, useMemo, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useTexts } from "../../i18n/I18n";
import { Button, Field, Tooltip } from "../../widgets/basics";
import { CHOSEN_CARD } from "../../widgets/choices";
import { Select, TextInput } from "../classes/fields";
import { useScoringNames } from "../scoringNames";
import {
  effectiveMethod,
  METHODS,
  methodAllowed,
  saveArgs,
  shownTieBreak,
  type Candidate,
  type CombinedRow,
  type EditorState,
  type Method,
  type PenaltiesTie,
} from "./combinedRules";

export interface CombinedEditorProps {
  show: string;
  candidates: Candidate[];
  ranking?: CombinedRow;
  /** Called with the saved ranking's id. */
  onSaved(id: string): void;
}

function initialState(ranking: CombinedRow | undefined): EditorState {
  return {
    name: ranking?.name ?? "",
    chosen: ranking?.classes.map((c) => c.id) ?? [],
    method: ranking?.method ?? "penalties",
    tie: ranking?.method === "penalties" && (ranking.tie === "faults" || ranking.tie === "result") ? ranking.tie : "none",
    tieBreak: ranking?.tie_break ?? null,
  };
}

export function CombinedEditor({ show, candidates, ranking, onSaved }: CombinedEditorProps) {
  const texts = useTexts();
  const names = useScoringNames();
  const { change } = useChange();
  const [state, setState] = useState<EditorState>(() => initialState(ranking));
  const [number, setNumber] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const chosen = useMemo(() => candidates.filter((c) => state.chosen.includes(c.id)), [candidates, state.chosen]);
  const method = effectiveMethod(state.method, chosen);
  const tieBreak = shownTieBreak(state.tieBreak, chosen);
  const args = saveArgs(state, candidates, ranking?.id);
  const chosenKey = chosen.map((c) => c.id).join("\n");

  useEffect(() => {
    let current = true;
    setNumber(null);
    if (chosen.length === 0) return;
    callCommand<string>("combined_number", { show, ...(ranking ? { id: ranking.id } : {}), classes: chosen.map((c) => c.id) }).then(
      (answer) => current && setNumber(answer),
      () => undefined,
    );
    return () => {
      current = false;
    };
    // The number is asked again whenever the choice of classes changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [show, ranking?.id, chosenKey]);

  const set = (patch: Partial<EditorState>) => setState((now) => ({ ...now, ...patch }));
  const toggle = (id: string) => set({ chosen: state.chosen.includes(id) ? state.chosen.filter((c) => c !== id) : [...state.chosen, id] });
  const label = (c: Candidate) => [c.number, c.category].filter(Boolean).join(" · ");

  const classSelect = (onPick: () => void) => (
    <Select
      className="mx-1 inline-block w-auto"
      disabled={chosen.length === 0}
      value={tieBreak ?? ""}
      onClick={(event) => event.stopPropagation()}
      onChange={(event) => {
        set({ tieBreak: event.target.value });
        onPick();
      }}
      options={chosen.length === 0 ? [{ value: "", label: texts.t("tie_pick") }] : chosen.map((c) => ({ value: c.id, label: label(c) }))}
    />
  );

  const tieRadio = (tie: PenaltiesTie, content: React.ReactNode) => (
    <label className="flex flex-wrap items-center gap-1">
      <input type="radio" name="combined-tie" checked={state.tie === tie} onChange={() => set({ tie })} />
      {content}
    </label>
  );

  const save = async () => {
    if (!args) return;
    setBusy(true);
    const answer = await change("set_combined", args);
    setBusy(false);
    if (answer === false) return;
    const id = answer && typeof answer === "object" ? (answer as Record<string, unknown>).id : undefined;
    onSaved(typeof id === "string" ? id : (ranking?.id ?? ""));
  };

  return (
    <div className="flex flex-col gap-4" data-testid="combined-editor">
      <div className="grid gap-3 md:grid-cols-[1fr_10rem]">
        <Field label={texts.t("combined_name")}>
          <TextInput data-autofocus value={state.name} onChange={(event) => set({ name: event.target.value })} data-testid="combined-name" />
        </Field>
        <Field label={texts.t("combined_number")}>
          <div className="flex h-9 items-center rounded-md border border-line bg-surface-2 px-3 tabular-nums">{chosen.length > 0 && number ? number : "–"}</div>
        </Field>
      </div>
      <Field group label={texts.t("combined_classes")}>
        <div className="flex flex-wrap gap-1.5">
          {candidates.map((c) => {
            const on = state.chosen.includes(c.id);
            return (
              <Tooltip key={c.id} label={[texts.longDate(c.date), c.category, names.scoring(c.scoring)].filter(Boolean).join(" · ")}>
                <button
                  type="button"
                  aria-pressed={on}
                  data-testid={`combined-class-${c.id}`}
                  onClick={() => toggle(c.id)}
                  className={`rounded-full border px-3 py-1 text-[13px] ${on ? "border-accent bg-accent text-on-accent" : "border-line-strong hover:bg-hover"}`}
                >
                  <span className="font-semibold">{c.number}</span> {c.category}
                </button>
              </Tooltip>
            );
          })}
        </div>
      </Field>
      <div className="flex flex-col gap-2" role="radiogroup">
        {METHODS.map((m: Method) => {
          const allowed = methodAllowed(m, chosen);
          const selected = method === m;
          return (
            <div
              key={m}
              role="radio"
              aria-checked={selected}
              aria-disabled={!allowed}
              tabIndex={allowed ? 0 : -1}
              data-testid={`method-${m}`}
              onClick={() => allowed && set({ method: m })}
              onKeyDown={(event) => allowed && (event.key === " " || event.key === "Enter") && set({ method: m })}
              className={`rounded-lg border p-3 ${selected ? CHOSEN_CARD : "border-line"} ${allowed ? "cursor-pointer" : "pointer-events-none opacity-40"}`}
            >
              {m === "penalties" ? (
                <>
                  <div className="font-medium">{texts.t("method_penalties")}</div>
                  {selected && (
                    <div className="mt-2 flex flex-col gap-1.5 text-[13px]">
                      <span className="text-ink-3">{texts.t("tie_label")}</span>
                      {tieRadio("none", texts.t("tie_none"))}
                      {tieRadio(
                        "faults",
                        <>
                          {texts.t("tie_faults_before")}
                          {classSelect(() => set({ tie: "faults" }))}
                          {texts.t("tie_faults_after")}
                        </>,
                      )}
                      {tieRadio(
                        "result",
                        <>
                          {texts.t("tie_result_before")}
                          {classSelect(() => set({ tie: "result" }))}
                          {texts.t("tie_result_after")}
                        </>,
                      )}
                    </div>
                  )}
                </>
              ) : (
                <div className="flex flex-wrap items-center gap-1">
                  <span className="font-medium">{texts.t(`method_${m}`)}</span>
                  <span className="text-ink-3">{` · ${texts.t("tie_label")} ${texts.t(m === "ranks" ? "tie_rank_before" : "tie_percent_before")}`}</span>
                  {classSelect(() => set({ method: m }))}
                  <span className="text-ink-3">{texts.t(m === "ranks" ? "tie_rank_after" : "tie_percent_after")}</span>
                </div>
              )}
            </div>
          );
        })}
      </div>
      <p className="text-[13px] text-ink-3">{texts.t("combined_rule")}</p>
      <div className="flex justify-end">
        <Button look="primary" busy={busy} disabled={!args} onClick={() => void save()} data-testid="combined-save">
          {texts.t("save")}
        </Button>
      </div>
    </div>
  );
}
