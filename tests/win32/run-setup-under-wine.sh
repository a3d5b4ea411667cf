#!/usr/bin/env bash
# Runs the Windows setup's tests under Wine: the setup that
# scripts/build-windows.sh made (version N), and for the update a newer
# release (N+1) that this script builds through the build's own version
# option, signed by a test root made here and served, as is and with one
# byte changed, by two plain-http servers on 127.0.0.1. Private Xvfb, Wine
# prefix and temporary folder; prints "N passed, N failed" last.
#   tests/win32/run-setup-under-wine.sh [test build folder] [--only group,...]
# Groups: setup (the test program's cases), language (the setup's captions).
# The test build folder holds kivo-win32-setup-tests.exe
# (scripts/windows/build-win32-tests.sh); dist/ the setup and dist/windows.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
tests=${1:-$root/build-win32-tests}
shift || true
source tests/win32/wine-session.sh
build=${KIVO_WINDOWS_BUILD:-$root/build-windows}
screen_w=1024
screen_h=768

fail() {
  echo "run-setup-under-wine: $*"
  echo "0 passed, 1 failed"
  exit 1
}

version=$(head -n 1 "$build/kivo-version.txt" 2>/dev/null)
setup=$root/dist/kivo-autoclicker-$version-setup.exe
for need in "$wine" "$wineserver" "$tests/kivo-win32-setup-tests.exe" "$setup"; do
  [ -e "$need" ] || fail "missing $need (scripts/install-deps.sh, scripts/build-windows.sh, scripts/windows/build-win32-tests.sh)"
