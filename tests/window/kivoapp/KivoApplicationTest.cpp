// The application object's last line of defence, and the signals that end
// the program the way the close box does. This executable has its own
// application object, so it does not use EnsureQtApp.
#include <gtest/gtest.h>
#include <signal.h>

#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "app/TKivoApplication.h"
#include "app/TTerminationSignals.h"
#include "platform/EKivoError.h"

namespace {

TKivoApplication& App() {
  static int Argc = 1;
  static char Name[] = "kivo-app-tests";
  static char* Argv[] = {Name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static auto* Instance = new TKivoApplication(Argc, Argv);
  return *Instance;
}

constexpr auto ThrowKivoError = QEvent::Type(QEvent::User + 1);
constexpr auto ThrowStdError = QEvent::Type(QEvent::User + 2);
constexpr auto ThrowOther = QEvent::Type(QEvent::User + 3);
constexpr auto Count = QEvent::Type(QEvent::User + 4);

class TFaultyObject : public QObject {
 public:
  bool event(QEvent* AEvent) override {
    switch (int(AEvent->type())) {
      case ThrowKivoError:
        throw EKivoError("Unable to write to /tmp/x/settings.ini");
      case ThrowStdError:
        throw std::runtime_error("out of range");
      case ThrowOther:
        throw 42;
      case Count:
        ++Handled;
        return true;
      default:
        return QObject::event(AEvent);
    }
  }
  int Handled = 0;
};

class TKivoApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    FSavedOnError = App().OnError;
    App().OnError = [this](const QString& AText) { Shown << AText; };
  }
  void TearDown() override { App().OnError = FSavedOnError; }
  QStringList Shown;

 private:
  std::function<void(const QString&)> FSavedOnError;
};

TEST_F(TKivoApplicationTest, AnEscapingErrorIsShownAndTheProgramGoesOn) {
  struct TCase {
    QEvent::Type Type;
    const char* Text;
  };
  const std::vector<TCase> Cases{{ThrowKivoError, "Unable to write to /tmp/x/settings.ini"},
                                 {ThrowStdError, "out of range"},
                                 {ThrowOther, "Unknown error"}};
  TFaultyObject Object;
  for (const TCase& Case : Cases) {
    Shown.clear();
    // Posted, as a timer tick or a click reaches a handler.
    QCoreApplication::postEvent(&Object, new QEvent(Case.Type));
    QCoreApplication::postEvent(&Object, new QEvent(Count));
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown, QStringList{Case.Text});
  }
  EXPECT_EQ(Object.Handled, 3);
  // Sent directly: the sender learns the event was not handled.
  QEvent Direct(ThrowStdError);
  EXPECT_FALSE(QCoreApplication::sendEvent(&Object, &Direct));
  EXPECT_EQ(Shown.size(), 2);
}

TEST_F(TKivoApplicationTest, TheDefaultErrorBoxIsACriticalMessageBox) {
  App().OnError = &TKivoApplication::ShowErrorBox;
  QString BoxText;
  QMessageBox::Icon BoxIcon = QMessageBox::NoIcon;
  // Answers the box once it is up, from inside its own event loop.
  QTimer Answer;
  Answer.setInterval(10);
  QObject::connect(&Answer, &QTimer::timeout, [&] {
    if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      BoxText = Box->text();
      BoxIcon = Box->icon();
      Box->accept();
      Answer.stop();
    }
  });
  Answer.start();
  TFaultyObject Object;
  QCoreApplication::postEvent(&Object, new QEvent(ThrowKivoError));
  QCoreApplication::processEvents();
  EXPECT_EQ(BoxText, "Unable to write to /tmp/x/settings.ini");
  EXPECT_EQ(BoxIcon, QMessageBox::Critical);
}

TEST(TTerminationSignalsTest, EachSignalReachesTheEventLoopAndOldHandlersComeBack) {
  App();
  for (int Signal : {SIGTERM, SIGINT, SIGHUP}) ::signal(Signal, SIG_IGN);
  std::vector<int> Received;
  {
    TTerminationSignals Signals([&](int ASignal) { Received.push_back(ASignal); });
    ASSERT_TRUE(Signals.IsInstalled());
    // A second catcher would steal the first one's signals: it refuses.
    TTerminationSignals Second([](int) {});
    EXPECT_FALSE(Second.IsInstalled());
    for (int Signal : {SIGTERM, SIGINT, SIGHUP}) ::raise(Signal);
    EXPECT_TRUE(Received.empty());  // nothing runs inside the signal handler
    for (int I = 0; I < 10 && Received.size() < 3; ++I) QCoreApplication::processEvents();
  }
  EXPECT_EQ(Received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
  for (int Signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction Current {};
    ::sigaction(Signal, nullptr, &Current);
    EXPECT_EQ(Current.sa_handler, SIG_IGN) << Signal;
    ::signal(Signal, SIG_DFL);
  }
}

}  // namespace
