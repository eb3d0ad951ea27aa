// The page's sortable lists. `SortableList` reorders one list; `GroupedSortableList` moves items
// within and between several lists (the days of the classes screen) and marks the target with a
// drop line. Both drag by the item's `DragGrip`: with the pointer after a 4-pixel move, or with the
// keyboard (Space or Enter picks up and drops, the arrows move, Escape cancels), and both speak
// what happens through dnd-kit's live region.

import {
  closestCenter,
  DndContext,
  DragOverlay,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type Announcements,
  type DragEndEvent,
  type DragMoveEvent,
  type DragStartEvent,
  type UniqueIdentifier,
} from "@dnd-kit/core";
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy, type SortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { useMemo, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { useTexts } from "../../i18n/I18n";
import { Tooltip } from "../../widgets/basics";

export type LineSide = "before" | "after";

/** What a list gives each of its items to draw itself. */
export interface ItemHandle {
  ref(node: HTMLElement | null): void;
  style: CSSProperties;
  dragging: boolean;
  line?: LineSide;
  grip: ReactNode;
}

/** The 2-pixel accent bar of the drop line, drawn inside a relatively placed item. */
export function DropLine({ side }: { side?: LineSide }) {
  if (!side) return null;
  return <span aria-hidden data-drop-line={side} className={`pointer-events-none absolute inset-x-0 z-30 h-0.5 bg-accent ${side === "before" ? "top-0" : "bottom-0"}`} />;
}

type GripProps = { label: string; listeners?: Record<string, unknown>; attributes?: Record<string, unknown>; setRef?(node: HTMLElement | null): void };

/** The six-dot button an item is dragged by; a click on it never reaches the row under it. */
export function DragGrip({ label, listeners, attributes, setRef }: GripProps) {
  return (
    <Tooltip label={label}>
      <button
        type="button"
        ref={setRef}
        aria-label={label}
        data-testid="drag-grip"
        {...attributes}
        {...listeners}
        onClick={(event) => event.stopPropagation()}
        className="inline-grid shrink-0 cursor-grab touch-none grid-cols-2 gap-[3px] rounded p-1.5 text-ink-4 hover:bg-hover hover:text-ink-2 active:cursor-grabbing"
      >
        {Array.from({ length: 6 }, (_, i) => (
          <span key={i} className="h-[3px] w-[3px] rounded-full bg-current" />
        ))}
      </button>
    </Tooltip>
  );
}

function useListSensors() {
  return useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
}

/** The spoken announcements: each text, a space, the 1-based position and ".". */
function useAnnouncements(position: (id: UniqueIdentifier) => number) {
  const texts = useTexts();
  return useMemo(() => {
    const say = (key: "dnd_picked" | "dnd_over" | "dnd_dropped", id: UniqueIdentifier) => `${texts.t(key)} ${position(id)}.`;
    const announcements: Announcements = {
      onDragStart: ({ active }) => say("dnd_picked", active.id),
      onDragOver: ({ over }) => (over ? say("dnd_over", over.id) : undefined),
      onDragEnd: ({ over }) => (over ? say("dnd_dropped", over.id) : texts.t("dnd_cancelled")),
      onDragCancel: () => texts.t("dnd_cancelled"),
    };
    return { announcements, screenReaderInstructions: { draggable: texts.t("dnd_instructions") } };
  }, [texts, position]);
}

function SortableItem({ id, disabled, grip, line, strategyMoves, children }: {
  id: string;
  disabled: boolean;
  grip: string;
  line?: LineSide;
  strategyMoves: boolean;
  children(handle: ItemHandle): ReactNode;
}) {
  const sortable = useSortable({ id, disabled });
  const style: CSSProperties = {
    transform: strategyMoves ? CSS.Translate.toString(sortable.transform) : undefined,
    transition: strategyMoves ? sortable.transition : undefined,
    position: "relative",
    zIndex: sortable.isDragging ? 20 : undefined,
    opacity: !strategyMoves && sortable.isDragging ? 0.3 : undefined,
  };
  const handle: ItemHandle = {
    ref: sortable.setNodeRef,
    style,
    dragging: sortable.isDragging,
    line,
    grip: disabled ? null : (
      <DragGrip
        label={grip}
        listeners={sortable.listeners as Record<string, unknown> | undefined}
        attributes={sortable.attributes as unknown as Record<string, unknown>}
        setRef={sortable.setActivatorNodeRef}
      />
    ),
  };
  return <>{children(handle)}</>;
}

export interface SortableListProps {
  ids: readonly string[];
  /** Called with the dragged id and the index of the item it was dropped on. */
  onMove(id: string, index: number): void;
  disabled?: boolean;
  children(id: string, handle: ItemHandle): ReactNode;
}

/** The index a drop on `over` moves `active` to, or null for a drop on itself or nowhere. */
export function listDropIndex(ids: readonly string[], active: string, over: string | null | undefined): number | null {
  if (over === null || over === undefined || over === active) return null;
  const index = ids.indexOf(over);
  return index < 0 ? null : index;
}

/** One sortable list whose items may be drawn among other content: the children place the
 * list's items (`SortableEntry`) wherever they belong. */
export function SortableScope({ ids, onMove, disabled = false, children }: { ids: readonly string[]; onMove(id: string, index: number): void; disabled?: boolean; children: ReactNode }) {
  const sensors = useListSensors();
  const idsRef = useRef(ids);
  idsRef.current = ids;
  const position = useMemo(() => (id: UniqueIdentifier) => idsRef.current.indexOf(String(id)) + 1, []);
  const accessibility = useAnnouncements(position);
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const index = listDropIndex(idsRef.current, String(active.id), over ? String(over.id) : null);
    if (index !== null) onMove(String(active.id), index);
  };
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd} accessibility={accessibility}>
      <SortableContext items={ids as string[]} strategy={verticalListSortingStrategy} disabled={disabled}>
        {children}
      </SortableContext>
    </DndContext>
  );
}

