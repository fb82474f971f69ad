#!/usr/bin/env bash
# A fresh clone builds and runs the program with `make run` where GoogleTest
# cannot be found (hidden from CMake here), and only the tests ask for it:
# `make build` then stops with a message that says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git clone -q "$PWD" "$scratch/natjoin"
cd "$scratch/natjoin"
hidden=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE

make run JOBS="${JOBS:-2}" CMAKE_ARGS="$hidden" < /dev/null > run.txt 2> run_err.txt || {
    echo "make run failed without GoogleTest:"
    tail -20 run_err.txt
    exit 1
}
tail -c 13 run.txt | grep -q -- '--lefutott--' || { echo "make run did not run natjoin"; exit 1; }

if make build JOBS="${JOBS:-2}" CMAKE_ARGS="$hidden" < /dev/null > build.txt 2>&1; then
    echo "make build configured the tests without GoogleTest"
    exit 1
fi
grep -q "The tests need GoogleTest" build.txt || { echo "make build failed for another reason:"; tail -20 build.txt; exit 1; }
echo "make run builds without GoogleTest; make build says it needs it"
