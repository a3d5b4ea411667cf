#pragma once
#include <QString>
#include <stdexcept>

// An error meant for the user's eyes: its text is shown in the error box.
class EKivoError : public std::runtime_error {
 public:
  explicit EKivoError(const QString& AMessage)
      : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
  const QString& Message() const { return FMessage; }

 private:
  QString FMessage;
};
