// The main area of the show view "classes": the classes screen, or with a class in the place the
// class's screen with its start-list and settings tabs. The start list is loaded at every version
// of the change context, so each edit shows once its command has answered.

import { ArrowLeft, Coins } from "lucide-react";
import { useMemo, useState } from "react";
import { callCommand } from "../../bridge";
import { useChange } from "../../frame/changeContext";
import { useLoader } from "../../frame/loader";
import { readChoice, writeStored } from "../../frame/storage";
import { useTexts } from "../../i18n/I18n";
import { Button, ErrorNotice, PageHead } from "../../widgets/basics";
import { Tabs } from "../../widgets/Tabs";
import type { MainAreaProps } from "../mainAreas";
import { StartListTab } from "../startlist/StartListTab";
import type { StartListView } from "../startlist/startLines";
import { ClassesScreen } from "./ClassesScreen";
import { asRows, type ClassRow } from "./classRows";
import { ClassSettingsTab } from "./ClassSettingsTab";
import { StatusBadge } from "./ClassesScreen";
import { PrizesDialog } from "./PrizesDialog";

export function ClassArea({ place, view, classes, go }: MainAreaProps) {
  const show = place.show ?? view.id;
  if (place.class === undefined) return <ClassesScreen show={show} view={view} go={go} />;
  return <ClassScreen key={place.class} show={show} classId={place.class} rows={asRows(classes)} go={go} highlight={place.entry} />;
}

const CLASS_TABS = ["list", "settings"] as const;
type ClassTab = (typeof CLASS_TABS)[number];

function ClassScreen({ show, classId, rows, go, highlight }: { show: string; classId: string; rows: ClassRow[]; go: MainAreaProps["go"]; highlight?: number }) {
  const texts = useTexts();
  const { version } = useChange();
  const list = useLoader(() => callCommand<StartListView>("start_list", { show, class: classId }), [show, classId, version]);
  const [tab, setTab] = useState<ClassTab>(() => readChoice("class-tab", ["settings"] as const, "list" as ClassTab));
  const [prizes, setPrizes] = useState(false);
  const row = useMemo(() => rows.find((r) => r.id === classId) ?? list.data?.class, [rows, classId, list.data]);
  const choose = (next: ClassTab) => {
    setTab(next);
    writeStored("class-tab", next);
  };
  const back = () => go({ show, view: "classes" });

  return (
    <div data-testid="class-screen">
      <Button small look="ghost" icon={<ArrowLeft size={15} />} onClick={back} className="mb-2">
        {texts.t("classes")}
      </Button>
      <ErrorNotice error={list.error} />
      {row && (
        <>
          <PageHead
            title={
              <span className="flex items-center gap-3">
                <span className="tabular-nums text-ink-3">{row.number}</span>
                {row.title}
                <StatusBadge row={row} />
              </span>
            }
            subtitle={[texts.longDate(row.date), row.time, row.discipline, row.category].filter(Boolean).join(" · ")}
            actions={
              <Button icon={<Coins size={16} />} onClick={() => setPrizes(true)}>
                {texts.t("prizes").replace(/…$/, "")}
              </Button>
            }
          />
          <Tabs
            value={tab}
            onChange={choose}
            items={[
              {
                value: "list",
                label: texts.t("start_list_tab"),
                content: list.data ? <StartListTab show={show} view={list.data} rows={rows} go={go} highlight={highlight} /> : null,
              },
              { value: "settings", label: texts.t("settings_tab"), content: <ClassSettingsTab row={row} /> },
            ]}
          />
          <PrizesDialog open={prizes} onOpenChange={setPrizes} published={row.published} number={row.number.replace(/[a-z]$/, "")} placedCount={0} />
        </>
      )}
    </div>
  );
}
