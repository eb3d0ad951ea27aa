// The late entry: a rider with a horse (or a guest horse) entered in one or several published
// classes at once; a team class stands alone and the entry joins one of its teams or makes a new one.
// Each opening starts afresh: a rider, horse, classes or class search left with Escape are gone,
// and after an entry the dialog stays open with its choices cleared for the next one.

import { X } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, Field, Pill } from "../../widgets/basics";
import { Dialog, freshEachOpening } from "../../widgets/Dialog";
import { Select, TextInput } from "../classes/fields";
import { addClass, openTeams, searchClasses, sortPublished, type PublishedClass, type TeamRow } from "./lateRules";
import { startsText, type NewStart } from "./startsText";
import { HorseSearch, RiderSearch, type HorsePick, type RiderPick } from "./searches";

const NEW_TEAM = "+";

function Chip({ label, onClear, clearLabel, testId }: { label: string; onClear(): void; clearLabel: string; testId?: string }) {
  return (
    <span className="inline-flex items-center gap-2 rounded-lg border border-line bg-surface-2 px-3 py-1.5" data-testid={testId}>
      <span className="font-medium">{label}</span>
      <Button small look="ghost" onClick={onClear}>
        {clearLabel}
      </Button>
    </span>
  );
}

export interface LateEntryDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  /** Told the new entry's id after a late entry. */
  onAdded(entry: number): void;
}

export const LateEntryDialog = freshEachOpening(LateEntryBody);

