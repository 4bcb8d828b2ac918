#!/bin/sh
# Fails, listing the lines, when a layer includes a header of a layer above
# it. The layers point one way: app -> screens -> ui -> model -> services -> engine.
# Inside the engine the folders point one way too:
# survey -> reclaim -> duplicates -> removal -> common. The survey classifies
# its tree by reclaim's rules and leaves out what removal stages and the
# Trash; reclaim cleans through removal; common holds what every walk shares.
cd "$(dirname "$0")/.." || exit 2
status=0

# Whether any file under $1 includes a header under one of the folders $2
# (an extended regular expression of names below src/).
includes_any() {
    grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)/" "$1"
}

above=""
for layer in app screens ui model services engine; do
    if [ -n "$above" ] && [ -d "src/$layer" ]; then
        includes_any "src/$layer" "$above" && status=1
    fi
    above="${above:+$above|}$layer"
done

above=""
for part in survey reclaim duplicates removal common; do
    if [ ! -d "src/engine/$part" ]; then
        echo "src/engine/$part is missing: this check names the engine's folders"
        status=1
    elif [ -n "$above" ]; then
        includes_any "src/engine/$part" "$above" && status=1
    fi
    above="${above:+$above|}engine/$part"
done
# Every engine file lives in one of those folders.
for f in src/engine/*; do
    [ -d "$f" ] && continue
    echo "$f: engine files live in one of its folders"
    status=1
done
exit $status
