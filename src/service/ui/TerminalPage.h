// The behaviour of the terminal page: the terminal component on the page's editor, the
// notifier that feeds it received bytes, and the page's file actions (new, open, save, save
// as) and printout. The main window places the editor and wires its actions here.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QTextEdit;
class QWidget;

namespace vdx {
class TVDXModCommProt;
}

namespace vdx::ui {

class TVDXPTerminal;
class TTerminalRxNotifier;

class TTerminalPage {
 public:
  // Links a terminal on Editor to Prot. DialogParent owns the file dialogs and messages;
  // DialogFolder gives the folder they start in.
  TTerminalPage(TVDXModCommProt& Prot, QTextEdit* Editor, QWidget* DialogParent,
                std::function<QString()> DialogFolder);
  // Unlinks the terminal from the protocol component.
  ~TTerminalPage();
  TTerminalPage(const TTerminalPage&) = delete;
  TTerminalPage& operator=(const TTerminalPage&) = delete;

  TVDXPTerminal& Terminal() { return *FTerminal; }
  // The file the page was last opened from or saved to ("" for none).
  const QString& File() const { return FFile; }

  // Enables the receive notifier exactly while received bytes belong to the terminal.
  void UpdateReceiving();
  bool Receiving() const;
  // While suspended (the firmware update dialog owns the line) nothing is received.
  void SetReceivingSuspended(bool Suspended);

  // Empties the page and forgets its file.
  void New();
  // Asks for a terminal file and shows it; a file that cannot be read is told.
  void Open();
  // Saves to the page's file, or asks for one when there is none.
  void Save();
  void SaveAs();
  bool Print(QPrinter& Printer);

 private:
  void Write(const QString& FileName);

  TVDXModCommProt& FProt;
  QTextEdit* FEditor;
  QWidget* FDialogParent;
  std::function<QString()> FDialogFolder;
  std::unique_ptr<TVDXPTerminal> FTerminal;
  std::unique_ptr<TTerminalRxNotifier> FReceiver;
  QString FFile;
};

}  // namespace vdx::ui
