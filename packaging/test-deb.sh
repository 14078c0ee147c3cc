#!/usr/bin/env bash
# Builds the Debian package from the committed tree, checks it with lintian, installs it, runs
# both installed programs and purges it again. Needs root, dpkg and apt; skips without them.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
    echo "SKIPPED: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || skip "installing the package needs root"
for tool in dpkg dpkg-buildpackage apt-get lintian man flock; do
    command -v "$tool" >/dev/null || skip "$tool is missing (tools/install_deps.sh --test installs it)"
done
# Runs from several work trees of one machine take turns, since each installs and purges the
# same package.
# The lock lives in /run/lock, which every start empties, and is never removed: a run that
# removed it while another waited would let a third lock a new file at once. A container
# without /run/lock gets the folder as Debian makes it, so every run locks the same file.
[ -d /run/lock ] || mkdir -m 1777 /run/lock
exec 9>/run/lock/zondar-test-deb.lock
if ! flock -n 9; then
    echo "  Waiting for another packaging/test-deb.sh run to finish"
    flock 9
fi
# A zondar installed before this test is someone's: it is neither replaced nor purged.
if dpkg-query -W -f='${Status}' zondar 2>/dev/null | grep -q "ok installed"; then
    skip "a zondar package is installed already; remove it with: apt-get purge zondar"
fi
[ -x build/ntf2dxf ] || { echo "build/ntf2dxf is missing: build it with ./run.sh first" >&2; exit 1; }

version=$(sed -n 's/^project(zondar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" -eq 1 ]; then
        apt-get purge -y -qq zondar >/dev/null || echo "could not purge the zondar package" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# An interrupted run still purges the package and removes its folder.
trap 'exit 130' INT TERM
# Lintian leaves files in the temporary folder; they go with ours.
mkdir "$work/tmp"
export TMPDIR="$work/tmp"

step_start=$SECONDS
step() {
    echo "  $1 ($((SECONDS - step_start)) s)"
    step_start=$SECONDS
}

if [ -n "$(git status --porcelain)" ]; then
    echo "  The work tree has uncommitted changes: the package is built from HEAD" \
         "($(git rev-parse --short HEAD)) without them."
fi
mkdir "$work/zondar-$version"
git archive HEAD | tar -x -C "$work/zondar-$version"
(cd "$work/zondar-$version" &&
    DEB_BUILD_OPTIONS="nocheck noddebs parallel=2" dpkg-buildpackage -us -uc -b \
        >"$work/build.log" 2>&1) || {
    tail -40 "$work/build.log" >&2
    echo "dpkg-buildpackage failed; the lines above end its log" >&2
    exit 1
}
deb="$work/zondar_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no $deb: the changelog's version differs from $version" >&2; exit 1; }
step "built $(basename "$deb")"

# Lintian's warnings and notes are shown; an error fails the test.
lintian_status=0
lintian --fail-on error --display-info "$work"/zondar_*.changes >"$work/lintian.log" 2>&1 ||
    lintian_status=$?
grep -v "running with root privileges" "$work/lintian.log" | sed 's/^/    /' || true
[ "$lintian_status" -eq 0 ] || { echo "lintian found errors" >&2; exit 1; }
step "lintian found no errors"

installed=1
(cd "$work" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$(basename "$deb")" \
    >"$work/install.log" 2>&1) || {
    cat "$work/install.log" >&2
    exit 1
}
step "installed"

# The installed program writes the same bytes as the one built here.
for tile in examples/*.ntf; do
    for naming in "" --descriptive; do
        name="$(basename "$tile" .ntf)${naming}"
        /usr/bin/ntf2dxf -q $naming -o "$work/$name.installed.dxf" "$tile"
        build/ntf2dxf -q $naming -o "$work/$name.built.dxf" "$tile"
        cmp "$work/$name.installed.dxf" "$work/$name.built.dxf"
    done
done
step "/usr/bin/ntf2dxf writes the same drawings as build/ntf2dxf"

for page in ntf2dxf zondar; do
    path=$(man -w "$page")
    [[ "$path" == /usr/share/man/man1/$page.1.gz ]] || { echo "man -w $page: $path" >&2; exit 1; }
done
# The page is made from the program's own help, so it names every option.
page=$(MANWIDTH=80 man ntf2dxf 2>/dev/null)
for option in --descriptive -o -j -q --help --version; do
    grep -q -- "^ *$option\b" <<<"$page" ||
        { echo "man ntf2dxf does not describe $option" >&2; exit 1; }
done
for file in /usr/share/zondar/zondar-help.html /usr/share/applications/zondar.desktop \
    /usr/share/icons/hicolor/48x48/apps/zondar.png /usr/share/doc/zondar/copyright; do
    [ -f "$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
# The browser edition: one page that holds its module and works alone.
web=/usr/share/zondar/web/zondar-web.html
[ -f "$web" ] || { echo "the package lacks $web" >&2; exit 1; }
grep -q 'id="worker-source"' "$web" && grep -q 'ZondarModule' "$web" ||
    { echo "$web does not hold the module" >&2; exit 1; }
step "manual pages, help, desktop entry, icon, copyright and the browser page are installed"

# The window starts and keeps running until the timeout ends it, saying nothing. A desktop
# session provides a private runtime folder; without one Qt warns about it.
mkdir -m 700 "$work/runtime"
status=0
(cd "$work" && XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
    timeout 5 /usr/bin/zondar 2>"$work/zondar.err") || status=$?
if [ "$status" -ne 124 ] || [ -s "$work/zondar.err" ]; then
    cat "$work/zondar.err" >&2
    echo "/usr/bin/zondar ended with status $status before the timeout, or wrote the above" >&2
    exit 1
fi
step "/usr/bin/zondar runs until stopped, with nothing on standard error"

apt-get purge -y -qq zondar >/dev/null
installed=0
for path in /usr/bin/ntf2dxf /usr/bin/zondar /usr/share/zondar; do
    [ ! -e "$path" ] || { echo "$path is left after purging the package" >&2; exit 1; }
done
step "purged"
echo "Debian package: passed"
