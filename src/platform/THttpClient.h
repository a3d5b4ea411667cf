#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// A GET request; one client may serve several requests in turn.
struct THttpRequest {
  QString Url;
  QString UserAgent;
  int MaxRedirects = 0;         // 0: redirects are not followed (a 3xx fails)
  int ReadTimeoutMs = 10000;    // inactivity time-out; 0: none
};

struct THttpResult {
  bool Ok = false;              // a success status and the whole body received
  int Status = 0;               // HTTP status, 0 when none arrived
  QString Error;                // the failure's own text when not Ok
  bool Cancelled = false;
};

// Progress: bytes received so far and the total from the content length, or
// -1 when the length is unknown (chunked, none). Returning false cancels.
using THttpProgress = std::function<bool(std::int64_t AReceived, std::int64_t ATotal)>;

class THttpClient {
 public:
  virtual ~THttpClient() = default;
  // Keeps the user interface responsive while it runs (events are processed).
  virtual THttpResult Get(const THttpRequest& ARequest, QByteArray& ABody) = 0;
  // Streams the body to ASink (called for each piece as it arrives).
  virtual THttpResult Download(const THttpRequest& ARequest,
                               const std::function<bool(const QByteArray&)>& ASink,
                               const THttpProgress& AProgress) = 0;
};
