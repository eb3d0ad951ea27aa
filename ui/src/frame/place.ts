// The place: the route state kept in the address fragment.
//   "#/"                                   the library
//   "#/archives"                           the archives
//   "#/show/<show>/<view>[/<class>][?peek=…&entry=…]"   a show

export const SHOW_VIEWS = ["classes", "participants", "officials", "prints", "combined", "sending", "history"] as const;
export type ShowView = (typeof SHOW_VIEWS)[number];

export interface Place {
  show?: string;
  view: ShowView;
  class?: string;
  peek?: string;
  entry?: number;
  archives?: boolean;
}

function decode(piece: string): string {
  try {
    return decodeURIComponent(piece);
  } catch {
    return piece;
  }
}

export function parsePlace(fragment: string): Place {
  const rest = fragment.replace(/^#\/?/, "");
  const cut = rest.indexOf("?");
  const path = cut < 0 ? rest : rest.slice(0, cut);
  const query = new URLSearchParams(cut < 0 ? "" : rest.slice(cut + 1));
  const pieces = path.split("/").filter((piece) => piece !== "").map(decode);

  const extra: Pick<Place, "peek" | "entry"> = {};
  const peek = query.get("peek");
  if (peek !== null) extra.peek = peek;
  const entry = Number(query.get("entry") ?? NaN);
  if (Number.isFinite(entry) && entry !== 0) extra.entry = entry;

  if (pieces[0] === "archives") return { view: "classes", archives: true };
  if (pieces[0] !== "show" || pieces.length < 2) return { view: "classes" };
  const view = (SHOW_VIEWS as readonly string[]).includes(pieces[2] ?? "") ? (pieces[2] as ShowView) : "classes";
  const place: Place = { show: pieces[1], view, ...extra };
  if (pieces.length > 3) place.class = pieces[3];
  return place;
}

export function formatPlace(place: Place): string {
  if (place.show === undefined) return place.archives ? "#/archives" : "#/";
  let fragment = `#/show/${encodeURIComponent(place.show)}/${place.view}`;
  if (place.class !== undefined) fragment += `/${encodeURIComponent(place.class)}`;
  const query = new URLSearchParams();
  if (place.peek !== undefined) query.set("peek", place.peek);
  if (place.entry !== undefined) query.set("entry", String(place.entry));
  const search = query.toString();
  return search ? `${fragment}?${search}` : fragment;
}

/** The place of a show's view. */
export function showPlace(show: string, view: ShowView = "classes"): Place {
  return { show, view };
}
