#pragma once
// A main window on the fake platform over a temporary data folder, with the
// settings file written before the window comes up and read after it goes.
#include "support/WindowTest.h"

class TSettingsTest : public TWindowTest {
 protected:
  TFrmMain& CreateWith(const QByteArray& ASettings) {
    AppData.Write("settings.ini", ASettings);
    return Create();
  }
  // Destroying the window is what saves the settings.
  QByteArray DestroyAndRead() {
    Form.reset();
    return AppData.Read("settings.ini");
  }
};

// The file a first run leaves behind: every key, the sections in write order.
inline const char* const StartSettings =
    "[Target]\nmode=0\n"
    "[Interval]\nh=0\nm=0\ns=0\nms=100\njitterEnabled=0\njitterMs=0\n"
    "[Repeat]\nuntilStopped=1\ncount=100\n"
    "[Click]\nbutton=0\ntype=0\nholdMs=80\n"
    "[UI]\ntopMost=0\nminimizeOnStart=0\n"
    "[Delay]\nstartDelayS=0\n"
    "[HotkeyStart]\nvk=83\nmod=6\n"
    "[HotkeyStop]\nvk=88\nmod=6\n"
    "[HotkeyStartMacros]\nvk=82\nmod=6\n"
    "[Coords]\nx=0\ny=0\n"
    "[Macros]\nselected=-1\n"
    "[Playback]\nspeedPercent=100\n"
    "[Spread]\npx=0\nmovesToo=0\n"
    "[Failsafe]\nmouseMoved=1\ncorner=0\ntimeLimit=0\ntimeLimitS=3600\n"
    "[Activation]\nstartMode=0\n"
    "[Keyboard]\nrecord=0\nclickKey=0\nvk=0\nmod=0\n";
