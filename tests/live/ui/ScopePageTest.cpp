// Page "Scope" on its own: what the signal lists offer, the limits and their rules, the time
// scale, the trigger's controls, level and state, Start and Stop as the window allows them, the
// recording dialog and the recording file behind Start and behind a channel's binding.
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>
#include <array>
#include <optional>

#include "TestPaths.h"
#include "UiFixture.h"
#include "base/ui/DropDownComboBox.h"
#include "base/ui/GettextTranslator.h"
#include "comm/ModCommProt.h"
#include "comm/ModCommands.h"
#include "live/ui/SaveScopeDataDlg.h"
#include "live/ui/ScopePage.h"
#include "live/ui/VDXScope.h"

using namespace vdx;
using namespace vdx::testing;
using namespace vdx::ui;

namespace {

// Types Text into Box as the user does and ends with Return.
void TypeInto(QComboBox* Box, const QString& Text) {
  QLineEdit* Edit = Box->lineEdit();
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_Backspace);
  QTest::keyClicks(Edit, Text);
  QTest::keyClick(Edit, Qt::Key_Return);
}

// Picks item I of Box as the user does.
void Choose(QComboBox* Box, int I) {
  Box->setCurrentIndex(I);
  emit Box->activated(I);
}

QStringList Items(const QComboBox* Box) {
  QStringList List;
  for (int I = 0; I < Box->count(); ++I) List << Box->itemText(I);
  return List;
}

// The locale Qt reads and writes numbers in while this lives.
class TNumberLocale {
 public:
  explicit TNumberLocale(const QString& Name) { QLocale::setDefault(QLocale(Name)); }
  ~TNumberLocale() { QLocale::setDefault(FBefore); }

 private:
  QLocale FBefore;
};

// Types Text into the trigger level as the user does and ends with Return.
void TypeLevel(QLineEdit* Edit, const QString& Text) {
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_Backspace);
  QTest::keyClicks(Edit, Text);
  QTest::keyClick(Edit, Qt::Key_Return);
}

// A recording file's header blocks and data lines as a reader splits them: a header is the
// line between two lines of 63 "="; the time stamp takes 23 characters, then each channel 10.
struct TRecordingFile {
  struct TBlock {
    QStringList Names;
    QList<QStringList> Lines;
  };
  QList<TBlock> Blocks;

  explicit TRecordingFile(const QString& Name) {
    QFile F(Name);
    if (!F.open(QIODevice::ReadOnly)) return;
    const QString Rule(63, QLatin1Char('='));
    bool InHeader = false;
    for (QString Line : QString::fromLatin1(F.readAll()).split(QStringLiteral("\r\n"))) {
      if (Line == Rule) {
        InHeader = !InHeader;
        if (InHeader) Blocks << TBlock();
      } else if (!Line.isEmpty() && !Blocks.isEmpty()) {
        QStringList Columns;
        for (int At = 23; At < Line.size(); At += 10) Columns << Line.mid(At, 10).trimmed();
        if (InHeader)
          Blocks.back().Names = Columns;
        else
          Blocks.back().Lines << Columns;
      }
    }
  }
  QList<QStringList> Headers() const {
    QList<QStringList> List;
    for (const TBlock& B : Blocks) List << B.Names;
    return List;
  }
};

// The language gettext picks for messages while this lives.
class TMessageLanguage {
 public:
  explicit TMessageLanguage(const QByteArray& Language) : FBefore(qgetenv("LANGUAGE")) {
    qputenv("LANGUAGE", Language);
  }
  ~TMessageLanguage() { qputenv("LANGUAGE", FBefore); }

 private:
  QByteArray FBefore;
};

