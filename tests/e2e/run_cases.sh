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
#   expected.status  the exit status (missing: 0)
#   expected.output  the exact output file; when missing, the output file must
#                    be left exactly as it was before the run (absent, usually)
# The output file is the second argument, or "result.txt" with fewer.
set -u
natjoin=$1
cases_dir=$(cd "$2" && pwd)
shift 2
if [ $# -gt 0 ]; then cases=("$@"); else cases=($(ls "$cases_dir")); fi

passed=0
failed=0
scratch_root=$(mktemp -d)
trap 'rm -rf "$scratch_root"' EXIT

fingerprint() {
    if [ -e "$1" ] || [ -L "$1" ]; then
        if [ -f "$1" ]; then echo "file $(cksum < "$1")"; else echo "other $(stat -c %F "$1")"; fi
    else
        echo "absent"
    fi
}

for name in "${cases[@]}"; do
    src="$cases_dir/$name"
    work="$scratch_root/$name"
    mkdir -p "$work"
    for f in "$src"/* "$src"/.[!.]*; do
        [ -e "$f" ] || continue
        case "$(basename "$f")" in
            args | setup | stdin | expected.*) ;;
            *) cp -R "$f" "$work/" ;;
        esac
    done

    args=(input.txt out.txt)
    if [ -f "$src/args" ]; then
        mapfile -t args < "$src/args"
    fi
    out_name=result.txt
    [ ${#args[@]} -ge 2 ] && out_name=${args[1]}
    stdin_file=/dev/null
    [ -f "$src/stdin" ] && stdin_file="$src/stdin"

    if [ -f "$src/setup" ]; then
        (cd "$work" && bash "$src/setup") || { echo "FAIL $name: setup failed"; failed=$((failed + 1)); continue; }
    fi
    before=$(cd "$work" && fingerprint "$out_name")

    (cd "$work" && timeout 120 "$natjoin" "${args[@]}" < "$stdin_file" > "$scratch_root/$name.stdout" 2> "$scratch_root/$name.stderr")
    status=$?

    problems=()
    want_status=0
    [ -f "$src/expected.status" ] && want_status=$(cat "$src/expected.status")
    [ "$status" = "$want_status" ] || problems+=("exit status $status, expected $want_status")
    if ! cmp -s "$scratch_root/$name.stdout" "$src/expected.stdout"; then
        problems+=("console text differs:
$(diff <(od -c "$src/expected.stdout") <(od -c "$scratch_root/$name.stdout") | head -20)")
    fi
    [ -s "$scratch_root/$name.stderr" ] && problems+=("wrote to stderr: $(head -c 500 "$scratch_root/$name.stderr")")
    if [ -f "$src/expected.output" ]; then
        if ! cmp -s "$work/$out_name" "$src/expected.output"; then
            problems+=("output file differs:
$(diff "$src/expected.output" "$work/$out_name" 2>&1 | head -20)")
        fi
    else
        after=$(cd "$work" && fingerprint "$out_name")
        [ "$before" = "$after" ] || problems+=("output file changed: $before -> $after")
    fi

    if [ ${#problems[@]} -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name"
        for p in "${problems[@]}"; do echo "  $p"; done
    fi
done

echo "e2e: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
