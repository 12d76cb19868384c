#!/usr/bin/env bash
# Puts the figures of a full data build into data/README.md: the builder
# leaves them in <program folder>/.data-figures.md, and this replaces the
# block between the two marker lines of the README with them. The figures
# are never written by hand.
#
#   bash data/update-readme.sh <program folder>
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
FIGURES="${1:?usage: update-readme.sh <program folder>}/.data-figures.md"
README="$HERE/README.md"
BEGIN='<!-- figures of a full build: written by update-readme.sh -->'
END='<!-- end of the figures -->'
[ -f "$FIGURES" ] || { echo "no $FIGURES: run a full data build first (build-data.sh)" >&2; exit 1; }
grep -qxF "$BEGIN" "$README" && grep -qxF "$END" "$README" || { echo "$README lacks the marker lines" >&2; exit 1; }
tmp="$(mktemp "$README.XXXXXX")"
awk -v begin="$BEGIN" -v end="$END" -v figures="$FIGURES" '
  $0 == begin { print; while ((getline line < figures) > 0) print line; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }
' "$README" > "$tmp"
mv "$tmp" "$README"
echo "data/README.md: figures from $FIGURES"
