#!/usr/bin/env bash
# Times tolm-remove against rm -rf and against remove-floor (a walk that
# reads each file's size and unlinks it, the least the remover must do) on
# the same 100,000-file tree, side by side: before every run hyperfine
# rebuilds the tree from a template with cp -a, so all start from the same
# tree in the same cache state.
#
#   bench/remove/bench-remove.sh BUILD_DIR [WORK_DIR]
set -euo pipefail
build=${1:?build folder}
work=${2:-$(mktemp -d /tmp/tolm-remove-bench.XXXXXX)}
here=$(cd "$(dirname "$0")" && pwd)
remover=$(cd "$build" && pwd)/bench/tolm-remove
floor=$(cd "$build" && pwd)/bench/remove-floor
for tool in "$remover" "$floor"; do
  [ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }
done

[ -d "$work/template" ] || "$here/make-remove-tree.py" "$work/template"
echo "files in the tree: $(find "$work/template" -type f | wc -l)"

hyperfine --warmup 1 --runs "${RUNS:-10}" \
  --prepare "rm -rf '$work/tree'; cp -a '$work/template' '$work/tree'" \
  --export-markdown "$work/result.md" \
  -n 'rm -rf' "rm -rf '$work/tree'" \
  -n remove-floor "$floor '$work/tree'" \
  -n tolm-remove "$remover '$work/tree'"
cat "$work/result.md"
