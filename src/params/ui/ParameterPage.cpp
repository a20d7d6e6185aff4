/*
 * Wires the protocol component's question and report callbacks to dialogs and the status bar, and
 * runs the module's memory commands with their result boxes. The constructor installs four
 * handlers on FProt that capture this, so no handler may be raised once the page is gone. Memory
 * commands go through RunModuleCommand, and default and loadback first pass through
 * FHost.Identify. The question handlers switch to the normal cursor, since they can be raised
 * while the operation that caused them shows the busy cursor.
 */
#include "params/ui/ParameterPage.h"

#include <QTableWidget>
#include <utility>

#include "base/ui/BusyCursor.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"
#include "params/ui/ModulIdSelDlg.h"
#include "params/ui/ParamList.h"

namespace vdx::ui {

TParameterPage::TParameterPage(TVDXModCommProt& Prot, TVDXParamList& List, THost Host)
    : FProt(Prot), FList(List), FHost(std::move(Host)) {
  // Result carries the answer back to the protocol: 1 for OK, 2 for anything else.
  FProt.OnInfoMsg = [this](TVDXModCommProt&, TVDXCommProtMsgKind Kind, int& Result) {
    Result = AskImportQuestion(Kind);
  };
  // SelIdx is whatever the module selection dialog returns for the list Ids.
  FProt.OnModIdSelRequest = [this](TVDXModCommProt&, const std::vector<std::string>& Ids,
                                   int& SelIdx) { SelIdx = SelectModule(Ids); };
  FProt.OnParaDownloadError = [this](TVDXModCommProt&, const std::vector<std::string>& Names) {
    ShowUnknownCommands(Names);
  };
  FProt.OnParameterWritten = [this](TVDXModCommProt&, const TModCtrlCommand& Cmd,
                                    const TParameterWrite& Result) {
    // A write the module took clears the panel: an earlier failure no longer holds.
    FHost.ShowStatus(WrittenText(Cmd, Result));
  };
}

// Save needs no identification, unlike LoadDefaults and LoadBack.
void TParameterPage::Save() {
  RunModuleCommand([this] { return FProt.SaveParameters(); }, QStringLiteral("Data saved!"),
                   QStringLiteral("Couldn`t save!!!"));
}

void TParameterPage::LoadDefaults() {
  FHost.Identify([this] {
    RunModuleCommand([this] { return FProt.LoadDefaults(); },
                     QStringLiteral("Data set to default!"),
                     QStringLiteral("Couldn`t set to default!!!"));
  });
}

void TParameterPage::LoadBack() {
  FHost.Identify([this] {
    RunModuleCommand([this] { return FProt.LoadBack(); }, QStringLiteral("Data loadback ok!"),
                     QStringLiteral("Couldn`t loadback data!!!"));
  });
}

// The answer is taken before any reload, so the reload cannot change the result. The reload runs
// only in omIdle, and under the busy cursor.
bool TParameterPage::CheckPassword(const QString& Password) {
  const bool Accepted = FProt.SendPassword(Password.toLatin1().toStdString());
  if (FProt.OperatingMode() == omIdle) {
    TBusyCursor Busy;
    FProt.ReloadParameters();
  }
  return Accepted;
}

void TParameterPage::RunModuleCommand(const std::function<bool()>& Command, const QString& Done,
                                      const QString& Failed) {
  bool Ok;
  {
    TBusyCursor Busy;
    Ok = Command();
  }
  // On success the status bar is left as it is. On a failure with the port open, an empty text
  // clears the status bar, so an older note does not stand beside the error box.
  if (Ok) {
    ShowMessage(TMessageKind::Information, Done);
    return;
  }
  // The box keeps its classic words; the status bar tells a closed port apart.
  FHost.ShowStatus(FProt.PortOpen() ? QString()
                                    : ToolText("The port is closed: press Connect first"));
  ShowMessage(TMessageKind::Error, Failed);
}

// Any answer other than OK, a box closed another way included, counts as Cancel.
int TParameterPage::AskImportQuestion(TVDXCommProtMsgKind Kind) {
  TNormalCursor Normal;
  QMessageBox::StandardButton Answer;
  // cpmkImpFktNoValidModulId gets an error box about incompatible data; every other kind asks
  // whether to overwrite the data of the current module.
  if (Kind == cpmkImpFktNoValidModulId)
    Answer = ShowMessage(TMessageKind::Error,
                         QStringLiteral("The selected file do not include 100% compatible module "
                                        "data (please check it after loading)! Do you want try "
                                        "to load other data?"),
                         TMessageButtons::OkCancel);
  else
    Answer = ShowMessage(TMessageKind::Warning,
                         QStringLiteral("Do you want to overwrite the existing data for the "
                                        "module: ") +
                             QString::fromLatin1(FProt.ModuleId()) + QStringLiteral(" ?"),
                         TMessageButtons::OkCancel);
  // 1 is OK, 2 Cancel.
  return Answer == QMessageBox::Ok ? 1 : 2;
}

int TParameterPage::SelectModule(const std::vector<std::string>& Ids) {
  TNormalCursor Normal;
  return TModulIdSelDlg::SelectModulId(Ids, FHost.DialogParent);
}

// Each name ends with a line break, so two names a and b give "The commands a\nb\n are not
// valid!".
void TParameterPage::ShowUnknownCommands(const std::vector<std::string>& Names) {
  QString Text = QStringLiteral("The commands ");
  for (const auto& Name : Names) Text += QString::fromLatin1(Name) + QLatin1Char('\n');
  Text += QStringLiteral(" are not valid!");
  TNormalCursor Normal;
  ShowMessage(TMessageKind::Error, Text);
}

// woTaken and woNotSent give an empty text, which clears the status bar; the other outcomes name
// the command.
QString TParameterPage::WrittenText(const TModCtrlCommand& Cmd,
                                    const TParameterWrite& Result) const {
  const QString Name = QString::fromLatin1(Cmd.Name);
  switch (Result.Outcome) {
    case woTaken:
    case woNotSent:
      return QString();
    case woLimited:
      // For ctCCPara the text speaks of points read back rather than of one limited value.
      if (Cmd.Type == ctCCPara)
        return ToolText(
                   "The module did not take every point of %1 as sent; its own points were "
                   "read back.")
            .arg(Name);
      // The value is the one now in the list, with its surrounding spaces trimmed.
      return ToolText("The module limited %1 to %2.")
          .arg(Name, FList.ChangedValueText(Cmd).trimmed());
    case woRefused:
      // ValueRead decides whether the text can say that the list now shows the module's value.
      if (Result.ValueRead)
        return ToolText(
                   "The module refused the value of %1 (command error); the list shows the "
                   "module's value.")
            .arg(Name);
      return ToolText("The module refused %1 (command error).").arg(Name);
    case woNoAnswer:
      return ToolText("The module did not answer when %1 was written.").arg(Name);
    case woLinkLost:
      return ToolText("The connection to the module was lost while %1 was written.").arg(Name);
  }
  // Reached only for an Outcome outside the cases listed above.
  return QString();
}

}  // namespace vdx::ui
