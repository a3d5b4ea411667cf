#!/usr/bin/env bash
# Signs Windows programs in place with osslsigncode: SHA-256 Authenticode,
# the vendor's certificate chain embedded, an RFC 3161 timestamp when a
# timestamp server is named.
#   sign-file.sh FILE...     sign each file (fails when signing is not set up)
#   sign-file.sh --status    say in one line whether and how the build signs:
#                            status 0 signing, 10 unsigned, 1 incomplete settings
# The signer comes from the environment, never from the command line:
#   KIVO_SIGN_KEY + KIVO_SIGN_CERT   PEM private key and PEM certificate chain
#   KIVO_SIGN_PKCS12                 or one PKCS#12 file with both
#   KIVO_SIGN_PASSWORD_FILE          the password of the key or PKCS#12 file
#                                    (first line of the file), when it has one
#   KIVO_SIGN_TIMESTAMP              RFC 3161 timestamp server URL (optional)
#   KIVO_SIGN_URL                    the vendor's web site, shown with the signature (optional)
set -euo pipefail

mode=none
if [ -n "${KIVO_SIGN_PKCS12:-}" ]; then
  mode=pkcs12
  if [ -n "${KIVO_SIGN_KEY:-}${KIVO_SIGN_CERT:-}" ]; then
    echo "sign-file: KIVO_SIGN_PKCS12 and KIVO_SIGN_KEY/KIVO_SIGN_CERT are exclusive" >&2
    exit 1
  fi
  [ -r "$KIVO_SIGN_PKCS12" ] || { echo "sign-file: cannot read KIVO_SIGN_PKCS12 ($KIVO_SIGN_PKCS12)" >&2; exit 1; }
elif [ -n "${KIVO_SIGN_KEY:-}" ] || [ -n "${KIVO_SIGN_CERT:-}" ]; then
  mode=pem
  if [ -z "${KIVO_SIGN_KEY:-}" ] || [ -z "${KIVO_SIGN_CERT:-}" ]; then
    echo "sign-file: KIVO_SIGN_KEY and KIVO_SIGN_CERT go together" >&2
    exit 1
  fi
  for f in "$KIVO_SIGN_KEY" "$KIVO_SIGN_CERT"; do
    [ -r "$f" ] || { echo "sign-file: cannot read $f" >&2; exit 1; }
  done
fi
if [ -n "${KIVO_SIGN_PASSWORD_FILE:-}" ] && [ ! -r "$KIVO_SIGN_PASSWORD_FILE" ]; then
  echo "sign-file: cannot read KIVO_SIGN_PASSWORD_FILE ($KIVO_SIGN_PASSWORD_FILE)" >&2
  exit 1
fi

if [ "${1:-}" = --status ]; then
  case $mode in
    none) echo "signing: no KIVO_SIGN_KEY/KIVO_SIGN_CERT or KIVO_SIGN_PKCS12 given, the program and setup are unsigned"
      exit 10 ;;
    pem) echo "signing: with $KIVO_SIGN_CERT${KIVO_SIGN_TIMESTAMP:+, timestamps from $KIVO_SIGN_TIMESTAMP}" ;;
    pkcs12) echo "signing: with $KIVO_SIGN_PKCS12${KIVO_SIGN_TIMESTAMP:+, timestamps from $KIVO_SIGN_TIMESTAMP}" ;;
  esac
  exit 0
fi
[ "$#" -gt 0 ] || { echo "usage: $0 FILE... | --status" >&2; exit 2; }
[ "$mode" != none ] || { echo "sign-file: no signer given" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "sign-file: osslsigncode is not installed" >&2; exit 1; }

args=(-h sha256 -n "Kivo Auto Clicker")
[ -n "${KIVO_SIGN_URL:-}" ] && args+=(-i "$KIVO_SIGN_URL")
if [ "$mode" = pkcs12 ]; then
  args+=(-pkcs12 "$KIVO_SIGN_PKCS12")
else
  args+=(-certs "$KIVO_SIGN_CERT" -key "$KIVO_SIGN_KEY")
fi
[ -n "${KIVO_SIGN_PASSWORD_FILE:-}" ] && args+=(-readpass "$KIVO_SIGN_PASSWORD_FILE")
[ -n "${KIVO_SIGN_TIMESTAMP:-}" ] && args+=(-ts "$KIVO_SIGN_TIMESTAMP")

for file in "$@"; do
  signed=$file.signing
  rm -f "$signed"
  # An image signed before (a rebuild that kept it) is signed afresh.
  if osslsigncode remove-signature -in "$file" -out "$signed" >/dev/null 2>&1; then
    mv -f "$signed" "$file"
  fi
  rm -f "$signed"
  if ! out=$(osslsigncode sign "${args[@]}" -in "$file" -out "$signed" 2>&1); then
    rm -f "$signed"
    echo "$out" >&2
    echo "sign-file: signing $file failed" >&2
    exit 1
  fi
  mv -f "$signed" "$file"
done
