#!/usr/bin/env bash
# The built package's file tree run as installed, without installing it:
# unpacked with dpkg-deb into a temporary root, its programs started offscreen
# (LEXOR_SMOKE_QUIT) with LEXOR_HOME unset and HOME and the XDG folders in
# that root. Shows that
#  - a user whose installation folder is read-only gets a per-user folder;
#  - root, who could write the installation folder, writes nothing there;
#  - a newer tree with a corrected book, a book the user edited and a new
#    book replaces the unedited copy, keeps the edited one with its index
#    (corrected too in the package: a book is kept or replaced whole),
#    adds the new one and leaves the records alone.
# Usage: package_tree_test.sh <folder holding lexor2003_*.deb, or a .deb>.
# Exit code 77 (skipped) when no package was built.
set -euo pipefail
src=${1:?usage: package_tree_test.sh <folder or .deb>}
if [ -f "$src" ]; then deb=$src; else deb=$(ls -t "$src"/lexor2003_*.deb 2>/dev/null | head -n1 || true); fi
if [ -z "$deb" ] || ! command -v dpkg-deb >/dev/null; then
  echo "no package in $src (scripts/package.sh builds one): skipped"
  exit 77
fi
echo "package: $deb"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

dpkg-deb -x "$deb" "$work/v1"
[ -f "$work/v1/opt/lexor2003/lexor2003.installed" ] || fail "the package has no installed-suite marker"
programs=()
for p in lexor2003 tidelex2003 lexorgame LexorTest uplift2003 Gdsimport; do
  [ -x "$work/v1/opt/lexor2003/$p" ] && programs+=("$p")
done
[ ${#programs[@]} -gt 0 ] || { echo "FAIL: no program in the package"; exit 1; }

# Every path of a tree with its type, size, time and checksum.
snapshot() {
  (cd "$1" && find . -printf '%p %y %s %T@ %l\n' | LC_ALL=C sort
   find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum)
}

# run <who> <tree> <program>: starts the program of that tree as <who>
# ("user": an unprivileged account whose installation folder is read-only;
# "root": this account, root when the test runs as root).
run() {
  local who=$1 tree=$2 prog=$3
  local home="$work/home-$who"
  mkdir -p "$home" "$work/run-$who" "$work/tmp-$who"
  chmod 700 "$work/run-$who"
  local as=()
  if [ "$who" = user ] && [ "$(id -u)" = 0 ]; then
    chown -R 65534:65534 "$home" "$work/run-$who" "$work/tmp-$who"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  local rc=0
  env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/run-$who" \
    TMPDIR="$work/tmp-$who" QT_QPA_PLATFORM=offscreen LEXOR_SMOKE_QUIT=1 LANG=C.UTF-8 \
    timeout -s KILL 120 "${as[@]}" "$tree/opt/lexor2003/$prog" >"$work/$who-$prog.log" 2>&1 || rc=$?
  if [ "$rc" -ge 124 ]; then
    fail "$prog as $who ended with $rc"
    tail -n 20 "$work/$who-$prog.log"
  fi
}

# 1. A user, the installation read-only.
if [ "$(id -u)" != 0 ]; then chmod -R a-w "$work/v1/opt"; fi
before=$(snapshot "$work/v1")
run user "$work/v1" "${programs[0]}"
mine="$work/home-user/.local/share/lexor2003"
[ -d "$mine/bdclib" ] || fail "no per-user folder with books in $mine"
[ -s "$mine/shipped.manifest" ] || fail "no manifest of the shipped files in $mine"
[ "$(readlink "$mine/dictlib")" = "$work/v1/opt/lexor2003/dictlib" ] || fail "dictlib is not linked to the installation"
[ "$(snapshot "$work/v1")" = "$before" ] || fail "a user's start changed the installation"

# 2. Root: the installation is writable to him, and is still not written.
if [ "$(id -u)" = 0 ]; then
  for p in "${programs[@]}"; do run root "$work/v1" "$p"; done
  [ -d "$work/home-root/.local/share/lexor2003/bdclib" ] || fail "root got no per-user folder"
  if [ "$(snapshot "$work/v1")" != "$before" ]; then
    fail "root's start wrote into the installation:"
    diff <(echo "$before") <(snapshot "$work/v1") | head -n 20
  fi
else
  echo "not root: the start as root is not tried"
fi

# 3. A newer tree: one book corrected, one book the user edited and the
#    package changed too, one new book.
cp -a "$work/v1" "$work/v2"
chmod -R u+w "$work/v2"
books=$(cd "$work/v2/opt/lexor2003/bdclib" && ls -1 | grep -i '\.lib$' | LC_ALL=C sort | head -n2)
fixed=$(echo "$books" | sed -n 1p)
edited=$(echo "$books" | sed -n 2p)
[ -n "$edited" ] || { echo "FAIL: the package ships fewer than two books"; exit 1; }
newbook=zzcheck.lib
printf 'a corrected meaning' >>"$work/v2/opt/lexor2003/bdclib/$fixed"
printf 'a corrected meaning' >>"$work/v2/opt/lexor2003/bdclib/$edited"
# The edited book's index is corrected too: it must stay with the user's library.
index="${edited%.*}"
[ -f "$work/v2/opt/lexor2003/bdclib/$index" ] || { echo "FAIL: the book $edited has no index $index"; exit 1; }
printf '\0\0\0\0' >>"$work/v2/opt/lexor2003/bdclib/$index"
cp "$work/v2/opt/lexor2003/bdclib/$fixed" "$work/v2/opt/lexor2003/bdclib/$newbook"
printf 'the user edited this' >>"$mine/bdclib/$edited"
mkdir -p "$mine/ann.ile"
printf 'records' >"$mine/ann.ile/$fixed.tag"
[ "$(id -u)" = 0 ] && chown -R 65534:65534 "$mine"
[ "$(id -u)" != 0 ] && chmod -R a-w "$work/v2/opt"
records=$(cd "$mine" && find ./ann.ile -printf '%p %s %T@\n' | LC_ALL=C sort)
userbook=$(sha256sum <"$mine/bdclib/$edited")
userindex=$(sha256sum <"$mine/bdclib/$index")
run user "$work/v2" "${programs[0]}"
cmp -s "$mine/bdclib/$fixed" "$work/v2/opt/lexor2003/bdclib/$fixed" || fail "the corrected book $fixed did not replace the unedited copy"
[ "$(sha256sum <"$mine/bdclib/$edited")" = "$userbook" ] || fail "the user's edited $edited was replaced"
[ "$(sha256sum <"$mine/bdclib/$index")" = "$userindex" ] || fail "the index $index was replaced beside the user's edited library"
cmp -s "$mine/bdclib/$newbook" "$work/v2/opt/lexor2003/bdclib/$newbook" || fail "the new book was not added"
[ "$(cd "$mine" && find ./ann.ile -printf '%p %s %T@\n' | LC_ALL=C sort)" = "$records" ] || fail "the records were touched"
grep -q "	bdclib/$newbook\$" "$mine/shipped.manifest" || fail "the manifest does not list the new book"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "package tree: per-user folder, root's start and a newer tree as they should be"
