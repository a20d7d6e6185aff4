/*
 * Builds and runs a fixed-size modal dialog in which the user types or picks the name of the
 * recording file. Execute loads the caller's name into the edit, runs the dialog modally and hands
 * back the edited text, trimmed of surrounding blanks, only on OK. The tool button opens a
 * save-file request that starts at the edited file's folder when that folder exists, and otherwise
 * at the folder given to SetStartFolder.
 */
#include "live/ui/SaveScopeDataDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/ui/FileDialogs.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/Glyphs.h"

namespace vdx::ui {

TSaveScopeDataDlg::TSaveScopeDataDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("SaveScopeDataDlg"));
  setWindowTitle(ToolText("Oscilloscope Recording"));
  setFixedSize(316, 130);
  auto* Bevel = new QFrame(this);
  Bevel->setFrameShape(QFrame::StyledPanel);
  EdtFilename = new QLineEdit(Bevel);
  EdtFilename->setObjectName(QStringLiteral("EdtFilename"));
  EdtFilename->setFixedWidth(245);
  auto* Label = new QLabel(QStringLiteral("Save (real time) to file"), Bevel);
  Label->setBuddy(EdtFilename);
  SBtnFilename = new QToolButton(Bevel);
  SBtnFilename->setObjectName(QStringLiteral("SBtnFilename"));
  SBtnFilename->setIcon(GlyphIcon(TGlyph::OpenTerminal));
  SBtnFilename->setAccessibleName(ToolText("Choose file"));
  SBtnFilename->setToolTip(SBtnFilename->accessibleName());
  // The lambda calls the private click handler, so no slot declaration is needed.
  connect(SBtnFilename, &QToolButton::clicked, this, [this] { SBtnFilenameClick(); });
  auto* Grid = new QGridLayout(Bevel);
  Grid->addWidget(Label, 0, 0, 1, 2);
  Grid->addWidget(EdtFilename, 1, 0);
  Grid->addWidget(SBtnFilename, 1, 1);

  // The toolkit's own buttons, in the language the user's locale picks.
  auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // As the default button, OK is what Enter in the filename edit triggers.
  Buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* Layout = new QVBoxLayout(this);
  Layout->addWidget(Bevel);
  Layout->addWidget(Buttons);
}

bool TSaveScopeDataDlg::Execute(QString& FileName) {
  EdtFilename->setText(FileName);
  if (exec() != QDialog::Accepted) {
    // Puts the caller's name back in the edit, so what is left over in the edit after a cancel is
    // never the edited text.
    EdtFilename->setText(FileName);
    return false;
  }
  // An entry of blanks alone becomes an empty name.
  FileName = EdtFilename->text().trimmed();
  return true;
}

void TSaveScopeDataDlg::SBtnFilenameClick() {
  // A new file is as welcome as an existing one: samples are appended, nothing is replaced.
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdSave;
  Request.Filters = {QStringLiteral("Modulparameter (*.txt)")};
  Request.DefaultSuffix = QStringLiteral("txt");
  const QFileInfo Current(EdtFilename->text());
  // An empty edit or a folder that does not exist falls back to the start folder and preselects no
  // file.
  if (!EdtFilename->text().isEmpty() && Current.dir().exists()) {
    Request.Directory = Current.absolutePath();
    Request.SelectFile = Current.absoluteFilePath();
  } else {
    Request.Directory = FStartFolder;
  }
  const QString Name = AskFileName(Request, this);
  // An empty answer leaves the edit as it was.
  if (!Name.isEmpty()) EdtFilename->setText(Name);
}

}  // namespace vdx::ui
