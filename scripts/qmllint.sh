#!/usr/bin/env bash
# Lints every QML module of a build folder: scripts/qmllint.sh <dir>. Fails on any
# warning, whether or not qmllint's exit status says so; hints (unused imports) are
# shown without failing.
set -uo pipefail
cd "$(dirname "$0")/.."
dir="$1"
out="$(cmake --build "$dir" --target all_qmllint 2>&1)"
status=$?
messages="$(grep -v -e '^\[[0-9]*/[0-9]*\]' -e 'qmllint --bare' -e '^ninja: ' <<<"$out")"
if [ "$status" -ne 0 ] || grep -q '^Warning:' <<<"$out"; then
  echo "$messages"
  echo "qmllint: the QML modules have warnings (above)." >&2
  exit 1
fi
grep -q '^Info:' <<<"$out" && echo "$messages"
echo "qmllint: no warnings."
