// The parameter page's file actions: the module's parameters exported to, imported from and
// compared with a parameter file (".par" or ".vdx" by its extension), and a command list file
// worked on offline. Each asks for the file name, runs the operation under the busy cursor and
// tells the result; the main window wires its buttons and menu items here.
#pragma once

#include <QString>
#include <functional>

#include "base/ui/FileDialogs.h"

class QWidget;

namespace vdx {
class TParameterFiles;
}

namespace vdx::ui {

class TParameterFileActions {
 public:
  struct TContext {
    QWidget* DialogParent = nullptr;           // owns the file dialogs
    std::function<QString()> Folder;           // where the file dialogs start
    std::function<void(const QString&)> Used;  // a parameter file was used (its folder is kept)
    std::function<void(const QString&)> ShowStatus;  // a word in the status bar
    std::function<bool()> ShowDecimals;              // values are shown with their decimals
  };

  TParameterFileActions(TParameterFiles& Files, TContext Context);

  // A file dialog for a parameter file of either format, the command list file preselected.
  TFileDialogRequest ParaFileRequest(TFileDialogRequest::TKind Kind) const;

  // Saves the module's data in a parameter file; data that would be refused are refused
  // before a name is asked for.
  void Export();
  // Writes a parameter file's values into the module; a legacy file of another module type is
  // loaded after a question. Values the module did not take are told.
  void Import();
  enum class TOfflineLoad { Cancelled, Loaded, Failed };
  // With the port closed: takes a module's command lists from a command list file.
  TOfflineLoad LoadOffline();
  // Saves the lists (the module's or those loaded offline) in a command list file.
  void SaveOffline();
  // Shows the module's parameters (online, or the lists loaded offline) beside a ".vdx" module
  // or a ".par" file in the compare dialog.
  void Compare();

 private:
  // A file dialog for a command list file worked on offline.
  TFileDialogRequest OfflineRequest(TFileDialogRequest::TKind Kind) const;
  // False, with the reason in the status bar, when the data are not to be saved.
  bool ReadyToSave();
  // Saves with Save under the busy cursor and tells the result.
  void SaveTo(const QString& FileName, const std::function<bool(const std::string&)>& Save);
  void ShowNotSaved();

  TParameterFiles& FFiles;
  TContext FContext;
  QString FLastImportFile;
};

}  // namespace vdx::ui