/** An item of the enclosing `SortableScope`. */
export function SortableEntry({ id, disabled = false, children }: { id: string; disabled?: boolean; children(handle: ItemHandle): ReactNode }) {
  const texts = useTexts();
  return (
    <SortableItem id={id} disabled={disabled} grip={texts.t("drag_to_move")} strategyMoves>
      {children}
    </SortableItem>
  );
}

export function SortableList({ ids, onMove, disabled = false, children }: SortableListProps) {
  return (
    <SortableScope ids={ids} onMove={onMove} disabled={disabled}>
      {ids.map((id) => (
        <SortableEntry key={id} id={id} disabled={disabled}>
          {(handle) => children(id, handle)}
        </SortableEntry>
      ))}
    </SortableScope>
  );
}

export interface SortableGroup {
  id: string;
  items: readonly string[];
}

export interface DropLineAt {
  item: string;
  after: boolean;
}

/** The drop line for the dragged item over `target`: after when the dragged centre is below the
 * target's, and for equal centres when the target comes after the dragged item in the flat order. */
export function lineFor(groups: readonly SortableGroup[], dragged: string, target: string, draggedCentre: number, targetCentre: number): DropLineAt | null {
  if (target === dragged) return null;
  if (draggedCentre !== targetCentre) return { item: target, after: draggedCentre > targetCentre };
  const flat = groups.flatMap((group) => group.items);
  return { item: target, after: flat.indexOf(target) > flat.indexOf(dragged) };
}

/** Where a drop with this line moves the dragged item, or null when nothing moves. */
export function groupedDrop(groups: readonly SortableGroup[], dragged: string, line: DropLineAt | null): { group: string; index: number } | null {
  if (!line) return null;
  const target = groups.find((group) => group.items.includes(line.item));
  if (!target) return null;
  const others = target.items.filter((item) => item !== dragged);
  const index = others.indexOf(line.item) + (line.after ? 1 : 0);
  const own = target.items.indexOf(dragged);
  if (own >= 0 && own === index) return null;
  return { group: target.id, index };
}

// Items of a grouped list stay where they are while dragging: the drop line shows the target.
const STAY: SortingStrategy = () => null;

export interface GroupedSortableListProps {
  groups: readonly SortableGroup[];
  onMove(id: string, group: string, index: number): void;
  disabled?: boolean;
  /** The lifted copy under the pointer. */
  overlay(id: string): ReactNode;
  /** Draws one group around its drawn items. */
  renderGroup(group: SortableGroup, items: ReactNode): ReactNode;
  children(id: string, handle: ItemHandle): ReactNode;
}

export function GroupedSortableList({ groups, onMove, disabled = false, overlay, renderGroup, children }: GroupedSortableListProps) {
  const texts = useTexts();
  const sensors = useListSensors();
  const [active, setActive] = useState<string | null>(null);
  const [line, setLine] = useState<DropLineAt | null>(null);
  const groupsRef = useRef(groups);
  groupsRef.current = groups;
  const position = useMemo(
    () => (id: UniqueIdentifier) => {
      const group = groupsRef.current.find((g) => g.items.includes(String(id)));
      return group ? group.items.indexOf(String(id)) + 1 : 0;
    },
    [],
  );
  const accessibility = useAnnouncements(position);

  const track = ({ active: dragged, over }: DragMoveEvent) => {
    const rect = dragged.rect.current.translated;
    const next =
      over && rect
        ? lineFor(groupsRef.current, String(dragged.id), String(over.id), rect.top + rect.height / 2, over.rect.top + over.rect.height / 2)
        : null;
    setLine((now) => (now?.item === next?.item && now?.after === next?.after ? now : next));
  };
  const finish = (dragged: string | null) => {
    const drop = dragged ? groupedDrop(groupsRef.current, dragged, line) : null;
    setActive(null);
    setLine(null);
    if (dragged && drop) onMove(dragged, drop.group, drop.index);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCenter}
      accessibility={accessibility}
      onDragStart={({ active: dragged }: DragStartEvent) => setActive(String(dragged.id))}
      onDragMove={track}
      onDragOver={track}
      onDragEnd={({ active: dragged }) => finish(String(dragged.id))}
      onDragCancel={() => finish(null)}
    >
      {groups.map((group) => (
        <SortableContext key={group.id} items={group.items as string[]} strategy={STAY} disabled={disabled}>
          {renderGroup(
            group,
            group.items.map((id) => (
              <SortableItem key={id} id={id} disabled={disabled} grip={texts.t("drag_to_move")} line={line?.item === id ? (line.after ? "after" : "before") : undefined} strategyMoves={false}>
                {(handle) => children(id, handle)}
              </SortableItem>
            )),
          )}
        </SortableContext>
      ))}
      <DragOverlay dropAnimation={null} zIndex={60}>
        {active ? overlay(active) : null}
      </DragOverlay>
    </DndContext>
  );
}
