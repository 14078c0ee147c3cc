#!/usr/bin/env bash
# Checks that the libraries depend one way only. The drawing stream (drawing/) includes
# nothing of ours; reading (ntf/) and writing (dxf/) include nothing of each other or of the
# translation (core/), and writing only the drawing stream besides itself; the translation
# nothing of the front ends; the front ends (ui/, cli/, win/) reach reading only through the
# translation, and of writing only what the README names; the window's decisions (window/)
# use only the translation and no toolkit. Prints each offending include and fails when there
# is one.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# Every include of ours in the folder's sources and headers (tests of a folder included).
includes() {
    grep -rnE "^\s*#\s*include\s*\"[a-z_]+/" --include='*.h' --include='*.cpp' "$1" || true
}

# folder may not include any of the folders in `forbidden` (an extended regex of names).
check() {
    local folder=$1 forbidden=$2
    local hits
    hits=$(includes "$folder" | grep -E "#\s*include\s*\"($forbidden)/" || true)
    if [ -n "$hits" ]; then
        echo "$folder/ may not include $forbidden/:"
        echo "$hits"
        status=1
    fi
}

# Of dxf/, folder may include only the headers listed (an extended regex of file names).
check_dxf_only() {
    local folder=$1 allowed=$2
    local hits
    hits=$(includes "$folder" | grep -E "#\s*include\s*\"dxf/" |
        grep -vE "#\s*include\s*\"dxf/($allowed)\"" || true)
    if [ -n "$hits" ]; then
        echo "$folder/ may include of dxf/ only $allowed:"
        echo "$hits"
        status=1
    fi
}

check drawing 'ntf|dxf|core|ui|cli'
# compat/ bridges what some standard libraries lack, for reading and writing alike.
check compat 'drawing|ntf|dxf|core|window|ui|cli|win|web'
check ntf 'drawing|dxf|core|ui|cli'
check dxf 'ntf|core|ui|cli'
check core 'ui|cli|window|win'
check window 'ui|cli|win'
qt=$(grep -rnE '^\s*#\s*include\s*<Q' --include='*.h' --include='*.cpp' window || true)
if [ -n "$qt" ]; then
    echo "window/ may not include Qt:"
    echo "$qt"
    status=1
fi
check cli 'ntf|ui|window|win'
check ui 'ntf|cli|win'
check win 'ntf|ui|cli'
# The browser edition's entry reaches reading and writing only through the translation.
check web 'ntf|dxf|ui|cli|win'
# The preview's figures, colours and linetypes come through window/.
check_dxf_only ui 'none'
# ntf2dxf removes unfinished drawings when a signal ends it.
check_dxf_only cli 'output_file\.h'
check_dxf_only win 'none'
[ $status -eq 0 ] && echo "layers: drawing/ stands alone; ntf/ and dxf/ only on it; core/ on" \
    "them; window/ on core/; ui/ and win/ on window/ and core/, cli/ on core/ and dxf/output_file.h"
exit $status
