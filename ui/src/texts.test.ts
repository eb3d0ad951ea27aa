/// <reference types="node" />
// Texts from a show, the federation or a file are rendered as text: no screen writes HTML.

import { readdirSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { expect, it } from "vitest";

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sources(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

it("renders no text as HTML", () => {
  const offenders = sources(join(process.cwd(), "src")).filter((file) =>
    /dangerouslySetInnerHTML|\.innerHTML\b|\.outerHTML\b|insertAdjacentHTML|document\.write\(/.test(readFileSync(file, "utf8")),
  );
  expect(offenders).toEqual([]);
});
