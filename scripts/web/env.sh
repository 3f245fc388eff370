# Sourced by the web scripts: a private, writable emscripten configuration and cache.
# Debian's emscripten ships a frozen cache; the system libraries the game needs that are not in it
# (libc++ variants, the SDL glue's libraries) are built locally into a copy seeded from it.
# Never pass -sUSE_SDL=2, -lSDL2_mixer or --clear-ports: the first two want ports from outside,
# the last wipes the cache.

WEB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB_DEPS="$WEB_ROOT/build/web-deps"
WEB_PREFIX="$WEB_DEPS/prefix"
WEB_EM_CACHE="$WEB_DEPS/emcache"
WEB_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
WEB_JOBS="${WEB_JOBS:-$(nproc)}"

web_log() { printf 'web: %s\n' "$*" >&2; }

# Installs what the web build and its test need (Debian packages only; npm comes with nodejs).
web_install_packages() {
  local need=()
  command -v emcc >/dev/null || need+=(emscripten)
  command -v chromium >/dev/null || need+=(chromium)
  # the smoke test in the other two engines: Firefox ESR (headless) and WebKitGTK (in an Xvfb window)
  command -v firefox-esr >/dev/null || need+=(firefox-esr)
  command -v WebKitWebDriver >/dev/null || need+=(webkit2gtk-driver)
  command -v Xvfb >/dev/null || need+=(xvfb)
  command -v node >/dev/null || need+=(nodejs)
  command -v npm >/dev/null || need+=(npm)
  command -v dpkg-source >/dev/null || need+=(dpkg-dev)
  command -v tclsh >/dev/null || need+=(tcl)
  command -v ninja >/dev/null || need+=(ninja-build)
  # the page's fonts are cut down, its sounds compressed, its icons drawn at build time
  /usr/bin/python3 -c 'import fontTools' 2>/dev/null || need+=(python3-fonttools)
  command -v oggenc >/dev/null || need+=(vorbis-tools)
  command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
  # the release's precompressed copies, and the server its test serves it with
  command -v brotli >/dev/null || need+=(brotli)
  [ -x /usr/sbin/nginx ] || need+=(nginx-light)
  [ -f /usr/lib/nginx/modules/ngx_http_brotli_static_module.so ] || need+=(libnginx-mod-http-brotli-static)
  if ((${#need[@]})); then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    web_log "installing ${need[*]}"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
  fi
}

# EM_CONFIG pointing at a copy of Debian's config with the cache unfrozen and moved.
web_setup_emscripten() {
  local sys_config=/usr/share/emscripten/.emscripten sys_cache=/usr/share/emscripten/cache
  mkdir -p "$WEB_DEPS"
  if [ ! -f "$WEB_EM_CACHE/.seeded" ]; then
    web_log "seeding the emscripten cache from $sys_cache"
    rm -rf "$WEB_EM_CACHE"
    cp -a "$sys_cache" "$WEB_EM_CACHE"
    touch "$WEB_EM_CACHE/.seeded"
  fi
  local config="$WEB_DEPS/emscripten.config"
  { grep -v -E '^(FROZEN_CACHE|CACHE)\b' "$sys_config"
    echo "FROZEN_CACHE = False"
    echo "CACHE = '$WEB_EM_CACHE'"
  } > "$config.tmp"
  if ! cmp -s "$config.tmp" "$config"; then mv "$config.tmp" "$config"; else rm -f "$config.tmp"; fi
  export EM_CONFIG="$config"
  # emcc's JavaScript steps need Debian's acorn, which a non-Debian node does not look for.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
}
