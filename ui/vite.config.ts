import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

// The built page is embedded in the desktop program and served from
// corvano://app/, so asset addresses are relative. During development the
// page is served by Vite on port 5173 and talks to corvano-dev-server
// (127.0.0.1:5174) through the proxy below.
export default defineConfig({
  base: "./",
  plugins: [react(), tailwindcss()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    // The shell's Content Security Policy allows data: addresses for images
    // only, so fonts and scripts must stay files of their own.
    assetsInlineLimit: 0,
  },
  server: {
    host: "127.0.0.1",
    port: 5173,
    strictPort: true,
    proxy: {
      "/api": "http://127.0.0.1:5174",
      "/files": "http://127.0.0.1:5174",
    },
  },
  test: {
    environment: "jsdom",
    setupFiles: ["./vitest.setup.ts"],
    include: ["src/**/*.test.{ts,tsx}"],
    // Component tests render whole screens in jsdom; on a busy two-core
    // machine one can take well over the 5 s default without being stuck.
    testTimeout: 30000,
    // One worker per core. Vitest's default leaves one core to its main
    // process, which only transforms and reports: on two cores the files ran
    // one at a time, each setting up its jsdom, and the run took about 1.6
    // times as long.
    maxWorkers: "100%",
  },
});
