#!/usr/bin/env bash
# Checks that the libraries depend one way only. The drawing stream (drawing/) includes
# nothing of ours; reading (ntf/) and writing (dxf/) include nothing of each other or of the
# translation (core/), reading of the drawing stream only the base of the errors shown as they
# are; none of the four includes anything of the windows (window/, ui/, win/) or of ntf2dxf
# (cli/); the front ends (ui/, cli/, win/) reach reading only through the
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

# Of the folder `of`, folder may include only the headers listed (an extended regex of file
# names).
check_only() {
    local folder=$1 of=$2 allowed=$3
    local hits
    hits=$(includes "$folder" | grep -E "#\s*include\s*\"$of/" |
        grep -vE "#\s*include\s*\"$of/($allowed)\"" || true)
    if [ -n "$hits" ]; then
        echo "$folder/ may include of $of/ only $allowed:"
        echo "$hits"
        status=1
    fi
}
check_dxf_only() { check_only "$1" dxf "$2"; }

check drawing 'ntf|dxf|core|ui|cli|window|win|web'
# compat/ bridges what some standard libraries lack, for reading and writing alike.
check compat 'drawing|ntf|dxf|core|window|ui|cli|win|web'
check ntf 'dxf|core|ui|cli|window|win|web'
check_only ntf drawing 'shown_error\.h'
check dxf 'ntf|core|ui|cli|window|win|web'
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
