// Page "Parameter" beside its grid: the module's memory commands (save, default, loadback) and
// the answers to the protocol component's questions and reports while parameters go to and
// from the module: the overwrite and module questions of an import, commands the module does
// not know, and how it took an edit of the grid.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "comm/ModCommProt.h"

class QWidget;

namespace vdx::ui {

class TVDXParamList;

class TParameterPage {
 public:
  struct THost {
    QWidget* DialogParent = nullptr;  // owns the module selection dialog
    // Identifies the module again; Then runs afterwards, whatever the identification gave.
    std::function<void(std::function<void()> Then)> Identify;
    std::function<void(const QString&)> ShowStatus;  // a word in the status bar
  };

  // Answers Prot's questions and reports from now on: Prot must raise no events once the page
  // is gone (the window frees the protocol component first).
  TParameterPage(TVDXModCommProt& Prot, TVDXParamList& List, THost Host);

  // The module's memory commands, each told in a box; default and loadback identify the
  // module first.
  void Save();
  void LoadDefaults();
  void LoadBack();
  // The password dialog's check: the module decides; outside the polling pages the values are
  // read again in any case, since the password changes which parameters the module shows.
  bool CheckPassword(const QString& Password);

 private:
  // How the module took an edit of the grid, for the status bar: a refused or limited value is
  // said there, with the module's value in the grid. Empty when it took the value as sent.
  QString WrittenText(const TModCtrlCommand& Cmd, const TParameterWrite& Result) const;
  // Runs a memory command under the busy cursor and tells its result in a box; a failure on a
  // closed port is also named in the status bar.
  void RunModuleCommand(const std::function<bool()>& Command, const QString& Done,
                        const QString& Failed);
  int AskImportQuestion(TVDXCommProtMsgKind Kind);
  int SelectModule(const std::vector<std::string>& Ids);
  void ShowUnknownCommands(const std::vector<std::string>& Names);

  TVDXModCommProt& FProt;
  TVDXParamList& FList;
  THost FHost;
};

}  // namespace vdx::ui
