#!/usr/bin/env bash
# Installs the package into a clean Debian 12 root made with debootstrap, as a player would on a
# fresh machine (apt install ./pawdash_<version>_<arch>.deb fetches what it depends on), then
# starts the game there from / and lets the autopilot clear stage 1. Needs root and the Debian
# archive; it takes a few minutes, so CI checks the unpacked package instead (package-check.sh).
#   usage: package-chroot.sh build/package/pawdash_<version>_<arch>.deb [ROOT_DIR]
set -euo pipefail
deb=$(realpath "$1")
target=${2:-"$(cd "$(dirname "$0")/.." && pwd)/build/package-chroot"}
[ "$(id -u)" -eq 0 ] || { echo "package-chroot: needs root (debootstrap, chroot)" >&2; exit 1; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
if [ ! -x "$target/usr/bin/apt-get" ]; then
  # the archive the system itself installs from
  mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)
  debootstrap --variant=minbase bookworm "$target" "$mirror" > "$target.log" 2>&1 ||
    { tail -n 20 "$target.log" >&2; exit 1; }
fi
cp /etc/resolv.conf "$target/etc/resolv.conf"
cp "$deb" "$target/tmp/"
mount --bind /proc "$target/proc"
trap 'umount "$target/proc"' EXIT
name=$(basename "$deb")
chroot "$target" env DEBIAN_FRONTEND=noninteractive apt-get update -q > /dev/null
# a root made by an earlier run goes back to bare: the game and everything it brought removed
chroot "$target" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q --autoremove pawdash > /dev/null 2>&1 || true
chroot "$target" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$name" > "$target.install.log" 2>&1 ||
  { tail -n 20 "$target.install.log" >&2; exit 1; }
# a player's PATH on Debian, which holds /usr/games
chroot "$target" env PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games sh -c 'cd / && command -v pawdash && pawdash --version &&
  pawdash --headless --stage 1 --autopilot --save-dir /tmp/save --report /tmp/run.json > /tmp/run.log 2>&1'
# and the windowed game opens (on SDL's offscreen video driver: the root has no display) and runs
chroot "$target" env PATH=/usr/bin:/bin:/usr/games SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  sh -c 'cd / && pawdash --frames 120 --save-dir /tmp/save-window > /tmp/window.log 2>&1' ||
  { echo "package-chroot: the windowed game did not run" >&2; tail -n 20 "$target/tmp/window.log" >&2; exit 1; }
if grep -q '"isFinish": true' "$target/tmp/run.json"; then
  echo "package-chroot: installed with apt in a clean Debian 12 root; stage 1 cleared from /, the windowed game ran"
else
  echo "package-chroot: stage 1 was not cleared" >&2
  tail -n 20 "$target/tmp/run.log" >&2
  exit 1
fi
