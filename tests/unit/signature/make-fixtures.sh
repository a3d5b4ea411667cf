#!/usr/bin/env bash
# Makes the certificates and signed images of the signature tests in DIR,
# which already holds the unsigned images plain32.exe and plain64.exe.
#   make-fixtures.sh DIR UNIX_TIME
# UNIX_TIME is when the timestamps say the files were signed. Writes
# DIR/no-tsa when this osslsigncode cannot make timestamps offline.
set -euo pipefail
cd "$1"
NOW=$2
exec 2>make-fixtures.log

cat >ext.cnf <<'CNF'
[req]
distinguished_name = dn
string_mask = utf8only
utf8 = yes
[dn]
[root]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[inter]
basicConstraints = critical,CA:TRUE,pathlen:0
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[codesign]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
[serverauth]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
authorityKeyIdentifier = keyid
[nodigsig]
basicConstraints = CA:FALSE
keyUsage = critical,keyEncipherment
extendedKeyUsage = codeSigning
authorityKeyIdentifier = keyid
[tsa]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = critical,timeStamping
authorityKeyIdentifier = keyid
CNF

eckey() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key"; }
rsakey() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key"; }
root() {  # NAME SUBJECT
  openssl req -x509 -new -key "$1.key" -subj "$2" -days 3650 -config ext.cnf \
    -extensions root -out "$1.pem"
}
issue() {  # NAME SUBJECT ISSUER SECTION DAYS
  openssl req -new -key "$1.key" -subj "$2" -config ext.cnf -utf8 -out "$1.csr"
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" \
    -set_serial "0x$(openssl rand -hex 8)" -days "$5" \
    -extfile ext.cnf -extensions "$4" -out "$1.pem"
}

rsakey root && root root "/CN=Kivo Test Root"
eckey other-root && root other-root "/CN=Kivo Other Root"
eckey inter && issue inter "/CN=Kivo Test Code Signing CA" root inter 3650
SIGNER="/C=DE/O=Kivo Prüfung/CN=Kivo Test Signer"
rsakey leaf && issue leaf "$SIGNER" inter codesign 365
eckey short && issue short "$SIGNER" inter codesign 1
eckey server && issue server "$SIGNER" inter serverauth 365
eckey nodigsig && issue nodigsig "$SIGNER" inter nodigsig 365
eckey othername && issue othername "/C=DE/O=Kivo Prufung/CN=Kivo Test Signer" inter codesign 365
eckey stranger && issue stranger "$SIGNER" other-root codesign 365
eckey tsa && issue tsa "/CN=Kivo Test Timestamps" root tsa 3650
eckey other-tsa && issue other-tsa "/CN=Kivo Other Timestamps" other-root tsa 3650
for C in leaf short server nodigsig othername; do cat "$C.pem" inter.pem >"$C-chain.pem"; done
cat stranger.pem other-root.pem >stranger-chain.pem
cat tsa.pem root.pem >tsa-chain.pem
cat other-tsa.pem other-root.pem >other-tsa-chain.pem

sign() {  # OUT IN CERT [osslsigncode options...]
  local Out=$1 In=$2 Cert=$3
  shift 3
  osslsigncode sign -certs "$Cert-chain.pem" -key "$Cert.key" -n "Kivo" -h sha256 \
    "$@" -in "$In" -out "$Out" >/dev/null
}
sign good32.exe plain32.exe leaf
sign good64.exe plain64.exe leaf
sign sha1.exe plain32.exe leaf -h sha1
sign server.exe plain32.exe server
sign nodigsig.exe plain32.exe nodigsig
sign othername.exe plain32.exe othername
sign stranger.exe plain32.exe stranger
sign short.exe plain32.exe short

HELP=$(osslsigncode sign --help 2>&1 || true)
if [[ $HELP == *-TSA-certs* ]]; then
  ts() { echo -TSA-certs "$1-chain.pem" -TSA-key "$1.key" -TSA-time "$2"; }
  # shellcheck disable=SC2046
  sign good-ts.exe plain32.exe leaf $(ts tsa "$NOW")
  # shellcheck disable=SC2046
  sign short-ts.exe plain32.exe short $(ts tsa "$NOW")
  # shellcheck disable=SC2046
  sign short-ts64.exe plain64.exe short $(ts tsa "$NOW")
  # shellcheck disable=SC2046
  sign short-ts-stranger.exe plain32.exe short $(ts other-tsa "$NOW")
  # Three days on, the one-day certificate has already run out.
  # shellcheck disable=SC2046
  sign short-ts-late.exe plain32.exe short $(ts tsa $((NOW + 3 * 86400)))
else
  touch no-tsa
fi
