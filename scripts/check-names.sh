#!/usr/bin/env bash
# Prints every identifier of ours in the game's C++ sources that begins with an underscore and a capital letter
# (C++ reserves those), and fails if any. Texts in quotes and comments are skipped: reflected names and log texts
# may keep such names. The system's own names (sysconf's _SC_ constants, _Exit) are allowed.
# Usage: scripts/check-names.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

dirs="platform ads dressing foundation frontend level rewards missions scenes apps tests bench"
# shellcheck disable=SC2086
found=$(find $dirs \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | xargs -0 perl -0777 -ne '
  while (m{ (/\*.*?\*/) | (//[^\n]*) | (R"([^(\s]*)\(.*?\)\4") | ("(?:\\.|[^"\\\n])*") | (\x27(?:\\.|[^\x27\\\n])*\x27)
          | (\b[0-9][0-9A-Za-z_.\x27]*) | (?<id>[A-Za-z_][A-Za-z0-9_]*) }gsx) {
    my ($name, $at) = ($+{id}, $-[0]);
    next unless defined $name && $name =~ /^_[A-Z]/ && $name !~ /^(_SC_[A-Z_]+|_Exit)$/;
    my $line = 1 + (substr($_, 0, $at) =~ tr/\n//);
    print "$ARGV:$line: $name\n";
  }')
if [[ -n "$found" ]]; then
  echo "$found"
  echo "check-names: the identifiers above begin with an underscore and a capital letter"
  exit 1
fi
echo "check-names: no identifier begins with an underscore and a capital letter"
