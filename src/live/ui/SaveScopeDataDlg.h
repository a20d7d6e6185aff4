// The recording dialog: the name of the file the oscilloscope appends its samples to while it
// runs; an empty name means no recording. It lives for the whole run.
#pragma once

#include <QDialog>

class QLineEdit;
class QToolButton;

namespace vdx::ui {

class TSaveScopeDataDlg : public QDialog {
 public:
  explicit TSaveScopeDataDlg(QWidget* Parent = nullptr);

  // Edits FileName; true with the edited name on OK. Cancel keeps FileName and forgets the edit.
  bool Execute(QString& FileName);
  // Where the file dialog starts when the edit names no existing folder.
  void SetStartFolder(const QString& Folder) { FStartFolder = Folder; }

  QLineEdit* EdtFilename = nullptr;
  QToolButton* SBtnFilename = nullptr;

 private:
  void SBtnFilenameClick();

  QString FStartFolder;
};

}  // namespace vdx::ui
