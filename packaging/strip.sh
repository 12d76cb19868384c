#!/bin/sh
# The package's strip: what Debian's dh_strip removes besides the symbols
# (the compiler's .comment and the .note section), so that no binary carries
# a section it does not need.
exec strip --remove-section=.comment --remove-section=.note "$@"
