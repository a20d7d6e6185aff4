// The terminal page and the firmware update as the main window drives them: the terminal
// page's controller, the firmware update dialog and the classic update through the terminal.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>
#include <QToolButton>

#include "app/ToolSettings.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/ErrorGuard.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/SRecordImage.h"
#include "service/ui/FWUpdateDlg.h"
#include "service/ui/TerminalPage.h"

namespace vdx::ui {

namespace {

const QStringList kFirmwareFilters = {QStringLiteral("Firmware - Files (*.s19)"),
                                      QStringLiteral("All (*.*)")};

}  // namespace

void TVDXMainForm::SetupTerminal() {
  FTerminalPage = std::make_unique<TTerminalPage>(*FModProt, FPages.VDXTermEditor, this,
                                                  [this] { return FileDialogFolder(); });
}

void TVDXMainForm::ReleaseTerminal() { FTerminalPage.reset(); }

TVDXPTerminal& TVDXMainForm::Terminal() { return FTerminalPage->Terminal(); }

const QString& TVDXMainForm::TerminalFile() const { return FTerminalPage->File(); }

void TVDXMainForm::UpdateTerminalRx() { FTerminalPage->UpdateReceiving(); }

bool TVDXMainForm::TerminalRxEnabled() const { return FTerminalPage->Receiving(); }

bool TVDXMainForm::PrintTerminal(QPrinter& Printer) { return FTerminalPage->Print(Printer); }

void TVDXMainForm::SetFirmwareUpdateState(bool On, bool ShowTerminal, bool StatusText) {
  FButtons.SBtnConnect->setEnabled(!On);
  if (On) {
    FConnected = true;
    FStatus->SetText(spPortState, QStringLiteral("port open"));
    FStatus->SetText(spModuleId, StatusText ? QStringLiteral("Firmware update!!!") : QString());
    SetConnectGlyph(true);
    FButtons.SBtnMonitor->setEnabled(false);
    FButtons.SBtnScope->setEnabled(false);
    if (ShowTerminal) SelectPage(mpTerminal);
    FOptionsDlg->SetPortSettingsEnabled(false);
  } else {
    FStatus->SetText(spModuleId, QString());
  }
  FStatus->SetText(spBaudrate, QString::fromStdString(BaudrateName(FModProt->BaudRate())));
  FButtons.CBoxPortSel->setEnabled(!On);
  FButtons.SBIdentify->setEnabled(!On);
  FButtons.SBtnParamList->setEnabled(!On && CurrentPage() != mpParameter);
  FButtons.SBtnTerminal->setEnabled(!On && CurrentPage() != mpTerminal);
  UpdateTerminalRx();
}

void TVDXMainForm::MMIFWUAssClick() {
  TToolSettings& Settings = FOptionsDlg->Settings();
  SetFirmwareUpdateState(true, false, false);
  FFWUpdateDlg->SetToolFolder(FileDialogFolder());
  // The bootloader dialogue owns every received byte while the dialog is open.
  FTerminalPage->SetReceivingSuspended(true);
  // A restore from the parameter backup identifies the module as the Identify button does.
  bool Reidentified = false;
  FFWUpdateDlg->SetIdentifyAction([this, &Reidentified] {
    Reidentified = IdentifyHere();
    return Reidentified;
  });
  const bool Shown = FFWUpdateDlg->Execute(
      FModProt.get(), QString::fromStdString(Settings.LastFirmware()), Settings.SFWUpdate());
  FFWUpdateDlg->SetIdentifyAction({});
  FTerminalPage->SetReceivingSuspended(false);
  if (Shown)
    RunGuarded([&] { Settings.SetLastFirmware(FFWUpdateDlg->FirmwareFile().toStdString()); });
  SetFirmwareUpdateState(false, false, false);
  if (Reidentified) FStatus->SetText(spModuleId, QString::fromLatin1(FModProt->ModuleId()));
  // The short update closes the dialog at once; what became of the backup is told here.
  if (Shown && FFWUpdateDlg->result() == QDialog::Accepted) {
    const TParameterBackup& Backup = FFWUpdateDlg->Backup();
    ShowMessage(Backup.Saved ? TMessageKind::Information : TMessageKind::Warning,
                QString::fromStdString(Backup.Message) +
                    (Backup.Saved ? QStringLiteral(".\nAfter identifying the module, \"Export "
                                                   "parameter to Modul\" with this file restores "
                                                   "the parameters.")
                                  : QStringLiteral(".")));
  }
}

void TVDXMainForm::MMIFirmwareUpdClick() {
  QAction* Item = FMenus.MMIEnableFWUpdate;
  // The item has toggled its check mark already; switching on needs a confirmation.
  if (Item->isChecked() &&
      ShowMessage(TMessageKind::Warning,
                  QStringLiteral("Attention! You will start firmware update!!!\nAre you really "
                                 "sure that you want to continue?"),
                  TMessageButtons::YesNo) != QMessageBox::Yes) {
    Item->setChecked(false);
    return;
  }
  {
    TBusyCursor Busy;
    FModProt->SetFirmwareUpdateMode(Item->isChecked());
  }
  const bool On = FModProt->FirmwareUpdateMode();
  Item->setChecked(On);
  SetFirmwareUpdateState(On, true, true);
  FMenus.MMISendFirmware->setEnabled(On);
}

void TVDXMainForm::MMISendFirmwareClick() {
  TToolSettings& Settings = FOptionsDlg->Settings();
  const QString Stored = QString::fromStdString(Settings.FirmwarePath());
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdOpen;
  Request.Directory = !Stored.isEmpty() && QDir(Stored).exists() ? Stored : FileDialogFolder();
  Request.Filters = kFirmwareFilters;
  Request.DefaultSuffix = QStringLiteral("s19");
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;
  const TSRecordCheck Check = CheckSRecordFile(FileName.toStdString());
  if (!Check.Ok) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(Check.Message()));
    return;
  }
  bool Sent;
  {
    TBusyCursor Busy;
    // The bootloader's answers keep coming to the terminal while the file goes out.
    Sent = FModProt->SendFirmwareClassic(*Check.Image,
                                         [](size_t, size_t) { QCoreApplication::processEvents(); });
  }
  if (!Sent)
    ShowMessage(TMessageKind::Error,
                QStringLiteral("The firmware file was not sent completely: the link to the module "
                               "failed."));
  UpdateTerminalRx();
  Settings.SetFirmwarePath((QFileInfo(FileName).absolutePath() + QLatin1Char('/')).toStdString());
}

}  // namespace vdx::ui
