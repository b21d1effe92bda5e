#!/usr/bin/env bash
# Exit 0 when this machine can run 32-bit Linux programs (Wine's 32-bit half needs it).
# Some virtual machines' kernels lack 32-bit support; exec then fails with ENOEXEC.
loader=/usr/lib/wine/wine
[ -x "$loader" ] || exit 1
"$loader" --version >/dev/null 2>&1
