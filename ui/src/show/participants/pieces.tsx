// Pieces shared by the participants screen and the participant dialog: the badges of an entry, its
// start chips, and the not-starting and hors-concours toggles.

import { useTexts, type Texts } from "../../i18n/I18n";
import { Pill, Tooltip } from "../../widgets/basics";
import { phaseName } from "../classes/classRows";
import type { StartOfEntry } from "../late/lateRules";
import { Toggle } from "../startlist/StartListTable";
import { useNotStarting } from "./notStarting";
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

/** The not-starting and hors-concours toggles of an entry: shown on hover, on touch screens, or when set. */
export function EntryToggles({ row }: { row: EntryRow }) {
  const texts = useTexts();
  const notStarting = useNotStarting();
  // An entry of a final class: both toggles say why they cannot act.
  const refusal = notStarting.refusalOf(row);
  return (
    <span className="flex gap-1">
      <Toggle subtle on={row.not_starting} refusal={refusal} label={texts.t(row.not_starting ? "starts_again" : "not_starting_long")} text={texts.t("not_starting")} onClick={() => notStarting.toggle(row)} />
      <Toggle subtle on={row.hors_concours} refusal={refusal} label={texts.t("hors_concours")} text={texts.t("hc")} onClick={() => notStarting.toggleHorsConcours(row)} />
      {notStarting.confirmation}
    </span>
  );
}