// The page on a bare window whose oscilloscope knows the process values A, B, C, D (no module
// needed); the host's answers are the rig's fields.
struct TScopeRig {
  explicit TScopeRig(bool FreeLimits = false) {
    TScopeOptions Options;
    Options.FreeLimits = FreeLimits;
    Page.ApplyOptions(Options);
    TModProcessData List;
    for (const char* Name : {"A", "B", "C", "D"}) {
      auto Cmd = std::make_unique<TModProcCommand>();
      Cmd->Name = Name;
      List.Add(std::move(Cmd));
    }
    Page.Scope().Model().SetProcessData(&List);
    Window.show();
  }
  TScopePageHost Host() {
    TScopePageHost H;
    H.Shown = [this] { return Shown; };
    H.MayStart = [this] { return MayStart; };
    H.DialogFolder = [] { return QDir::tempPath(); };
    H.ShowReadings = [this](const QString& Amplitude, const QString& Time) {
      Readings = {Amplitude, Time};
    };
    H.ShowStatus = [this](const QString& Text) { Status << Text; };
    return H;
  }
  const TScopeControls& C() const { return Controls; }
  QStringList Offered(int N) {
    TDropDownComboBox* Box = C().CBChCustSignal[N - 1];
    Box->showPopup();
    Box->hidePopup();
    QStringList Items;
    for (int I = 0; I < Box->count(); ++I) Items << Box->itemText(I);
    return Items;
  }

  TMessageLog Messages;
  bool Shown = true;
  bool MayStart = true;
  QStringList Readings;
  QStringList Status;
  QWidget Window;
  TScopeControls Controls = BuildScopeControls(&Window);
  QWidget* PaintBox = new QWidget(&Window);
  TVDXModCommProt Prot;
  TScopePage Page{Prot, Controls, PaintBox, &Window, Host()};
};

}  // namespace

class ScopePageTest : public QObject {
  Q_OBJECT

 private slots:
  void signalListsAndBinding() {
    TScopeRig R;
    QCOMPARE(R.Offered(2), (QStringList{"---", "A", "B", "C", "D"}));
    TypeInto(R.C().CBChCustSignal[0], QStringLiteral("A"));
    QCOMPARE(R.Page.Scope().Channel(1).Signal(), std::string("A"));
    // A value on one channel is offered nowhere, its own channel included.
    QCOMPARE(R.Offered(2), (QStringList{"---", "B", "C", "D"}));
    QCOMPARE(R.Offered(1), (QStringList{"---", "B", "C", "D"}));
    // A name not offered falls back to "---" and unbinds; a choice resets the limits.
    TypeInto(R.C().CBChCustMax[1], QStringLiteral("5000"));
    TypeInto(R.C().CBChCustSignal[1], QStringLiteral("A"));
    QCOMPARE(R.C().CBChCustSignal[1]->currentText(), QStringLiteral("---"));
    QVERIFY(R.Page.Scope().Channel(2).Signal().empty());
    QCOMPARE(R.C().CBChCustMax[1]->currentText(), QStringLiteral("100"));
    QCOMPARE(R.Page.Scope().Channel(2).YScalePerDiv(), int16_t(20));
    // A new process data list resets the selectors' texts and unbinds their channels.
    TModProcessData Empty;
    R.Page.Scope().Model().SetProcessData(&Empty);
    QCOMPARE(R.C().CBChCustSignal[0]->currentText(), QStringLiteral("---"));
    QVERIFY(R.Page.Scope().Channel(1).Signal().empty());
  }

  void limits_data() {
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lowerShown");
    QTest::addColumn<QString>("upperShown");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("offset");
    QTest::newRow("-100..100") << false << "-100"
                               << "100"
                               << "-100"
                               << "100" << 20 << 100;
    QTest::newRow("0..5000") << false << "0"
                             << "5000"
                             << "0"
                             << "5000" << 500 << 0;
    QTest::newRow("-25..75") << false << "-25"
                             << "75"
                             << "-25"
                             << "75" << 10 << 25;
    QTest::newRow("0..0") << false << "0"
                          << "0"
                          << "0"
                          << "0" << 0 << 0;
    QTest::newRow("typed -10 refused") << false << "-10"
                                       << "25"
                                       << "-10"
                                       << "25" << 4 << 10;
    QTest::newRow("typed -15 refused") << false << "-15"
                                       << "25"
                                       << "-100"
                                       << "25" << 13 << 100;
    QTest::newRow("typed -15 manual") << true << "-15"
                                      << "25"
                                      << "-15"
                                      << "25" << 4 << 15;
    QTest::newRow("typed 20 manual") << true << "20"
                                     << "100"
                                     << "20"
                                     << "100" << 8 << 20;
    QTest::newRow("beyond 30000") << true << "0"
                                  << "40000"
                                  << "0"
                                  << "100" << 10 << 0;
    QTest::newRow("not whole") << true << "-2.5"
                               << "100"
                               << "-2.5"
                               << "100" << 10 << 0;
  }
  void limits() {
    QFETCH(bool, manual);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    TScopeRig R(manual);
    TypeInto(R.C().CBChCustMin[0], lower);
    TypeInto(R.C().CBChCustMax[0], upper);
    QTEST(R.C().CBChCustMin[0]->currentText(), "lowerShown");
    QTEST(R.C().CBChCustMax[0]->currentText(), "upperShown");
    QTEST(int(R.Page.Scope().Channel(1).YScalePerDiv()), "scale");
    QTEST(int(R.Page.Scope().Channel(1).YZeroOffset()), "offset");
  }

