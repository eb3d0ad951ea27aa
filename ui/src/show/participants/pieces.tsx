// Pieces shared by the participants screen and the participant dialog: the badges of an entry, its
// start chips, and the not-starting and hors-concours toggles.

import { useState } from "react";
import { useChange } from "../../frame/changeContext";
import { useTexts, type Texts } from "../../i18n/I18n";
import { Pill, Tooltip } from "../../widgets/basics";
import { Confirm } from "../../widgets/Dialog";
import { phaseName } from "../classes/classRows";
import type { StartOfEntry } from "../late/lateRules";
import { Toggle } from "../startlist/StartListTable";
import { ResultsDropped } from "./EntryDialogs";
import type { EntryRow } from "./participantRules";

/** A start as its chip shows it: class number, phase, short date and time, " · " and the place in
 * the start list followed by "." when it has one; "#" and the start number when asked. */
export function startText(start: StartOfEntry, texts: Texts, withNumber = false): string {
  const when = [texts.shortDate(start.date), start.time].filter(Boolean).join(" ");
  const text = [start.number, start.phase ? phaseName(texts.t, start.phase) : "", when].filter(Boolean).join(" ");
  const place = start.position !== null ? ` · ${start.position}.` : "";
  const number = withNumber && start.start_number !== null ? ` #${start.start_number}` : "";
  return text + place + number;
}

export function EntryBadges({ row }: { row: EntryRow }) {
  const texts = useTexts();
  return (
    <>
      {row.fed_status === "abgemeldet" && <Pill tone="danger">{texts.t("withdrawn")}</Pill>}
      {row.waiting_list && <Pill tone="warn">{texts.t("waiting")}</Pill>}
      {row.rider_changed && (
        <Tooltip label={texts.t("rider_changed")}>
          <span>
            <Pill tone="info">RW</Pill>
          </span>
        </Tooltip>
      )}
      {row.organiser_place && <Pill tone="accent">{texts.t("office_place")}</Pill>}
      {row.guest_horse && <Pill tone="neutral">{texts.t("guest_horse")}</Pill>}
    </>
  );
}

export function StartChip({ start, onOpen, withNumber, title }: { start: StartOfEntry; onOpen(): void; withNumber?: boolean; title?: string }) {
  const texts = useTexts();
  const chip = (
    <button
      type="button"
      onClick={(event) => {
        event.stopPropagation();
        onOpen();
      }}
      className="rounded-md border border-line bg-surface-2 px-2 py-0.5 text-[12px] tabular-nums hover:border-accent hover:text-accent"
      data-testid={`start-${start.class}`}
    >
      {startText(start, texts, withNumber)}
    </button>
  );
  return title ? <Tooltip label={title}>{chip}</Tooltip> : chip;
}

/** The not-starting toggle of entries: an entry with a result or a judge's sheet leaves its
 * ranking when it does not start, so the user confirms first, told which entry it is. Render
 * `confirmation` beside whatever calls `toggle`. */
export function useNotStarting() {
  const texts = useTexts();
  const { change } = useChange();
  const [asking, setAsking] = useState<EntryRow | null>(null);
  const send = (row: EntryRow) => change("edit_entry", { entry: row.id, not_starting: !row.not_starting });
  const toggle = (row: EntryRow) => (!row.not_starting && row.ridden ? setAsking(row) : void send(row));
  // A click in the confirmation must not reach the row it is drawn in (React passes it up there).
  const confirmation = (
    <span className="contents" onClick={(event) => event.stopPropagation()}>
      <Confirm
      open={asking !== null}
      onOpenChange={(open) => !open && setAsking(null)}
      destructive
      title={texts.t("not_starting_long")}
      message={asking ? <ResultsDropped row={asking} note="entry_result_unranked" /> : ""}
      confirmLabel={texts.t("not_starting_long")}
      onConfirm={async () => {
        if (asking && (await send(asking)) !== false) setAsking(null);
      }}
      />
    </span>
  );
  return { toggle, confirmation };
}

/** The not-starting and hors-concours toggles of an entry: shown on hover, on touch screens, or when set. */
export function EntryToggles({ row }: { row: EntryRow }) {
  const texts = useTexts();
  const { change } = useChange();
  const notStarting = useNotStarting();
  return (
    <span className="flex gap-1">
      <Toggle subtle on={row.not_starting} label={texts.t(row.not_starting ? "starts_again" : "not_starting_long")} text={texts.t("not_starting")} onClick={() => notStarting.toggle(row)} />
      <Toggle subtle on={row.hors_concours} label={texts.t("hors_concours")} text={texts.t("hc")} onClick={() => void change("edit_entry", { entry: row.id, hors_concours: !row.hors_concours })} />
      {notStarting.confirmation}
    </span>
  );
}
