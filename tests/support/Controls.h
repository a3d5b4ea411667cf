#pragma once
// A control of a window by its object name, wherever in the window's parts
// it lives; a missing one throws, which fails the test.
#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

template <class T>
T& ControlOf(const QObject& AWindow, const char* AName) {
  T* Found = AWindow.findChild<T*>(QString::fromLatin1(AName));
  if (!Found) throw std::runtime_error(std::string("no control named ") + AName);
  return *Found;
}
