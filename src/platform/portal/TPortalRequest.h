#pragma once
// One portal call that answers through a Request object: it carries a fresh
// handle_token, subscribes to the Request's Response before the call goes
// out (a portal may answer before the call itself returns), follows an
// older portal to a request path of its own choosing, and bounds the wait
// for the call's reply. Only a Response from the portal's own unique name,
// on the request's path, with the signature ua{sv}, is taken.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>

enum class TPortalCallFailure : std::uint8_t {
  pcfError,      // an error reply; no reply within the time-out is one
  pcfMalformed,  // a reply that names no Request of the portal
};

// The text of an error reply: its message, else its name.
QString DBusErrorText(const QDBusMessage& AReply);

class TPortalRequest : public QObject {
  Q_OBJECT
 public:
  using TAnswered = std::function<void(uint AResponse, const QVariantMap& AResults)>;
  // AError: the error's text for pcfError.
  using TFailed = std::function<void(TPortalCallFailure AFailure, const QString& AError)>;

  // APortal: the portal's unique name, which everything goes to and the
  // Response must come from.
  TPortalRequest(const QDBusConnection& ABus, const QString& APortal, QObject* AParent = nullptr);
  ~TPortalRequest() override;  // closes the request while it is unanswered
  TPortalRequest(const TPortalRequest&) = delete;
  TPortalRequest& operator=(const TPortalRequest&) = delete;

  // Calls AInterface.AMethod on the portal object with AArgs and then
  // AOptions, to which handle_token is added. Once: one object, one request.
  // At most one of AAnswered and AFailed runs, from the event loop, and
  // neither after Close; a failure closes the request first. The callbacks
  // may drop this object, with deleteLater. ATimeoutMs bounds the wait for
  // the call's reply (-1: the bus's default); the Response, which may wait
  // for the user, has no bound.
  void Send(const char* AInterface, const QString& AMethod, const QList<QVariant>& AArgs,
            const QVariantMap& AOptions, TAnswered AAnswered, TFailed AFailed, int ATimeoutMs = -1);

  QString Token() const { return FToken; }
  QString Path() const { return FPath; }
  bool IsAnswered() const { return FAnswered; }  // or failed, or closed
  // Withdraws an unanswered request: the portal takes its dialog away and
  // sends no Response; nor is one taken from now on.
  void Close();

 private slots:
  void Received(const QDBusMessage& AMessage);

 private:
  void Replied(const QDBusMessage& AReply);
  // Listens on APath instead; false when it is not one of the portal's
  // request paths.
  bool Follow(const QString& APath);
  void Subscribe(bool AOn);

  QDBusConnection FBus;
  QString FPortal;
  QString FToken;
  QString FPath;
  TAnswered FOnAnswered;
  TFailed FOnFailed;
  bool FSent = false;
  bool FAnswered = false;
};
