# A private Xvfb and Wine prefix for one run of a Win32 test driver
# (run-under-wine.sh, run-setup-under-wine.sh source this).

# Debian's wine64 package puts neither wine nor wineserver on PATH: its own
# paths, so a machine with other Wine programs on PATH runs the same ones.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
xvfb_pid=

# Xvfb on a free display of its own choosing, a prefix made anew in WORK and
# Wine's environment exported; false, having said why, when either fails.
wine_session_start() {  # WORK WIDTH HEIGHT
  local work=$1
  Xvfb -displayfd 3 -screen 0 "${2}x${3}x24" -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$work/display" ]; then
    cat "$work/xvfb.log"
    echo "Xvfb did not start"
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$work/display")
  mkdir -p "$work/tmp"
  # wineserver's socket lives under TMPDIR: this run's own.
  export WINEPREFIX=$work/prefix TMPDIR=$work/tmp
  export WINEDEBUG=-all
  # No Mono or Gecko installers: nothing here needs .NET or HTML.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  unset WAYLAND_DISPLAY
  # Output to files: wineboot never returns when it writes to a pipe.
  if ! timeout 120 "$wine" wineboot -u >"$work/wineboot.log" 2>&1 </dev/null; then
    tail -n 20 "$work/wineboot.log"
    echo "wineboot failed"
    return 1
  fi
  timeout 60 "$wineserver" -w
}

# The Wine programs and wineserver of WORK's prefix only, waited for before
# their folders go; then Xvfb.
wine_session_end() {  # WORK
  if [ -d "$1/prefix" ]; then
    WINEPREFIX=$1/prefix TMPDIR=$1/tmp "$wineserver" -k >/dev/null 2>&1
    WINEPREFIX=$1/prefix TMPDIR=$1/tmp timeout 30 "$wineserver" -w >/dev/null 2>&1
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
}
