# Sourced by the cases that put a shim before the C library. built_shim
# SOURCE sets $shim to the shared library built from SOURCE for the word
# size of $NATJOIN. It is built once into $E2E_SHIMS (run_cases.sh's folder
# for them, which every case and every run of the cases may share; the case
# folder where it is not set) and taken from there while it is newer than
# SOURCE. Fails where there is no compiler for that word size.
built_shim() {
    local LC_ALL=C magic bits=64 name
    IFS= read -r -N 5 magic < "$NATJOIN" || return 1
    [ "${magic:4:1}" = $'\x01' ] && bits=32
    name=${1##*/}
    shim=${E2E_SHIMS:-$PWD}/${name%.c}-$bits.so
    [ -f "$shim" ] && [ "$shim" -nt "$1" ] && return 0
    [ -d "${shim%/*}" ] || mkdir -p "${shim%/*}" || return 1
    # Built under a name of its own and then renamed: cases running side by
    # side may build it at once.
    cc -m$bits -shared -fPIC -o "$shim.$$" "$1" -ldl && mv -f "$shim.$$" "$shim" ||
        { rm -f "$shim.$$"; return 1; }
}
