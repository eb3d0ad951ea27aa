// The start cards (or team cards) of a class: the paper, stored at once, and all starters or one.

import { useState } from "react";
import { preferences } from "../../frame/preferences";
import { useTexts } from "../../i18n/I18n";
import { Button, Field } from "../../widgets/basics";
import { SelectableCard } from "../../widgets/choices";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import { SearchSelect, type SearchOption } from "../../widgets/SearchSelect";
import type { PrintArgs } from "./printAction";

export interface CardItem {
  /** The entry (start cards) or the team (team cards). */
  id: number | string;
  label: string;
  detail: string;
}

export interface StartCardsDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  classId: string;
  items: CardItem[];
  teams?: boolean;
  print(args: PrintArgs): void;
}

// Each opening prints all the cards until one is chosen again; the paper is the stored one.
export const StartCardsDialog = freshEachOpening(StartCardsBody);

function StartCardsBody({ open, onOpenChange, classId, items, teams = false, print }: StartCardsDialogProps) {
  const texts = useTexts();
  const [paper, setPaper] = useState(preferences.cardPaper);
  const [one, setOne] = useState(false);
  const [item, setItem] = useState<number | string | null>(null);
  const choosePaper = (next: "a4" | "a5") => {
    setPaper(next);
    preferences.setCardPaper(next);
  };
  const options: SearchOption<number | string>[] = items.map((i) => ({ value: i.id, label: i.label, detail: i.detail }));
  const blocked = one && item === null;
  const run = () => {
    onOpenChange(false);
    print({ what: teams ? "team_cards" : "start_cards", class: classId, paper, ...(one && item !== null ? { [teams ? "team" : "entry"]: item } : {}) });
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={texts.t(teams ? "print_team_cards" : "print_start_cards")}
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button look="primary" disabled={blocked} onClick={run} data-testid="cards-print">
            {texts.t("print")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4">
        <Field label={texts.t("cards_paper")} group>
          <div className="grid grid-cols-2 gap-2" role="radiogroup">
            <SelectableCard selected={paper === "a4"} onSelect={() => choosePaper("a4")} title="A4">
              <span className="text-[12px] text-ink-3">{texts.t(teams ? "cards_a4_team_hint" : "cards_a4_hint")}</span>
            </SelectableCard>
            <SelectableCard selected={paper === "a5"} onSelect={() => choosePaper("a5")} title="A5">
              <span className="text-[12px] text-ink-3">{texts.t(teams ? "cards_a5_team_hint" : "cards_a5_hint")}</span>
            </SelectableCard>
          </div>
        </Field>
        <Field label={texts.t("cards_who")} group>
          <div className="flex flex-col gap-2" role="radiogroup">
            <SelectableCard selected={!one} onSelect={() => setOne(false)} title={texts.t("cards_all")}>
              <span className="text-[12px] text-ink-3">{texts.countText(items.length, "cards_all_hint")}</span>
            </SelectableCard>
            <SelectableCard selected={one} onSelect={() => setOne(true)} title={texts.t(teams ? "cards_one_team" : "cards_one")}>
              <SearchSelect
                options={options}
                value={item}
                label={texts.t(teams ? "cards_pick_team" : "cards_pick")}
                searchPlaceholder={texts.t(teams ? "cards_search_team" : "cards_search")}
                emptyText={texts.t("no_match")}
                onChange={(value) => {
                  setItem(value);
                  setOne(true);
                }}
              />
            </SelectableCard>
          </div>
        </Field>
      </div>
    </Dialog>
  );
}
