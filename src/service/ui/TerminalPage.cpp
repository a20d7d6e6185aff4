/*
 * Ties an editor to the protocol component as its terminal and carries the page's file actions.
 * The constructor gives the editor to a new terminal and registers that terminal with the protocol
 * before it creates the receive notifier. The destructor removes the notifier before it
 * unregisters the terminal. FFile is set by Open and cleared by New; while it is set, Save writes
 * to it without a dialog.
 */
#include "service/ui/TerminalPage.h"

#include <QStringList>
#include <QTextEdit>

#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"
#include "service/RtfCodec.h"
#include "service/ui/VDXPTerminal.h"

namespace vdx::ui {

namespace {

const QStringList kTerminalFilters = {QStringLiteral("Terminalfenster (*.rtf)")};

}  // namespace

TTerminalPage::TTerminalPage(TVDXModCommProt& Prot, QTextEdit* Editor, QWidget* DialogParent,
                             std::function<QString()> DialogFolder)
    : FProt(Prot),
      FEditor(Editor),
      FDialogParent(DialogParent),
      FDialogFolder(std::move(DialogFolder)),
      FTerminal(std::make_unique<TVDXPTerminal>()) {
  FTerminal->SetTerminalEditor(FEditor);
  FProt.SetTerminal(FTerminal.get());
  FReceiver = std::make_unique<TTerminalRxNotifier>(FProt);
}

TTerminalPage::~TTerminalPage() {
  FReceiver.reset();
  FProt.SetTerminal(nullptr);
}

// Re-evaluates the notifier from the port's current handle, the suspension and whether the
// terminal path is live.
void TTerminalPage::UpdateReceiving() { FReceiver->Update(); }

bool TTerminalPage::Receiving() const { return FReceiver->Enabled(); }

void TTerminalPage::SetReceivingSuspended(bool Suspended) { FReceiver->SetSuspended(Suspended); }

void TTerminalPage::New() {
  FFile.clear();
  FEditor->clear();
}

void TTerminalPage::Open() {
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdOpen;
  Request.Directory = FDialogFolder();
  Request.Filters = kTerminalFilters;
  const QString FileName = AskFileName(Request, FDialogParent);
  if (FileName.isEmpty()) return;
  FFile = FileName;
  FEditor->clear();
  std::string Text, Error;
  bool Loaded;
  {
    TBusyCursor Busy;
    // A load failure comes back as text in Error, which is shown below once the busy cursor is
    // gone.
    Loaded = LoadTerminalFile(FileName.toStdString(), Text, Error);
  }
  if (!Loaded) {
    ShowMessage(TMessageKind::Error, QString::fromStdString(Error));
    return;
  }
  // Each loaded byte becomes one character through Latin-1, the same mapping Write uses in
  // reverse; the caret goes to the end so new output follows the loaded text.
  FEditor->setPlainText(QString::fromLatin1(Text));
  FEditor->moveCursor(QTextCursor::End);
}

void TTerminalPage::Save() {
  if (FFile.isEmpty())
    SaveAs();
  else
    Write(FFile);
}

void TTerminalPage::SaveAs() {
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdSave;
  Request.Directory = FDialogFolder();
  Request.Filters = kTerminalFilters;
  Request.DefaultSuffix = QStringLiteral("rtf");
  Request.ConfirmOverwrite = true;
  const QString FileName = AskFileName(Request, FDialogParent);
  if (!FileName.isEmpty()) Write(FileName);
}

void TTerminalPage::Write(const QString& FileName) {
  std::string Error;
  bool Saved;
  {
    TBusyCursor Busy;
    // The editor holds 8-bit text with one LF per line end, as the files keep it.
    Saved = SaveTerminalFile(FileName.toStdString(),
                             FEditor->toPlainText().toLatin1().toStdString(), Error);
  }
  if (!Saved) ShowMessage(TMessageKind::Error, QString::fromStdString(Error));
}

// False when the terminal has no editor or the printer ends in its error state.
bool TTerminalPage::Print(QPrinter& Printer) { return FTerminal->Print(Printer); }

}  // namespace vdx::ui
