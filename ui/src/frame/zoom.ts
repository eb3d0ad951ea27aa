// The page zoom: eleven steps, stored, applied as the document element's CSS zoom, and announced
// through a window event "zoom" so that every zoom control shows the new value.

import { useEffect, useState } from "react";
import { readStored, writeStored } from "./storage";

export const ZOOM_STEPS = [0.5, 0.6, 0.7, 0.8, 0.9, 1, 1.1, 1.2, 1.3, 1.4, 1.5] as const;
const DEFAULT_INDEX = ZOOM_STEPS.indexOf(1);

/** The stored zoom when it is one of the steps, else 1. */
export function readZoom(): number {
  const value = Number(readStored("zoom"));
  return (ZOOM_STEPS as readonly number[]).includes(value) ? value : 1;
}

export function applyZoom(zoom: number): void {
  document.documentElement.style.setProperty("zoom", String(zoom));
  writeStored("zoom", String(zoom));
  window.dispatchEvent(new CustomEvent<number>("zoom", { detail: zoom }));
}

/** The zoom one step up (+1) or down (-1) from `zoom`, stopping at the ends; 0 resets to 1. */
export function zoomStep(zoom: number, step: -1 | 0 | 1): number {
  if (step === 0) return 1;
  const at = (ZOOM_STEPS as readonly number[]).indexOf(zoom);
  const index = Math.min(ZOOM_STEPS.length - 1, Math.max(0, (at < 0 ? DEFAULT_INDEX : at) + step));
  return ZOOM_STEPS[index];
}

export function stepZoom(step: -1 | 0 | 1): void {
  applyZoom(zoomStep(readZoom(), step));
}

/** The current zoom, following every change. */
export function useZoom(): number {
  const [zoom, setZoom] = useState(readZoom);
  useEffect(() => {
    const update = (event: Event) => setZoom((event as CustomEvent<number>).detail);
    window.addEventListener("zoom", update);
    return () => window.removeEventListener("zoom", update);
  }, []);
  return zoom;
}
