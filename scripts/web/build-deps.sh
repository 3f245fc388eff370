#!/usr/bin/env bash
# Builds the game's libraries for WebAssembly from Debian's source packages:
#   build/web-deps/src     the source packages (fetched through a private apt configuration that
#                          never touches the system's own sources)
#   build/web-deps/prefix  the static libraries, headers and CMake package files
# Each library is rebuilt only when its version or options change; a second run takes a second.
# --refresh-checks re-runs SDL2's configure checks instead of reading them from
# scripts/web/sdl2-checks.cmake (and rewrites that file).
set -euo pipefail
source "$(dirname "$0")/env.sh"

refresh_checks=0
[ "${1:-}" = "--refresh-checks" ] && refresh_checks=1

web_install_packages
web_setup_emscripten

SRC="$WEB_DEPS/src"
BUILD="$WEB_DEPS/build"
STAMPS="$WEB_DEPS/stamps"
APT="$WEB_DEPS/apt"
mkdir -p "$SRC" "$BUILD" "$STAMPS" "$WEB_PREFIX"

# source package -> the version this build expects (Debian bookworm)
declare -A VERSION=(
  [libsdl2]=2.26.5 [libsdl2-image]=2.6.3 [libsdl2-ttf]=2.20.1 [libsdl2-mixer]=2.6.2
  [freetype]=2.12.1 [box2d]=2.4.1 [sqlite3]=3.40.1 [utf8proc]=2.8.0
)
PACKAGES=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer box2d sqlite3 utf8proc)

# ---- fetching ------------------------------------------------------------------------------
apt_private() {
  apt-get -q -o Dir::Etc::SourceList="$APT/sources.list" -o Dir::Etc::SourceParts=/dev/null \
    -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" "$@"
}

source_dir() {  # the unpacked tree of a source package, empty when not there yet
  local d
  for d in "$SRC/$1-${VERSION[$1]}"*/; do [ -d "$d" ] && { echo "${d%/}"; return; }; done
  true
}

fetch_sources() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do [ -n "$(source_dir "$p")" ] || missing+=("$p"); done
  ((${#missing[@]})) || return 0
  if [ ! -s "$APT/sources.list" ]; then
    . /etc/os-release
    # the archive the system already uses for its release, as a deb-src line of our own
    local uri
    uri=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null | awk -v c="$VERSION_CODENAME" '$2 == c {print $1; exit}')
    if [ -z "$uri" ]; then
      uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
    fi
    [ -n "$uri" ] || { web_log "cannot tell which Debian archive the system uses"; exit 1; }
    mkdir -p "$APT/lists/partial" "$APT/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $VERSION_CODENAME main" > "$APT/sources.list"
  fi
  if [ -z "$(ls "$APT/lists" 2>/dev/null | grep -i sources || true)" ]; then
    web_log "reading the source package index"
    apt_private update >/dev/null
  fi
  web_log "fetching ${missing[*]}"
  (cd "$SRC" && apt_private -o APT::Sandbox::User=root source --download-only "${missing[@]}" >/dev/null)
  for p in "${missing[@]}"; do
    local dsc
    dsc=$(ls "$SRC/${p}_${VERSION[$p]}"*.dsc | head -n1)
    (cd "$SRC" && dpkg-source --no-check -x "$dsc" >/dev/null)
    [ -n "$(source_dir "$p")" ] || { web_log "$p: unpacking failed"; exit 1; }
  done
}

# ---- building ------------------------------------------------------------------------------
# up_to_date NAME KEY: true when NAME was built with exactly KEY (version, options, compiler)
EMCC_VERSION="$(emcc --version 2>/dev/null | head -n1)"
up_to_date() { [ -f "$STAMPS/$1" ] && [ "$(cat "$STAMPS/$1")" = "$2" ]; }
mark_built() { printf '%s' "$2" > "$STAMPS/$1"; }

COMMON_CMAKE=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

EXTRA_CONFIGURE=()  # configure arguments that do not change what is built (kept out of the stamp)
cmake_build() {  # NAME SOURCE_DIR [cmake args...]
  local name=$1 src=$2; shift 2
  local key="$EMCC_VERSION|$(basename "$src")|$*"
  if up_to_date "$name" "$key"; then return 0; fi
  web_log "building $name"
  rm -rf "$BUILD/$name"
  local t0=$SECONDS
  emcmake cmake -S "$src" -B "$BUILD/$name" "${COMMON_CMAKE[@]}" ${EXTRA_CONFIGURE[@]+"${EXTRA_CONFIGURE[@]}"} "$@" > "$BUILD/$name.configure.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.configure.log"; exit 1; }
  cmake --build "$BUILD/$name" -j "$WEB_JOBS" > "$BUILD/$name.build.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.build.log"; exit 1; }
  cmake --install "$BUILD/$name" > "$BUILD/$name.install.log" 2>&1 ||
    { tail -n 30 "$BUILD/$name.install.log"; exit 1; }
  mark_built "$name" "$key"
  web_log "built $name in $((SECONDS - t0)) s"
}