  // The open list marks the shown value (the start values are set in code, a typed value by
  // hand), or nothing for a value it does not hold; opening it changes neither text nor scale.
  void limitListsMarkTheShownValue() {
    TScopeRig R(true);
    TypeInto(R.C().CBChCustMin[1], QStringLiteral("-15"));
    const struct {
      QComboBox* Box;
      QString Marked;
    } Cases[] = {{R.C().CBChCustMax[0], "100"},
                 {R.C().CBChCustMin[0], "-100"},
                 {R.C().CBChCustMin[1], ""},
                 {R.C().CBCustTimeScale, "1000"}};
    for (const auto& Case : Cases) {
      const QString Shown = Case.Box->currentText();
      Case.Box->showPopup();
      const QModelIndex Current = Case.Box->view()->currentIndex();
      QCOMPARE(Current.data().toString(), Case.Marked);
      const QModelIndexList Selected = Case.Box->view()->selectionModel()->selectedIndexes();
      QCOMPARE(Selected.size(), Case.Marked.isEmpty() ? 0 : 1);
      Case.Box->hidePopup();
      QCOMPARE(Case.Box->currentText(), Shown);
    }
    QCOMPARE(int(R.Page.Scope().Channel(2).YZeroOffset()), 15);
  }

  void limitKeysAndTimeScale() {
    TScopeRig R;
    QLineEdit* Edit = R.C().CBChCustMin[0]->lineEdit();
    Edit->clear();
    QTest::keyClicks(Edit, QStringLiteral("-1a2.x5"));
    QCOMPARE(Edit->text(), QStringLiteral("-12.5"));
    TypeInto(R.C().CBCustTimeScale, QStringLiteral("7"));
    QCOMPARE(R.C().CBCustTimeScale->currentText(), QStringLiteral("1000"));
    TypeInto(R.C().CBCustTimeScale, QStringLiteral("200"));
    QCOMPARE(R.Page.Scope().TimeScalePerDiv(), int16_t(200));
  }

  // Start runs only when the window lets it, the recording shows only on the shown page, Start
  // and Stop show whether the oscilloscope runs also after the page was left and shown again,
  // and the cursor readings go to the window (none when off).
  void startStopAndTheWindowAround() {
    TScopeRig R;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("rec.txt"));
    QTimer::singleShot(0, [&] {
      R.Page.SaveDataDlg().EdtFilename->setText(File);
      R.Page.SaveDataDlg().accept();
    });
    QTest::mouseClick(R.C().SaveToFileButton, Qt::LeftButton);
    R.MayStart = false;
    QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
    QVERIFY(!R.Page.Scope().RunScope() && !QFile::exists(File));
    QVERIFY(R.C().BtnStart->isEnabled() && !R.C().BtnStop->isEnabled());
    R.MayStart = true;
    QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
    QVERIFY(R.Page.Scope().RunScope() && QFile::exists(File));
    QVERIFY(!R.C().BtnStart->isEnabled() && R.C().BtnStop->isEnabled());
    QVERIFY(R.C().LblRecording->isVisible());
    R.Shown = false;
    R.Page.PageChanged(false);
    QVERIFY(!R.C().LblRecording->isVisible());
    // Away from the page the oscilloscope still runs; back on it, Stop stops it.
    QVERIFY(R.Page.Scope().RunScope());
    R.Shown = true;
    R.Page.PageChanged(true);
    QVERIFY(R.C().LblRecording->isVisible());
    QVERIFY(!R.C().BtnStart->isEnabled() && R.C().BtnStop->isEnabled());
    QTest::mouseClick(R.C().BtnStop, Qt::LeftButton);
    QVERIFY(!R.Page.Scope().RunScope());
    R.Shown = false;
    R.Page.PageChanged(false);
    R.Shown = true;
    R.Page.PageChanged(true);
    QVERIFY(R.C().BtnStart->isEnabled() && !R.C().BtnStop->isEnabled());

