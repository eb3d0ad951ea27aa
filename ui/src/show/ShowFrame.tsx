// The frame of an open show: on wide screens (1,024 px and more) a dark sidebar, unfolded or
// folded; on smaller ones a header bar and a bottom bar whose "more" cell opens the rest. (A table
// wider than the pane that the sidebar leaves, a jump-off class's results, keeps its reading
// columns in view by itself.) In both, the field being typed into is kept in view.

import { BookOpen, ChevronsLeft, ChevronsRight, History, LayoutList, MoreHorizontal, Printer, Send, Settings, ShieldCheck, Users } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { RootApi } from "../frame/rootApi";
import { LanguageButtons, ThemeButton } from "../frame/controls";
import { formatPlace, type ShowView as ViewName } from "../frame/place";
import { useMinWidth } from "../frame/media";
import { useRevealFocused } from "../frame/reveal";
import { Logo, Wordmark } from "../frame/Wordmark";
import { dayOfMonth } from "../i18n/dates";
import { useTexts, type Texts } from "../i18n/I18n";
import { LANGUAGE_NAMES, LANGUAGES } from "../i18n/language";
import type { TextKey } from "../i18n/dictionaries";
import { Tooltip } from "../widgets/basics";
import { Dialog } from "../widgets/Dialog";
import { Menu, MenuCheckItem } from "../widgets/Menu";
import { SyncButton, type SyncLook } from "../online/SyncButton";
import type { ShowSync } from "../online/syncLoop";
import { showNumber, showTitle, type ShowView } from "./types";
import { keys } from "../i18n/keys";

export interface NavItem {
  view: ViewName;
  labelKey: TextKey;
  digit: number;
  icon: typeof LayoutList;
}

export const NAV_ITEMS: NavItem[] = [
  { view: "classes", labelKey: "classes", digit: 1, icon: LayoutList },
  { view: "participants", labelKey: "participants", digit: 2, icon: Users },
  { view: "officials", labelKey: "officials", digit: 3, icon: ShieldCheck },
  { view: "prints", labelKey: "prints_tab", digit: 4, icon: Printer },
  { view: "sending", labelKey: "sending_tab", digit: 5, icon: Send },
  { view: "history", labelKey: "history", digit: 6, icon: History },
];

/** `classes` is also current for the combined rankings. */
export function navCurrent(item: NavItem, view: ViewName): boolean {
  return item.view === view || (item.view === "classes" && view === "combined");
}

interface FrameProps {
  root: RootApi;
  show: string;
  view: ShowView | undefined;
  folded: boolean;
  onToggleSidebar(): void;
  onSettings(): void;
  /** The show's synchronisation loop, kept by the show screen. */
  sync: ShowSync;
  /** The conflicts indicator, wide or compact. */
  conflicts?(compact: boolean): ReactNode;
  /** Opens the reference data (developer mode). */
  onReference?(): void;
  children: ReactNode;
}

type FramedProps = Omit<FrameProps, "sync"> & { sync(look: SyncLook): ReactNode };

function eventDates(texts: Texts, view: ShowView | undefined): string {
  return view?.event ? texts.dateRange(view.event.from, view.event.to) : "";
}

function eventLine(texts: Texts, view: ShowView | undefined): string {
  return [view?.event?.place, eventDates(texts, view)].filter(Boolean).join(" · ");
}

export function ShowFrame(props: FrameProps) {
  const wide = useMinWidth(WIDE_FRAME);
  useRevealFocused();
  const { sync, ...rest } = props;
  const button = (look: SyncLook) => <SyncButton sync={sync} look={look} onOpenShow={(show) => props.root.go({ show, view: "classes" })} />;
  return wide ? <WideFrame {...rest} sync={button} /> : <NarrowFrame {...rest} sync={button} />;
}

/** The width from which the frame has its sidebar. */
export const WIDE_FRAME = 1024;

const SIDE_BUTTON = "!text-white/70 hover:!bg-white/10 hover:!text-white";

