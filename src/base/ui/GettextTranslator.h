// Translates the toolkit's own texts through the gettext domain "default", whose catalogues are
// converted from the toolkit's translations (keys: "Context|disambiguation" EOT source), and
// the tool's own newer texts through the domain "vdxtool".
#pragma once

#include <QTranslator>

namespace vdx::ui {

class TGettextTranslator : public QTranslator {
 public:
  // Binds both domains to LocaleDir (the "locale" folder beside the executable).
  explicit TGettextTranslator(const QString& LocaleDir, QObject* Parent = nullptr);
  QString translate(const char* Context, const char* SourceText, const char* Disambiguation,
                    int N) const override;
  bool isEmpty() const override { return false; }
};

// A text of the tool's own that is not one of its fixed captions and messages (accessible
// names, menus and messages added later): translated from the domain "vdxtool" once a
// translator has bound it, else the English text itself.
QString ToolText(const char* English);

}  // namespace vdx::ui
