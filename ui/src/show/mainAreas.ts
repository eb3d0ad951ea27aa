// The main area of the show screen for each view. The screens of a show register here: a view
// without a screen shows an empty main area inside the frame.

import type { ComponentType } from "react";
import type { ShowView as ViewName } from "../frame/place";
import type { MainAreaProps } from "./mainAreaProps";
import { ClassesArea } from "./classpage/ClassPage";
import { CombinedPage } from "./combined/CombinedPage";
import { HistoryScreen } from "./history/HistoryScreen";
import { OfficialsScreen } from "./officials/OfficialsScreen";
import { ParticipantsScreen } from "./participants/ParticipantsScreen";
import { PrintsScreen } from "./prints/PrintsScreen";
import { SendingScreen } from "./sending/SendingScreen";

export const MAIN_AREAS: Partial<Record<ViewName, ComponentType<MainAreaProps>>> = {
  classes: ClassesArea,
  participants: ParticipantsScreen,
  officials: OfficialsScreen,
  prints: PrintsScreen,
  combined: CombinedPage,
  sending: SendingScreen,
  history: HistoryScreen,
};
