// One rider with all its entries grouped by horse, and its address. From here the pair's horse or
// rider changes, an entry's note, level, driving horses and class change, and an entry the office
// added is removed.

import { Mail, MoreHorizontal, Phone, StickyNote } from "lucide-react";
import { useEffect, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, IconButton, Pill, Tooltip } from "../../widgets/basics";
import { Dialog } from "../../widgets/Dialog";
import { RemoveEntryConfirm } from "../../widgets/entryQuestions";
import { Menu, MenuItem, MenuSeparator } from "../../widgets/Menu";
import { Tabs } from "../../widgets/Tabs";
import type { StartOfEntry } from "../late/lateRules";
import { ChangePairDialog, type PairKind } from "../late/ChangePairDialog";
import { EntryDialog, useFinalRefusal, type EntryDialogKind } from "./EntryDialogs";
import { horseGroups, type EntryRow } from "./participantRules";
import { EntryBadges, EntryToggles, StartChip } from "./pieces";

interface Address {
  street: string;
  postcode: string;
  town: string;
  email: string;
  phone_mobile: string;
  phone_private: string;
}

export interface ParticipantDialogProps {
  /** Every entry of the show (the participants answer). */
  rows: readonly EntryRow[];
  /** The chosen entry; the dialog is closed without one. */
  entry: number | null;
  onChoose(entry: number | null): void;
  /** Following a start of an entry. */
  onStart(start: StartOfEntry, entry: number): void;
}

type Tab = "entries" | "contact";

export function ParticipantDialog({ rows, entry, onChoose, onStart }: ParticipantDialogProps) {
  const texts = useTexts();
  const { change } = useChange();
  const [tab, setTab] = useState<Tab>("entries");
  const [pair, setPair] = useState<{ kind: PairKind; from: EntryRow; pair: EntryRow[] } | null>(null);
  const [dialog, setDialog] = useState<{ kind: EntryDialogKind; row: EntryRow } | null>(null);
  const [removing, setRemoving] = useState<EntryRow | null>(null);
  const refusalOf = useFinalRefusal();
  useEffect(() => {
    if (entry === null) setTab("entries");
  }, [entry]);

  const chosen = rows.find((row) => row.id === entry);
  if (entry === null || !chosen) return null;
  const mine = rows.filter((row) => row.rider_id === chosen.rider_id);
  const groups = horseGroups(mine);
  const openPair = (kind: PairKind, from: EntryRow, entries: EntryRow[]) => setPair({ kind, from, pair: entries });

  const remove = async (row: EntryRow) => {
    if ((await change("remove_entry", { entry: row.id }, row.rider)) === false) return;
    setRemoving(null);
    if (row.id !== entry) return;
    const other = mine.find((one) => one.id !== row.id);
    onChoose(other ? other.id : null);
  };

  const line = (row: EntryRow) => {
    // A final class holds the entry: what would change its ranking says why it cannot, at once.
    const refusal = refusalOf(row);
    const refused = refusal === null ? {} : { disabled: true, hint: refusal };
    const dimmed = row.not_starting || row.fed_status === "abgemeldet";
    const levels = row.levels > 1;
    const hasPhases = row.driving_phases.length > 0 && row.driving_horses.length > 0;
    return (
      <li key={row.id} className={`group flex items-start gap-3 border-t border-line px-3 py-2 ${row.id === entry ? "bg-accent-soft" : ""}`} data-testid={`participant-entry-${row.id}`}>
        <span className={`rounded-md bg-surface-3 px-2 font-semibold tabular-nums ${dimmed ? "opacity-50" : ""}`}>{row.class_number}</span>
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-1.5">
            <span className={dimmed ? "line-through opacity-60" : ""}>{[row.discipline, row.category].filter(Boolean).join(" · ")}</span>
            {levels && row.stage ? <Pill tone="info">{`${texts.t("level")} ${row.stage}`}</Pill> : null}
            <EntryBadges row={row} />
            {row.team && <span className="text-[12px] text-ink-3">{`${texts.t("team")} · ${row.team}`}</span>}
          </div>
          <div className="mt-1 flex flex-wrap gap-1">
            {row.starts.length ? row.starts.map((start, i) => <StartChip key={i} start={start} withNumber title={texts.t("see_start_list")} onOpen={() => onStart(start, row.id)} />) : <span className="text-[12px] text-ink-3">{texts.t("not_on_a_list")}</span>}
          </div>
          {row.remark && (
            <Tooltip label={texts.t("remark_rider")}>
              <p className="mt-1 text-[12px] text-ink-3">{row.remark}</p>
            </Tooltip>
          )}
          {row.comment && (
            <Tooltip label={texts.t("col_note")}>
              <button type="button" onClick={() => setDialog({ kind: "note", row })} className="mt-1 block text-left text-[12px] italic text-ink-2 hover:underline">
                {row.comment}
              </button>
            </Tooltip>
          )}
        </div>
        <div className="flex items-center gap-1">
          <EntryToggles row={row} />
          <IconButton small label={texts.t(row.comment ? "col_note" : "note_add")} onClick={() => setDialog({ kind: "note", row })}>
            <StickyNote size={15} />
          </IconButton>
          <Menu
            trigger={
              <IconButton small label={texts.t("actions_more")} data-testid={`entry-menu-${row.id}`}>
                <MoreHorizontal size={15} />
              </IconButton>
            }
          >
            {row.starts.length > 0 && <MenuItem label={texts.t("see_start_list")} onSelect={() => onStart(row.starts[0], row.id)} />}
            {levels && <MenuItem label={`${texts.t("level_of_entry")}…`} {...refused} onSelect={() => setDialog({ kind: "level", row })} />}
            {hasPhases && <MenuItem label={`${texts.t("horses_by_phase")}…`} {...refused} onSelect={() => setDialog({ kind: "phases", row })} />}
            {!row.team && <MenuItem label={`${texts.t("move_to_class")}…`} {...refused} onSelect={() => setDialog({ kind: "move", row })} />}
            {row.organiser_place && (
              <>
                <MenuSeparator />
                <MenuItem danger label={texts.t("remove_entry")} {...refused} onSelect={() => setRemoving(row)} />
              </>
            )}
          </Menu>
        </div>
      </li>
    );
  };

  const entriesTab = (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <span className="text-ink-3">{`${texts.counted(groups.length, "horses")} · ${texts.counted(mine.length, "entries")}`}</span>
        <Button small onClick={() => openPair("rider", chosen, mine)} data-testid="change-rider-all">
          {`${texts.t("change_rider_all")}…`}
        </Button>
      </div>
      {groups.map((group) => (
        <section key={group.key} className="rounded-xl border border-line" data-testid={`horse-group-${group.name}`}>
          <header className="flex flex-wrap items-center justify-between gap-2 px-3 py-2">
            <span className="flex items-center gap-2 font-semibold">
              {group.name}
              {group.guest && <Pill tone="neutral">{texts.t("guest_horse")}</Pill>}
            </span>
            <Button small look="ghost" onClick={() => openPair("horse", group.entries.find((e) => e.id === entry) ?? group.entries[0], group.entries)} data-testid="change-horse-of">
              {`${texts.t("change_horse_of")}…`}
            </Button>
          </header>
          <ul>{group.entries.map(line)}</ul>
        </section>
      ))}
    </div>
  );

  return (
    <>
      <Dialog open onOpenChange={(open) => !open && onChoose(null)} title={chosen.rider} description={[chosen.club, chosen.town].filter(Boolean).join(" · ")} width="large" focusInput={false}>
        <div data-testid="participant-dialog">
          <Tabs<Tab>
            value={tab}
            onChange={setTab}
            items={[
              { value: "entries" as Tab, label: texts.t("entries_tab"), count: mine.length, content: entriesTab },
              { value: "contact" as Tab, label: texts.t("contact_tab"), content: <Contact person={chosen.rider_id} /> },
            ]}
          />
        </div>
      </Dialog>
      {pair && <ChangePairDialog kind={pair.kind} from={pair.from} pair={pair.pair} onClose={() => setPair(null)} />}
      {dialog && <EntryDialog kind={dialog.kind} row={rows.find((row) => row.id === dialog.row.id) ?? dialog.row} onClose={() => setDialog(null)} />}
      <RemoveEntryConfirm entries={removing ? [removing] : []} onCancel={() => setRemoving(null)} onConfirm={() => removing && remove(removing)} />
    </>
  );
}

