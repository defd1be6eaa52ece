#!/usr/bin/env bash
# Fails when the build loads a CMake or pkg-config file, or a test starts a program, that comes from
# a Debian package which scripts/packages.txt neither lists nor pulls in through its dependencies
# (recommendations do not count: setup.sh installs without them). Such a package happens to be on
# this machine and would be missing on a fresh one.
#   check-packages.sh [--packages FILE] [--scratch DIR] [--reuse]
# --reuse takes the configure trace a previous run left in the scratch folder, when there is one,
# instead of configuring again (the package check's own test, after the test command's check).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
list="$root/scripts/packages.txt"
scratch=""
reuse=0
while (($#)); do
    case "$1" in
    --packages) list="$2"; shift 2 ;;
    --scratch) scratch="$2"; shift 2 ;;
    --reuse) reuse=1; shift ;;
    *) echo "check-packages: unknown argument $1" >&2; exit 2 ;;
    esac
done
own_scratch=0
if [ -z "$scratch" ]; then
    scratch="$(mktemp -d)"
    own_scratch=1
fi
cleanup() { ((own_scratch)) && rm -rf "$scratch"; return 0; }
trap cleanup EXIT
mkdir -p "$scratch"

# Every file the configure step reads, and every tool the cache points at.
if ((reuse)) && [ -s "$scratch/trace.json" ] && [ -f "$scratch/build/CMakeCache.txt" ] && [ -f "$scratch/configured" ]; then
    echo "check-packages: the configure trace of $(cat "$scratch/configured")"
else
    rm -f "$scratch/configured"
    cmake -S "$root" -B "$scratch/build" -G Ninja -DNIVARO_TESTS=ON -DNIVARO_BENCH=ON \
        --trace-format=json-v1 --trace-redirect="$scratch/trace.json" >"$scratch/configure.log" 2>&1 || {
        cat "$scratch/configure.log" >&2
        echo "check-packages: configure failed (see above)" >&2
        exit 1
    }
    date '+%F %T' >"$scratch/configured"
fi
{
    grep -o '"file":"[^"]*"' "$scratch/trace.json" | sed -e 's/^"file":"//' -e 's/"$//'
    # compilers and tools, and the libraries pkg-config modules link; optional probes (such as
    # FindOpenGL's EGL and GLU) are left out, since nothing fails without them
    sed -n -E -e 's/^(CMAKE_[A-Za-z0-9_]*|[A-Za-z0-9_]*_EXECUTABLE|pkgcfg_lib_[A-Za-z0-9_]*):FILEPATH=(\/.*)$/\2/p' \
        "$scratch/build/CMakeCache.txt"
    # pkg-config modules and their .pc files
    for m in $(sed -n -e 's/^\([A-Za-z0-9_]*\)_MODULE_NAME:INTERNAL=\(.*\)$/\2/p' "$scratch/build/CMakeCache.txt"); do
        for d in $(pkg-config --variable=pcfiledir "$m" 2>/dev/null); do echo "$d/$m.pc"; done
    done
} | sort -u | while read -r f; do
    if [ -e "$f" ]; then echo "build $f"; fi
done >"$scratch/files"

# Programs the tests start: absolute program paths in tests/, and names on the PATH given to a
# process start on the same line.
{
    grep -rhoE '"(/usr)?/s?bin/[A-Za-z0-9][A-Za-z0-9_.+-]*"' "$root/tests" 2>/dev/null || true
    grep -rhE 'QProcess|start(Detached)?\(|execute\(|findExecutable' "$root/tests" 2>/dev/null |
        grep -oE '"[A-Za-z0-9][A-Za-z0-9_.+-]*"' || true
} | tr -d '"' | sort -u |
    while read -r w; do
        p="$(type -P "$w" 2>/dev/null || true)"
        if [ -n "$p" ]; then echo "test-program $p"; fi
    done >>"$scratch/files"

# Owner of each file (merged /usr: a file may be registered under /lib or /bin). One dpkg -S for
# every candidate path at once: a call each took minutes over a few hundred files.
while read -r kind f; do
    r="$(readlink -f "$f")"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$kind" "$f" "$f" "$r" "${f#/usr}" "${r#/usr}"
done <"$scratch/files" >"$scratch/candidates"
cut -f3- "$scratch/candidates" | tr '\t' '\n' | sort -u | xargs -r -d '\n' dpkg -S 2>/dev/null |
    grep -v '^diversion' | awk '{ i = index($0, ": /"); if (i) print substr($0, i + 2) "\t" substr($0, 1, i - 1) }' \
    >"$scratch/dpkg-owners" || true
awk -F'\t' -v owners="$scratch/dpkg-owners" '
BEGIN { while ((getline l < owners) > 0) { split(l, p, "\t"); if (!(p[1] in owner)) owner[p[1]] = p[2] } }
{
    for (i = 3; i <= 6; i++) if ($i in owner) { print owner[$i] "\t" $1 "\t" $2; next }
    # built here, or not from a package
}' "$scratch/candidates" >"$scratch/owners"

# Packages a fresh machine has: the essential and required ones, those listed, and what they depend on.
sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$list" >"$scratch/listed"
dpkg-query -W -f='${Package}\t${Essential}\t${Priority}\t${Provides}\t${Depends}, ${Pre-Depends}\n' >"$scratch/db"
awk -F'\t' -v listed="$scratch/listed" '
function strip(s) { gsub(/\([^)]*\)/, "", s); gsub(/:[a-z0-9]+/, "", s); gsub(/[[:space:]]/, "", s); return s }
function add(p) { if (p != "" && !(p in have)) { have[p] = 1; queue[++n] = p } }
BEGIN { while ((getline l < listed) > 0) add(l) }
{
    pkg = $1; installed[pkg] = 1; deps[pkg] = $5
    if ($2 == "yes" || $3 == "required") add(pkg)
    k = split($4, pr, ","); for (i = 1; i <= k; i++) { v = strip(pr[i]); if (v != "" && !(v in provider)) provider[v] = pkg }
}
END {
    for (i = 1; i <= n; i++) {
        p = queue[i]
        if (!(p in installed) && (p in provider)) add(provider[p])
        k = split(deps[p], d, ",")
        for (j = 1; j <= k; j++) {
            # apt takes the first alternative that can be had; any installed one satisfies it here
            m = split(d[j], alt, "|"); chosen = ""
            for (a = 1; a <= m; a++) { v = strip(alt[a]); if (v in installed || v in provider) { chosen = v; break } }
            if (chosen == "" && m) chosen = strip(alt[1])
            add(chosen)
        }
    }
    for (p in have) print p
}' "$scratch/db" | sort -u >"$scratch/allowed"

status=0
while IFS=$'\t' read -r owners kind f; do
    ok=0
    IFS=', ' read -ra names <<<"$owners"
    for o in "${names[@]}"; do
        if grep -qxF "${o%%:*}" "$scratch/allowed"; then ok=1; fi
    done
    if ((!ok)); then
        echo "check-packages: $kind file $f comes from ${owners%%:*}, which scripts/packages.txt does not install: add ${owners%%:*}" >&2
        status=1
    fi
done < <(sort -u "$scratch/owners")
((status)) || echo "check-packages: every package the build and the tests use is installed by setup.sh"
exit $status
