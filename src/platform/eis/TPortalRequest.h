#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

// The Response of one portal Request. It subscribes when made, so it must be
// made before the call that starts the request: a portal may answer before
// the call itself returns. Only a Response from the portal's own unique name,
// on the request's own path, with the signature ua{sv}, is taken.
class TPortalRequest : public QObject {
  Q_OBJECT
 public:
  using TAnswered = std::function<void(uint AResponse, const QVariantMap& AResults)>;
  TPortalRequest(const QDBusConnection& ABus, const QString& APortal, const QString& AToken,
                 TAnswered AAnswered, QObject* AParent = nullptr);
  ~TPortalRequest() override;
  TPortalRequest(const TPortalRequest&) = delete;
  TPortalRequest& operator=(const TPortalRequest&) = delete;

  QString Path() const { return FPath; }
  bool IsAnswered() const { return FAnswered; }  // or closed
  // Older portals return a request path of their own choosing: listen there
  // instead. False when the path is not one of the portal's request paths.
  bool Follow(const QString& APath);
  // Withdraws an unanswered request: the portal takes its dialog away and
  // sends no Response; nor is one taken from now on.
  void Close();

  // Where the portal puts objects that a call of ours names with AToken,
  // e.g. ("request", "kivo1") for the request of handle_token "kivo1".
  static QString PortalObjectPath(const QDBusConnection& ABus, const QString& AKind,
                                  const QString& AToken);
  // A fresh token, unique within this program.
  static QString NewToken();

 private slots:
  void Received(const QDBusMessage& AMessage);

 private:
  void Subscribe(bool AOn);
  QDBusConnection FBus;
  QString FPortal;
  QString FPath;
  TAnswered FOnAnswered;
  bool FAnswered = false;
};
