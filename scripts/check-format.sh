#!/bin/sh
# Fails, naming the files, when a C++ source or header deviates from
# .clang-format. Debian 12's clang-format (14) is the reference: other
# versions format a few constructs differently, so any other version only
# skips the check (exit 77) rather than fail on its own opinions.
cd "$(dirname "$0")/.." || exit 2
tool="${CLANG_FORMAT:-clang-format}"
command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: check skipped"; exit 77; }
version="$("$tool" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')"
[ "$version" = 14 ] || { echo "$tool is version $version, not 14: check skipped"; exit 77; }
files="$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests tools bench -name '*.cpp' -o -name '*.h')"
[ -n "$files" ] || { echo "no sources found"; exit 2; }
deviating="$(echo "$files" | xargs "$tool" --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)"
if [ -n "$deviating" ]; then
    echo "These files deviate from .clang-format (run clang-format -i on them):"
    echo "$deviating"
    exit 1
fi
echo "Every source follows .clang-format."
