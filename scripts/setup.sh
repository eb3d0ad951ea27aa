#!/usr/bin/env bash
# Installs what the project needs (idempotent; quick when all is there): the
# Debian packages of the list, the page's npm packages from its lock file,
# and configures the build directories. (The end-to-end tests need no npm
# packages.)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

mapfile -t wanted < <(grep -v '^\s*#' "$root/scripts/debian-packages.txt" | awk 'NF {print $1}')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# The page is built with Vite, which needs Node.js 20.19 or later.
if ! node -e 'const [a, b] = process.versions.node.split(".").map(Number); process.exit(a > 20 || (a === 20 && b >= 19) ? 0 : 1)'; then
  echo "setup: Node.js $(node --version) is too old for the page; 20.19 or later is needed" >&2
  exit 1
fi
# npm packages by their lock files, again only when the lock file changed.
npm_ci() { # folder
  local dir="$root/$1"
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "setup: npm ci in $1"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}
npm_ci ui
npm_ci lib/typeset/node

# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
# The precompiled headers are hashed by their contents, not their times.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
configure() { # dir build-type extra-args...
  local dir="$1" type="$2"; shift 2
  if [ ! -f "$root/$dir/build.ninja" ]; then
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" >/dev/null
  fi
}
case "${1:-test}" in
  # The test build is also the fuzz build: clang with ASan and UBSan (the
  # test files with ASan alone), the libraries with libFuzzer's coverage, the
  # store, state and scoring libraries at -O1 (where the tests and the fuzz
  # targets spend their time), the rest, the test files and the shell at -O0,
  # which compiles fastest. Line tables are enough for the sanitizers' stack
  # traces, and compile and link much faster than full debug information.
  # LLD links the large sanitized programs three times faster than ld.bfd.
  # The programs' line tables are compressed and the libraries are thin
  # archives: the build's forty sanitized programs would otherwise take
  # about 10 GB of disk, and a machine with less free never ends its build.
  # Each library, test suite and fuzz target starts from a precompiled header
  # that all those of the same flags share (cmake/corvano.cmake).
  # The test build has the test hooks (app/CMakeLists.txt).
  # A test build configured otherwise (gcc, or before the fuzz targets were
  # part of it) is made afresh: CMake cannot change a folder's compiler.
  test)
    if [ -f "$root/build/test/CMakeCache.txt" ] &&
       ! { grep -qx 'CMAKE_CXX_COMPILER:STRING=.*clang++-16' "$root/build/test/CMakeCache.txt" &&
           grep -qx 'CORVANO_OPTIMISE_LIBRARIES:BOOL=ON' "$root/build/test/CMakeCache.txt" &&
           grep -qx 'CORVANO_PRECOMPILE_HEADERS:BOOL=ON' "$root/build/test/CMakeCache.txt" &&
           grep -qx 'CORVANO_UNCHECKED_TEST_FILES:BOOL=ON' "$root/build/test/CMakeCache.txt" &&
           grep -qx 'CORVANO_THIN_ARCHIVES:BOOL=ON' "$root/build/test/CMakeCache.txt"; }; then
      echo "setup: build/test was configured with another compiler or options; configuring it afresh"
      rm -rf "$root/build/test"
    fi
    configure build/test Debug -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_C_COMPILER=clang-16 \
      -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=lld-16 -Wl,--compress-debug-sections=zlib" \
      -DCORVANO_SANITIZE=ON -DCORVANO_THIN_ARCHIVES=ON \
      -DCORVANO_OPTIMISE_LIBRARIES=ON -DCORVANO_PRECOMPILE_HEADERS=ON -DCORVANO_UNCHECKED_TEST_FILES=ON -DCORVANO_FUZZ=ON -DCORVANO_TEST_HOOKS=ON ;;
  release) configure build/release Release -DCORVANO_TESTS=OFF ;;
  bench) configure build/bench Release -DCORVANO_TESTS=OFF -DCORVANO_LOCAL_SERVICE=OFF -DCORVANO_BENCHMARKS=ON ;;
  *) echo "setup: unknown build '$1'" >&2; exit 2 ;;
esac
