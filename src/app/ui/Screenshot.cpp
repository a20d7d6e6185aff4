#include "app/ui/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/DemoModule.h"
#include "app/ui/MainForm.h"
#include "base/ui/DropDownComboBox.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommands.h"
#include "live/ui/ScopeControls.h"
#include "live/ui/ScopeCursorDlg.h"
#include "live/ui/ScopePage.h"
#include "live/ui/StepTestDlg.h"
#include "params/ParameterFiles.h"
#include "params/ui/CompareDlg.h"
#include "params/ui/ParamList.h"
#include "params/ui/ParamListEditDlg.h"
#include "service/ui/FWUpdateDlg.h"

namespace vdx::ui {
namespace {

// Live values arrive for this long before a page with them is saved.
constexpr int kLiveMs = 2000;
// The manual viewer renders its pages in this time.
constexpr int kManualMs = 1000;
// A step that never ends must not hold up the build that takes the pictures.
constexpr int kTimeoutMs = 30000;

// The input dialog's pages and the demo module's parameter each of them is shown with.
struct TInputPage {
  const char* Page;
  const char* Parameter;
};
constexpr TInputPage kInputPages[] = {{"input-text", "MODE"},
                                      {"input-number", "RA"},
                                      {"input-analogue", "AIN:X"},
                                      {"input-curve", "CC"}};

void Fail(const QString& Why) {
  std::fprintf(stderr, "vdxtool: %s\n", qPrintable(Why));
  QApplication::exit(1);
}

QAction* Action(TVDXMainForm& Form, const char* Name) {
  return Form.findChild<QAction*>(QLatin1String(Name));
}

bool Save(QWidget& Widget, const QString& FileName) {
  QApplication::processEvents();
  const bool Saved = Widget.grab().save(FileName, "PNG");
  if (!Saved) std::fprintf(stderr, "vdxtool: cannot write %s\n", qPrintable(FileName));
  return Saved;
}

void SaveWindowAfter(TVDXMainForm& Form, const QString& FileName, int Milliseconds) {
  QTimer::singleShot(Milliseconds, &Form,
                     [&Form, FileName] { QApplication::exit(Save(Form, FileName) ? 0 : 1); });
}

// Runs Open, which shows a modal dialog of type D, and Steps in the dialog once it is shown;
// Steps closes it. Any other dialog that comes up instead is closed. False when no D showed.
template <typename D>
bool InDialog(const std::function<void()>& Open, const std::function<void(D&)>& Steps) {
  auto Shown = std::make_shared<bool>(false);
  QTimer::singleShot(0, qApp, [Shown, Steps] {
    QWidget* Modal = QApplication::activeModalWidget();
    if (auto* Dlg = dynamic_cast<D*>(Modal)) {
      *Shown = true;
      Steps(*Dlg);
    } else if (Modal) {
      Modal->close();
    }
  });
  Open();
  return *Shown;
}

// Opens the dialog, lets Prepare fill it, saves it and closes it; then ends the application.
template <typename D>
void SaveDialog(const std::function<void()>& Open, const QString& FileName,
                const std::function<void(D&)>& Prepare = {}) {
  auto Saved = std::make_shared<bool>(false);
  const bool Shown = InDialog<D>(Open, [Saved, FileName, Prepare](D& Dlg) {
    if (Prepare) Prepare(Dlg);
    *Saved = Save(Dlg, FileName);
    Dlg.reject();
  });
  if (!Shown) return Fail(QStringLiteral("the dialog did not open"));
  QApplication::exit(*Saved ? 0 : 1);
}

// The input dialog for one parameter, opened from its row of the parameter list.
void SaveInputDialog(TVDXMainForm& Form, const std::string& Parameter, const QString& FileName) {
  TVDXParamList& List = Form.ParamList();
  QTableWidget* Grid = List.ParamGrid();
  int Row = 0;
  while (Row < Grid->rowCount() &&
         !(List.RowCommand(Row) && List.RowCommand(Row)->Name == Parameter))
    ++Row;
  if (Row == Grid->rowCount())
    return Fail(QStringLiteral("the parameter list has no %1").arg(Parameter.c_str()));
  Grid->setCurrentCell(Row, 1);
  SaveDialog<TParamListEditDlgForm>([&List] { List.EditCurrentRow(); }, FileName);
}

// The compare dialog against the module's parameters as saved to a file before three of them
// were changed; two of the differences are ticked for writing.
void SaveCompareDialog(TVDXMainForm& Form, TDemoModule* Demo, const QString& FileName) {
  if (!Demo) return Fail(QStringLiteral("page compare needs --demo"));
  QTemporaryDir Folder;
  const QString Saved = Folder.filePath(QStringLiteral("saved.vdx"));
  if (!Folder.isValid() || !TParameterFiles(Form.ModProt()).ExportVdxFile(Saved.toStdString()))
    return Fail(QStringLiteral("cannot save the module's parameters"));
  sim::TModuleSim& Module = Demo->Module();
  Module.SetParameterValue("RA", Module.ParameterValue("RA") == "250" ? "300" : "250");
  Module.SetParameterValue("CC:3", "3000 1500");
  Module.SetParameterValue("CURRENT", Module.ParameterValue("CURRENT") == "1200" ? "1000" : "1200");
  Action(Form, "ShowParamlistAct")->trigger();  // the list reads the module's values again

  const TFileDialogHandler Before =
      SetFileDialogHandler([Saved](const TFileDialogRequest&) { return Saved; });
  SaveDialog<TCompareDlg>([&Form] { Action(Form, "MMICompareFile")->trigger(); }, FileName,
                          [](TCompareDlg& Dlg) {
                            Dlg.SetTicked("RA", true);
                            Dlg.SetTicked("CC", true);
                          });
  SetFileDialogHandler(Before);
}

// The firmware update dialog past its key page, as the service key combination opens it.
void SaveFirmwareDialog(TVDXMainForm& Form, const QString& FileName) {
  SaveDialog<TFWUpdateDlg>([&Form] { Action(Form, "MMIFirmwareUpdate")->trigger(); }, FileName,
                           [](TFWUpdateDlg& Dlg) {
                             QKeyEvent Key(QEvent::KeyPress, TFWUpdateDlg::kUnlockChord.key(),
                                           TFWUpdateDlg::kUnlockChord.keyboardModifiers());
                             QApplication::sendEvent(Dlg.Controls().LBoxSecKeyInput, &Key);
                           });
}

// The manual in its viewer, as the Help menu opens it; fails when the tool does not find it.
void SaveManual(TVDXMainForm& Form, const QString& FileName) {
  QTimer::singleShot(0, qApp, [] {
    if (QWidget* Message = QApplication::activeModalWidget()) Message->close();
  });
  Action(Form, "MMIManual")->trigger();
  QWidget* Viewer = Form.findChild<QWidget*>(QStringLiteral("WebBrowserDlg"));
  if (!Viewer || !Viewer->isVisible()) return Fail(QStringLiteral("the manual did not open"));
  QTimer::singleShot(kManualMs, Viewer,
                     [Viewer, FileName] { QApplication::exit(Save(*Viewer, FileName) ? 0 : 1); });
}

// Page Scope sampling the first three process values on a time base the shot's wait fills.
void StartScope(TVDXMainForm& Form) {
  Action(Form, "ShowScopeAct")->trigger();
  const TScopeControls& C = Form.ScopePage().Controls();
  for (int N = 0; N < 3; ++N) {
    TDropDownComboBox* Signal = C.CBChCustSignal[N];
    Signal->showPopup();  // the list is filled as it opens; a value shown is not offered again
    Signal->hidePopup();
    if (Signal->count() < 2) continue;
    Signal->setCurrentIndex(1);
    emit Signal->activated(1);
  }
  const int Scale = C.CBCustTimeScale->findText(QStringLiteral("200"));
  if (Scale >= 0) {
    C.CBCustTimeScale->setCurrentIndex(Scale);
    emit C.CBCustTimeScale->activated(Scale);
  }
  C.BtnStart->click();
}

// Both cursor pairs on, chosen in the cursor dialog of the plot's context menu.
void ShowCursors(TVDXMainForm& Form) {
  TScopePage& Page = Form.ScopePage();
  InDialog<TScopeCursorDlg>([&Page] { Page.CursorItem()->trigger(); },
                            [](TScopeCursorDlg& Dlg) {
                              Dlg.CBAmplitude->setChecked(true);
                              Dlg.CBTime->setChecked(true);
                              Dlg.accept();
                            });
}

// A finished step test on the demo's plant: two steps of RC:910, the actual value X lagging
// behind the setpoint W.
void SaveStepTestDialog(TVDXMainForm& Form, const QString& FileName) {
  SaveDialog<TStepTestDlg>(
      [&Form] { Action(Form, "MMIStepTest")->trigger(); }, FileName,
      [](TStepTestDlg& Dlg) {
        Dlg.ChannelBox(0)->setCurrentText(QStringLiteral("X"));
        Dlg.ChannelBox(1)->setCurrentText(QStringLiteral("W"));
        Dlg.HoldEdit()->setValue(2500);
        Dlg.StepsEdit()->setValue(2);
        const TMessageHandler Before = SetMessageHandler(
            [](TMessageKind, const QString&, TMessageButtons) { return QMessageBox::Yes; });
        Dlg.StartTest();
        while (Dlg.Running()) QApplication::processEvents(QEventLoop::AllEvents, 50);
        SetMessageHandler(Before);
      });
}

void ShowPageAndSave(TVDXMainForm& Form, TDemoModule* Demo, const QString& FileName,
                     const QString& Page) {
  for (const TInputPage& Input : kInputPages)
    if (Page == QLatin1String(Input.Page)) return SaveInputDialog(Form, Input.Parameter, FileName);
  if (Page == QLatin1String("compare")) return SaveCompareDialog(Form, Demo, FileName);
  if (Page == QLatin1String("firmware")) return SaveFirmwareDialog(Form, FileName);
  if (Page == QLatin1String("steptest")) return SaveStepTestDialog(Form, FileName);
  if (Page == QLatin1String("manual")) return SaveManual(Form, FileName);
  if (Page == QLatin1String("scope") || Page == QLatin1String("scope-cursors")) {
    StartScope(Form);
    if (Page == QLatin1String("scope-cursors"))
      QTimer::singleShot(kLiveMs - 500, &Form, [&Form] { ShowCursors(Form); });
    return SaveWindowAfter(Form, FileName, kLiveMs);
  }
  // The other pages as the tool bar's buttons bring them up.
  if (Page == QLatin1String("monitor") || Page == QLatin1String("terminal")) {
    Action(Form, Page == QLatin1String("monitor") ? "ShowMonitorAct" : "ShowTerminalAct")
        ->trigger();
    return SaveWindowAfter(Form, FileName, kLiveMs);
  }
  SaveWindowAfter(Form, FileName, 0);
}

// Runs Then once the window's connect or identify has ended.
void WhenLinkIdle(TVDXMainForm& Form, const std::function<void()>& Then) {
  if (!Form.LinkJobRunning()) return Then();
  QTimer::singleShot(50, &Form, [&Form, Then] { WhenLinkIdle(Form, Then); });
}

}  // namespace

QStringList ScreenshotPages() {
  QStringList Pages{QStringLiteral("monitor"), QStringLiteral("scope"),
                    QStringLiteral("scope-cursors"), QStringLiteral("terminal")};
  for (const TInputPage& Input : kInputPages) Pages << QLatin1String(Input.Page);
  return Pages << QStringLiteral("compare") << QStringLiteral("firmware")
               << QStringLiteral("steptest") << QStringLiteral("manual");
}

void TakeScreenshot(TVDXMainForm& Form, TDemoModule* Demo, const QString& FileName,
                    const QString& Page) {
  QTimer::singleShot(kTimeoutMs, &Form, [] { Fail(QStringLiteral("the screenshot timed out")); });
  QTimer::singleShot(0, &Form, [&Form, Demo, FileName, Page] {
    if (!Demo) return ShowPageAndSave(Form, Demo, FileName, Page);
    Action(Form, "ConnectAct")->trigger();
    WhenLinkIdle(Form, [&Form, Demo, FileName, Page] {
      Action(Form, "IdentifyAct")->trigger();
      WhenLinkIdle(Form, [&Form, Demo, FileName, Page] {
        if (!Form.ModProt().ModuleDataValid())
          return Fail(QStringLiteral("the virtual module was not identified"));
        ShowPageAndSave(Form, Demo, FileName, Page);
      });
    });
  });
}

}  // namespace vdx::ui
