// The round badge of a rank: gold, silver and bronze for the first three, marked "*" when set by
// hand; where the rank may be set by hand a click turns it into a small number field.

import { useState } from "react";
import { useTexts } from "../../i18n/I18n";
import { useWholeText } from "../../widgets/inputs";
import { MEDALS, typedRank } from "./rankingRules";

export interface RankBadgeProps {
  rank: number | null;
  manual: boolean;
  placed: boolean;
  editable?: boolean;
  setRank?(rank: number | null): void;
}

export function RankBadge({ rank, manual, placed, editable, setRank }: RankBadgeProps) {
  const texts = useTexts();
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState("");
  // The rank set by hand before is replaced by what is typed, never added to.
  const wholeText = useWholeText();
  const medal = rank !== null ? MEDALS[rank] : undefined;
  const style = medal ? { background: medal.background, color: medal.text, boxShadow: `0 0 0 2px ${medal.ring}` } : undefined;
  const plain = medal ? "" : placed ? "bg-accent/15 text-accent" : "bg-surface-3 text-ink-3";

  if (editing)
    return (
      <input
        autoFocus
        aria-label={texts.t("rank_by_hand")}
        value={text}
        placeholder={rank !== null ? String(rank) : ""}
        inputMode="numeric"
        {...wholeText}
        className="w-12 rounded border border-accent px-1 py-0.5 text-center tabular-nums"
        onBlur={() => setEditing(false)}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Escape") {
            event.stopPropagation();
            setEditing(false);
          } else if (event.key === "Enter") {
            const typed = typedRank(text);
            if (typed === undefined) return;
            setEditing(false);
            setRank?.(typed);
          }
        }}
      />
    );

  const badge = (
    <span className={`inline-flex h-7 min-w-7 items-center justify-center rounded-full px-1.5 text-sm font-semibold tabular-nums ${plain}`} style={style} data-testid="rank-badge">
      {rank ?? "–"}
      {manual && <span title={texts.t("rank_set_by_hand")}>*</span>}
    </span>
  );
  if (!editable) return badge;
  return (
    <button
      title={texts.t("rank_by_hand")}
      onClick={() => {
        setText(manual && rank !== null ? String(rank) : "");
        setEditing(true);
      }}
    >
      {badge}
    </button>
  );
}
