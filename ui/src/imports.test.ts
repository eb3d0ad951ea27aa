/// <reference types="node" />
// The page's imports run one way: no module reaches itself again through what it imports. Types
// that a list of screens and its screens share live in modules of their own.

import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { expect, it } from "vitest";

function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sources(path);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [path] : [];
  });
}

function resolve(from: string, spec: string): string | undefined {
  const base = join(dirname(from), spec);
  return [base, `${base}.ts`, `${base}.tsx`, join(base, "index.ts"), join(base, "index.tsx")].find(
    (path) => existsSync(path) && statSync(path).isFile(),
  );
}

/** Each circle of imports, as the chain of files from a module back to itself. */
function circles(files: string[]): string[][] {
  const imports = new Map<string, string[]>();
  for (const file of files) {
    const specs = [...readFileSync(file, "utf8").matchAll(/(?:import|export)\s[^;]*?from\s+["'](\.[^"']+)["']/g)];
    imports.set(file, specs.map((match) => resolve(file, match[1])).filter((path): path is string => !!path));
  }
  const found: string[][] = [];
  const done = new Set<string>();
  const walk = (file: string, chain: string[]) => {
    const at = chain.indexOf(file);
    if (at >= 0) return void found.push([...chain.slice(at), file]);
    if (done.has(file)) return;
    for (const next of imports.get(file) ?? []) walk(next, [...chain, file]);
    done.add(file);
  };
  for (const file of files) walk(file, []);
  return found;
}

it("imports no module that imports it back", () => {
  const root = join(process.cwd(), "src");
  expect(circles(sources(root)).map((chain) => chain.map((file) => relative(root, file)).join(" → "))).toEqual([]);
});
