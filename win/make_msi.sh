#!/usr/bin/env bash
# Builds zondar-VERSION-x64.msi from win/zondar.wxs with wixl (msitools), then adds what wixl
# cannot write with msibuild: the Environment row that puts ntf2dxf.exe on the system PATH for
# the optional feature CommandLineOnPath (wixl 0.101 rejects the Environment element), and the
# two standard actions that write and remove it.
#   make_msi.sh SOURCE_DIR BUILD_DIR VERSION OUTPUT.msi
set -euo pipefail
source=$1
build=$2
version=$3
output=$4

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# wixl takes the files by their names from the folder it runs in.
cp "$source/LICENSE" "$source/win/resources/zondar.ico" "$build/win/zondar.exe" \
   "$build/ntf2dxf.exe" "$build/share/zondar/zondar-help.html" "$stage/"
(cd "$stage" && wixl --arch x64 --define Version="$version" -o zondar.msi "$source/win/zondar.wxs")

# "=" sets the variable at installation and "-" takes it back at removal, "*" makes it the
# machine's; "[~];" appends to what is there rather than replacing it.
msibuild "$stage/zondar.msi" -q "CREATE TABLE \`Environment\` (\`Environment\` CHAR(72) NOT NULL, \
\`Name\` CHAR(255) NOT NULL LOCALIZABLE, \`Value\` CHAR(255) LOCALIZABLE, \
\`Component_\` CHAR(72) NOT NULL PRIMARY KEY \`Environment\`)"
msibuild "$stage/zondar.msi" -q "INSERT INTO \`Environment\` (\`Environment\`, \`Name\`, \`Value\`, \
\`Component_\`) VALUES ('CommandLinePath', '=-*PATH', '[~];[BINDIR]', 'CommandLineOnPath')"
# The places in the sequence that WiX gives the two actions.
msibuild "$stage/zondar.msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) \
VALUES ('RemoveEnvironmentStrings', 3300)"
msibuild "$stage/zondar.msi" -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) \
VALUES ('WriteEnvironmentStrings', 5200)"

# What the package holds, as wixl wrote it (it ignores Package/@Platform and may leave out
# Component/@KeyPath): 64-bit components, an x64 template.
msiinfo suminfo "$stage/zondar.msi" | grep -q '^Template: x64;' ||
    { echo "make_msi.sh: the package is not marked x64" >&2; exit 1; }
if msiinfo export "$stage/zondar.msi" Component | awk -F'\t' 'NR > 3 && int($4 / 256) % 2 == 0' | grep -q .; then
    echo "make_msi.sh: a component is not marked 64-bit" >&2
    exit 1
fi
# Every component is kept or removed by its key path: a file or a registry value of its own.
if msiinfo export "$stage/zondar.msi" Component | awk -F'\t' 'NR > 3 && $6 == ""' | grep -q .; then
    echo "make_msi.sh: a component has no key path" >&2
    exit 1
fi
mv "$stage/zondar.msi" "$output"
