#!/usr/bin/env bash
# The browser edition's tests: builds the module and the page into build-web/ with Debian's
# Emscripten, then checks the module under node against ntf2dxf's drawings and drives the page
# in Debian's chromium (puppeteer-core from npm, locked by package-lock.json; no browser is
# downloaded). Installs what it needs, once: the Debian packages of tools/install_deps.sh --web
# --test, and the npm packages only when the lockfile changed.
#   tests/web/run.sh            ntf2dxf from build/ (built there when missing)
#   ZONDAR_NTF2DXF=path tests/web/run.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
./tools/install_deps.sh --web --test

# Debian's emcc runs under Debian's node and takes its modules from /usr/share/nodejs.
export PATH="/usr/bin:$PATH" NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$root"
fi
quiet=()
[ -t 1 ] || quiet=(-- --quiet)

echo "Building the browser edition"
cmake -S web -B build-web -G Ninja --toolchain "$root/cmake/emscripten.cmake" \
    -DZONDAR_WERROR=ON -DZONDAR_WEB_TESTS=ON "${launcher[@]}" >/dev/null
cmake --build build-web "${quiet[@]}"
echo "build-web/zondar-web.html: $(wc -c <build-web/zondar-web.html) bytes"

ntf2dxf="${ZONDAR_NTF2DXF:-build/ntf2dxf}"
if [ ! -x "$ntf2dxf" ]; then
    echo "Building ntf2dxf, the reference"
    # As ./run.sh builds it: the command line alone, without Qt and GoogleTest.
    ./tools/install_deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZONDAR_BUILD_UI=OFF \
        -DZONDAR_BUILD_TESTS=OFF >/dev/null
    cmake --build build --target ntf2dxf "${quiet[@]}"
fi
ntf2dxf=$(realpath "$ntf2dxf")

work=$(mktemp -d "${TMPDIR:-/tmp}/zondar-web.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "== The number tests on the module's library, under node"
ctest --test-dir build-web --output-on-failure

echo "== The module under node"
/usr/bin/python3 tools/make_tile.py --size-mb 20 --seed 5 "$work/large.ntf" >/dev/null
node tests/web/module_test.js --module build-web/zondar-web-module.js --ntf2dxf "$ntf2dxf" \
    --work "$work/module" --large "$work/large.ntf" examples/*.ntf tests/data/*.ntf

echo "== The page in chromium, from 127.0.0.1 and from file://"
# The npm packages are installed again only when the lockfile changed.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.zondar-installed-lock 2>/dev/null; then
    echo "Installing the npm packages of tests/web/package-lock.json"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp tests/web/package-lock.json tests/web/node_modules/.zondar-installed-lock
fi
# Larger than the 32 MiB the worker reads at a time, and long enough to be stopped.
/usr/bin/python3 tools/make_tile.py --size-mb 36 --seed 6 "$work/stop.ntf" >/dev/null
(cd tests/web && node page_test.js --page "$root/build-web/zondar-web.html" --ntf2dxf "$ntf2dxf" \
    --work "$work/page" --large "$work/stop.ntf" --shots "$root/build-web/screenshots" \
    "$root"/examples/*.ntf "$root"/tests/data/small.ntf)
echo "The page's pictures are in build-web/screenshots/"