function WideFrame({ root, show, view, folded, onToggleSidebar, onSettings, conflicts, onReference, sync, children }: FramedProps) {
  const texts = useTexts();
  const summary = { id: show, event: view?.event ?? null };
  const place = root.place;
  return (
    <div className="flex h-screen overflow-hidden bg-bg text-ink">
      <nav
        aria-label={texts.t("library")}
        data-testid="sidebar"
        data-folded={folded || undefined}
        className={`flex shrink-0 flex-col bg-nav text-white transition-[width] ${folded ? "w-[68px] items-center" : "w-[264px]"}`}
      >
        <div className={`flex h-16 items-center ${folded ? "justify-center" : "px-5"}`}>
          <a href="#/" title={texts.t("library")} aria-label={texts.t("library")}>
            {folded ? <Logo /> : <Wordmark />}
          </a>
        </div>
        {folded ? (
          <Tooltip label={[showNumber(summary), view?.event?.title?.[0], eventLine(texts, view)].filter(Boolean).join(" · ")}>
            <a href={formatPlace({ show, view: "classes" })} className="mb-3 flex h-12 w-12 flex-col items-center justify-center rounded-lg bg-nav-2 leading-none">
              {view?.event ? (
                <>
                  <span className="text-base font-semibold">{dayOfMonth(view.event.from)}</span>
                  <span className="text-[11px] text-white/70">{texts.monthBadge(view.event.from)}</span>
                </>
              ) : (
                <span>…</span>
              )}
            </a>
          </Tooltip>
        ) : (
          <a href={formatPlace({ show, view: "classes" })} data-testid="event-card" className="mx-3 mb-4 rounded-xl bg-nav-2 px-4 py-3 hover:bg-white/10">
            <div className="text-[13px] font-semibold text-accent-nav">{showNumber(summary)}</div>
            <div className="line-clamp-2 font-medium">{showTitle(summary)}</div>
            {eventLine(texts, view) && <div className="mt-1 text-[12px] text-white/60">{eventLine(texts, view)}</div>}
          </a>
        )}
        <ul className={`flex flex-col gap-0.5 ${folded ? "" : "px-3"}`}>
          {NAV_ITEMS.map((item) => {
            const current = navCurrent(item, place.view);
            const Icon = item.icon;
            const link = (
              <a
                href={formatPlace({ show, view: item.view })}
                aria-current={current ? "page" : undefined}
                aria-label={folded ? texts.t(item.labelKey) : undefined}
                className={`group flex h-10 items-center gap-3 rounded-lg ${folded ? "w-10 justify-center" : "px-3"} ${current ? "bg-white/12 text-white" : "text-white/70 hover:bg-white/8 hover:text-white"}`}
              >
                <Icon size={18} className={current ? "text-accent-nav" : ""} />
                {!folded && (
                  <>
                    <span className="flex-1">{texts.t(item.labelKey)}</span>
                    <span className="hidden text-[11px] text-white/50 group-hover:inline">{keys(`Mod+${item.digit}`)}</span>
                  </>
                )}
              </a>
            );
            return (
              <li key={item.view}>
                {folded ? (
                  <Tooltip label={texts.t(item.labelKey)} keys={keys(`Mod+${item.digit}`)}>
                    {link}
                  </Tooltip>
                ) : (
                  link
                )}
              </li>
            );
          })}
        </ul>
        <div className={`mt-3 ${folded ? "" : "px-3"}`}>
          {sync(folded ? "folded" : "wide")}
          {conflicts?.(folded)}
        </div>
        <div className="flex-1" />
        {onReference && (
          <div className={folded ? "" : "px-3"}>
            {folded ? (
              <Tooltip label={texts.t("reference_data")}>
                <button type="button" aria-label={texts.t("reference_data")} onClick={onReference} className={`rounded-md p-2 ${SIDE_BUTTON}`}>
                  <BookOpen size={16} />
                </button>
              </Tooltip>
            ) : (
              <button type="button" onClick={onReference} className="flex h-9 w-full items-center gap-3 rounded-lg px-3 text-[13px] text-white/70 hover:bg-white/8 hover:text-white">
                <BookOpen size={16} />
                {texts.t("reference_data")}
              </button>
            )}
          </div>
        )}
        <div className={`flex items-center gap-1 border-t border-white/10 py-3 ${folded ? "flex-col" : "px-3"}`}>
          <Tooltip label={texts.t("settings")}>
            <button type="button" aria-label={texts.t("settings")} onClick={onSettings} className={`rounded-md p-2 ${SIDE_BUTTON}`}>
              <Settings size={16} />
            </button>
          </Tooltip>
          <ThemeButton dark />
          {folded ? <LanguageMenu root={root} /> : <LanguageButtons onChange={root.setLanguage} dark />}
          {!folded && <div className="flex-1" />}
          <Tooltip label={texts.t(folded ? "sidebar_unfold" : "sidebar_fold")} keys={keys("Mod+B")}>
            <button
              type="button"
              aria-label={texts.t(folded ? "sidebar_unfold" : "sidebar_fold")}
              onClick={onToggleSidebar}
              data-testid="fold-sidebar"
              className={`rounded-md p-2 ${SIDE_BUTTON}`}
            >
              {folded ? <ChevronsRight size={16} /> : <ChevronsLeft size={16} />}
            </button>
          </Tooltip>
        </div>
      </nav>
      <main className="min-w-0 flex-1 overflow-y-auto px-8 py-6">{children}</main>
    </div>
  );
}

