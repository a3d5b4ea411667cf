#pragma once
#include <memory>

#include "platform/THttpClient.h"

class QNetworkAccessManager;

// HTTP on Qt Network. Each request waits in a local event loop, so the user
// interface keeps going; keep-alive connections are shared by the requests
// of one client and closed when it goes.
class TQtHttpClient : public THttpClient {
 public:
  TQtHttpClient();
  ~TQtHttpClient() override;
  TQtHttpClient(const TQtHttpClient&) = delete;
  TQtHttpClient& operator=(const TQtHttpClient&) = delete;

  THttpResult Get(const THttpRequest& ARequest, QByteArray& ABody) override;
  THttpResult Download(const THttpRequest& ARequest,
                       const std::function<bool(const QByteArray&)>& ASink,
                       const THttpProgress& AProgress) override;

 private:
  THttpResult Run(const THttpRequest& ARequest, bool AIdentityEncoding,
                  const std::function<bool(const QByteArray&)>& ASink,
                  const THttpProgress& AProgress);
  std::unique_ptr<QNetworkAccessManager> FManager;
};
