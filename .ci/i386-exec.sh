#!/usr/bin/env bash
# Makes sure this machine can run 32-bit x86 programs. Some kernels (virtual
# machines among them) cannot execute them natively; there, qemu's user-mode
# emulator is registered for 32-bit ELF files.
set -euo pipefail
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'int main(void) { return 0; }\n' > "$probe/p.c"
gcc -m32 "$probe/p.c" -o "$probe/p"
if "$probe/p" 2> /dev/null; then exit 0; fi

echo "32-bit programs do not run natively here; registering qemu-i386 for them"
command -v qemu-i386 > /dev/null || {
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq qemu-user
}
[ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
[ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] ||
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386:F' \
        > /proc/sys/fs/binfmt_misc/register
"$probe/p"
