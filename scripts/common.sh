# Shared by the scripts: install what is missing from Debian, build folders share one ccache.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The packages of the named lists in scripts/: "run" (build and run) and "test" (what testing
# adds). Without an argument, the run list.
install_missing_packages() {
    local pkgs=()
    local pkg zoznam
    for zoznam in "${@:-run}"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            pkgs+=("$pkg")
        done < "$ROOT/scripts/packages-$zoznam.txt"
    done
    install_missing_packages_from "${pkgs[@]}"
}

# Installs those of the named packages that are missing.
install_missing_packages_from() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Inštalujem chýbajúce balíky: ${missing[*]}"
    local sudo=""
    if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs_count() {
    nproc 2>/dev/null || echo 2
}

# One compiler cache for every build folder and every clone: paths under the checkout are
# hashed relative to it, so a fresh clone elsewhere still finds its objects.
# The cache stays in the real home even when a test run points HOME at a temporary folder.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
