/*
 * Binds two gettext domains to one locale folder. It answers Qt's lookups from the first domain by
 * building a key of context, '|', disambiguation, EOT and source text; ToolText reads the second
 * domain directly.
 */
#include "base/ui/GettextTranslator.h"

#include <libintl.h>

namespace vdx::ui {

namespace {
constexpr const char* Domain = "default";
constexpr const char* ToolDomain = "vdxtool";
}  // namespace

TGettextTranslator::TGettextTranslator(const QString& LocaleDir, QObject* Parent)
    : QTranslator(Parent) {
  bindtextdomain(Domain, LocaleDir.toLocal8Bit().constData());
  bind_textdomain_codeset(Domain, "UTF-8");
  bindtextdomain(ToolDomain, LocaleDir.toLocal8Bit().constData());
  bind_textdomain_codeset(ToolDomain, "UTF-8");
}

QString TGettextTranslator::translate(const char* Context, const char* SourceText,
                                      const char* Disambiguation, int N) const {
  if (!SourceText || !*SourceText) return QString();
  // A missing context or disambiguation becomes empty: context "QDialog" with none gives
  // "QDialog|", EOT, "Cancel".
  const QByteArray Key = QByteArray(Context ? Context : "") + '|' +
                         QByteArray(Disambiguation ? Disambiguation : "") + '\004' + SourceText;
  const char* Translated =
      N >= 0 ? dngettext(Domain, Key.constData(), Key.constData(), static_cast<unsigned long>(N))
             : dgettext(Domain, Key.constData());
  // gettext hands back the key itself when it has no translation.
  if (Translated == Key.constData()) return QString();
  return QString::fromUtf8(Translated);
}

QString ToolText(const char* English) { return QString::fromUtf8(dgettext(ToolDomain, English)); }

}  // namespace vdx::ui
