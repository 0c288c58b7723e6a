# Shared by scripts/run and scripts/test: package install and build.
# Sourced, not run.

DAX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DAX_BUILD=${DAX_BUILD:-$DAX_ROOT/build}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs only what is missing, so a machine that has everything changes nothing.
ensure_packages() {
  local missing=() pkg
  while read -r pkg; do
    case "$pkg" in ''|'#'*) continue ;; esac
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
  done < "$DAX_ROOT/scripts/packages.txt"
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build_project() {
  cmake -S "$DAX_ROOT" -B "$DAX_BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${DAX_BUILD_TYPE:-RelWithDebInfo}" "$@"
  cmake --build "$DAX_BUILD" --parallel "$(nproc)"
}
