#!/usr/bin/env bash
# Runs the end-to-end cases against the Windows builds under Wine, with CR LF
# line ends expected: the 64-bit build of the same sources takes the whole
# suite and the large case of a right-hand table joined in parts; the 32-bit
# natjoin.exe, the program as shipped, takes a few cases, the large one among
# them (all of them where this machine runs 32-bit programs natively).
#
# Where the kernel cannot run 32-bit code, qemu's user-mode emulator runs the
# 32-bit Wine (.ci/i386-exec.sh registers it). Wine then starts only once
# qemu reserves the whole 32-bit address space (QEMU_RESERVED_VA), and each
# run takes about a minute. Where Wine cannot start the 32-bit build at all,
# that is said loudly and only the 64-bit build is tested.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEDEBUG=-all
# Read by qemu alone: a machine that runs 32-bit code natively ignores it.
export QEMU_RESERVED_VA=0xffff0000

# The cases the 32-bit build takes where it runs emulated: the large
# right-hand table (its pass cut into parts, temporary files), an output
# that replaces a file, a join of three tables, bytes of every value.
CASES_32=(large_right_table_in_parts existing_output_replaced join_emp_dept_proj bytes_above_0x7f_and_nul)

if ! command -v wine > /dev/null || [ ! -x /usr/lib/wine/wine64 ]; then
    dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq wine wine32 wine64
fi
make windows < /dev/null
cmake -S . -B build-windows64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.toolchain.cmake -DMINGW_ARCH=x86_64 \
    -DNATJOIN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
cmake --build build-windows64 -j "${JOBS:-2}"
exe32=$PWD/build-windows/natjoin.exe
exe64=$PWD/build-windows64/natjoin.exe

# One wine server for the whole suite, so each case costs a fraction of a second.
wineserver -p || true
sample=$(mktemp -d)
trap 'rm -rf "$sample"; wineserver -k || true' EXIT
cp examples/two_tables.txt "$sample/in.txt"

# A first run sets up Wine's configuration folder and says so on stderr; it
# is done here, so that no case sees those words.
(cd "$sample" && timeout 180 /usr/lib/wine/wine64 "$exe64" in.txt out.txt < /dev/null > /dev/null 2>&1) || true

echo "== the 64-bit build under wine64: every case, and the large right-hand table"
E2E_WRAPPER=/usr/lib/wine/wine64 E2E_WINDOWS=1 bash tests/e2e/run_cases.sh "$exe64" tests/e2e/cases < /dev/null
E2E_WRAPPER=/usr/lib/wine/wine64 E2E_WINDOWS=1 bash tests/e2e/run_cases.sh "$exe64" tests/e2e/cases \
    large_right_table_in_parts < /dev/null

bash .ci/i386-exec.sh || true
if ! (cd "$sample" && timeout 300 wine "$exe32" in.txt out.txt < /dev/null > /dev/null 2>&1); then
    echo "!! Wine cannot run the 32-bit natjoin.exe on this machine: only the 64-bit Windows build was tested"
    exit 0
fi
run32() { E2E_WRAPPER=wine E2E_WINDOWS=1 bash tests/e2e/run_cases.sh "$exe32" tests/e2e/cases "$@" < /dev/null; }
if [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
    echo "== the 32-bit natjoin.exe under wine, emulated by qemu: ${CASES_32[*]}"
    # The large case runs the program four times, a minute or more each.
    E2E_TIMEOUT=1200 run32 "${CASES_32[@]}"
else
    echo "== the 32-bit natjoin.exe under wine: every case, and the large right-hand table"
    run32
    run32 large_right_table_in_parts
fi
