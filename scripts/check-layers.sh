#!/bin/sh
# Fails, listing the lines, when a layer includes a header of a layer above
# it. The layers point one way: app -> screens -> ui -> model -> services -> engine.
cd "$(dirname "$0")/.." || exit 2
status=0
above=""
for layer in app screens ui model services engine; do
    if [ -n "$above" ] && [ -d "src/$layer" ]; then
        if grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($above)/" "src/$layer"; then
            status=1
        fi
    fi
    above="${above:+$above|}$layer"
done
exit $status
