#!/usr/bin/env bash
# Installs everything needed to build, run and test on Debian 12.
# Idempotent and quiet: does nothing (not even apt-get update) when every
# package is already there. Works as root, or as a user with sudo.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git dpkg-dev python3
  file  # cpack's Debian packages: it finds the programs to hand to dpkg-shlibdeps
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  qt6-qpa-plugins libgl-dev
  libx11-dev libxtst-dev libxi-dev libxinerama-dev libxrandr-dev libxext-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm
  xvfb xauth x11-utils xdotool
  dbus
  libssl-dev openssl osslsigncode
  libwayland-dev libwayland-bin wayland-protocols qt6-wayland sway xwayland
  libxkbcommon-dev xkb-data  # the keymap of the Wayland virtual keyboard
  wine64
  nsis
  dbus-daemon
)

# libei and libeis for the GNOME/KDE backend and its tests. Debian 12 does not
# package them; Debian 13's build runs on Debian 12, so there we take exactly
# these packages from trixie (below) and leave the system's apt setup alone.
EI_PKGS=(libei1 libei-dev libeis1 libeis-dev liboeffis1 liboeffis-dev)
os_id=$(. /etc/os-release && echo "${ID:-}")
os_version=$(. /etc/os-release && echo "${VERSION_ID:-}")
os_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
ei_missing=()
if [ "$os_id" = debian ] && { [ "$os_version" = 12 ] || [ "$os_codename" = bookworm ]; }; then
  PKGS+=(libsystemd-dev)  # liboeffis-dev wants it
  for p in "${EI_PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || ei_missing+=("$p")
  done
elif { [ "$os_id" = debian ] && [ "${os_version%%.*}" -ge 13 ] 2>/dev/null; } ||
     { [ "$os_id" = ubuntu ] && [ "${os_version%%.*}" -ge 24 ] 2>/dev/null; }; then
  PKGS+=(libei-dev libeis-dev)
fi

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && [ "${#ei_missing[@]}" -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps: missing packages (${missing[*]}); run this script as root or install sudo." >&2
    exit 1
  fi
  SUDO=(sudo)
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
if [ "${#missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  if ! { "${SUDO[@]}" apt-get update -qq &&
         "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive \
           apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps: apt-get failed" >&2
    exit 1
  fi
fi

# The trixie packages: apt-get on a source list, lists and cache of our own
# (the system's configuration, lists and other packages stay as they are),
# from the mirror the system already uses, then dpkg.
if [ "${#ei_missing[@]}" -gt 0 ]; then
  echo "install-deps: installing ${EI_PKGS[*]} from Debian 13"
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
    awk '$2 == "bookworm" && $3 == "deb" { print $1; exit }')
  if [ -z "$mirror" ]; then
    mirror=$(awk '$1 == "URIs:" { uri = $2 } $1 == "Suites:" && / bookworm( |$)/ { print uri; exit }
                  $1 == "deb" && $3 == "bookworm" { print $2; exit }' \
      /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null || true)
  fi
  if [ -z "$mirror" ]; then
    echo "install-deps: no Debian mirror found in the system's apt sources" >&2
    exit 1
  fi
  work=$(mktemp -d)
  trap 'rm -f "$log"; rm -rf "$work"' EXIT
  mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/debs"
  echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} trixie main" \
    >"$work/sources.list"
  apt_opts=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=-
            -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
            -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
            -o APT::Sandbox::User=root -o Debug::NoLocking=1)
  if ! { apt-get "${apt_opts[@]}" update -qq &&
         (cd "$work/debs" && apt-get "${apt_opts[@]}" download -qq "${EI_PKGS[@]}") &&
         "${SUDO[@]}" dpkg -i "$work"/debs/*.deb; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "install-deps: the libei packages from Debian 13 could not be installed" >&2
    exit 1
  fi
fi
