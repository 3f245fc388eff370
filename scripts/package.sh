#!/usr/bin/env bash
# Builds the Debian package build/package/pawdash_<version>_<arch>.deb: a release build installed
# under /usr (cmake --install), the changelog, and a control file whose dependencies dpkg-shlibdeps
# works out from the libraries the game links.
#   scripts/package.sh           build the package
#   scripts/package.sh --check   build it, then check it: lintian, desktop-file-validate and
#                                appstreamcli validate, and play stage 1 from the unpacked
#                                package in an empty folder (scripts/package-check.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
check=0
[ "${1:-}" = "--check" ] && check=1

bash scripts/install-deps.sh
need=()
command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi

build="$root/build/package-build"
out="$root/build/package"
# Debian's hardening flags; the game itself in /usr/games, as Debian keeps its games
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DPAWDASH_TESTS=OFF -DPAWDASH_BENCH=OFF >/dev/null
cmake --build "$build" -j "${PAWDASH_JOBS:-6}"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
changelog_version=$(sed -n '1s/^pawdash (\([^)]*\)).*/\1/p' dist/changelog)
if [ "$version" != "$changelog_version" ]; then
  echo "package: the project's version is $version, dist/changelog's newest entry is $changelog_version" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
stage="$out/root"
rm -rf "$stage"
mkdir -p "$stage/DEBIAN"
DESTDIR="$stage" cmake --install "$build" --strip >/dev/null
doc="$stage/usr/share/doc/pawdash"
gzip -9n < dist/changelog > "$doc/changelog.gz"

# the libraries the game links, as package dependencies (dpkg-shlibdeps reads a debian/control)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/debian"
printf 'Source: pawdash\n\nPackage: pawdash\nArchitecture: any\n' > "$work/debian/control"
shlibs=$(cd "$work" && dpkg-shlibdeps -O "-e$stage/usr/games/pawdash" 2>"$work/shlibdeps.log" | sed -n 's/^shlibs:Depends=//p') ||
  { cat "$work/shlibdeps.log" >&2; exit 1; }
[ -n "$shlibs" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; cat "$work/shlibdeps.log" >&2; exit 1; }

size=$(du -sk --exclude=DEBIAN "$stage" | cut -f1)
cat > "$stage/DEBIAN/control" <<CONTROL
Package: pawdash
Version: $version
Architecture: $arch
Maintainer: Quillmere <maintainers@quillmere.example>
Installed-Size: $size
Depends: $shlibs, fonts-nanum
Section: games
Priority: optional
Homepage: https://quillmere.example/
Description: side-scrolling running game with a dog
 A casual running game: the dog runs on its own through three stages put
 together from ready-made course blocks, and the player makes it jump, jump
 again in the air and throw a boomerang at the hawk that swoops at it. Food
 restores health; trains, cars and animals cost it. Between runs the dog
 waits in a lobby town, where gold and diamonds buy levels, a second breed
 and the third stage. In English and Korean.
CONTROL
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage/usr" -type f ! -path '*/games/pawdash' -exec chmod 0644 {} +

deb="$out/pawdash_${version}_${arch}.deb"
rm -f "$out"/pawdash_*.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "package: $deb ($(du -h "$deb" | cut -f1)), depends on: $shlibs, fonts-nanum"
((check)) && bash scripts/package-check.sh "$deb"
exit 0
