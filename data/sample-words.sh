#!/usr/bin/env bash
# Prints a sample of the built word books' words for reading as a teacher
# would: each word with its books, phonetic, first Chinese meaning (and the
# book record's meaning), first English explanation, first example and related
# words, all read from the built data. The seed is fixed, so the same data
# gives the same sample.
#
#   bash data/sample-words.sh <program folder> [build folder] [seed] [count] [book id]
# With a book id (12b0), the first [count] words of that book instead.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
PREFIX="${1:?usage: sample-words.sh <program folder> [build folder] [seed] [count]}"
BUILD="${2:-$HERE/../build}"
SEED="${3:-2003}"
COUNT="${4:-60}"
exec "$BUILD/bin/databuilder" --sample "$PREFIX" --seed "$SEED" --count "$COUNT" ${5:+--book "$5"}
