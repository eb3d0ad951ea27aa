// One show of the library: the upper part opens it; the lower bar has its counts, its menu
// (export, export for Veltra, archive, delete) and the open button.

import { Archive, ArchiveRestore, ChevronRight, Download, FileDown, MoreHorizontal, Trash2 } from "lucide-react";
import { formatPlace } from "../frame/place";
import { useMinWidth } from "../frame/media";
import { useTexts } from "../i18n/I18n";
import { showNumber, showTitle, type ShowSummary } from "../show/types";
import { Button, IconButton, Pill } from "../widgets/basics";
import { Menu, MenuItem, MenuSeparator } from "../widgets/Menu";
import { useVeltraExport } from "./VeltraExportDialog";

export interface ShowCardActions {
  onExport(show: ShowSummary): void;
  onArchive(show: ShowSummary): void;
  onDelete(show: ShowSummary): void;
}

export function ShowCard({ show, actions }: { show: ShowSummary; actions: ShowCardActions }) {
  const texts = useTexts();
  const wide = useMinWidth(768);
  const href = formatPlace({ show: show.id, view: "classes" });
  const event = show.event;
  const dates = event ? texts.dateRange(event.from, event.to) : "";
  const ownerOnly = show.online && show.role !== "owner";
  const veltra = useVeltraExport(show.id);
  return (
    <article data-testid="show-card" data-show={show.id} className="flex flex-col overflow-hidden rounded-xl border border-line bg-surface shadow-sm">
      <a href={href} className="flex flex-1 flex-col gap-1.5 px-4 pt-4 pb-3 hover:bg-hover">
        <div className="flex flex-wrap items-center gap-1.5">
          <span className="mr-1 font-semibold text-accent tabular-nums">{showNumber(show)}</span>
          {event?.disciplines.map((code) => (
            <Pill key={code}>{code}</Pill>
          ))}
          {show.rehearsal && <Pill tone="warn">{texts.t("rehearsal")}</Pill>}
          {show.training && <Pill tone="info">{texts.t("training_pill")}</Pill>}
        </div>
        <h3 className="line-clamp-2 text-[15px] font-semibold text-ink">{showTitle(show)}</h3>
        {event?.place && <div className="text-ink-2">{event.place}</div>}
        {dates && <div className="text-[13px] text-ink-3">{dates}</div>}
      </a>
      <div className="flex items-center gap-2 border-t border-line bg-surface-2 py-2 pr-2 pl-4 text-[13px] text-ink-3">
        <span className="min-w-0 flex-1 truncate whitespace-nowrap tabular-nums" data-testid="show-counts">
          {[
            texts.counted(show.entries, "entries"),
            texts.counted(show.classes, "classes_selected"),
            // The summary counts the classes with results, not the results.
            ...(wide ? [texts.counted(show.results, "classes_with_results")] : []),
          ].join(" · ")}
        </span>
        <Menu trigger={<IconButton small label={texts.t("more")} icon={<MoreHorizontal size={16} />} data-testid="show-menu" />}>
          <MenuItem icon={<Download size={16} />} label={texts.t("export")} hint={texts.t("export_private")} onSelect={() => actions.onExport(show)} />
          <MenuItem icon={<FileDown size={16} />} label={texts.t("export_veltra")} hint={texts.t("export_veltra_hint")} onSelect={veltra.start} />
          {show.archived ? (
            <MenuItem
              icon={<ArchiveRestore size={16} />}
              label={texts.t("unarchive")}
              hint={ownerOnly ? texts.t("archive_owner_only") : undefined}
              disabled={ownerOnly}
              onSelect={() => actions.onArchive(show)}
            />
          ) : (
            <MenuItem
              icon={<Archive size={16} />}
              label={texts.t("archive")}
              hint={ownerOnly ? texts.t("archive_owner_only") : texts.t(show.online ? "archive_hint_team" : "archive_hint_here")}
              disabled={ownerOnly}
              onSelect={() => actions.onArchive(show)}
            />
          )}
          <MenuSeparator />
          <MenuItem icon={<Trash2 size={16} />} label={`${texts.t("delete")}…`} danger onSelect={() => actions.onDelete(show)} />
        </Menu>
        <Button small look="secondary" onClick={() => (window.location.hash = href)} icon={<ChevronRight size={14} />} data-testid="open-show">
          {texts.t("open")}
        </Button>
      </div>
      {veltra.dialog}
    </article>
  );
}
