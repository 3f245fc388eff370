#!/usr/bin/env bash
# Proves that scripts/check-includes.sh refuses what it should: plants one forbidden include at a
# time in a copy of src/ and expects the check to fail and to name the planted file. Also expects
# the untouched copy to pass, so a check that fails on everything does not pass here either.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
check="$root/scripts/check-includes.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# "file|include line": the libraries outside platform/ in both forms, and includes the floors forbid
plants=(
    'core/Game.cpp|#include <SDL.h>'
    'run/Play.cpp|#include "SDL.h"'
    'lobby/Lobby.cpp|#include <SDL2/SDL.h>'
    'scenes/PlayScene.cpp|#include <SDL_image.h>'
    'run/Dog.cpp|#include <box2d/box2d.h>'
    'app/App.cpp|#include "box2d/b2_body.h"'
    'core/SavedState.cpp|#include <sqlite3.h>'
    'core/Data.cpp|#include <nlohmann/json.hpp>'
    'ads/AdNetworks.cpp|#include "nlohmann/json.hpp"'
    'lobby/Canvas_common.cpp|#include <utf8proc.h>'
    'core/Game.cpp|#include "lobby/Lobby.h"'
    'core/Game.cpp|#include <run/Play.h>'
    'platform/World.cpp|#include "core/Game.h"'
    'platform/Object.cpp|#include <core/Game.h>'
    'lobby/Lobby.cpp|#include <run/Play.h>'
    'audio/Sound.cpp|#include "ads/Admob.h"'
    'autopilot/Autopilot.cpp|#include <run/Play.h>'
)

copy() {
    rm -rf "$work/src"
    cp -r "$root/src" "$work/src"
}

copy
if ! out="$(bash "$check" "$work/src" 2>&1)"; then
    echo "planted includes: the check fails on an untouched copy of src/:"
    echo "$out"
    exit 1
fi

failures=0
for plant in "${plants[@]}"; do
    file="${plant%%|*}"
    line="${plant#*|}"
    copy
    [[ -f "$work/src/$file" ]] || { echo "planted includes: no src/$file to plant in"; failures=$((failures + 1)); continue; }
    printf '%s\n' "$line" >> "$work/src/$file"
    if out="$(bash "$check" "$work/src" 2>&1)"; then
        echo "NOT REFUSED: $line in $file"
        failures=$((failures + 1))
    elif ! grep -qF "$file" <<<"$out"; then
        echo "REFUSED WITHOUT NAMING $file: $line"
        echo "$out" | tail -n 5
        failures=$((failures + 1))
    else
        echo "refused: $line in $file"
    fi
done
if ((failures)); then
    echo "planted includes: $failures of ${#plants[@]} not refused as they should be"
    exit 1
fi
echo "planted includes: all ${#plants[@]} refused"
