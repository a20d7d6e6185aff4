// vdxtool: the desktop start-up and service tool.
//   --demo            start a virtual module in this process and preselect its port
//   --port PATH       add a serial device (or pseudo-terminal) to the port list
//   --screenshot FILE after start-up (with --demo: after connecting and identifying) save the
//                     window as a PNG and quit
//   --page NAME       with --screenshot: show page "monitor", "scope" or "terminal" for two
//                     seconds first, so live values are on it
//   --size WxH        with --screenshot: the window's size, e.g. 800x600
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/ui/DemoModule.h"
#include "app/ui/MainForm.h"
#include "base/ToolDataFolders.h"
#include "base/ui/GettextTranslator.h"
#include "comm/ComPort.h"
#include "comm/SerialPortList.h"

namespace {

// High scheduling priority keeps the polling intervals; without the right to raise it the
// tool runs at normal priority.
void RaiseProcessPriority() { setpriority(PRIO_PROCESS, 0, -10); }

void SaveScreenshot(vdx::ui::TVDXMainForm& Form, const QString& FileName) {
  QApplication::processEvents();
  const bool Saved = Form.grab().save(FileName, "PNG");
  if (!Saved) std::fprintf(stderr, "vdxtool: cannot write %s\n", qPrintable(FileName));
  QApplication::exit(Saved ? 0 : 1);
}

// Runs Then once the window's connect or identify has ended.
void WhenLinkIdle(vdx::ui::TVDXMainForm& Form, const std::function<void()>& Then) {
  if (!Form.LinkJobRunning()) {
    Then();
    return;
  }
  QTimer::singleShot(50, &Form, [&Form, Then] { WhenLinkIdle(Form, Then); });
}

void ShowPageAndSave(vdx::ui::TVDXMainForm& Form, const QString& FileName, const QString& Page);

void TakeScreenshot(vdx::ui::TVDXMainForm& Form, const QString& FileName, bool Identify,
                    const QString& Page) {
  if (!Identify) {
    ShowPageAndSave(Form, FileName, Page);
    return;
  }
  Form.findChild<QAction*>(QStringLiteral("ConnectAct"))->trigger();
  WhenLinkIdle(Form, [&Form, FileName, Page] {
    Form.findChild<QAction*>(QStringLiteral("IdentifyAct"))->trigger();
    WhenLinkIdle(Form, [&Form, FileName, Page] { ShowPageAndSave(Form, FileName, Page); });
  });
}

void ShowPageAndSave(vdx::ui::TVDXMainForm& Form, const QString& FileName, const QString& Page) {
  // The screenshots show the pages as the tool bar's buttons bring them up.
  const QString Name = Page == QLatin1String("monitor")    ? QStringLiteral("ShowMonitorAct")
                       : Page == QLatin1String("scope")    ? QStringLiteral("ShowScopeAct")
                       : Page == QLatin1String("terminal") ? QStringLiteral("ShowTerminalAct")
                                                           : QString();
  QAction* Show = Name.isEmpty() ? nullptr : Form.findChild<QAction*>(Name);
  if (!Show) {
    SaveScreenshot(Form, FileName);
    return;
  }
  Show->trigger();
  QTimer::singleShot(2000, &Form, [&Form, FileName] { SaveScreenshot(Form, FileName); });
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  QApplication App(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(VDX_VERSION));
  // The desktop entry's name, so that the desktop shows the window with the tool's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.xavo.vdxtool"));

  // Translations before any widget: the toolkit's texts and the port layer's messages.
  const std::string LocaleDir = vdx::LocaleFolder();
  vdx::ui::TGettextTranslator Translator(QString::fromStdString(LocaleDir));
  QApplication::installTranslator(&Translator);
  vdx::BindPortMessages(LocaleDir);
  RaiseProcessPriority();

  QCommandLineParser Parser;
  Parser.setApplicationDescription(QStringLiteral("Start-up and service tool"));
  Parser.addHelpOption();
  Parser.addVersionOption();
  const QCommandLineOption DemoOption(QStringLiteral("demo"),
                                      QStringLiteral("Start a virtual module and use its port."));
  const QCommandLineOption PortOption(QStringLiteral("port"),
                                      QStringLiteral("Add a serial device to the port list."),
                                      QStringLiteral("PATH"));
  const QCommandLineOption ShotOption(QStringLiteral("screenshot"),
                                      QStringLiteral("Save the window as a PNG file and quit."),
                                      QStringLiteral("FILE"));
  const QCommandLineOption PageOption(QStringLiteral("page"),
                                      QStringLiteral("Page shown for the screenshot."),
                                      QStringLiteral("NAME"));
  const QCommandLineOption SizeOption(QStringLiteral("size"),
                                      QStringLiteral("Window size for the screenshot."),
                                      QStringLiteral("WIDTHxHEIGHT"));
  Parser.addOptions({DemoOption, PortOption, ShotOption, PageOption, SizeOption});
  Parser.process(App);

  QString Preselect;
  for (const QString& Path : Parser.values(PortOption))
    Preselect = QString::fromStdString(vdx::AddTransientPort(Path.toStdString()));

  std::unique_ptr<vdx::ui::TDemoModule> Demo;
  if (Parser.isSet(DemoOption)) {
    Demo = std::make_unique<vdx::ui::TDemoModule>();
    std::string Error;
    if (!Demo->Start(Error)) {
      std::fprintf(stderr, "vdxtool: the virtual module cannot start: %s\n", Error.c_str());
      return 1;
    }
    Preselect = QString::fromStdString(Demo->PortName());
  }

  vdx::ui::TVDXMainForm Form;
  if (Parser.isSet(SizeOption)) {
    const QStringList Size = Parser.value(SizeOption).split(QLatin1Char('x'));
    if (Size.size() != 2 || Size[0].toInt() <= 0 || Size[1].toInt() <= 0) {
      std::fprintf(stderr, "vdxtool: --size wants WIDTHxHEIGHT, e.g. 800x600\n");
      return 1;
    }
    Form.resize(Size[0].toInt(), Size[1].toInt());
  }
  Form.show();
  if (!Preselect.isEmpty()) Form.PreselectPort(Preselect);

  if (Parser.isSet(ShotOption)) {
    const QString FileName = Parser.value(ShotOption);
    const bool Identify = Demo != nullptr;
    const QString Page = Parser.value(PageOption);
    QTimer::singleShot(0, &Form, [&Form, FileName, Identify, Page] {
      TakeScreenshot(Form, FileName, Identify, Page);
    });
  }
  return App.exec();
}
