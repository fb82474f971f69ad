#!/usr/bin/env bash
# Runs the natjoin binary on every fixture case and compares what a user sees:
# the console text, the exit status and the output file, byte for byte.
#
# usage: run_cases.sh NATJOIN CASES_DIR [CASE...]
#
# A case is a folder. Its files, except those below, are copied into a scratch
# folder in which natjoin runs:
#   args             the arguments, one per line (missing: "input.txt" and "out.txt")
#   setup            bash commands run in the scratch folder before natjoin
#   stdin            standard input (missing: /dev/null)
#   expected.stdout  the exact console text
#   expected.stderr  the exact text on standard error (missing: none)
#   expected.status  the exit status (missing: 0)
#   expected.output  the exact output file; when missing, the output file must
#                    be left exactly as it was before the run (absent, usually)
#   output           the output file's name, where it is not the second
#                    argument (natjoin --csv -o NAME ...)
#   run              bash commands run in the scratch folder instead of the
#                    plain call, for what one call cannot show (a pipe, a
#                    signal, a limit); they find the binary in $NATJOIN, the
#                    wrapper's words in $NATJOIN_WRAPPER and the case folder
#                    in $CASE_DIR. Their console text and exit status are
#                    compared as natjoin's would be.
# Every script of a case also finds this folder (its helpers: terminal.py,
# one_table.sh) in $E2E_DIR, and Python, where there is one, in $E2E_PYTHON
# (empty where there is none). The shims that cases put before the C library
# are built once into $E2E_SHIMS (see shim.sh), a folder of this run's own
# unless it is set.
#   check            bash commands run in the scratch folder afterwards; the
#                    case fails when they print anything or exit non-zero
#   skip_if          a bash condition ($NATJOIN set); the case is skipped when it holds
#   slow             marks a case too big to run under E2E_WRAPPER
#   unwrapped        marks a case that cannot run under E2E_WRAPPER (valgrind
#                    needs the descriptors such a case closes, and delivers
#                    no SIGSTKFLT)
#   lf_line_ends     marks a case whose output's line ends are LF on every
#                    platform (natjoin --csv): not converted for Windows
# A setup may also write the expected results itself (for inputs too big to
# keep): expected_output.txt in the scratch folder stands for expected.output,
# and the console must then show it followed by "\n--lefutott--".
# The output file is the second argument, or "result.txt" with fewer.
# No case may leave a temporary output file ("*.natjoin-tmp-*") behind.
#
# E2E_WRAPPER, when set, is put before the binary (for instance a valgrind
# command line); slow cases are skipped then, and so they are with E2E_FAST=1,
# unless they are named on the command line.
#
# E2E_TIMEOUT is how many seconds one run of a case may take (300; an
# emulated build may need more).
# E2E_SHARD=K/N runs the K-th of N shares of the cases (every N-th, from the
# K-th on), so that N runs side by side run them all; not with cases named
# on the command line.
#
# E2E_WINDOWS=1 checks a Windows build (run through E2E_WRAPPER=wine): every
# line end the program writes is CR LF there, cases marked `unix_only` are
# skipped, and each case runs a second time with its input converted to
# CR LF line ends, which must give the same result. A run script's console
# text is its own lines, compared as they are: the script sees E2E_WINDOWS
# and expects CR LF itself where it compares what the program wrote.
set -u
natjoin=$1
cases_dir=$(cd "$2" && pwd)
shift 2
named=0
if [ $# -gt 0 ]; then cases=("$@"); named=1; else cases=($(ls "$cases_dir")); fi
if [ $named = 0 ] && [ -n "${E2E_SHARD:-}" ]; then
    shard=${E2E_SHARD%/*}
    shards=${E2E_SHARD#*/}
    # The slow cases are dealt out first, so that each share has as many.
    dealt=()
    for name in "${cases[@]}"; do [ -f "$cases_dir/$name/slow" ] && dealt+=("$name"); done
    for name in "${cases[@]}"; do [ -f "$cases_dir/$name/slow" ] || dealt+=("$name"); done
    cases=()
    for ((i = shard - 1; i < ${#dealt[@]}; i += shards)); do cases+=("${dealt[i]}"); done
fi

passed=0
failed=0
skipped=0
export E2E_DIR E2E_PYTHON E2E_SHIMS
E2E_DIR=$(cd "$(dirname "$0")" && pwd)
# The interpreter itself, found once: a version manager's python3 is a script
# that takes a second to start it, at every call.
E2E_PYTHON=${E2E_PYTHON-$(command -v python3 > /dev/null && python3 -c 'import sys; print(sys.executable)' 2> /dev/null)}
scratch_root=$(mktemp -d)
trap 'rm -rf "$scratch_root"' EXIT
E2E_SHIMS=${E2E_SHIMS:-$scratch_root/shims}

# What a file is, to tell whether a run changed it, in $fingerprint: its
# bytes' checksum; for a file of more than 256 MiB (reading it twice would
# cost more than the run) its size, inode and times of change to the
# nanosecond, which any write changes. A name that is not absolute is the
# case folder's.
fingerprint() {
    local path=$1
    [ "${path#/}" = "$path" ] && path=$work/$path
    if [ -f "$path" ]; then
        local size
        size=$(stat -c %s -- "$path")
        if [ "$size" -gt $((256 << 20)) ]; then
            fingerprint="file $(stat -c '%s %i %y %z' -- "$path")"
        else
            fingerprint="file $(cksum < "$path")"
        fi
    elif [ -e "$path" ] || [ -L "$path" ]; then
        fingerprint="other $(stat -c %F -- "$path")"
    else
        fingerprint=absent
    fi
}

# Runs the case prepared in $work and compares; `crlf` first converts its input.
check_case() {
    local variant=$1 label=$name
    if [ "$variant" = crlf ]; then
        label="$name (CR LF input)"
        perl -pi -e 's/\n/\r\n/' "$work/input.txt"
    fi
    fingerprint "$out_name"
    before=$fingerprint

    # (In this shell, not a subshell: every process a case starts counts,
    # times the cases.)
    cd "$work" || exit 1
    if [ -f "$src/run" ]; then
        NATJOIN=$natjoin NATJOIN_WRAPPER="${wrapper[*]}" CASE_DIR=$src \
            timeout "${E2E_TIMEOUT:-300}" bash "$src/run" < "$stdin_file" > "$scratch_root/$name.stdout" 2> "$scratch_root/$name.stderr"
    else
        timeout "${E2E_TIMEOUT:-300}" "${wrapper[@]}" "$natjoin" "${args[@]}" < "$stdin_file" > "$scratch_root/$name.stdout" 2> "$scratch_root/$name.stderr"
    fi
    status=$?
    cd "$start_dir" || exit 1
    expected_stdout="$src/expected.stdout"
    expected_output="$src/expected.output"
    if [ -f "$work/expected_output.txt" ]; then
        expected_output="$work/expected_output.txt"
        if [ ! -f "$expected_stdout" ]; then
            { cat "$expected_output"; printf '\n--lefutott--'; } > "$scratch_root/$name.expected_stdout"
            expected_stdout="$scratch_root/$name.expected_stdout"
        fi
    fi

    if [ "${E2E_WINDOWS:-}" = 1 ] && [ ! -f "$src/lf_line_ends" ]; then
        # The program writes its line ends in text mode: CR LF.
        if [ ! -f "$src/run" ] || [ "$expected_stdout" != "$src/expected.stdout" ]; then
            perl -pe 's/\n/\r\n/' "$expected_stdout" > "$scratch_root/$name.win_stdout"
            expected_stdout="$scratch_root/$name.win_stdout"
        fi
        if [ -f "$expected_output" ]; then
            perl -pe 's/\n/\r\n/' "$expected_output" > "$scratch_root/$name.win_output"
            expected_output="$scratch_root/$name.win_output"
        fi
    fi
    problems=()
    want_status=0
    [ -f "$src/expected.status" ] && { read -r want_status < "$src/expected.status" || :; }
    [ "$status" = "$want_status" ] || problems+=("exit status $status, expected $want_status")
    if ! cmp -s "$scratch_root/$name.stdout" "$expected_stdout"; then
        problems+=("console text differs:
$(cmp "$expected_stdout" "$scratch_root/$name.stdout" 2>&1 | head -2)
$(diff <(head -c 4000 "$expected_stdout" | od -c) <(head -c 4000 "$scratch_root/$name.stdout" | od -c) | head -20)")
    fi
    if [ -f "$src/expected.stderr" ] && [ "${E2E_WINDOWS:-}" = 1 ]; then
        # The system's reasons are worded by the Windows runtime there: that
        # there are as many lines of natjoin's as expected is all that is checked.
        lines=$(wc -l < "$src/expected.stderr")
        [ "$(wc -l < "$scratch_root/$name.stderr")" = "$lines" ] &&
            [ "$(grep -c '^natjoin: ' "$scratch_root/$name.stderr")" = "$lines" ] ||
            problems+=("standard error is not $lines lines of natjoin's: $(head -c 2000 "$scratch_root/$name.stderr")")
    elif [ -f "$src/expected.stderr" ]; then
        cmp -s "$scratch_root/$name.stderr" "$src/expected.stderr" ||
            problems+=("standard error differs: $(head -c 2000 "$scratch_root/$name.stderr")")
    elif [ -s "$scratch_root/$name.stderr" ]; then
        problems+=("wrote to stderr: $(head -c 2000 "$scratch_root/$name.stderr")")
    fi
    if [ -f "$expected_output" ]; then
        if ! cmp -s "$work/$out_name" "$expected_output"; then
            problems+=("output file differs:
$(cmp "$expected_output" "$work/$out_name" 2>&1 | head -2)")
        fi
    else
        fingerprint "$out_name"
        [ "$before" = "$fingerprint" ] || problems+=("output file changed: $before -> $fingerprint")
    fi

    if [ -f "$src/check" ]; then
        check_said=$(cd "$work" && bash "$src/check" 2>&1) || check_said="check failed: $check_said"
        [ -z "$check_said" ] || problems+=("$check_said")
    fi
    shopt -s globstar dotglob nullglob
    leftovers=("$work"/**/*.natjoin-tmp-*)
    shopt -u globstar dotglob nullglob
    [ ${#leftovers[@]} -eq 0 ] || problems+=("temporary files left: ${leftovers[*]#"$work/"}")

    if [ ${#problems[@]} -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $label"
        for p in "${problems[@]}"; do echo "  $p"; done
    fi
}

wrapper=()
[ -n "${E2E_WRAPPER:-}" ] && read -r -a wrapper <<< "$E2E_WRAPPER"

# The cases to run, and their scratch folders made and filled at once: one
# mkdir and one cp for all.
run_cases=()
works=()
copies=()
for name in "${cases[@]}"; do
    src="$cases_dir/$name"
    if [ ${#wrapper[@]} -gt 0 ] && [ -f "$src/unwrapped" ]; then continue; fi
    if [ $named = 0 ] && [ -f "$src/slow" ] && { [ ${#wrapper[@]} -gt 0 ] || [ "${E2E_FAST:-}" = 1 ]; }; then
        continue
    fi
    run_cases+=("$name")
    works+=("$scratch_root/$name")
    for f in "$src"/* "$src"/.[!.]*; do
        [ -e "$f" ] || continue
        case "${f##*/}" in
            args | output | setup | stdin | run | check | skip_if | slow | unwrapped | unix_only | lf_line_ends | expected.*) ;;
            *) copies+=("$name/${f##*/}") ;;
        esac
    done
done
start_dir=$PWD
if [ ${#works[@]} -gt 0 ]; then
    mkdir -- "${works[@]}" || exit 1
    if [ ${#copies[@]} -gt 0 ]; then
        cd "$cases_dir" && cp -R --parents -- "${copies[@]}" "$scratch_root/" && cd "$start_dir" || exit 1
    fi
fi

for name in "${run_cases[@]}"; do
    src="$cases_dir/$name"
    work="$scratch_root/$name"
    if [ -f "$src/skip_if" ] && NATJOIN=$natjoin bash "$src/skip_if"; then
        skipped=$((skipped + 1))
        rm -rf "$work"
        continue
    fi

    args=(input.txt out.txt)
    if [ -f "$src/args" ]; then
        mapfile -t args < "$src/args"
    fi
    out_name=result.txt
    [ ${#args[@]} -ge 2 ] && out_name=${args[1]}
    [ -f "$src/output" ] && { read -r out_name < "$src/output" || :; }
    stdin_file=/dev/null
    [ -f "$src/stdin" ] && stdin_file="$src/stdin"

    if [ -f "$src/setup" ]; then
        (cd "$work" && bash "$src/setup") || { echo "FAIL $name: setup failed"; failed=$((failed + 1)); rm -rf "$work"; continue; }
    fi
    if [ "${E2E_WINDOWS:-}" = 1 ]; then
        [ -f "$src/unix_only" ] && { rm -rf "$work"; continue; }
        variants=(as_is)
        [ -f "$work/input.txt" ] && ! grep -q $'\r' "$work/input.txt" && variants+=(crlf)
    else
        variants=(as_is)
    fi
    if [ ${#variants[@]} -gt 1 ]; then
        # Each variant starts from the case as it was set up.
        cp -R "$work" "$work.pristine"
        for variant in "${variants[@]}"; do
            rm -rf "$work" && cp -R "$work.pristine" "$work"
            check_case "$variant"
        done
        rm -rf "$work.pristine"
    else
        check_case "${variants[0]}"
    fi
    # What a case with a setup or a script of its own leaves may be large:
    # it goes now; the rest, a copy of the case's few files and what one
    # run made of them, goes with the scratch folder at the end.
    if [ -f "$src/setup" ] || [ -f "$src/run" ] || [ ${#variants[@]} -gt 1 ]; then
        rm -rf "$work" "$scratch_root/$name".*
    fi
done

echo "e2e: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
