/*
 * Copies the X.509 certificates of the ROOT system store into byte arrays.
 */
#include "platform/win32/TWin32RootStore.h"

#include <windows.h>
#include <wincrypt.h>

QList<QByteArray> TWin32RootStore::ReadCertificates() {
  QList<QByteArray> Certificates;
  HCERTSTORE Store = CertOpenSystemStoreW(0, L"ROOT");
  if (!Store) return Certificates;
  PCCERT_CONTEXT Context = nullptr;
  // Each call frees the context passed in, so the bytes are copied first; leaving the loop early
  // would leak one.
  while ((Context = CertEnumCertificatesInStore(Store, Context)) != nullptr) {
    if (Context->dwCertEncodingType & X509_ASN_ENCODING)
      Certificates << QByteArray(reinterpret_cast<const char*>(Context->pbCertEncoded),
                                 static_cast<qsizetype>(Context->cbCertEncoded));
  }
  CertCloseStore(Store, 0);
  return Certificates;
}
