#!/usr/bin/env bash
# Runs the end-to-end cases against the Windows build under Wine, with CR LF
# line ends expected. natjoin.exe is the 32-bit build; where this machine's
# Wine cannot start a 32-bit program (a kernel without 32-bit execution),
# the 64-bit Windows build of the same sources is tested instead, and that is
# said loudly.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEDEBUG=-all

if ! command -v wine > /dev/null || [ ! -x /usr/lib/wine/wine64 ]; then
    dpkg --add-architecture i386
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq wine wine32 wine64
fi
make windows < /dev/null

# One wine server for the whole suite, so each case costs a fraction of a second.
wineserver -p || true
sample=$(mktemp -d)
trap 'rm -rf "$sample"; wineserver -k || true' EXIT
cp examples/two_tables.txt "$sample/in.txt"

exe=$PWD/build-windows/natjoin.exe
runner=wine
if ! (cd "$sample" && timeout 180 wine "$exe" in.txt out.txt < /dev/null > /dev/null 2>&1); then
    echo "!! Wine cannot run the 32-bit natjoin.exe on this machine; testing the 64-bit Windows build"
    cmake -S . -B build-windows64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw.toolchain.cmake -DMINGW_ARCH=x86_64 \
        -DNATJOIN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
    cmake --build build-windows64 -j 2
    exe=$PWD/build-windows64/natjoin.exe
    runner=/usr/lib/wine/wine64
fi
# A first run sets up Wine's configuration folder and says so on stderr; it
# is done here, so that no case sees those words.
(cd "$sample" && timeout 180 $runner "$exe" in.txt out.txt < /dev/null > /dev/null 2>&1) || true
E2E_WRAPPER=$runner E2E_WINDOWS=1 bash tests/e2e/run_cases.sh "$exe" tests/e2e/cases < /dev/null
