// vdxtool: the desktop start-up and service tool.
//   --demo            start a virtual module in this process and preselect its port
//   --port PATH       add a serial device (or pseudo-terminal) to the port list
//   --screenshot FILE after start-up (with --demo: after connecting and identifying) save the
//                     window as a PNG and quit
//   --page NAME       with --screenshot: what to save instead of the window as it starts:
//                     "monitor", "scope", "scope-cursors" (scope with both cursor pairs) or
//                     "terminal" after two seconds of live values; the input dialog of one
//                     parameter: "input-text", "input-number", "input-analogue", "input-curve";
//                     the "compare" dialog against a file of the module's parameters saved
//                     before three were changed; the "firmware" update dialog; the
//                     "steptest" dialog after two steps on the virtual module's plant; the
//                     "manual" in its viewer
//   --size WxH        with --screenshot: the window's size, e.g. 800x600
#include <sys/resource.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <clocale>
#include <cstdio>
#include <memory>

#include "app/ui/DemoModule.h"
#include "app/ui/MainForm.h"
#include "app/ui/Screenshot.h"
#include "base/ToolDataFolders.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "comm/ComPort.h"
#include "comm/SerialPortList.h"

namespace {

// High scheduling priority keeps the polling intervals; without the right to raise it the
// tool runs at normal priority.
void RaiseProcessPriority() { setpriority(PRIO_PROCESS, 0, -10); }

const QCommandLineOption DemoOption(QStringLiteral("demo"),
                                    QStringLiteral("Start a virtual module and use its port."));
const QCommandLineOption PortOption(QStringLiteral("port"),
                                    QStringLiteral("Add a serial device to the port list."),
                                    QStringLiteral("PATH"));
const QCommandLineOption ShotOption(QStringLiteral("screenshot"),
                                    QStringLiteral("Save the window as a PNG file and quit."),
                                    QStringLiteral("FILE"));
const QCommandLineOption PageOption(
    QStringLiteral("page"),
    QStringLiteral("Page or dialog saved instead of the window: %1.")
        .arg(vdx::ui::ScreenshotPages().join(", ")),
    QStringLiteral("NAME"));
const QCommandLineOption SizeOption(QStringLiteral("size"),
                                    QStringLiteral("Window size for the screenshot."),
                                    QStringLiteral("WIDTHxHEIGHT"));

// Parses the command line; --help and --version print their text and end the program.
void ParseCommandLine(QCommandLineParser& Parser, const QCoreApplication& App) {
  Parser.setApplicationDescription(QStringLiteral("Start-up and service tool"));
  Parser.addHelpOption();
  Parser.addVersionOption();
  Parser.addOptions({DemoOption, PortOption, ShotOption, PageOption, SizeOption});
  Parser.process(App);
}

// --help and --version need no display: they are answered before the window system is opened.
void AnswerTextOptions(int argc, char** argv) {
  for (int I = 1; I < argc; ++I) {
    const QByteArray Arg(argv[I]);
    if (Arg == "-h" || Arg == "-?" || Arg == "--help" || Arg == "--help-all" || Arg == "-v" ||
        Arg == "--version") {
      QCoreApplication Core(argc, argv);
      QCoreApplication::setApplicationVersion(QStringLiteral(VDX_VERSION));
      QCommandLineParser Parser;
      ParseCommandLine(Parser, Core);
    }
  }
}

// A screenshot is taken without anyone at the screen: messages go to standard error and are
// answered as Esc would answer them.
void TellMessagesOnStandardError() {
  vdx::ui::SetMessageHandler(
      [](vdx::ui::TMessageKind, const QString& Text, vdx::ui::TMessageButtons Buttons) {
        std::fprintf(stderr, "vdxtool: %s\n", qPrintable(Text));
        return Buttons == vdx::ui::TMessageButtons::Ok      ? QMessageBox::Ok
               : Buttons == vdx::ui::TMessageButtons::YesNo ? QMessageBox::No
                                                            : QMessageBox::Cancel;
      });
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  AnswerTextOptions(argc, argv);
  QApplication App(argc, argv);
  QApplication::setApplicationVersion(QStringLiteral(VDX_VERSION));
  // The desktop entry's name, so that the desktop shows the window with the tool's icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.xavo.vdxtool"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.xavo.vdxtool")));

  // Translations before any widget: the toolkit's texts and the port layer's messages.
  const std::string LocaleDir = vdx::LocaleFolder();
  vdx::ui::TGettextTranslator Translator(QString::fromStdString(LocaleDir));
  QApplication::installTranslator(&Translator);
  vdx::BindPortMessages(LocaleDir);
  RaiseProcessPriority();

  QCommandLineParser Parser;
  ParseCommandLine(Parser, App);
  const QStringList Pages = vdx::ui::ScreenshotPages();
  const QString Page = Parser.value(PageOption);
  if (!Page.isEmpty() && !Pages.contains(Page)) {
    std::fprintf(stderr, "vdxtool: --page takes one of: %s\n", qPrintable(Pages.join(", ")));
    return 1;
  }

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

  if (Parser.isSet(ShotOption)) TellMessagesOnStandardError();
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

  if (Parser.isSet(ShotOption))
    vdx::ui::TakeScreenshot(Form, Demo.get(), Parser.value(ShotOption), Page);
  return App.exec();
}