function LanguageMenu({ root }: { root: RootApi }) {
  const { language } = useTexts();
  return (
    <Menu
      align="start"
      trigger={
        <button type="button" aria-label={LANGUAGE_NAMES[language]} className={`h-8 rounded-md px-2 text-[12px] font-semibold ${SIDE_BUTTON}`}>
          {language.toUpperCase()}
        </button>
      }
    >
      {LANGUAGES.map((code) => (
        <MenuCheckItem key={code} label={LANGUAGE_NAMES[code]} checked={code === language} onSelect={() => root.setLanguage(code)} />
      ))}
    </Menu>
  );
}

function NarrowFrame({ root, show, view, onSettings, conflicts, onReference, sync, children }: FramedProps) {
  const texts = useTexts();
  const [more, setMore] = useState(false);
  const summary = { id: show, event: view?.event ?? null };
  const place = root.place;
  const moreCurrent = place.view === "sending" || place.view === "history";
  const title = view?.event ? [view.event.number, view.event.title[0]].filter(Boolean).join(" · ") : showTitle(summary);
  return (
    <div className="flex min-h-screen flex-col bg-bg text-ink">
      <header data-covers="top" className="sticky top-0 z-20 flex h-14 items-center gap-3 bg-nav px-3 text-white">
        <a href="#/" aria-label={texts.t("library")} title={texts.t("library")}>
          <Logo />
        </a>
        <div className="min-w-0 flex-1 leading-tight">
          <div className="truncate text-[12px] font-semibold text-accent-nav">{showNumber(summary)}</div>
          <div className="truncate font-medium">{showTitle(summary)}</div>
        </div>
        {sync("narrow")}
        {conflicts?.(true)}
      </header>
      {/* Table heads that stay in place do so under the header bar. */}
      <main className="min-w-0 flex-1 px-4 pt-4 pb-24 [--head-top:3.5rem]">{children}</main>
      <nav aria-label={texts.t("library")} data-covers="bottom" className="fixed inset-x-0 bottom-0 z-20 grid h-16 grid-cols-5 border-t border-line bg-surface">
        {NAV_ITEMS.slice(0, 4).map((item) => {
          const Icon = item.icon;
          const current = navCurrent(item, place.view);
          return (
            <a
              key={item.view}
              href={formatPlace({ show, view: item.view })}
              aria-current={current ? "page" : undefined}
              className={`flex flex-col items-center justify-center gap-0.5 text-[11px] ${current ? "text-accent" : "text-ink-3"}`}
            >
              <Icon size={20} />
              <span className="truncate">{texts.t(item.labelKey)}</span>
            </a>
          );
        })}
        <button
          type="button"
          onClick={() => setMore(true)}
          aria-current={moreCurrent ? "page" : undefined}
          className={`flex flex-col items-center justify-center gap-0.5 text-[11px] ${moreCurrent ? "text-accent" : "text-ink-3"}`}
        >
          <MoreHorizontal size={20} />
          <span>{texts.t("more")}</span>
        </button>
      </nav>
      <Dialog open={more} onOpenChange={setMore} title={title} width="small" focusInput={false}>
        <div className="flex flex-col gap-1">
          {NAV_ITEMS.slice(4).map((item) => {
            const Icon = item.icon;
            return (
              <a
                key={item.view}
                href={formatPlace({ show, view: item.view })}
                onClick={() => setMore(false)}
                aria-current={navCurrent(item, place.view) ? "page" : undefined}
                className="flex h-11 items-center gap-3 rounded-lg px-3 hover:bg-hover aria-[current=page]:text-accent"
              >
                <Icon size={18} />
                {texts.t(item.labelKey)}
              </a>
            );
          })}
          <MoreAction icon={Settings} label={texts.t("settings")} close={() => setMore(false)} onClick={onSettings} />
          {onReference && <MoreAction icon={BookOpen} label={texts.t("reference_data")} close={() => setMore(false)} onClick={onReference} />}
          <div className="mt-2 flex items-center justify-between border-t border-line pt-3">
            <ThemeButton />
            <LanguageButtons onChange={root.setLanguage} />
          </div>
        </div>
      </Dialog>
    </div>
  );
}

/** A button of the narrow frame's "more" dialog: it closes the dialog, then acts. */
function MoreAction({ icon: Icon, label, close, onClick }: { icon: typeof Settings; label: string; close(): void; onClick(): void }) {
  const act = () => {
    close();
    onClick();
  };
  return (
    <button type="button" onClick={act} className="flex h-11 items-center gap-3 rounded-lg px-3 text-left hover:bg-hover">
      <Icon size={18} />
      {label}
    </button>
  );
}