function LateEntryBody({ open, onOpenChange, onAdded }: LateEntryDialogProps) {
  const texts = useTexts();
  const { show, change } = useChange();
  const published = useLoader(() => callCommand<PublishedClass[]>("published", { show }), [show]);
  const classes = useMemo(() => sortPublished(published.data ?? []), [published.data]);
  const [rider, setRider] = useState<RiderPick | null>(null);
  const [horse, setHorse] = useState<HorsePick | null>(null);
  const [chosen, setChosen] = useState<number[]>([]);
  const [search, setSearch] = useState("");
  const [team, setTeam] = useState("");
  const [teamName, setTeamName] = useState("");
  const [busy, setBusy] = useState(false);
  const riderField = useRef<HTMLInputElement>(null);
  const horseField = useRef<HTMLInputElement>(null);
  const classField = useRef<HTMLInputElement>(null);
  const teamBox = useRef<HTMLDivElement>(null);
  const enterButton = useRef<HTMLButtonElement>(null);
  // Where the focus goes once the fields it names are on screen: the search shown again by
  // "change", or the next field to fill after a pick (a click or Enter on a hit leaves none).
  const [focusTo, setFocusTo] = useState<"rider" | "horse" | "next" | null>(null);

  const shortDate = (date: string) => texts.shortDate(date);
  const found = searchClasses(classes, chosen, search, shortDate);
  const teamClass = chosen.length === 1 ? classes.find((c) => c.id === chosen[0] && c.teams) : undefined;
  const teams = useLoader(
    () => (teamClass ? callCommand<{ teams: TeamRow[]; size: number | null }>("teams", { show, published: teamClass.id }) : Promise.resolve(undefined)),
    [show, teamClass?.id],
  );

  const choose = (next: number[]) => {
    setChosen(next);
    setTeam("");
    setTeamName("");
  };
  const pick = (c: PublishedClass) => {
    choose(addClass(chosen, c, classes));
    setSearch("");
  };
  const reset = () => {
    setRider(null);
    setHorse(null);
    choose([]);
    setSearch("");
    // The next late entry begins with its rider.
    setFocusTo("rider");
  };

  const horseChosen = horse !== null && ("horse" in horse || horse.guest.trim() !== "");
  const teamReady = !teamClass || (team !== "" && team !== NEW_TEAM) || (team === NEW_TEAM && teamName.trim() !== "");
  const ready = chosen.length > 0 && rider !== null && horseChosen && teamReady;

  useEffect(() => {
    if (focusTo === null) return;
    setFocusTo(null);
    if (focusTo === "rider") return riderField.current?.focus();
    if (focusTo === "horse") return horseField.current?.focus();
    // After the horse: the classes, then the team, then the button that enters.
    if (chosen.length === 0) return classField.current?.focus();
    if (!teamReady) return teamBox.current?.querySelector<HTMLElement>(team === NEW_TEAM ? "input" : "select")?.focus();
    enterButton.current?.focus();
  }, [focusTo, chosen.length, teamReady, team]);

  const horseName = (pick: HorsePick) => ("horse" in pick ? pick.label : `${texts.t("guest_as")} ${pick.guest.toUpperCase()}`);
  const enter = async () => {
    if (!ready || !rider || !horse) return;
    setBusy(true);
    // The toast names the pair entered, so that a horse taken by mistake shows at once.
    const answer = await change(
      "add_entry",
      {
        published: chosen,
        rider: { person: rider.person },
        horse: "horse" in horse ? { horse: horse.horse } : { guest: horse.guest.toUpperCase() },
        ...(teamClass ? (team === NEW_TEAM ? { new_team: teamName.trim() } : { team }) : {}),
      },
      texts.t("late_entry_pair", { rider: rider.label, horse: horseName(horse) }),
      (done) => startsText((done as { starts?: NewStart[] } | null)?.starts ?? [], texts),
    );
    setBusy(false);
    if (answer === false) return;
    reset();
    const entry = (answer as { entry?: unknown }).entry;
    if (typeof entry === "number") onAdded(entry);
  };

  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={texts.t("late_entry_title")}
      width="large"
      footer={
        <>
          <Button onClick={() => onOpenChange(false)}>{texts.t("cancel")}</Button>
          <Button ref={enterButton} look="primary" disabled={!ready} busy={busy} onClick={() => void enter()} data-testid="late-enter">
            {chosen.length > 1 ? texts.t("enter_in_many", { n: chosen.length }) : texts.t("enter")}
          </Button>
        </>
      }
    >
      <div className="flex flex-col gap-4" data-testid="late-entry">
        <ErrorNotice error={published.error} />
        {/* Groups, not labels: a click that swaps a search for its chip must not reach the chip's button. */}
        <Field label={texts.t("rider")} group>
          {rider ? (
            <Chip
              label={rider.label}
              clearLabel={texts.t("change")}
              testId="late-rider"
              onClear={() => {
                setRider(null);
                setHorse(null);
                setFocusTo("rider");
              }}
            />
          ) : (
            <RiderSearch
              inputRef={riderField}
              onPick={(pick) => {
                setRider(pick);
                setFocusTo("horse");
              }}
              registryLine={false}
            />
          )}
        </Field>
        <Field label={texts.t("horse")} group>
          {horse ? (
            <Chip
              label={horseName(horse)}
              clearLabel={texts.t("change")}
              onClear={() => {
                setHorse(null);
                setFocusTo("horse");
              }}
              testId="late-horse"
            />
          ) : (
            <HorseSearch
              onPick={(pick) => {
                setHorse(pick);
                setFocusTo("next");
              }}
              guest={rider?.guest === true}
              inputRef={horseField}
            />
          )}
        </Field>
        <Field label={texts.t("late_entry_classes")} hint={texts.t("late_entry_classes_hint")} group>
          <div className="flex flex-col gap-2">
            {chosen.length > 0 && (
              <div className="flex flex-wrap gap-2">
                {chosen.map((id) => {
                  const c = classes.find((one) => one.id === id);
                  return (
                    <span key={id} className="inline-flex items-center gap-1 rounded-full bg-accent-soft px-3 py-1 text-accent" data-testid={`late-class-${c?.number ?? id}`}>
                      {[c?.number, c?.category].filter(Boolean).join(" ")}
                      <button type="button" aria-label={texts.t("remove")} onClick={() => choose(chosen.filter((one) => one !== id))} className="rounded-full p-0.5 hover:bg-accent/15">
                        <X size={13} />
                      </button>
                    </span>
                  );
                })}
              </div>
            )}
            <TextInput
              ref={classField}
              value={search}
              placeholder={texts.t("search_class")}
              aria-label={texts.t("search_class")}
              onChange={(event) => setSearch(event.target.value)}
              onKeyDown={(event) => {
                if (event.key !== "Enter" || !found.length) return;
                event.preventDefault();
                pick(found[0]);
              }}
              data-testid="class-search"
            />
            {found.length > 0 && (
              <ul className="flex flex-col rounded-lg border border-line">
                {found.map((c) => (
                  <li key={c.id}>
                    <button type="button" onClick={() => pick(c)} className="flex w-full items-center justify-between gap-2 px-3 py-2 text-left hover:bg-hover" data-testid={`class-found-${c.number}`}>
                      <span>{[c.number, c.discipline, c.category].filter(Boolean).join(" · ")}</span>
                      <span className="flex items-center gap-2 text-[12px] text-ink-3">
                        {shortDate(c.date)}
                        {c.teams && <Pill tone="info">{texts.t("team")}</Pill>}
                      </span>
                    </button>
                  </li>
                ))}
              </ul>
            )}
            {search.trim() !== "" && found.length === 0 && <p className="text-ink-3">{texts.t("no_class_found")}</p>}
          </div>
        </Field>
        {teamClass && (
          <Field label={texts.t("team")} group>
            <div ref={teamBox} className="flex flex-col gap-2">
              <Select
                aria-label={texts.t("team")}
                value={team}
                onChange={(event) => setTeam(event.target.value)}
                options={[
                  { value: "", label: "—" },
                  ...openTeams(teams.data?.teams ?? [], teams.data?.size ?? null).map((t) => ({ value: t.id, label: `${t.name} (${t.riders}/${teams.data?.size ?? "–"})` })),
                  { value: NEW_TEAM, label: texts.t("new_team") },
                ]}
              />
              {team === NEW_TEAM && <TextInput value={teamName} placeholder={texts.t("team_name")} aria-label={texts.t("team_name")} onChange={(event) => setTeamName(event.target.value)} />}
            </div>
          </Field>
        )}
      </div>
    </Dialog>
  );
}