done
# The newer release: one more in the minor number, as the version code counts.
major=${version%%.*}
minor=${version#*.}
if [ "$minor" -ge 9 ]; then next="$((major + 1)).0"; else next="$major.$((minor + 1))"; fi
next_code=$(( ${next%%.*} * 10 + ${next#*.} ))

work=$(mktemp -d "${TMPDIR:-/tmp}/kivo-setup.XXXXXX")
servers=()
cleanup() {
  wine_session_end "$work"
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

# The test's own signer: a root that vendor.ini names and a code-signing
# certificate under it.
pki=$work/pki
mkdir -p "$pki"
signer="Kivo Setup Test Vendor"
if ! (
  cd "$pki" &&
  cat >ext.cnf <<'CNF' &&
[req]
distinguished_name = dn
[dn]
[root]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[codesign]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out root.key &&
  openssl req -x509 -new -key root.key -subj "/CN=Kivo Setup Test Root" -days 30 \
    -config ext.cnf -extensions root -out root.pem &&
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out signer.key &&
  openssl req -new -key signer.key -subj "/CN=$signer" -config ext.cnf -out signer.csr &&
  openssl x509 -req -in signer.csr -CA root.pem -CAkey root.key -set_serial 0x$(openssl rand -hex 8) \
    -days 30 -extfile ext.cnf -extensions codesign -out signer.pem
) >"$work/pki.log" 2>&1; then
  cat "$work/pki.log"
  fail "cannot make the test signer (openssl)"
fi

# Version N+1 of the same sources, signed by the test signer.
t0=$SECONDS
if ! env KIVO_VERSION_OVERRIDE="$next" KIVO_DIST_DIR="$work/next" KIVO_SETUP_COMPRESSOR=bzip2 \
  KIVO_SIGN_KEY="$pki/signer.key" KIVO_SIGN_CERT="$pki/signer.pem" \
  bash scripts/build-windows.sh >"$work/build-next.log" 2>&1; then
  tail -n 40 "$work/build-next.log"
  fail "cannot build version $next"
fi
echo "run-setup-under-wine: version $next built and signed in $((SECONDS - t0)) s"
# The build folder back at version N, as the next build expects it (only
# what the version reaches is rebuilt, both ways); dist/ was not touched.
if ! bash scripts/windows/build-program.sh >"$work/build-back.log" 2>&1; then
  tail -n 40 "$work/build-back.log"
  fail "cannot build version $version again"
fi
next_setup=$work/next/kivo-autoclicker-$next-setup.exe
[ -f "$next_setup" ] || fail "no $next_setup"
tampered=$work/tampered-setup.exe
cp "$next_setup" "$tampered"
# One byte in the middle, inside the signed part.
size=$(stat -c %s "$tampered")
python3 - "$tampered" $((size / 2)) <<'PY' || fail "cannot tamper with the setup"
import sys
path, offset = sys.argv[1], int(sys.argv[2])
with open(path, "r+b") as f:
    f.seek(offset)
    byte = f.read(1)
    f.seek(offset)
    f.write(bytes([byte[0] ^ 0x01]))
PY

# The update server's three paths, one tree per server.
serve() {  # NAME SETUP
  local dir=$work/www-$1
  mkdir -p "$dir/download/version"
  printf '%s/0\r\n' "$next_code" >"$dir/download/version/vezizedidodazer-version.html"
  printf 'Version %s for the setup test\r\n' "$next" >"$dir/download/version/vezizedidodazer-changes.html"
  cp "$2" "$dir/download/vezizedidodazer.exe"
  python3 - "$dir" "$work/port-$1" >"$work/server-$1.log" 2>&1 <<'PY' &
import functools, http.server, sys
root, port_file = sys.argv[1], sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
PY
  servers+=($!)
}
serve good "$next_setup"
serve tampered "$tampered"
for name in good tampered; do
  for _ in $(seq 100); do [ -s "$work/port-$name" ] && break; sleep 0.1; done
  [ -s "$work/port-$name" ] || { cat "$work/server-$name.log"; fail "the $name server did not start"; }
done

# The setup and the program pick their language from the system's: English here.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
t0=$SECONDS
wine_session_start "$work" "$screen_w" "$screen_h" || fail "no Xvfb or Wine prefix"
echo "run-setup-under-wine: prefix ready in $((SECONDS - t0)) s on $DISPLAY"

# Wine's drive Z: is the Unix root.
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
mkdir -p "$work/bin"
cp -r "$tests/." "$work/bin/"
rm -f "$work/bin/"*.log
publisher=$(sed -n 's/^!define KIVO_PUBLISHER "\(.*\)"$/\1/p' "$build/setup-defines.nsh")
{
  echo "setup=$(winpath "$setup")"
  echo "version=$version"
  echo "next-version=$next"
  echo "next-setup=$(winpath "$next_setup")"
  echo "tampered-setup=$(winpath "$tampered")"
  echo "good-server=http://127.0.0.1:$(cat "$work/port-good")"
  echo "tampered-server=http://127.0.0.1:$(cat "$work/port-tampered")"
  echo "signer=CN=$signer"
  echo "root=$(winpath "$pki/root.pem")"
  echo "publisher=$publisher"
  (cd "$root/dist/windows" && find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|^|file=|')
} >"$work/bin/setup-tests.conf"

timeout 900 "$wine" "$work/bin/kivo-win32-setup-tests.exe" --screen "${screen_w}x${screen_h}" \
  --config "$(winpath "$work/bin/setup-tests.conf")" "$@" >"$work/tests.log" 2>&1 </dev/null
rc=$?
cat "$work/tests.log"
summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed' "$work/tests.log" | tail -n 1)
if [[ $summary =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed ]]; then
  passed=${BASH_REMATCH[1]}
  failed=${BASH_REMATCH[2]}
  [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ] && failed=1
else
  echo "run-setup-under-wine: the test program ended (status $rc) without its summary"
  passed=0
  failed=1
fi

# The setup's language follows the system's (Wine takes it from LANG): the
# caption of its first page, as NSIS's own language file words it.
nsis_languages="/usr/share/nsis/Contrib/Language files"
language_case() {  # LOCALE NSIS_LANGUAGE
  local line expected window= caption= pid
  line=$(sed -n '/^# ^SetupCaption/{n;p;q}' "$nsis_languages/$2.nlf" | tr -d '\r')
  expected=${line//'$(^Name)'/Kivo Auto Clicker}
  LANG=$1.UTF-8 LC_ALL=$1.UTF-8 "$wine" "$setup" >"$work/language-$1.log" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 60); do
    window=$(xdotool search --name "Kivo Auto Clicker" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -n "$window" ]; then
    caption=$(xdotool getwindowname "$window")
    # Nothing is installed on the first page: ended at once.
    kill "$(xdotool getwindowpid "$window")" 2>/dev/null
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -n "$expected" ] && [ "$caption" = "$expected" ]; then
    echo "[  ok  ] language: $1 shows $2"
    passed=$((passed + 1))
  else
    echo "[ FAIL ] language: $1 shows \"$caption\", expected \"$expected\" ($2)"
    failed=$((failed + 1))
  fi
}
if [ -z "${1:-}" ] || [[ ${2:-} == *language* ]]; then
  language_case de_DE German
  language_case fr_FR French
  language_case ja_JP Japanese
  language_case pt_BR PortugueseBR
  # Not one of the program's languages: English, as the program falls back.
  language_case sv_SE English
fi

if [ "$failed" -ne 0 ]; then
  for log in "$work/server-good.log" "$work/server-tampered.log" "$work/bin/"*.log; do
    [ -f "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; }
  done
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
