// The screen of an open show: the change context, the show view (reloaded at every version), the
// show's synchronisation loop and conflicts, its keyboard shortcuts and the frame around the main
// area of the place's view.

import { useEffect, useMemo, useState } from "react";
import type { RootApi } from "../frame/rootApi";
import { callCommand } from "../bridge";
import { ChangeProvider, useChange } from "../frame/changeContext";
import { useLoader } from "../frame/loader";
import { useToasts } from "../frame/toasts";
import { ScreenBoundary } from "../frame/ScreenBoundary";
import { useShortcutHandlers } from "../frame/shortcuts";
import { readFlag, writeFlag } from "../frame/storage";
import { SettingsDialog } from "../frame/SettingsDialog";
import { DrivenProvider, useTexts } from "../i18n/I18n";
import { translateAt } from "../i18n/messages";
import { useShowSync } from "../online/syncLoop";
import { ErrorNotice } from "../widgets/basics";
import { asRows } from "./classes/classRows";
import { useShowTools } from "./history/showTools";
import { MAIN_AREAS } from "./mainAreas";
import { ScoringNamesProvider, type ScoringTableName } from "./scoringNames";
import { NAV_ITEMS, ShowFrame } from "./ShowFrame";
import type { ShowView } from "./types";

export function ShowScreen({ root, show }: { root: RootApi; show: string }) {
  return (
    <ChangeProvider show={show}>
      <ShowScreenBody root={root} show={show} />
    </ChangeProvider>
  );
}

function Placeholder() {
  const texts = useTexts();
  return (
    <div title={texts.t("loading")} aria-busy className="flex flex-col gap-3" data-testid="show-loading">
      {Array.from({ length: 6 }, (_, i) => (
        <div key={i} className="h-10 animate-pulse rounded-lg bg-surface-3" />
      ))}
    </div>
  );
}

/** A driving show holds driving classes only: its screens name its competitors drivers. */
export function isDrivingShow(view: Pick<ShowView, "event">): boolean {
  const disciplines = view.event?.disciplines ?? [];
  return disciplines.length > 0 && disciplines.every((code) => code === "CA");
}

function ShowScreenBody({ root, show }: { root: RootApi; show: string }) {
  const { version, undo, redo, knowClasses } = useChange();
  const [folded, setFolded] = useState(() => readFlag("sidebar-folded"));
  const [settingsOpen, setSettingsOpen] = useState(false);
  const view = useLoader(() => callCommand<ShowView>("show", { show }), [show, version]);
  const reference = useLoader(() => callCommand<{ scoring_tables?: ScoringTableName[] }>("reference_data", { show }), [show, version]);
  const sync = useShowSync(show);
  const tools = useShowTools(show);
  const toasts = useToasts();
  const texts = useTexts();
  // A pulled page that set a count of a class the show holds otherwise says so once, in the user's
  // language, so that no count changes unseen.
  const held = sync.status?.note?.held;
  useEffect(() => {
    if (!held?.length) return;
    toasts.show({ text: held.map((note) => translateAt(note, texts.language, 0) ?? note).join(" ") });
    // Shown once per answer that holds them; the texts' language does not show them again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [held, toasts]);
  const { place, go } = root;

  const toggleSidebar = () =>
    setFolded((now) => {
      writeFlag("sidebar-folded", !now);
      return !now;
    });

  const handlers = useMemo(
    () => ({
      undo: () => void undo(),
      redo: () => void redo(),
      toggleSidebar,
      navigate: (digit: number) => {
        const item = NAV_ITEMS.find((nav) => nav.digit === digit);
        if (item) go({ show, view: item.view });
      },
    }),
    // toggleSidebar only writes state through its setter.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [undo, redo, go, show],
  );
  useShortcutHandlers(handlers);

  const classes = useMemo(() => (view.data?.days ?? []).flatMap((day) => day.classes), [view.data]);
  useEffect(() => knowClasses(asRows(classes)), [classes, knowClasses]);
  const Main = place.view === "combined" && place.class === undefined ? undefined : MAIN_AREAS[place.view];

  return (
    <>
      <ShowFrame
        root={root}
        show={show}
        view={view.data}
        folded={folded}
        onToggleSidebar={toggleSidebar}
        onSettings={() => setSettingsOpen(true)}
        sync={sync}
        conflicts={tools.conflicts}
        onReference={tools.reference}
      >
        <ErrorNotice error={view.error} />
        {view.data === undefined
          ? !view.error && <Placeholder />
          : Main && (
              <ScreenBoundary reset={`${place.view}/${place.class ?? ""}`} onBack={() => go(place.class === undefined ? { show, view: "classes" } : { show, view: place.view })}>
                <DrivenProvider driven={isDrivingShow(view.data)}>
                  <ScoringNamesProvider tables={reference.data?.scoring_tables}>
                    <Main place={place} view={view.data} classes={classes} go={go} />
                  </ScoringNamesProvider>
                </DrivenProvider>
              </ScreenBoundary>
            )}
      </ShowFrame>
      <SettingsDialog open={settingsOpen} onOpenChange={setSettingsOpen} root={root} />
      {tools.dialogs}
    </>
  );
}
