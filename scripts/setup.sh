#!/usr/bin/env bash
# Installs what the project needs (idempotent; quick when all is there) and
# configures the build directories.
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

# ccache keeps its cache in its default folder, outside the clone; paths are
# taken relative to the clone so a fresh clone on this machine hits the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
# Debug objects would otherwise hash the build folder, so another clone never hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
configure() { # dir build-type extra-args...
  local dir="$1" type="$2"; shift 2
  if [ ! -f "$root/$dir/build.ninja" ]; then
    cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
  fi
}
case "${1:-test}" in
  test) configure build/test Debug -DCORVANO_SANITIZE=ON ;;
  release) configure build/release Release -DCORVANO_TESTS=OFF ;;
  bench) configure build/bench Release -DCORVANO_TESTS=OFF -DCORVANO_BENCHMARKS=ON ;;
  *) echo "setup: unknown build '$1'" >&2; exit 2 ;;
esac