build_sdl2() {
  local checks="$WEB_ROOT/scripts/web/sdl2-checks.cmake"
  local use_checks=0
  # the saved check results hold only for the compiler they were taken with
  if ((!refresh_checks)) && [ -f "$checks" ] && grep -qxF "# $EMCC_VERSION" "$checks"; then
    use_checks=1
    EXTRA_CONFIGURE=(-C "$checks")
  fi
  local opts=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF)
  if ((!use_checks)); then
    # forces a rebuild, so the check results can be taken from this configure
    rm -f "$STAMPS/sdl2"
  fi
  cmake_build sdl2 "$(source_dir libsdl2)" "${opts[@]}"
  EXTRA_CONFIGURE=()
  if ((!use_checks)); then
    web_log "saving SDL2's configure checks to $checks"
    {
      echo "# SDL2's configure checks under emscripten, saved by scripts/web/build-deps.sh --refresh-checks."
      echo "# Used only with this compiler:"
      echo "# $EMCC_VERSION"
      # the results of check_* calls: internal entries that are not CMake's own or a path
      grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$BUILD/sdl2/CMakeCache.txt" |
        grep -vE '^(CMAKE_|_|SDL2_BINARY|SDL2_SOURCE|SDL2_IS_TOP|sdl2_|SDL2_)' | grep -v '=.*/' |
        sed -E 's/^([^:]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' | sort
    } > "$checks"
  fi
}

build_sqlite() {
  local src key
  src="$(source_dir sqlite3)"
  # a quiet, single-threaded build: no extensions to load, no threads on the page
  local defs="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0"
  key="$EMCC_VERSION|$(basename "$src")|$defs"
  up_to_date sqlite3 "$key" && return 0
  web_log "building sqlite3"
  local t0=$SECONDS b="$BUILD/sqlite3"
  rm -rf "$b" && mkdir -p "$b"
  # the single-file amalgamation is made with the host compiler and tclsh
  (cd "$b" && "$src/configure" --disable-shared > configure.log 2>&1 && make -j "$WEB_JOBS" sqlite3.c > amalgamation.log 2>&1) ||
    { tail -n 30 "$b"/*.log; exit 1; }
  # shellcheck disable=SC2086
  emcc -O2 $defs -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$b/libsqlite3.a" "$b/sqlite3.o"
  mkdir -p "$WEB_PREFIX/include" "$WEB_PREFIX/lib"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$WEB_PREFIX/include/"
  cp "$b/libsqlite3.a" "$WEB_PREFIX/lib/"
  mark_built sqlite3 "$key"
  web_log "built sqlite3 in $((SECONDS - t0)) s"
}

fetch_sources
build_sdl2
cmake_build freetype "$(source_dir freetype)" \
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build sdl2_image "$(source_dir libsdl2-image)" \
  -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
cmake_build sdl2_ttf "$(source_dir libsdl2-ttf)" \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_build sdl2_mixer "$(source_dir libsdl2-mixer)" \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
cmake_build box2d "$(source_dir box2d)" \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build_sqlite
cmake_build utf8proc "$(source_dir utf8proc)" -DUTF8PROC_INSTALL=ON -DUTF8PROC_ENABLE_TESTING=OFF
# nlohmann-json is header-only: the system's headers and CMake package, copied beside the rest
if [ ! -f "$WEB_PREFIX/include/nlohmann/json.hpp" ] || [ /usr/include/nlohmann/json.hpp -nt "$WEB_PREFIX/include/nlohmann/json.hpp" ]; then
  [ -f /usr/include/nlohmann/json.hpp ] || { web_log "nlohmann-json3-dev is not installed"; exit 1; }
  mkdir -p "$WEB_PREFIX/include" "$WEB_PREFIX/share/cmake"
  rm -rf "$WEB_PREFIX/include/nlohmann" "$WEB_PREFIX/share/cmake/nlohmann_json"
  cp -a /usr/include/nlohmann "$WEB_PREFIX/include/"
  cp -a /usr/share/cmake/nlohmann_json "$WEB_PREFIX/share/cmake/"
fi
web_log "libraries ready in $WEB_PREFIX"
