// The services every window uses: the toolkit's texts through gettext, the message service,
// the busy cursor.
#include <QApplication>
#include <QtTest>
#include <stdexcept>

#include "TestPaths.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"

using namespace vdx::ui;

class ShellServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void toolkitTextsComeInGerman() {
    TGettextTranslator Translator(QString::fromStdString(vdx::testing::BinDir() + "/locale"));
    // The translator loads its catalogues from the test's locale folder. A known toolkit text in
    // context QPlatformTheme comes back in German; an unknown one comes back as an empty string.
    QCOMPARE(Translator.translate("QPlatformTheme", "&Yes", nullptr, -1), QString("&Ja"));
    QCOMPARE(Translator.translate("QPlatformTheme", "no such text", nullptr, -1), QString());
    // Once installed, the translator answers QApplication::translate for the whole application; it
    // is removed afterwards so other tests see no German texts.
    QApplication::installTranslator(&Translator);
    QCOMPARE(QApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
    QApplication::removeTranslator(&Translator);
  }

  void messagesGoThroughTheService() {
    QString Seen;
    TMessageKind SeenKind = TMessageKind::Error;
    TMessageButtons SeenButtons = TMessageButtons::Ok;
    const TMessageHandler Previous =
        SetMessageHandler([&](TMessageKind Kind, const QString& Text, TMessageButtons Buttons) {
          Seen = Text;
          SeenKind = Kind;
          SeenButtons = Buttons;
          // Answering No, rather than a default, shows that ShowMessage returns the handler's
          // answer unchanged.
          return QMessageBox::No;
        });
    QCOMPARE(ShowMessage(TMessageKind::Warning, "Load it?", TMessageButtons::YesNo),
             QMessageBox::No);
    QCOMPARE(Seen, QString("Load it?"));
    QCOMPARE(SeenKind, TMessageKind::Warning);
    QCOMPARE(SeenButtons, TMessageButtons::YesNo);
    SetMessageHandler(Previous);
  }

  void busyCursorIsRestoredWhenAnErrorEscapes() {
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    try {
      // The busy cursor is pushed over the test's I-beam. As the exception unwinds, its destructor
      // must restore the I-beam. The final restoreOverrideCursor removes the test's own cursor.
      TBusyCursor Busy;
      QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
      throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
  }
};

QTEST_MAIN(ShellServicesTest)
#include "ShellServicesTest.moc"