    R.Page.Scope().SetCursorEnable({ckTime});
    R.Page.RefreshCursorInfo(true);
    QVERIFY(R.Readings.size() == 2 && R.Readings[0].isEmpty());
    QVERIFY2(R.Readings[1].startsWith(QStringLiteral("Cha. 1   t1: ")), qPrintable(R.Readings[1]));
    R.Page.RefreshCursorInfo(false);
    QCOMPARE(R.Readings, (QStringList{QString(), QString()}));
  }

  // A printout its file refuses is reported as failed, not as printed.
  void refusedPrintoutFails() {
    TScopeRig R;
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(QStringLiteral("/nonexistent-folder/scope.pdf"));
    QVERIFY(!R.Page.Print(Printer, QStringLiteral("Maker   - Tool")));
  }

  void recordingDialogChoosesANewFileOrCancels() {
    TScopeRig R;
    TSaveScopeDataDlg& Dlg = R.Page.SaveDataDlg();
    QCOMPARE(Dlg.windowTitle(), QStringLiteral("Oscilloscope Recording"));
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("new.txt"));
    TFileDialogLog Files;
    Files.Answers = {File};
    QTimer::singleShot(0, [&] {
      QTest::mouseClick(Dlg.SBtnFilename, Qt::LeftButton);
      QCOMPARE(Dlg.EdtFilename->text(), File);
      Dlg.reject();
    });
    QTest::mouseClick(R.C().SaveToFileButton, Qt::LeftButton);
    // A save dialog: it takes a name that does not exist yet and adds ".txt".
    QCOMPARE(int(Files.Requests.size()), 1);
    QCOMPARE(Files.Requests[0].Kind, TFileDialogRequest::fdSave);
    QCOMPARE(Files.Requests[0].DefaultSuffix, QStringLiteral("txt"));
    QCOMPARE(Files.Requests[0].Filters, QStringList{"Modulparameter (*.txt)"});
    // Cancel forgot the edit: Start records nothing, and the dialog shows the old name again.
    QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
    QVERIFY(!QFile::exists(File));
    QVERIFY(Dlg.EdtFilename->text().isEmpty());
  }

  void toolkitButtonsFollowTheMessageLanguage_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("caption");
    QTest::newRow("English") << QByteArray("en") << "Cancel"
                             << "Oscilloscope Recording";
    QTest::newRow("German") << QByteArray("de") << "Abbrechen"
                            << "Oszilloskop-Aufzeichnung";
  }
  void toolkitButtonsFollowTheMessageLanguage() {
    QFETCH(QByteArray, language);
    const TMessageLanguage Language(language);
    TGettextTranslator Translator(QString::fromStdString(BinDir() + "/locale"));
    QApplication::installTranslator(&Translator);
    TSaveScopeDataDlg Dlg;
    QApplication::removeTranslator(&Translator);
    auto* Buttons = Dlg.findChild<QDialogButtonBox*>();
    QVERIFY(Buttons);
    QTEST(Buttons->button(QDialogButtonBox::Cancel)->text(), "cancel");
    QTEST(Dlg.windowTitle(), "caption");
  }

  void startWritesRecordingHeaders() {
    TScopeRig R;
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("rec.txt"));
    R.Offered(1);
    TypeInto(R.C().CBChCustSignal[0], QStringLiteral("B"));
    QTimer::singleShot(0, [&] {
      R.Page.SaveDataDlg().EdtFilename->setText(File);
      R.Page.SaveDataDlg().accept();
    });
    QTest::mouseClick(R.C().SaveToFileButton, Qt::LeftButton);
    for (int I = 0; I < 2; ++I) {
      QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
      QTest::mouseClick(R.C().BtnStop, Qt::LeftButton);
    }
    QFile F(File);
    QVERIFY(F.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lines = F.readAll().split('\n');
    QCOMPARE(Lines.size(), 9);  // two headers of four lines, each ended by CR LF
    QVERIFY(Lines[2].endsWith("         B       ---       ---       ---\r"));
    QVERIFY(R.Messages.Texts().isEmpty());

    // A file that cannot be created: the error once per Start, and the oscilloscope still runs.
    const QString Missing = Dir.filePath(QStringLiteral("no/rec.txt"));
    const TMessageLanguage English("en");
    QTimer::singleShot(0, [&] {
      R.Page.SaveDataDlg().EdtFilename->setText(Missing);
      R.Page.SaveDataDlg().accept();
    });
    QTest::mouseClick(R.C().SaveToFileButton, Qt::LeftButton);
    const QString Error = "Samples cannot be written to the recording file \"" + Missing +
                          "\"; the oscilloscope goes on sampling.";
    for (int Start = 1; Start <= 2; ++Start) {
      QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
      QCOMPARE(R.Messages.Texts(), QStringList(Start, Error));
      QVERIFY(R.Page.Scope().RunScope());
      QTest::mouseClick(R.C().BtnStop, Qt::LeftButton);
    }
  }

  void triggerControlsAndState() {
    TScopeRig R;
    const TScopeControls& C = R.C();
    TVDXScopeModel& Model = R.Page.Scope().Model();
    // Off: only the mode takes input, and no state is shown.
    QVERIFY(C.CBTriggerMode->isEnabled());
    for (QWidget* W :
         std::initializer_list<QWidget*>{C.CBTriggerSource, C.CBTriggerEdge, C.EdtTriggerLevel,
                                         C.SEdtTriggerPosition, C.BtnTriggerArm})
      QVERIFY(!W->isEnabled());
    QVERIFY(C.LblTriggerState->text().isEmpty());
    Choose(C.CBTriggerMode, 1);
    QCOMPARE(Model.TriggerSettings().Mode, tgNormal);
    QVERIFY(C.EdtTriggerLevel->isEnabled() && C.BtnTriggerArm->isEnabled());
    // A channel without a signal would wait for ever: the state says why.
    QCOMPARE(C.LblTriggerState->text(), QStringLiteral("waiting: Channel 1 shows no signal"));
    R.Offered(1);
    TypeInto(C.CBChCustSignal[0], QStringLiteral("A"));
    QCOMPARE(C.LblTriggerState->text(), QStringLiteral("waiting"));
    C.EdtTriggerLevel->selectAll();
    QTest::keyClicks(C.EdtTriggerLevel, QStringLiteral("-12.5"));
    QTest::keyClick(C.EdtTriggerLevel, Qt::Key_Return);
    C.SEdtTriggerPosition->setValue(90);
    Choose(C.CBTriggerEdge, 2);
    // A range that no longer shows the level says so; a wider one again does not.
    TypeInto(C.CBChCustMin[0], QStringLiteral("0"));
    QCOMPARE(C.LblTriggerState->text(), QStringLiteral("waiting: level outside Channel 1's range"));
    TypeInto(C.CBChCustMin[0], QStringLiteral("-20"));
    QCOMPARE(C.LblTriggerState->text(), QStringLiteral("waiting"));
    TTriggerSettings S = Model.TriggerSettings();
    QCOMPARE(S.Level, -12.5);
    QCOMPARE(S.PreTrigger, 90);
    QCOMPARE(S.Edge, teEither);

    // The module's status bits follow the channels; a bit has its own edges and no level.
    QCOMPARE(Items(C.CBTriggerSource),
             (QStringList{"Channel 1", "Channel 2", "Channel 3", "Channel 4"}));
    for (const char* Name : {"ST:READY", "ST:ERROR"}) {
      auto Bit = std::make_unique<TModStatusBitCommand>();
      Bit->Name = Name;
      R.Prot.StatusInfo().Add(std::move(Bit));
    }
    Model.SetProcessData(nullptr);
    QCOMPARE(Items(C.CBTriggerSource).mid(4), (QStringList{"READY", "ERROR"}));
    Choose(C.CBTriggerSource, 5);
    QCOMPARE(Items(C.CBTriggerEdge), (QStringList{"becomes active", "becomes inactive"}));
    QVERIFY(!C.EdtTriggerLevel->isEnabled());
    S = Model.TriggerSettings();
    QVERIFY(S.Source == skStatusBit && S.StatusBit == 1 && S.BitName == "ERROR");
    QCOMPARE(S.Edge, teRising);  // "either" is not offered for a bit
    QVERIFY(Model.WantsStatusWord());
    // Another module's bits are not the one chosen: the trigger goes back to channel 1.
    Model.SetProcessData(nullptr);
    QCOMPARE(C.CBTriggerSource->currentIndex(), 0);
    QCOMPARE(Model.TriggerSettings().Source, skChannel);
    QCOMPARE(Items(C.CBTriggerEdge), (QStringList{"rising", "falling", "either"}));
    QVERIFY(!Model.WantsStatusWord());
    // Off again: the oscilloscope runs as without a trigger.
    Choose(C.CBTriggerMode, 0);
    QCOMPARE(Model.TriggerState(), tsIdle);
    QVERIFY(C.LblTriggerState->text().isEmpty());
  }

  // The level reads the locale's decimal separator and a point; text that is no number, or a
  // level beyond channel 1's grid, keeps the level in force and says why in the status bar.
  void triggerLevel_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("upper");  // channel 1's upper limit
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("told");
    const QString NoNumber = "The trigger level \"%1\" is not a number; the level stays 5.";
    const QString Outside =
        "The trigger level %1 lies outside the range of channel 1 (%2); the level stays 5.";
    QTest::newRow("German comma") << "de_DE"
                                  << "100"
                                  << "12,5" << 12.5 << "12,5"
                                  << "";
    QTest::newRow("German point") << "de_DE"
                                  << "100"
                                  << "12.5" << 12.5 << "12,5"
                                  << "";
    QTest::newRow("German negative") << "de_DE"
                                     << "100"
                                     << "-0,25" << -0.25 << "-0,25"
                                     << "";
    QTest::newRow("English point") << "en_US"
                                   << "100"
                                   << "12.5" << 12.5 << "12.5"
                                   << "";
    QTest::newRow("English comma") << "en_US"
                                   << "100"
                                   << "12,5" << 5.0 << "5" << NoNumber.arg("12,5");
    QTest::newRow("letters") << "C"
                             << "100"
                             << "12a" << 5.0 << "5" << NoNumber.arg("12a");
    QTest::newRow("nothing") << "C"
                             << "100"
                             << "" << 5.0 << "5" << NoNumber.arg("");
    QTest::newRow("top of the grid") << "C"
                                     << "100"
                                     << "100" << 100.0 << "100"
                                     << "";
    QTest::newRow("above the grid") << "C"
                                    << "100"
                                    << "100.5" << 5.0 << "5" << Outside.arg("100.5", "-100 to 100");
    QTest::newRow("below the grid") << "de_DE"
                                    << "100"
                                    << "-150" << 5.0 << "5" << Outside.arg("-150", "-100 to 100");
    // Shown without group separators, which would read back as a decimal point.
    QTest::newRow("wider grid") << "en_US"
                                << "5000"
                                << "1234.5" << 1234.5 << "1234.5"
                                << "";
  }
  void triggerLevel() {
    QFETCH(QString, locale);
    QFETCH(QString, upper);
    QFETCH(QString, typed);
    QFETCH(QString, told);
    const TMessageLanguage English("en");
    const TNumberLocale Numbers(locale);
    TScopeRig R;
    const TScopeControls& C = R.C();
    Choose(C.CBTriggerMode, 1);
    TypeInto(C.CBChCustMax[0], upper);
    TypeLevel(C.EdtTriggerLevel, QStringLiteral("5"));
    TypeLevel(C.EdtTriggerLevel, typed);
    QTEST(R.Page.Scope().Model().TriggerSettings().Level, "level");
    QTEST(C.EdtTriggerLevel->text(), "shown");
    QCOMPARE(R.Status, told.isEmpty() ? QStringList() : QStringList{told});
  }

  // A level taken after a refusal replaces the refusal in the status bar; later ones say
  // nothing.
  void aLevelTakenAfterARefusalIsTold() {
    const TMessageLanguage English("en");
    const TNumberLocale Numbers(QStringLiteral("C"));
    TScopeRig R;
    Choose(R.C().CBTriggerMode, 1);
    TypeLevel(R.C().EdtTriggerLevel, QStringLiteral("abc"));
    TypeLevel(R.C().EdtTriggerLevel, QStringLiteral("7"));
    TypeLevel(R.C().EdtTriggerLevel, QStringLiteral("8"));
    QCOMPARE(R.Status, QStringList({"The trigger level \"abc\" is not a number; the level stays 0.",
                                    "The trigger level is 7."}));
  }

  // Every header block names the values of the data lines below it: a channel bound or unbound
  // while recording, or new process values, start a block of their own; a rebinding to the same
  // value or one while stopped adds none (Start writes its own).
  void recordingHeadersFollowTheBindings() {
    TScopeRig R;
    TVDXScopeModel& Model = R.Page.Scope().Model();
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("rec.txt"));
    QTimer::singleShot(0, [&] {
      R.Page.SaveDataDlg().EdtFilename->setText(File);
      R.Page.SaveDataDlg().accept();
    });
    QTest::mouseClick(R.C().SaveToFileButton, Qt::LeftButton);
    int Raw = 0;
    // One cycle: a sample for each channel the page has bound, as the sampler takes them.
    const auto Cycle = [&] {
      std::array<std::optional<TASCIIProcDataObj>, 4> Samples;
      for (int N = 1; N <= 4; ++N)
        if (!R.Page.Scope().Channel(N).Signal().empty())
          Samples[static_cast<size_t>(N - 1)].emplace(TDateTime(1), ++Raw);
      const auto At = [&](size_t K) { return Samples[K] ? &*Samples[K] : nullptr; };
      Model.AddScopeSamples(At(0), At(1), At(2), At(3));
    };
    R.Offered(1);
    TypeInto(R.C().CBChCustSignal[0], QStringLiteral("B"));
    QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
    Cycle();
    TypeInto(R.C().CBChCustSignal[1], QStringLiteral("A"));
    Cycle();
    TypeInto(R.C().CBChCustSignal[1], QStringLiteral("A"));
    TypeInto(R.C().CBChCustSignal[0], QStringLiteral("---"));
    Cycle();
    QTest::mouseClick(R.C().BtnStop, Qt::LeftButton);
    TypeInto(R.C().CBChCustSignal[2], QStringLiteral("C"));
    QTest::mouseClick(R.C().BtnStart, Qt::LeftButton);
    Cycle();
    TModProcessData Other;
    Model.SetProcessData(&Other);
    Cycle();

    const TRecordingFile Rec(File);
    QCOMPARE(Rec.Headers(), (QList<QStringList>{{"B", "---", "---", "---"},
                                                {"B", "A", "---", "---"},
                                                {"---", "A", "---", "---"},
                                                {"---", "A", "C", "---"},
                                                {"---", "---", "---", "---"}}));
    for (const TRecordingFile::TBlock& Block : Rec.Blocks) {
      QCOMPARE(Block.Lines.size(), 1);
      for (int K = 0; K < 4; ++K)
        QVERIFY2((Block.Names[K] == "---") == (Block.Lines[0][K] == "---"),
                 qPrintable(Block.Names.join(' ') + " over " + Block.Lines[0].join(' ')));
    }
  }
};

QTEST_MAIN(ScopePageTest)
#include "ScopePageTest.moc"
