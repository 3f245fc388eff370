#!/usr/bin/env bash
# Checks a built package (scripts/package.sh --check runs it):
#   lintian, desktop-file-validate and appstreamcli validate --no-net must report no errors;
#   then the package is unpacked (dpkg -x) into an empty folder and the game, started from / with
#   nothing of the checkout in reach, must clear stage 1 with the autopilot and say its version.
#   usage: package-check.sh build/package/pawdash_<version>_<arch>.deb
set -euo pipefail
deb=$(realpath "$1")
need=()
command -v lintian >/dev/null || need+=(lintian)
command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
command -v appstreamcli >/dev/null || need+=(appstream)
if ((${#need[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg -x "$deb" "$work/root"
status=0
section() { echo "--- $1"; }

section "lintian $(basename "$deb")"
# errors fail; warnings and notes are shown for the record. (Running lintian as root is fine here.)
lintian --allow-root --display-info "$deb" > "$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then status=1; fi

section "desktop-file-validate"
for f in "$work"/root/usr/share/applications/*.desktop; do
  desktop-file-validate "$f" && echo "$(basename "$f"): valid" || status=1
done

section "appstreamcli validate --no-net"
for f in "$work"/root/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net --explain "$f" || status=1
done

section "the unpacked package, started from /"
version=$(dpkg-deb -f "$deb" Version)
said=$(cd / && "$work/root/usr/games/pawdash" --version)
echo "$said"
[[ "$said" == "pawdash $version"* ]] || { echo "package: --version says '$said', the package is $version" >&2; status=1; }
if (cd / && env -u PAWDASH_ASSETS_DIR -u PAWDASH_GENERATED_DIR "$work/root/usr/games/pawdash" --headless --stage 1 \
      --autopilot --save-dir "$work/save" --report "$work/run.json" > "$work/run.log" 2>&1) &&
   grep -q '"isFinish": true' "$work/run.json"; then
  echo "stage 1 cleared by the autopilot from the unpacked package"
else
  echo "package: the unpacked game did not clear stage 1; its output:" >&2
  tail -n 20 "$work/run.log" >&2
  status=1
fi
exit $status
