# Shared by the Windows build scripts and the Wine test driver: where the
# cross-built Qt lives, and how it is made. Sourced, not run; expects $root.

KIVO_MINGW=x86_64-w64-mingw32
KIVO_TOOLCHAIN_FILE=$root/cmake/toolchains/mingw-w64-x86_64.cmake
KIVO_JOBS=${KIVO_JOBS:-$(nproc 2>/dev/null || echo 2)}

kivo_log() { echo "build-windows: $*" >&2; }

kivo_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    kivo_log "needs root for: $*"
    return 1
  fi
}

# Installs the Debian packages named, when any is missing (no apt-get update
# otherwise).
kivo_apt_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  kivo_log "installing ${missing[*]}"
  local log
  log=$(mktemp)
  if ! { kivo_sudo apt-get update -qq &&
         kivo_sudo env DEBIAN_FRONTEND=noninteractive \
           apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    kivo_log "apt-get failed"
    return 1
  fi
  rm -f "$log"
}

kivo_install_cross_toolchain() {
  # qt6-base-dev: the host's moc, rcc and uic serve the cross build, so the
  # Qt built for Windows must be the very same version.
  kivo_apt_install g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev \
    cmake ninja-build dpkg-dev xz-utils qt6-base-dev qt6-base-dev-tools
}

# Debian's version of the host Qt, e.g. 6.4.2+dfsg-10.
kivo_qt_debian_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null
}

kivo_gcc_major() {
  "$KIVO_MINGW-g++-posix" -dumpversion 2>/dev/null | cut -d. -f1
}

