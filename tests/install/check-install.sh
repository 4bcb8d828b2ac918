#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop entry and
# checks that the program and every icon the entry names are there.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/tolm.desktop"
[ -f "$entry" ] || { echo "missing $entry"; exit 1; }
desktop-file-validate "$entry"

value() { sed -n "s/^$1=//p" "$entry" | head -n1; }
exec_name="$(value Exec | cut -d' ' -f1)"
[ -x "$prefix/bin/$exec_name" ] || { echo "Exec=$exec_name is not installed in bin/"; exit 1; }

icon="$(value Icon)"
for size in 16 22 24 32 48 64 128 256; do
  file="$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ -s "$file" ] || { echo "missing $file"; exit 1; }
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "missing the scalable icon"; exit 1; }
echo "installed: bin/$exec_name, $(basename "$entry"), icon $icon in 8 sizes and scalable"
