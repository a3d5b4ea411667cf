#pragma once
// Controls made at fixed places, as on a fixed dialog: the window and its
// parts have no layout manager (the compact strip shrinks the same window).
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "settings/TSettingsSchema.h"
#include "widgets/TSpinEdit.h"

template <class T>
T* MakeFixed(QWidget* AParent, const char* AName, QRect AGeometry) {
  auto* Control = new T(AParent);
  Control->setObjectName(QString::fromLatin1(AName));
  Control->setGeometry(AGeometry);
  return Control;
}

inline QPushButton* MakeFixedButton(QWidget* AParent, const char* AName, const QString& ACaption,
                                    QRect AGeometry) {
  auto* Button = MakeFixed<QPushButton>(AParent, AName, AGeometry);
  Button->setText(ACaption);
  Button->setAutoDefault(false);
  return Button;
}

inline QLabel* MakeFixedLabel(QWidget* AParent, const char* AName, const QString& ACaption,
                              QRect AGeometry) {
  auto* Label = MakeFixed<QLabel>(AParent, AName, AGeometry);
  Label->setText(ACaption);
  return Label;
}

// A field of a stored option: its range and start value from the schema.
inline TSpinEdit* MakeFixedSpin(QWidget* AParent, const char* AName, QRect AGeometry,
                                TSettingId AId, QLabel* ALabel) {
  const TSetting& Setting = TSettingsSchema::Of(AId);
  auto* Spin = MakeFixed<TSpinEdit>(AParent, AName, AGeometry);
  Spin->SetRange(Setting.Range->Min, Setting.Range->Max);
  Spin->SetValue(Setting.Default);
  if (ALabel) {
    ALabel->setBuddy(Spin);
    Spin->setAccessibleName(ALabel->text());
  }
  return Spin;
}

inline QGroupBox* MakeFixedGroup(QWidget* AParent, const char* AName, const QString& ACaption,
                                 QRect AGeometry) {
  auto* Group = MakeFixed<QGroupBox>(AParent, AName, AGeometry);
  Group->setTitle(ACaption);
  return Group;
}
