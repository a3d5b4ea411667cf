#pragma once
// The About box and the web link of the status bar, with the vendor's site
// they show.
#include <QString>

struct TPlatform;
class TWebLinkLabel;

class TAboutBox {
 public:
  TAboutBox(const TPlatform& APlatform, TWebLinkLabel& ALink);

  // The vendor's site, also into the link.
  void SetWebsite(const QString& AUrl);
  // The title, version, site, notice and the input backend in a message box.
  void Show() const;
  void OpenWebsite() const;
  // The link underlined while the pointer is over it.
  void Hover(bool AOver);

 private:
  const TPlatform& FPlatform;
  TWebLinkLabel& FLink;
  QString FWebsiteUrl;
};
