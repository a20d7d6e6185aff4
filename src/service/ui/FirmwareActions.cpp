/*
 * Runs the two firmware-update paths on the protocol component and reaches the window only through
 * the host callbacks. The dialog path locks the window, suspends terminal receiving and hooks the
 * identify action before the modal run, then undoes these in reverse and reports the parameter
 * backup. The classic path takes two calls: SetClassicMode puts the module into its bootloader,
 * and SendClassicFirmware then sends a checked S-record image.
 */
#include "service/ui/FirmwareActions.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"
#include "comm/SRecordImage.h"
#include "service/ui/FWUpdateDlg.h"
#include "service/ui/TerminalPage.h"

namespace vdx::ui {

namespace {

const QStringList kFirmwareFilters = {QStringLiteral("Firmware - Files (*.s19)"),
                                      QStringLiteral("All (*.*)")};

}  // namespace

TFirmwareActions::TFirmwareActions(TVDXModCommProt& Prot, TFWUpdateDlg& Dialog,
                                   TTerminalPage& Terminal, QWidget* DialogParent,
                                   TFirmwareActionsHost Host)
    : FProt(Prot),
      FDialog(Dialog),
      FTerminal(Terminal),
      FDialogParent(DialogParent),
      FHost(std::move(Host)) {}

void TFirmwareActions::RunUpdateDialog() {
  TFirmwareChoices Choices = FHost.Choices();
  // ShowTerminal and StatusText stay false, so the window only disables what would use the line.
  FHost.ShowUpdateState(true, false, false);
  FDialog.SetToolFolder(FHost.DialogFolder());
  // The bootloader dialogue owns every received byte while the dialog is open.
  FTerminal.SetReceivingSuspended(true);
  // A restore from the parameter backup identifies the module as the Identify button does.
  FDialog.SetIdentifyAction([this] { return FHost.Identify(); });
  // A false result skips storing the file and the backup report, but the hook and the suspension
  // are undone either way.
  const bool Shown =
      FDialog.Execute(&FProt, QString::fromStdString(Choices.LastFirmware), Choices.ShortUpdate);
  // Cleared so that the dialog cannot call the lambda, which captures this, after the run.
  FDialog.SetIdentifyAction({});
  FTerminal.SetReceivingSuspended(false);
  if (Shown) {
    Choices.LastFirmware = FDialog.FirmwareFile().toStdString();
    FHost.StoreChoices(Choices);
  }
  FHost.ShowUpdateState(false, false, false);
  // The short update closes the dialog at once; what became of the backup is told here.
  if (Shown && FDialog.result() == QDialog::Accepted) {
    const TParameterBackup& Backup = FDialog.Backup();
    // A saved backup gives an Information with the restore hint; otherwise a Warning that ends in
    // a full stop.
    ShowMessage(Backup.Saved ? TMessageKind::Information : TMessageKind::Warning,
                QString::fromStdString(Backup.Message) +
                    (Backup.Saved ? QStringLiteral(".\nAfter identifying the module, \"Export "
                                                   "parameter to Modul\" with this file restores "
                                                   "the parameters.")
                                  : QStringLiteral(".")));
  }
}

bool TFirmwareActions::SetClassicMode(bool On) {
  // Only switching on asks; any answer but Yes leaves the module alone and returns its current
  // mode.
  if (On && ShowMessage(TMessageKind::Warning,
                        QStringLiteral("Attention! You will start firmware update!!!\nAre you "
                                       "really sure that you want to continue?"),
                        TMessageButtons::YesNo) != QMessageBox::Yes)
    return FProt.FirmwareUpdateMode();
  {
    TBusyCursor Busy;
    FProt.SetFirmwareUpdateMode(On);
  }
  // Read back from the protocol rather than taken from On, so the mode shown is the one the module
  // reports.
  const bool Now = FProt.FirmwareUpdateMode();
  FHost.ShowUpdateState(Now, true, true);
  return Now;
}

void TFirmwareActions::SendClassicFirmware() {
  TFirmwareChoices Choices = FHost.Choices();
  const QString Stored = QString::fromStdString(Choices.FirmwarePath);
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdOpen;
  // A stored folder that no longer exists falls back to the host's dialog folder.
  Request.Directory = !Stored.isEmpty() && QDir(Stored).exists() ? Stored : FHost.DialogFolder();
  Request.Filters = kFirmwareFilters;
  Request.DefaultSuffix = QStringLiteral("s19");
  const QString FileName = AskFileName(Request, FDialogParent);
  if (FileName.isEmpty()) return;
  // The whole file is checked before the line is touched, so a damaged file sends nothing.
  const TSRecordCheck Check = CheckSRecordFile(FileName.toStdString());
  if (!Check.Ok) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(Check.Message()));
    return;
  }
  bool Sent;
  {
    // The progress callback ignores both counts and only pumps the event loop.
    TBusyCursor Busy;
    // The bootloader's answers keep coming to the terminal while the file goes out.
    Sent = FProt.SendFirmwareClassic(*Check.Image,
                                     [](size_t, size_t) { QCoreApplication::processEvents(); });
  }
  if (!Sent)
    ShowMessage(TMessageKind::Error,
                QStringLiteral("The firmware file was not sent completely: the link to the module "
                               "failed."));
  // Runs even after a failed send, so the notifier follows the port's current handle.
  FTerminal.UpdateReceiving();
  // Kept with a trailing slash (/data/fw/a.s19 stores /data/fw/) and stored even when the send
  // failed.
  Choices.FirmwarePath = (QFileInfo(FileName).absolutePath() + QLatin1Char('/')).toStdString();
  FHost.StoreChoices(Choices);
}

}  // namespace vdx::ui
