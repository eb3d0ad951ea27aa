// The library (route "#/") and the archives ("#/archives"): one screen in two modes. The library
// lists the shows kept on this computer as cards with the ways to bring a show in; the archives
// list the archived shows by year. Every action runs through one wrapper: it clears the last error,
// marks the screen busy, shows a failure in the error notice, and always clears the busy flag.

import { ArrowLeft, Archive, FileUp, FolderOpen, GraduationCap, KeyRound, Settings } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { RootApi } from "../frame/rootApi";
import { AccountButton } from "../account/AccountButton";
import { UpdatePrompt } from "../frame/settings/UpdatePanel";
import { callCommand, openFile, saveFile } from "../bridge";
import { LanguageButtons, ThemeButton } from "../frame/controls";
import { errorText, useLoader } from "../frame/loader";
import { outcomeText } from "../frame/outcomes";
import { useToasts } from "../frame/toasts";
import { SettingsDialog, type SettingsTab } from "../frame/SettingsDialog";
import { useNarrow } from "../frame/media";
import { Wordmark } from "../frame/Wordmark";
import { useTexts } from "../i18n/I18n";
import { translateAt } from "../i18n/messages";
import { keepNotices, type LostNotice, type RenumberedNotice } from "../online/syncNotices";
import { OnlineShows } from "../online/OnlineShows";
import { OpenWithKey } from "../online/OpenWithKey";
import { showNumber, showTitle, type ShowSummary } from "../show/types";
import { Button, EmptyState, ErrorNotice, IconButton } from "../widgets/basics";
import { Confirm } from "../widgets/Dialog";
import { Menu, MenuItem } from "../widgets/Menu";
import { ShowCard, type ShowCardActions } from "./ShowCard";
import { useVeltraImport } from "./VeltraImportDialog";
import { archivedByYear } from "./years";

