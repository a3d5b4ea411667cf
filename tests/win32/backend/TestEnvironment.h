#pragma once
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/TGeometry.h"
#include "platform/TMouseHook.h"

// What the driver told the test program, and helpers every test shares.
struct TTestEnvironment {
  TRect Screen;              // the display's size, from --screen WxH
  std::wstring WorkFolder;   // where logs go (the executable's folder)
  std::wstring WatcherExe;
  std::wstring SenderExe;    // kivo-input-sender.exe
  std::wstring ProgramExe;   // the program tests: kivo-autoclicker.exe
};
TTestEnvironment& TestEnvironment();
// Screen from the driver's --screen, the work folder and the watcher beside
// the test program.
void SetUpTestEnvironment(int AScreenWidth, int AScreenHeight);

// Handles Qt's and this thread's messages until APredicate holds or
// ATimeoutMs passes; returns APredicate's last answer.
bool PumpUntil(const std::function<bool()>& APredicate, unsigned ATimeoutMs);
// Handles messages for AMs.
void PumpFor(unsigned AMs);

// Input as another program would send it: no tag of ours.
void ForeignMoveTo(TPoint APoint);
void ForeignButton(DWORD AFlag);
void ForeignKey(WORD AVirtualKey, bool ADown);
// AKey tapped while AModifiers are held, as a keyboard types a combination.
void ForeignTap(std::initializer_list<WORD> AModifiers, WORD AKey);
// Input from another process: kivo-input-sender with AItems (its command
// line), this thread's messages handled until it ends; false when it failed.
bool SendFromAnotherProcess(const std::wstring& AItems);

std::ostream& operator<<(std::ostream& AStream, const TPoint& APoint);
std::ostream& operator<<(std::ostream& AStream, const TRect& ARect);
std::ostream& operator<<(std::ostream& AStream, const TMouseEvent& AEvent);

template <class T>
std::ostream& operator<<(std::ostream& AStream, const std::vector<T>& AList) {
  AStream << "{";
  for (const T& Item : AList) AStream << " " << Item;
  return AStream << " }";
}
