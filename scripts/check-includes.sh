#!/usr/bin/env bash
# The floors of the house, from the includes of src/: no circle between folders, core/ including
# nothing from the rooms above it, platform/ including no game code, every folder including only
# the floors below it, and the libraries (SDL, Box2D, SQLite, nlohmann-json, utf8proc) included
# only by platform/ (docs/architecture.md). Includes count in either form, "quotes" or <angle
# brackets>. Prints the folder graph; fails with the offending includes when a rule is broken.
#
#   scripts/check-includes.sh [SRC]   checks SRC (default: the src/ beside this script)
set -euo pipefail
cd "${1:-$(dirname "$0")/../src}"

# the folders of src/, the only ones an include can name as a floor
folders="$(find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | paste -sd'|')"
# one line per include across folders: "from to file"
edges="$(grep -rE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][A-Za-z_]+/' . |
    sed -E 's#^\./([^/]+)/[^:]*:.*include[[:space:]]*["<]([^/]+)/.*#\1 \2 &#' |
    awk -v known="^($folders)\$" '$1 != $2 && $2 ~ known { file = $3; sub(/:.*/, "", file); sub(/^\.\//, "", file); print $1, $2, file }')"

echo "folder graph of src/ (from -> to: includes)"
awk '{ n[$1 " -> " $2]++ } END { for (k in n) print "  " k ": " n[k] }' <<<"$edges" | sort

status=0
upper='lobby|run|autopilot|ads|audio|scenes|app'
if bad="$(awk -v up="^($upper)\$" '$1 == "core" && $2 ~ up { print "  " $3 " includes " $2 "/" }' <<<"$edges" | sort -u)" && [[ -n "$bad" ]]; then
    echo "core/ calls a room above it (announce through core/Events.h instead):"
    echo "$bad"
    status=1
fi
if bad="$(awk '$1 == "platform" { print "  " $3 " includes " $2 "/" }' <<<"$edges" | sort -u)" && [[ -n "$bad" ]]; then
    echo "platform/ includes game code:"
    echo "$bad"
    status=1
fi
# the floors, lowest first; audio/ and ads/ share one and include neither each other nor anything above
floors="platform:0 core:1 audio:2 ads:2 lobby:3 run:4 autopilot:5 scenes:6 app:7"
if bad="$(awk -v floors="$floors" '
    BEGIN { n = split(floors, f, " "); for (i = 1; i <= n; ++i) { split(f[i], kv, ":"); floor[kv[1]] = kv[2] } }
    !($1 in floor) { print "  " $3 ": the folder " $1 "/ has no floor in scripts/check-includes.sh"; next }
    !($2 in floor) { print "  " $3 " includes " $2 "/, which has no floor in scripts/check-includes.sh"; next }
    floor[$2] >= floor[$1] { print "  " $3 " includes " $2 "/, not a floor below " $1 "/" }' <<<"$edges" | sort -u)" && [[ -n "$bad" ]]; then
    echo "an include that does not go down a floor:"
    echo "$bad"
    status=1
fi
# the libraries stay behind platform/'s interfaces
libraries='(SDL[A-Za-z0-9_]*\.h|SDL2/|box2d/|sqlite3(ext)?\.h|nlohmann/|utf8proc\.h)'
if bad="$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]$libraries" . |
        grep -v '^\./platform/' | sed -E 's#^\./##; s#^([^:]*):[0-9]+:[[:space:]]*#  \1: #' | sort -u)" && [[ -n "$bad" ]]; then
    echo "a library header outside platform/ (reach it through an interface of platform/):"
    echo "$bad"
    status=1
fi
# the autopilot sees a run as a player does: through run/RunView.h and nothing else of the game
if bad="$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<](run|lobby|core|audio|ads)/' autopilot |
    grep -v '"run/RunView.h"' | sed -E 's#^([^:]*):[0-9]+:.*include[[:space:]]*["<]([^">]+)[">].*#  \1 includes \2#')" && [[ -n "$bad" ]]; then
    echo "the autopilot reaches the game past the player's view (run/RunView.h):"
    echo "$bad"
    status=1
fi
# an include from a to b lies on a circle when b's folder reaches a's again
if bad="$(awk '
    { file[$1 " " $2] = file[$1 " " $2] "\n  " $3 " includes " $2 "/"; reach[$1, $2] = 1; node[$1]; node[$2] }
    END {
        for (k in node) for (i in node) for (j in node)
            if ((i, k) in reach && (k, j) in reach) reach[i, j] = 1
        for (e in file) { split(e, ab, " "); if ((ab[2], ab[1]) in reach) printf "%s", file[e] }
    }' <<<"$edges" | sort -u | sed '/^$/d')" && [[ -n "$bad" ]]; then
    echo "a circle between folders, through:"
    echo "$bad"
    status=1
fi
(( status == 0 )) && echo "no circle; every folder includes only the floors below it"
exit $status