# The cache folder of one Qt build: keyed by Qt's Debian version and the
# cross compiler, so a new toolchain or Qt gives a new build.
kivo_qt_dir() {
  local cache=${KIVO_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kivo}
  local ver
  ver=$(kivo_qt_debian_version)
  ver=${ver//+/-}
  echo "$cache/qt-${ver}-mingw64-gcc$(kivo_gcc_major)"
}

kivo_qt_prefix() { echo "$(kivo_qt_dir)/prefix"; }

# Written last: a build without it is redone from the start.
kivo_qt_stamp() { echo "$(kivo_qt_dir)/prefix/.kivo-complete"; }

kivo_qt_ready() { [ -f "$(kivo_qt_stamp)" ]; }

# Fetches the Debian source package named (PACKAGE or PACKAGE=VERSION) into
# DIR/src through a private source list and state folder, leaving the
# system's apt setup untouched.
kivo_fetch_debian_source() {
  local dir=$1 package=$2
  local apt=$dir/apt
  local codename mirror
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  mirror=${KIVO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$dir/src"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $codename main" \
    >"$apt/sources.list"
  local opts=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=-"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=$(id -un)"
  )
  kivo_log "fetching the $package source"
  apt-get "${opts[@]}" update -qq >"$dir/apt-update.log" 2>&1 || {
    cat "$dir/apt-update.log" >&2
    return 1
  }
  (cd "$dir/src" && apt-get "${opts[@]}" source -qq "$package") >"$dir/apt-source.log" 2>&1 || {
    cat "$dir/apt-source.log" >&2
    return 1
  }
}

# Everything the program does not use is left out: Sql, Xml, Concurrent,
# PrintSupport and Test go, 1210 build steps instead of 1313, about 52
# CPU-minutes instead of 66 (measured side by side on a busy 15-core
# machine; about 6 minutes there, half an hour on 2 cores).
KIVO_QT_CONFIGURE=(
  -release -shared -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-openssl -no-dbus -no-icu -no-pkg-config
  -no-feature-sql -no-feature-tabletevent
  -no-feature-printsupport -no-feature-testlib -no-feature-concurrent -no-feature-xml
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -no-zstd
)

kivo_build_qt() {
  if kivo_qt_ready; then
    kivo_log "Qt for Windows ready in $(kivo_qt_prefix)"
    return 0
  fi
  local dir ver prefix t0=$SECONDS
  dir=$(kivo_qt_dir)
  ver=$(kivo_qt_debian_version)
  prefix=$(kivo_qt_prefix)
  [ -n "$ver" ] || { kivo_log "qt6-base-dev is not installed"; return 1; }
  # A half build is redone whole.
  rm -rf "$dir"
  mkdir -p "$dir"
  kivo_fetch_debian_source "$dir" "qt6-base=$ver"
  local src
  src=$(find "$dir/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  [ -n "$src" ] || { kivo_log "no source folder in $dir/src"; return 1; }
  mkdir -p "$dir/build"
  kivo_log "configuring Qt in $dir/build (log: $dir/configure.log)"
  (cd "$dir/build" && "$src/configure" -prefix "$prefix" "${KIVO_QT_CONFIGURE[@]}" -- -G Ninja \
     "-DCMAKE_TOOLCHAIN_FILE=$KIVO_TOOLCHAIN_FILE" \
     -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake) >"$dir/configure.log" 2>&1 || {
    tail -n 60 "$dir/configure.log" >&2
    return 1
  }
  kivo_log "building Qt with $KIVO_JOBS jobs (log: $dir/build.log)"
  (cd "$dir/build" && cmake --build . --parallel "$KIVO_JOBS" && cmake --install .) \
    >"$dir/build.log" 2>&1 || {
    tail -n 60 "$dir/build.log" >&2
    return 1
  }
  if [ "${KIVO_QT_KEEP_BUILD:-0}" != 1 ]; then
    rm -rf "$dir/build" "$dir/src" "$dir/apt"
  fi
  echo "$ver $(kivo_gcc_major) $((SECONDS - t0)) s" >"$(kivo_qt_stamp)"
  kivo_log "Qt for Windows built in $((SECONDS - t0)) s: $prefix"
}

# OpenSSL's libcrypto for Windows, static, from Debian's openssl source (the
# newest the mirror has): the installer signature check runs on it, as on
# Linux. A cached stage like Qt's, keyed by the source version and compiler.
kivo_openssl_cache() { echo "${KIVO_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kivo}"; }

# The prefix of the newest complete build; fails when there is none.
kivo_openssl_prefix() {
  local stamp
  stamp=$(ls -d "$(kivo_openssl_cache)"/openssl-*-mingw64-gcc"$(kivo_gcc_major)"/prefix/.kivo-complete \
    2>/dev/null | sort -V | tail -n 1)
  [ -n "$stamp" ] || return 1
  dirname "$stamp"
}

kivo_openssl_ready() { kivo_openssl_prefix >/dev/null; }

# Only what the check uses is built: no shared library, no loadable
# modules or engines, no tests.
KIVO_OPENSSL_CONFIGURE=(
  mingw64 no-shared no-module no-engine no-dso no-legacy no-tests
  no-ui-console no-comp no-srp no-psk no-dtls no-ssl3 no-weak-ssl-ciphers
)

kivo_build_openssl() {
  if kivo_openssl_ready; then
    kivo_log "OpenSSL for Windows ready in $(kivo_openssl_prefix)"
    return 0
  fi
  local cache work t0=$SECONDS
  cache=$(kivo_openssl_cache)
  work=$cache/openssl-building-gcc$(kivo_gcc_major)
  rm -rf "$work"
  mkdir -p "$work"
  kivo_fetch_debian_source "$work" openssl
  local src ver dir
  src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'openssl-*' | head -n 1)
  [ -n "$src" ] || { kivo_log "no source folder in $work/src"; return 1; }
  ver=$(basename "$(ls "$work/src"/openssl_*.dsc | head -n 1)" .dsc)
  ver=${ver#openssl_}
  dir=$cache/openssl-${ver//+/-}-mingw64-gcc$(kivo_gcc_major)
  rm -rf "$dir"
  kivo_log "building OpenSSL $ver with $KIVO_JOBS jobs (log: $work/build.log)"
  (cd "$src" &&
    ./Configure "${KIVO_OPENSSL_CONFIGURE[@]}" --prefix="$dir/prefix" --libdir=lib \
      CC="$KIVO_MINGW-gcc-posix" AR="$KIVO_MINGW-ar" RANLIB="$KIVO_MINGW-ranlib" \
      RC="$KIVO_MINGW-windres" &&
    make -j"$KIVO_JOBS" build_libs && make install_dev) >"$work/build.log" 2>&1 || {
    tail -n 60 "$work/build.log" >&2
    return 1
  }
  rm -rf "$work"
  echo "$ver $(kivo_gcc_major) $((SECONDS - t0)) s" >"$dir/prefix/.kivo-complete"
  kivo_log "OpenSSL for Windows built in $((SECONDS - t0)) s: $dir/prefix"
}

# The mingw runtime DLLs a program built with the toolchain needs.
kivo_mingw_runtime_dlls() {
  local dll path
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    path=$("$KIVO_MINGW-g++-posix" -print-file-name="$dll")
    [ -f "$path" ] || path=/usr/$KIVO_MINGW/lib/$dll
    [ -f "$path" ] || { kivo_log "missing $dll"; return 1; }
    echo "$path"
  done
}

# Copies what a Qt Widgets program needs at run time beside it in ADest:
# the Qt DLLs named, the platform, style, image and TLS plugins, the
# mingw runtime.
kivo_copy_runtime() {
  local dest=$1
  shift
  local prefix module
  prefix=$(kivo_qt_prefix)
  mkdir -p "$dest"
  for module in "$@"; do
    cp -u "$prefix/bin/Qt6$module.dll" "$dest/"
  done
  local plugin_dir
  for plugin_dir in platforms styles imageformats tls; do
    [ -d "$prefix/plugins/$plugin_dir" ] || continue
    mkdir -p "$dest/$plugin_dir"
  done
  cp -u "$prefix/plugins/platforms/qwindows.dll" "$dest/platforms/"
  [ -d "$prefix/plugins/styles" ] && cp -u "$prefix/plugins/styles/"*.dll "$dest/styles/"
  [ -d "$prefix/plugins/imageformats" ] && cp -u "$prefix/plugins/imageformats/"*.dll "$dest/imageformats/"
  [ -d "$prefix/plugins/tls" ] && cp -u "$prefix/plugins/tls/qschannelbackend.dll" "$dest/tls/"
  local dll
  while read -r dll; do cp -u "$dll" "$dest/"; done < <(kivo_mingw_runtime_dlls)
}
