#!/usr/bin/env bash
# Checks every example in examples/ and every example quoted in README.md
# against what natjoin really does, so that neither can go stale.
#
# usage: check_examples.sh NATJOIN REPO_ROOT
#
# Every examples/NAME.txt with a NAME.console beside it is run as
# `natjoin NAME.txt out.txt` (other files, like make run's result.txt, are
# not examples); NAME.console holds
# the expected console text and NAME.out the expected output file (no .out:
# the run must fail with status 1 and write no file).
#
# In README.md a fenced block right after `<!-- file: PATH -->` must equal
# that file, and one right after `<!-- result: PATH -->` must equal what the
# run of PATH adds after the copy of the input: the result table, or the
# message of a failed run; one right after `<!-- csv: FILE... -->` must equal
# what `natjoin --csv FILE...` writes on standard output.
set -u
natjoin=$1
root=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0
fail() {
    echo "FAIL $1"
    failed=$((failed + 1))
}

# Runs one example in a scratch folder: leaves console.txt, out.txt, status.
run_example() {
    rm -rf "$scratch/run" && mkdir "$scratch/run"
    cp "$root/$1" "$scratch/run/$(basename "$1")"
    (cd "$scratch/run" && "$natjoin" "$(basename "$1")" out.txt < /dev/null > console.txt)
    echo $? > "$scratch/run/status"
}

cd "$root" || exit 1
for console in examples/*.console examples/*/*.console; do
    base=${console%.console}
    input=$base.txt
    run_example "$input"
    if ! cmp -s "$scratch/run/console.txt" "$base.console"; then
        fail "$input: console text differs from $base.console"
    elif [ -f "$base.out" ]; then
        if [ "$(cat "$scratch/run/status")" != 0 ] || ! cmp -s "$scratch/run/out.txt" "$base.out"; then
            fail "$input: output differs from $base.out"
        else
            passed=$((passed + 1))
        fi
    elif [ "$(cat "$scratch/run/status")" != 1 ] || [ -e "$scratch/run/out.txt" ]; then
        fail "$input: expected status 1 and no output file"
    else
        passed=$((passed + 1))
    fi
done

# Every detail line the README shows is one an end-to-end case expects (a
# bar inside a table is written \| there).
while IFS= read -r detail; do
    if cat tests/e2e/cases/*/expected.stderr | grep -qxF -- "$detail"; then
        passed=$((passed + 1))
    else
        fail "README.md shows the detail line '$detail', which no case in tests/e2e/cases expects"
    fi
done < <(grep -o '`natjoin: [^`]*`' README.md | tr -d '`' | sed 's/\\|/|/g')

# The README's quoted examples: write each marked block to a file of its own.
awk -v dir="$scratch" '
    /^<!-- (file|result|csv): .* -->$/ {
        kind = $2; sub(":", "", kind); path = $3
        for (i = 4; i < NF; i++) path = path " " $i
        n++; want = 1; next
    }
    want && /^```/ && !inside { inside = 1; out = sprintf("%s/block%03d.%s", dir, n, kind); printf "" > out; print path > (out ".path"); next }
    inside && /^```/ { inside = 0; want = 0; close(out); next }
    inside { print >> out }
' README.md
blocks=0
for block in "$scratch"/block*.file "$scratch"/block*.result "$scratch"/block*.csv; do
    [ -e "$block" ] || continue
    blocks=$((blocks + 1))
    path=$(cat "$block.path")
    if [ "${block##*.}" = csv ]; then
        read -r -a files <<< "$path"
        "$natjoin" --csv "${files[@]}" > "$scratch/expected" < /dev/null
        if cmp -s "$block" "$scratch/expected"; then
            passed=$((passed + 1))
        else
            fail "README.md block for natjoin --csv $path differs:"
            diff "$scratch/expected" "$block" | head -10
        fi
        continue
    fi
    if [ ! -f "$path" ]; then
        fail "README.md quotes $path, which does not exist"
        continue
    fi
    case "$block" in
        *.file) expected="$root/$path" ;;
        *.result)
            run_example "$path"
            if [ -f "$scratch/run/out.txt" ]; then
                tail -c +$(($(wc -c < "$path") + 2)) "$scratch/run/out.txt" > "$scratch/expected"
            else
                { cat "$scratch/run/console.txt"; echo; } > "$scratch/expected"
            fi
            expected="$scratch/expected" ;;
    esac
    if cmp -s "$block" "$expected"; then
        passed=$((passed + 1))
    else
        fail "README.md block for $path differs:"
        diff "$expected" "$block" | head -10
    fi
done
[ "$blocks" -gt 0 ] || fail "README.md quotes no example"

echo "examples: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
