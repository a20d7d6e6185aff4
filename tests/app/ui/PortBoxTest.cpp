// Port boxes of the main window and the options dialog: items stay "COMn" while the open list
// and the accessible descriptions name each port's device and a USB converter's product, and a
// port given by its path for one run survives the options dialog's OK.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "MainWindowFixture.h"
#include "TestScopes.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace fs = std::filesystem;

namespace {

// A fixture sysfs with one USB converter "ttyUSB4" whose USB device names its product.
void AddUsbConverter(const TTempFolder& Temp) {
  const fs::path Usb = Temp.Path() / "sys/devices/pci0000:00/usb1/1-3";
  const fs::path Port = Usb / "1-3:1.0/ttyUSB4";
  fs::create_directories(Port);
  fs::create_directories(Temp.Path() / "sys/bus/drivers/ftdi_sio");
  fs::create_directory_symlink(Temp.Path() / "sys/bus/drivers/ftdi_sio", Port / "driver");
  std::ofstream(Usb / "product") << "FT232R USB UART\n";
  fs::create_directories(Temp.Path() / "sys/class/tty/ttyUSB4");
  fs::create_directory_symlink(Port, Temp.Path() / "sys/class/tty/ttyUSB4/device");
  fs::create_directories(Temp.Path() / "dev");
  std::ofstream(Temp.Path() / "dev/ttyUSB4");
}

// What an assistive tool reads for item Row of the box's open list.
QString AccessibleItemDescription(QComboBox* Box, int Row) {
  QAccessibleInterface* List = QAccessible::queryAccessibleInterface(Box->view());
  if (!List) return {};
  for (int I = 0; I < List->childCount(); ++I)
    if (QAccessibleInterface* Item = List->child(I);
        Item && Item->text(QAccessible::Name) == Box->itemText(Row))
      return Item->text(QAccessible::Description);
  return {};
}

// Runs the options dialog from the window; While sees it open, then OK.
void RunSettings(TMainWindowFixture& B, const std::function<void(TVDXToolOptionsDlg&)>& While) {
  TVDXToolOptionsDlg& Dlg = B.Form->OptionsDlg();
  QTimer::singleShot(0, &Dlg, [&] {
    While(Dlg);
    Dlg.accept();
  });
  Control<QAction>(*B.Form, "SettingsAct")->trigger();
}

}  // namespace

class PortBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void listNamesDevicesAndProducts() {
    TTempFolder Temp;
    TPortRootsScope Roots(Temp);
    AddUsbConverter(Temp);
    TMainWindowFixture B;
    QComboBox* Box = Control<QComboBox>(*B.Form, "CBoxPortSel");
    Box->showPopup();
    const QString Usb = QString::fromStdString(Temp / "dev/ttyUSB4");
    const QString Pty = QString::fromStdString(B.Sim.Module.SlavePath());
    const QMap<QString, QString> Expected = {{Usb, Usb + " (FT232R USB UART)"}, {Pty, Pty}};
    QCOMPARE(Box->count(), 2);
    for (int Row = 0; Row < Box->count(); ++Row) {
      const QString Item = Box->itemText(Row);
      QVERIFY2(Item.startsWith("COM") && Item.mid(3).toInt() > 0, qPrintable(Item));
      const QString Device = QString::fromStdString(*DeviceForComName(Item.toStdString()));
      QCOMPARE(Box->itemData(Row, Qt::AccessibleDescriptionRole).toString(), Expected[Device]);
      QCOMPARE(AccessibleItemDescription(Box, Row), Expected[Device]);
      // The open list is wide enough for the item with its description beside it.
      const QFontMetrics Metrics(Box->view()->font());
      QVERIFY(Box->view()->width() > Metrics.horizontalAdvance(Item + "   " + Expected[Device]));
    }
    Box->hidePopup();
    QCOMPARE(Box->currentText(), QString());

    // The options dialog lists the ports alike.
    RunSettings(B, [&](TVDXToolOptionsDlg& Dlg) {
      QComboBox* Options = Dlg.Controls().CBPort;
      QCOMPARE(Options->count(), 2);
      for (int Row = 0; Row < Options->count(); ++Row)
        QCOMPARE(
            Options->itemData(Row, Qt::AccessibleDescriptionRole),
            Box->itemData(Box->findText(Options->itemText(Row)), Qt::AccessibleDescriptionRole));
    });
  }

  // "--port PATH" preselects a port for this run; the stored port is another one. OK without a
  // change keeps the port in use and the stored one; choosing a port stores it.
  void portGivenByPathSurvivesSettingsOk() {
    const std::string Other = "/dev/vdx-portbox-stored";
    const QString Stored = QString::fromStdString(AddTransientPort(Other));
    TMainWindowFixture B(
        {}, [&] { TApplIni().WriteString("Interface", "Port", Stored.toStdString()); });
    QCOMPARE(Control<QComboBox>(*B.Form, "CBoxPortSel")->currentText(), Stored);
    QVERIFY(B.Form->PreselectPort(B.Sim.ComName));

    QString Shown;
    RunSettings(B, [&](TVDXToolOptionsDlg& Dlg) { Shown = Dlg.Controls().CBPort->currentText(); });
    QCOMPARE(Shown, B.Sim.ComName);
    QCOMPARE(Control<QComboBox>(*B.Form, "CBoxPortSel")->currentText(), B.Sim.ComName);
    QCOMPARE(QStringLiteral("COM%1").arg(B.Form->ModProt().PortNo()), B.Sim.ComName);
    QCOMPARE(B.Form->StatusText(spPortNo), "Port: " + B.Sim.ComName.mid(3));
    QCOMPARE(QString::fromStdString(TApplIni().ReadString("Interface", "Port", "?")), Stored);
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    QVERIFY(B.Form->ModProt().PortOpen());
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));

    RunSettings(B, [&](TVDXToolOptionsDlg& Dlg) {
      QComboBox* Box = Dlg.Controls().CBPort;
      Box->setCurrentIndex(Box->findText(Stored));
    });
    QCOMPARE(Control<QComboBox>(*B.Form, "CBoxPortSel")->currentText(), Stored);
    QCOMPARE(QStringLiteral("COM%1").arg(B.Form->ModProt().PortNo()), Stored);
    RunSettings(B, [&](TVDXToolOptionsDlg& Dlg) {
      QComboBox* Box = Dlg.Controls().CBPort;
      QCOMPARE(Box->currentText(), Stored);
      Box->setCurrentIndex(Box->findText(B.Sim.ComName));
    });
    QCOMPARE(Control<QComboBox>(*B.Form, "CBoxPortSel")->currentText(), B.Sim.ComName);
    QCOMPARE(QString::fromStdString(TApplIni().ReadString("Interface", "Port", "?")),
             B.Sim.ComName);
    RemoveTransientPort(Other);
  }
};

QTEST_MAIN(PortBoxTest)
#include "PortBoxTest.moc"
