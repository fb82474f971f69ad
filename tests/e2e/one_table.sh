#!/usr/bin/env bash
# Writes a one-table input of ROWS rows to input.txt (or FILE) and what
# natjoin writes for it to expected_output.txt (or FILE.expected), for cases
# that need an input too big to keep.
#
# usage: one_table.sh ROWS [TAG [FILE]]
set -eu
rows=$1
tag=${2:-value}
file=${3:-input.txt}
expected=expected_output.txt
[ $# -ge 3 ] && expected=$file.expected
awk -v n="$rows" -v t="$tag" 'BEGIN {
    print "join(T)\n\nT(id int, nev char(20))"
    for (i = 0; i < n; i++) printf "%d, '\''%s %d'\''\n", i, t, i
}' > "$file"
{
    cat "$file"
    printf '\nT(id int, nev char(20))\n'
    awk -v n="$rows" -v t="$tag" 'BEGIN { for (i = 0; i < n; i++) printf "%d '\''%s %d'\'' \n", i, t, i }'
} > "$expected"
