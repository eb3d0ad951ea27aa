// The rules of the class settings that depend on no screen: time texts, counts, prize amounts and
// rows, and the size a logo is scaled to.

/** A time text: minutes, ":" and seconds up to 59 (m:ss), or a plain number of seconds, both with
 * an optional fraction after "," or ".". */
export function isTimeText(text: string): boolean {
  const trimmed = text.trim();
  return /^\d+:[0-5]?\d([.,]\d+)?$/.test(trimmed) || /^\d+([.,]\d+)?$/.test(trimmed);
}

/** The seconds of a time text as a decimal text, or null when blank or unreadable. */
export function timeSeconds(text: string): string | null {
  const trimmed = text.trim().replace(",", ".");
  if (!isTimeText(trimmed)) return null;
  const cut = trimmed.indexOf(":");
  if (cut < 0) return String(Number(trimmed));
  const minutes = Number(trimmed.slice(0, cut));
  const seconds = Number(trimmed.slice(cut + 1));
  return String(Math.round((minutes * 60 + seconds) * 1000) / 1000);
}

/** Seconds shown as m:ss, the seconds rounded to a whole number. */
export function minutesText(seconds: number | string | null | undefined): string {
  if (seconds === null || seconds === undefined || seconds === "") return "";
  const value = Number(seconds);
  if (!Number.isFinite(value)) return "";
  let minutes = Math.floor(value / 60);
  let rest = Math.round(value - minutes * 60);
  if (rest === 60) {
    minutes += 1;
    rest = 0;
  }
  return `${minutes}:${String(rest).padStart(2, "0")}`;
}

/** Blank, or a whole number of at least 1. */
export function isCountText(text: string): boolean {
  const trimmed = text.trim();
  return trimmed === "" || (/^\d+$/.test(trimmed) && Number(trimmed) >= 1);
}

export function countValue(text: string): number | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : Number(trimmed);
}

/** Blank, or digits with an optional "," or "." and one or two decimals. */
export function isAmount(text: string): boolean {
  const trimmed = text.trim();
  return trimmed === "" || /^\d+([.,]\d{1,2})?$/.test(trimmed);
}

/** An amount as sent: trimmed, "," made ".", blank as "0". */
export function amountValue(text: string): string {
  const trimmed = text.trim().replace(",", ".");
  return trimmed === "" ? "0" : trimmed;
}

/** The prize rows shown: the number typed, 1 when it is not a number, between 1 and 30. */
export function prizeRows(typed: string): number {
  const value = Number.parseInt(typed.trim(), 10);
  return Math.min(30, Math.max(1, Number.isNaN(value) ? 1 : value));
}

/** The size of a logo drawn at most 400 pixels on its longer side; never enlarged. */
export function logoSize(width: number, height: number): { width: number; height: number } {
  const scale = Math.min(1, 400 / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}

/** A PNG data URL kept with the media type "image/octet-stream", and back for showing. */
export function storedLogo(pngDataUrl: string): string {
  return pngDataUrl.replace("image/png", "image/octet-stream");
}

export function shownLogo(stored: string): string {
  return stored.replace("image/octet-stream", "image/png");
}

/** Decodes an image file and draws it scaled on a canvas; the stored data URL, or null when the
 * file is not an image that can be read. */
export async function logoFromFile(file: Blob): Promise<string | null> {
  const url = URL.createObjectURL(file);
  try {
    const image = await new Promise<HTMLImageElement>((done, fail) => {
      const element = new Image();
      element.onload = () => done(element);
      element.onerror = () => fail(new Error("not an image"));
      element.src = url;
    });
    const size = logoSize(image.naturalWidth || image.width, image.naturalHeight || image.height);
    const canvas = document.createElement("canvas");
    canvas.width = size.width;
    canvas.height = size.height;
    const context = canvas.getContext("2d");
    if (!context) return null;
    context.drawImage(image, 0, 0, size.width, size.height);
    return storedLogo(canvas.toDataURL("image/png"));
  } catch {
    return null;
  } finally {
    URL.revokeObjectURL(url);
  }
}