export function LibraryScreen({ root, archives }: { root: RootApi; archives: boolean }) {
  const texts = useTexts();
  const narrow = useNarrow();
  const toasts = useToasts();
  const library = useLoader(() => callCommand<ShowSummary[]>("library"), []);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [toDelete, setToDelete] = useState<ShowSummary | null>(null);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [settingsTab, setSettingsTab] = useState<SettingsTab | undefined>(undefined);
  const [keyOpen, setKeyOpen] = useState(false);

  const [accountVersion, setAccountVersion] = useState(0);
  const account = useLoader(() => callCommand<{ signed_in?: boolean }>("account"), [accountVersion]);
  const signedIn = account.data?.signed_in === true;
  // A sign-in or sign-out here reloads this screen's account and the root's, which shows the
  // welcome screen once nobody is signed in.
  const accountChanged = () => {
    setAccountVersion((version) => version + 1);
    root.accountChanged?.();
  };
  const reloadLibrary = useRef(library.reload);
  reloadLibrary.current = library.reload;

  // While signed in, the library keeps its online shows in step: at once and every minute, the
  // list reloading after each answer. Failures are the notes' business, not the screen's.
  useEffect(() => {
    if (!signedIn) return;
    let live = true;
    const round = () =>
      callCommand("sync_all").then(
        () => live && reloadLibrary.current(),
        () => undefined,
      );
    void round();
    const timer = window.setInterval(round, 60_000);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, [signedIn]);

  const shows = library.data;
  const here = shows?.filter((show) => !show.archived) ?? [];
  const archived = shows?.filter((show) => show.archived) ?? [];

  const act = async (action: () => Promise<void>) => {
    setError(null);
    setBusy(true);
    try {
      await action();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const openShow = (show: string) => root.go({ show, view: "classes" });

  const importShow = () =>
    act(async () => {
      const path = await openFile(["corvano"], texts.t("show_file"));
      if (path === null) return;
      const answer = await callCommand<{ show: string; merged?: boolean; added?: number; held?: string[]; not_applied?: string; lost?: LostNotice[]; renumbered?: RenumberedNotice[] }>("import_show", { path });
      // Said before the show opens: whether the file made a new show or added to one already here,
      // each count of a class that the file set and the show holds otherwise, and how many
      // operations did not apply.
      const values = { show: answer.show, n: texts.count(answer.added ?? 0) };
      const notes = [...(answer.held ?? []), ...(answer.not_applied ? [answer.not_applied] : [])];
      const said = notes.map((note) => translateAt(note, texts.language, 0) ?? note);
      toasts.show({ text: [texts.t(answer.merged ? "import_merged" : "import_made", values), ...said].join(" ") });
      // What did not apply, named, and the numbers given anew stay beside the show's
      // synchronisation state until read, as a sync's do.
      keepNotices(answer.show, answer);
      openShow(answer.show);
    });

  const veltra = useVeltraImport(act, new Set((shows ?? []).flatMap((show) => (show.event?.number ? [show.event.number] : []))), openShow, library.reload);

  const cardActions: ShowCardActions = {
    onExport: (show) =>
      act(async () => {
        const saved = await saveFile(`${show.id}.corvano`, "corvano", (path) => callCommand("export_show", { show: show.id, path, private: true }));
        if (saved !== null) toasts.show({ text: `${texts.t("show_exported")} · ${saved}` });
      }),
    onArchive: (show) =>
      act(async () => {
        const answer = await callCommand<{ ok: boolean; code?: string }>("archive_show", { show: show.id, archived: !show.archived });
        if (!answer.ok) throw new Error(outcomeText(texts, answer.code));
        library.reload();
      }),
    onDelete: (show) => setToDelete(show),
  };

  const importMenu = (
    <Menu
      trigger={
        <Button look="primary" busy={busy} icon={<FileUp size={16} />} data-testid="import-menu">
          {texts.t("import")}
        </Button>
      }
    >
      <MenuItem icon={<KeyRound size={16} />} label={texts.t("open_key")} hint={texts.t("open_key_hint")} onSelect={() => setKeyOpen(true)} />
      <MenuItem icon={<FileUp size={16} />} label={texts.t("import_veltra")} hint={texts.t("import_veltra_hint")} onSelect={veltra.start} />
      <MenuItem icon={<FolderOpen size={16} />} label={texts.t("import_show")} hint={texts.t("import_show_hint")} onSelect={importShow} />
    </Menu>
  );

  const grid = (list: ShowSummary[], testId?: string) => (
    <div className="grid grid-cols-1 gap-4 empty:hidden md:grid-cols-2 min-[1440px]:grid-cols-3" data-testid={testId}>
      {list.map((show) => (
        <ShowCard key={show.id} show={show} actions={cardActions} />
      ))}
    </div>
  );

  return (
    <div className="min-h-screen bg-bg text-ink" data-testid={archives ? "archives-screen" : "library-screen"}>
      <header className="bg-nav text-white">
        <div className="mx-auto flex h-16 max-w-[1400px] items-center gap-2 px-4 md:px-8">
          <a href="#/" aria-label={texts.t("library")}>
            <Wordmark />
          </a>
          <span className="flex-1" />
          <UpdatePrompt narrow={narrow} />
          <AccountButton onChange={accountChanged} />
          <IconButton
            label={texts.t("settings")}
            icon={<Settings size={16} />}
            onClick={() => {
              setSettingsTab(undefined);
              setSettingsOpen(true);
            }}
            data-testid="settings-button"
            className="!text-white/70 hover:!bg-white/10 hover:!text-white"
          />
          {!narrow && <ThemeButton dark />}
          {!narrow && <LanguageButtons onChange={root.setLanguage} dark />}
        </div>
      </header>

      <main className="mx-auto flex max-w-[1400px] flex-col gap-5 px-4 py-6 md:px-8">
        <div className="flex flex-wrap items-end justify-between gap-3">
          <div>
            {archives ? (
              <a href="#/" className="mb-1 inline-flex items-center gap-1 text-[13px] font-medium text-ink-3 hover:text-ink">
                <ArrowLeft size={14} />
                {texts.t("library")}
              </a>
            ) : (
              <div className="mb-1 text-[12px] font-semibold tracking-wider text-accent uppercase">{texts.t("library_eyebrow")}</div>
            )}
            <h1 className="text-2xl font-semibold tracking-tight">{texts.t(archives ? "archives" : "library")}</h1>
            <p className="text-ink-3" data-testid="show-count">
              {shows === undefined
                ? texts.t("loading")
                : archives
                  ? texts.counted(archived.length, "archived_count")
                  : texts.counted(here.length, "shows_here")}
            </p>
          </div>
          {!archives && (
            <div className="flex items-center gap-2">
              {archived.length > 0 && (
                <a
                  href="#/archives"
                  className="inline-flex h-9 items-center gap-2 rounded-md border border-line-strong bg-surface px-3.5 font-medium hover:bg-hover"
                >
                  <Archive size={16} />
                  {texts.t("archives")}
                  <span className="tabular-nums text-ink-3">{texts.count(archived.length)}</span>
                </a>
              )}
              {importMenu}
            </div>
          )}
        </div>

        <ErrorNotice error={error ?? library.error} />

        {signedIn && <OnlineShows archives={archives} account={account.data} onOpen={openShow} />}

        {!archives && grid(here, "library")}
        {shows !== undefined &&
          !archives &&
          here.length === 0 && (
            <EmptyState
              icon={<FolderOpen size={32} />}
              title={texts.t(archived.length > 0 ? "library_all_archived" : "library_empty_title")}
              action={
                <div className="flex flex-wrap justify-center gap-2">
                  <Button
                    icon={<GraduationCap size={16} />}
                    onClick={() => {
                      setSettingsTab("training");
                      setSettingsOpen(true);
                    }}
                    data-testid="open-practice"
                  >
                    {texts.t("practice_open")}
                  </Button>
                  {importMenu}
                </div>
              }
            >
              {texts.t("library_empty")}
            </EmptyState>
          )}

        {shows !== undefined &&
          archives &&
          (archived.length === 0 ? (
            <EmptyState icon={<Archive size={32} />} title={texts.t("archives_empty")}>
              {texts.t("archives_empty_hint")}
            </EmptyState>
          ) : (
            archivedByYear(archived).map((group) => (
              <section key={group.year} className="flex flex-col gap-3" data-testid="archive-year">
                <h2 className="text-lg font-semibold tabular-nums text-ink-2">{group.year || "—"}</h2>
                {grid(group.shows)}
              </section>
            ))
          ))}
      </main>

      {veltra.dialog}
      <Confirm
        open={toDelete !== null}
        onOpenChange={(open) => !open && setToDelete(null)}
        title={toDelete ? `${texts.t("delete")} · ${showNumber(toDelete)}` : ""}
        message={texts.t("delete_show_ask")}
        confirmLabel={texts.t("delete")}
        destructive
        onConfirm={async () => {
          const show = toDelete;
          if (!show) return;
          // The confirmation closes either way, so that a failure shows in the error notice.
          await act(async () => {
            try {
              await callCommand("delete_show", { show: show.id });
              library.reload();
              toasts.show({ text: texts.t("show_deleted", { name: [showNumber(show), showTitle(show)].filter(Boolean).join(" · ") }) });
            } finally {
              setToDelete(null);
            }
          });
        }}
      />
      {keyOpen && (
        <OpenWithKey
          open={keyOpen}
          onOpenChange={setKeyOpen}
          onOpen={openShow}
          onAccountChange={accountChanged}
          onTraining={() => {
            setSettingsTab("training");
            setSettingsOpen(true);
          }}
        />
      )}
      <SettingsDialog open={settingsOpen} onOpenChange={setSettingsOpen} root={root} startTab={settingsTab} />
    </div>
  );
}