function Contact({ person }: { person: number }) {
  const { show, version } = useChange();
  const address = useLoader(() => callCommand<Address>("address", { show, person }), [show, person, version]);
  const a = address.data;
  const place = a ? [a.street, [a.postcode, a.town].filter(Boolean).join(" ")].filter(Boolean).join(", ") : "";
  return (
    <div className="flex flex-col gap-2" data-testid="contact">
      <ErrorNotice error={address.error} />
      {place && <p>{place}</p>}
      {a?.email && (
        <a href={`mailto:${a.email}`} className="flex items-center gap-2 text-accent hover:underline">
          <Mail size={15} />
          {a.email}
        </a>
      )}
      {[a?.phone_mobile, a?.phone_private].filter(Boolean).map((phone) => (
        <a key={phone} href={`tel:${(phone as string).replace(/\s/g, "")}`} className="flex items-center gap-2 text-accent hover:underline">
          <Phone size={15} />
          {phone}
        </a>
      ))}
    </div>
  );
}

/** The participant dialog opened from a start list: it loads the participants itself; following a start goes to that class. */
export function LoadedParticipantDialog({ entry, onClose, onStart }: { entry: number | null; onClose(): void; onStart(start: StartOfEntry, entry: number): void }) {
  const { show, version } = useChange();
  const rows = useLoader(() => (entry === null ? Promise.resolve(undefined) : callCommand<EntryRow[]>("participants", { show })), [show, version, entry === null]);
  const [chosen, setChosen] = useState(entry);
  useEffect(() => setChosen(entry), [entry]);
  if (!rows.data) return null;
  return (
    <ParticipantDialog
      rows={rows.data}
      entry={chosen}
      onChoose={(next) => (next === null ? onClose() : setChosen(next))}
      onStart={(start, from) => {
        onClose();
        onStart(start, from);
      }}
    />
  );
}
