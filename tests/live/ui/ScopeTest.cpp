// The oscilloscope page against the virtual module: signals chosen in the selectors, Start,
// traces in the channel colours, copy to the clipboard and the printout to a PDF file; the
// cursors dragged over the paint box with their status bar readouts; Start and Stop after the
// page was left and shown again; a new identification unbinds the channels; the recording file
// while sampling; a Single capture on a level crossing.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "MainWindowFixture.h"
#include "base/ui/ColorPicker.h"
#include "base/ui/DropDownComboBox.h"
#include "live/ScopeChannels.h"
#include "live/ui/SaveScopeDataDlg.h"
#include "live/ui/ScopeCursorDlg.h"
#include "live/ui/ScopePage.h"
#include "live/ui/VDXScope.h"

using namespace vdx;
using namespace vdx::testing;
using namespace vdx::ui;

namespace {

// Pixels of Color strictly inside the grid of Image (the labels lie outside it).
int PixelsInGrid(const QImage& Image, const QColor& Color) {
  const TScopeGrid G(Image.width(), Image.height());
  int Count = 0;
  for (int Y = G.y0 + 1; Y < G.y0 + 10 * G.rh; ++Y)
    for (int X = G.x0 + 1; X < G.x0 + 10 * G.cw; ++X)
      if (Image.pixelColor(X, Y) == Color) ++Count;
  return Count;
}

// Whether Text on the first page shows in black, and is not covered by something printed later.
bool TextShows(QPdfDocument& Doc, const QString& Text) {
  const int At = Doc.getAllText(0).text().indexOf(Text);
  if (At < 0) return false;
  constexpr double Zoom = 2;  // 144 dpi
  const QRect Box = QTransform::fromScale(Zoom, Zoom)
                        .mapRect(Doc.getSelectionAtIndex(0, At, Text.size()).boundingRectangle())
                        .toRect();
  const QImage Page = Doc.render(0, (Doc.pagePointSize(0) * Zoom).toSize());
  for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
    for (int X = Box.left(); X <= Box.right(); ++X)
      if (Page.valid(X, Y) && qGray(Page.pixel(X, Y)) < 80) return true;
  return false;
}

void SendMouse(QWidget* W, QEvent::Type Type, QPoint Pos, Qt::MouseButton Button,
               Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
  QMouseEvent Event(Type, Pos, W->mapToGlobal(Pos), Button, Buttons, Mods);
  QApplication::sendEvent(W, &Event);
}

}  // namespace

class ScopeTest : public QObject {
  Q_OBJECT

 private:
  // Identifies the module and shows page "Scope".
  static void OpenScope(TMainWindowFixture& B) {
    B.Identify();
    Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
    QCOMPARE(B.Form->CurrentPage(), mpScope);
  }
 private slots:
  void samplesCopiesAndPrints() {
    TMainWindowFixture B;
    OpenScope(B);
    TVDXScope& Scope = B.Form->ScopePage().Scope();
    QCOMPARE(Scope.Model().DataSampleRate(),
             uint32_t(ScopeSamplingIntervalMs(B.Form->ModProt().BaudRate(),
                                              B.Form->ModProt().TransferMode())));
    const QString First = B.ChooseSignal(1, 1);
    const QString Second = B.ChooseSignal(2, 1);
    QVERIFY(First != QLatin1String("---"));
    // The value on channel 1 is not offered again on channel 2.
    QVERIFY(Second != First && Second != QLatin1String("---"));
    QCOMPARE(Scope.Channel(1).Signal(), First.toStdString());

    const TScopeControls& C = B.Form->ScopePage().Controls();
    QTest::mouseClick(C.BtnStart, Qt::LeftButton);
    QVERIFY(!C.BtnStart->isEnabled() && C.BtnStop->isEnabled());
    QVERIFY(Scope.RunScope());

    const QColor Blue = ToQColor(Scope.Channel(1).Color());
    const QColor Red = ToQColor(Scope.Channel(2).Color());
    QImage Bitmap;
    QTRY_VERIFY_WITH_TIMEOUT(Scope.CopyToBitmap(Bitmap) && PixelsInGrid(Bitmap, Blue) > 20 &&
                                 PixelsInGrid(Bitmap, Red) > 20,
                             10000);

    B.Form->ScopePage().CopyDisplayItem()->trigger();
    const QImage Copied = QApplication::clipboard()->image();
    QCOMPARE(Copied.size(), Control<QWidget>(*B.Form, "PBoxScope")->size());
    QVERIFY(PixelsInGrid(Copied, Blue) > 20 && PixelsInGrid(Copied, Red) > 20);

    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("scope.pdf"));
    {
      QPrinter Printer(QPrinter::HighResolution);
      Printer.setOutputFormat(QPrinter::PdfFormat);
      Printer.setOutputFileName(Pdf);
      QVERIFY(B.Form->ScopePage().Print(Printer, QStringLiteral("Maker   - Tool")));
    }
    QPdfDocument Doc;
    QCOMPARE(Doc.load(Pdf), QPdfDocument::Error::None);
    QCOMPARE(Doc.pageCount(), 1);
    const QString Text = Doc.getAllText(0).text().simplified();
    QVERIFY2(Text.contains(QStringLiteral("Maker - Tool - Oszilloskop Display at:")),
             qPrintable(Text));
    QVERIFY(Text.contains(QStringLiteral("Module: ") +
                          QString::fromLatin1(B.Form->ModProt().ModuleId())));
    QVERIFY(TextShows(Doc, QStringLiteral("Module: ")));
    QVERIFY(Text.contains(QStringLiteral("Time base: 1000 ms / DIV")));
    QVERIFY(Text.contains(QStringLiteral("Cha.1: ") + First +
                          QStringLiteral(" Vertical range from: -100 to 100")));
    QVERIFY(Text.contains(QStringLiteral("Cha.2: ") + Second));
    QVERIFY(!Text.contains(QStringLiteral("Cha.3:")));

    QTest::mouseClick(C.BtnStop, Qt::LeftButton);
    QVERIFY(!Scope.RunScope() && C.BtnStart->isEnabled());
    // Leaving the page stops the sampling.
    Control<QAction>(*B.Form, "ShowParamlistAct")->trigger();
    QVERIFY(!B.Form->ModProt().ScopeSampling());
  }

  // The oscilloscope runs on after the page was left: shown again, it samples at once and offers
  // Stop, not Start; stopped, it offers Start after a return as well.
  void startAndStopFollowTheOscilloscopeAcrossPages() {
    TMainWindowFixture B;
    OpenScope(B);
    B.ChooseSignal(1, 1);
    const TScopeControls& C = B.Form->ScopePage().Controls();
    TVDXScopeModel& Model = B.Form->ScopePage().Scope().Model();
    const auto LeaveAndReturn = [&B] {
      Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
      QVERIFY(!B.Form->ModProt().ScopeSampling());
      Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
      QCOMPARE(B.Form->CurrentPage(), mpScope);
    };
    QTest::mouseClick(C.BtnStart, Qt::LeftButton);
    LeaveAndReturn();
    QVERIFY(Model.RunScope());
    QVERIFY(!C.BtnStart->isEnabled() && C.BtnStop->isEnabled());
    QTRY_VERIFY(!Model.ChannelState(0).FPoints.empty());
    QTest::mouseClick(C.BtnStop, Qt::LeftButton);
    QVERIFY(!Model.RunScope());
    LeaveAndReturn();
    QVERIFY(C.BtnStart->isEnabled() && !C.BtnStop->isEnabled());
  }

  void newIdentificationForgetsTheSignals() {
    TMainWindowFixture B;
    OpenScope(B);
    const QString First = B.ChooseSignal(1, 1);
    const QString Second = B.ChooseSignal(3, 1);
    QTest::mouseClick(B.Form->ScopePage().Controls().BtnStart, Qt::LeftButton);
    TVDXScopeModel& Model = B.Form->ScopePage().Scope().Model();
    QTRY_VERIFY(!Model.ChannelState(0).FPoints.empty() && !Model.ChannelState(2).FPoints.empty());

    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    QVERIFY(B.Form->ModProt().ScopeSampling());
    for (int N = 1; N <= 4; ++N) {
      QCOMPARE(B.Form->ScopePage().Controls().CBChCustSignal[N - 1]->currentText(), "---");
      QVERIFY(B.Form->ScopePage().Scope().Channel(N).Signal().empty());
    }
    // The sampler asks the module for nothing, and nothing is drawn.
    B.Sim.Module.ClearReceivedCommands();
    QTest::qWait(400);
    QVERIFY2(!B.Sim.Heard().contains(First + "\r") && !B.Sim.Heard().contains(Second + "\r"),
             qPrintable(B.Sim.Heard().join('|')));
    for (int K = 0; K < 4; ++K) QVERIFY(Model.ChannelState(K).FPoints.empty());
    QImage Bitmap;
    QVERIFY(B.Form->ScopePage().Scope().CopyToBitmap(Bitmap));
    const TColor Third = B.Form->ScopePage().Scope().Channel(3).Color();
    QVERIFY(Third != B.Form->ScopePage().Scope().GridColor());
    QCOMPARE(PixelsInGrid(Bitmap, ToQColor(Third)), 0);
    // Chosen again, the value is sampled again.
    QCOMPARE(B.ChooseSignal(1, 1), First);
    QTRY_VERIFY(B.Sim.Heard().contains(First + "\r"));
  }

  void recordingWhileSampling() {
    TMainWindowFixture B;
    OpenScope(B);
    B.ChooseSignal(1, 1);
    const TScopeControls& C = B.Form->ScopePage().Controls();
    QTest::mouseClick(C.BtnStart, Qt::LeftButton);
    QVERIFY(C.LblRecording->isHidden());
    // A file chosen while sampling gets its header before the samples.
    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("rec.txt"));
    auto Choose = [&](const QString& Name) {
      QTimer::singleShot(0, [&B, Name] {
        B.Form->ScopePage().SaveDataDlg().EdtFilename->setText(Name);
        B.Form->ScopePage().SaveDataDlg().accept();
      });
      QTest::mouseClick(C.SaveToFileButton, Qt::LeftButton);
    };
    Choose(File);
    QVERIFY(C.LblRecording->isVisible());
    QVERIFY(C.LblRecording->text().contains(QStringLiteral("rec.txt")));
    QTest::qWait(300);
    QTest::mouseClick(C.BtnStop, Qt::LeftButton);
    QVERIFY(C.LblRecording->isHidden());
    QFile F(File);
    QVERIFY(F.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lines = F.readAll().split('\n');
    QVERIFY(Lines.size() > 6);
    QCOMPARE(Lines[0], QByteArray("\r"));
    QCOMPARE(Lines[1], QByteArray(63, '=') + '\r');
    QCOMPARE(Lines[3], QByteArray(63, '=') + '\r');
    QCOMPARE(Lines[4].size(), 64);  // a data line of 63 characters and CR

    // A file that cannot be written is told once for the recording, not at every sample.
    Choose(Dir.filePath(QStringLiteral("no/rec.txt")));
    QTest::mouseClick(C.BtnStart, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(B.Messages.Texts().size(), 1);
    QVERIFY(B.Messages.Texts()[0].contains(QStringLiteral("no/rec.txt")));
    QCOMPARE(C.LblRecording->text(), QStringLiteral("Recording to rec.txt failed"));
  }

  void spaceBarResumesStoppedSampling() {
    TMainWindowFixture B;
    OpenScope(B);
    B.ChooseSignal(1, 1);
    QTest::mouseClick(B.Form->ScopePage().Controls().BtnStart, Qt::LeftButton);
    TVDXModCommProt& Prot = B.Form->ModProt();
    QVERIFY(Prot.ScopeSampling());
    B.Sim.Module.SetFault(sim::TSimFault::Silence);
    QTRY_VERIFY_WITH_TIMEOUT(Prot.PollingStopped() == psScope && !Prot.ScopeSampling(), 10000);
    B.Sim.Module.SetFault(sim::TSimFault::None);
    B.PressSpace();
    QVERIFY(Prot.ScopeSampling());
    QVERIFY(B.Messages.Texts().isEmpty());
  }

  void singleCaptureOnALevelCrossing() {
    TMainWindowFixture B;
    OpenScope(B);
    TScopePage& Page = B.Form->ScopePage();
    const TScopeControls& C = Page.Controls();
    TVDXScope& Scope = Page.Scope();
    // Channel 1 shows the setpoint W, a sine from 10 to 90 % every 4 s; one second a screen.
    TDropDownComboBox* Signal = C.CBChCustSignal[0];
    Signal->showPopup();
    Signal->hidePopup();
    QCOMPARE(B.ChooseSignal(1, Signal->findText(QStringLiteral("W"))), QStringLiteral("W"));
    C.CBCustTimeScale->setCurrentIndex(0);
    emit C.CBCustTimeScale->activated(0);
    QCOMPARE(Scope.TimeScalePerDiv(), int16_t(100));
    // Single, rising through 50 %, the instant in the middle of the screen.
    QVERIFY(!C.CBTriggerSource->isEnabled());
    C.CBTriggerMode->setCurrentIndex(2);
    emit C.CBTriggerMode->activated(2);
    QVERIFY(C.CBTriggerSource->isEnabled() && C.EdtTriggerLevel->isEnabled());
    C.EdtTriggerLevel->clear();
    QTest::keyClicks(C.EdtTriggerLevel, QStringLiteral("50"));
    QTest::keyClick(C.EdtTriggerLevel, Qt::Key_Return);
    C.SEdtTriggerPosition->setValue(50);
    const TTriggerSettings S = Scope.Model().TriggerSettings();
    QVERIFY(S.Mode == tgSingle && S.Source == skChannel && S.Channel == 1 && S.Edge == teRising);
    QCOMPARE(S.Level, 50.0);
    QCOMPARE(S.PreTrigger, 50);
    QCOMPARE(C.LblTriggerState->text(), QStringLiteral("waiting"));

    QTemporaryDir Dir;
    const QString File = Dir.filePath(QStringLiteral("rec.txt"));
    QTimer::singleShot(0, [&Page, File] {
      Page.SaveDataDlg().EdtFilename->setText(File);
      Page.SaveDataDlg().accept();
    });
    QTest::mouseClick(C.SaveToFileButton, Qt::LeftButton);
    QTest::mouseClick(C.BtnStart, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(C.LblTriggerState->text(), QStringLiteral("triggered"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(C.LblTriggerState->text(), QStringLiteral("stopped"), 5000);

    // The instant lies between the two samples around the crossing, interpolated.
    const auto Hit = Scope.Model().PictureHit();
    QVERIFY(Hit);
    QVERIFY(Hit->BeforeValue < 50 && 50 <= Hit->AfterValue);
    QVERIFY(Hit->BeforeTime < Hit->Time && Hit->Time <= Hit->AfterTime);
    const double Share = (50 - Hit->BeforeValue) / (Hit->AfterValue - Hit->BeforeValue);
    QVERIFY(qAbs((Hit->Time - Hit->BeforeTime) - Share * (Hit->AfterTime - Hit->BeforeTime)) <
            1e-9);

    // Frozen: samples still come in, the picture does not change; the marker stands at the
    // middle of the grid in the channel's colour.
    const int Frames = Scope.FramesShown();
    QTRY_VERIFY(Scope.FramesShown() > Frames);
    QImage Frozen;
    QVERIFY(Scope.CopyToBitmap(Frozen));
    const TDateTime Newest = Scope.Model().ChannelState(0).FPoints.back().TimeStamp;
    QTest::qWait(600);
    QVERIFY(Scope.Model().ChannelState(0).FPoints.back().TimeStamp > Newest);
    QImage Later;
    QVERIFY(Scope.CopyToBitmap(Later));
    QVERIFY(Later == Frozen);
    QCOMPARE(Scope.Model().PictureHit()->Time, Hit->Time);
    const TScopeGrid G(Frozen.width(), Frozen.height());
    QCOMPARE(Frozen.pixelColor(G.x0 + 5 * G.cw, G.y0 - 3), ToQColor(Scope.Channel(1).Color()));

    // The recording has one trigger line, before the data line of the sample after it.
    QTest::mouseClick(C.BtnStop, Qt::LeftButton);
    QFile F(File);
    QVERIFY(F.open(QIODevice::ReadOnly));
    const QList<QByteArray> Lines = F.readAll().split('\n');
    QList<int> Triggers;
    for (int I = 0; I < Lines.size(); ++I)
      if (Lines[I].startsWith("Trigger: ")) Triggers << I;
    QCOMPARE(Triggers.size(), 1);
    const QByteArray& Line = Lines[Triggers[0]];
    QVERIFY2(Line.endsWith(" W rising\r"), Line.constData());
    QCOMPARE(Line.size(), int(sizeof("Trigger: ") - 1 + 23 + sizeof(" W rising\r") - 1));
    QCOMPARE(Lines[Triggers[0] + 1].size(), 64);
  }

  void cursorsDragAndReadOut() {
    TMainWindowFixture B;
    OpenScope(B);
    QWidget* Box = Control<QWidget>(*B.Form, "PBoxScope");
    TVDXScope& Scope = B.Form->ScopePage().Scope();
    QTimer::singleShot(0, [&B] {
      TScopeCursorDlg& Dlg = B.Form->ScopePage().CursorDlg();
      Dlg.CBAmplitude->setChecked(true);
      Dlg.CBTime->setChecked(true);
      Dlg.accept();
    });
    B.Form->ScopePage().CursorItem()->trigger();
    QVERIFY(Scope.CursorEnable() == (TCursors{ckAmplitude, ckTime}));

    const TScopeGrid G(Box->width(), Box->height());
    const int Bottom = G.y0 + 10 * G.rh, Right = G.x0 + 10 * G.cw;
    // Amplitude cursor 1 (row 200) to the top grid line, time cursor 1 (column 200) to the
    // right grid edge.
    SendMouse(Box, QEvent::MouseButtonPress, {400, 203}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Box, QEvent::MouseMove, {400, G.y0}, Qt::NoButton, Qt::LeftButton);
    SendMouse(Box, QEvent::MouseButtonRelease, {400, G.y0}, Qt::LeftButton, Qt::NoButton);
    SendMouse(Box, QEvent::MouseButtonPress, {198, 20}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Box, QEvent::MouseMove, {Right, 20}, Qt::NoButton, Qt::LeftButton);
    SendMouse(Box, QEvent::MouseButtonRelease, {Right, 20}, Qt::LeftButton, Qt::NoButton);
    // With the right button or Ctrl held nothing moves.
    SendMouse(Box, QEvent::MouseButtonPress, {400, 300}, Qt::RightButton, Qt::RightButton);
    SendMouse(Box, QEvent::MouseMove, {400, Bottom}, Qt::NoButton, Qt::RightButton);
    SendMouse(Box, QEvent::MouseButtonRelease, {400, Bottom}, Qt::RightButton, Qt::NoButton);
    SendMouse(Box, QEvent::MouseButtonPress, {400, 300}, Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier);
    SendMouse(Box, QEvent::MouseMove, {400, Bottom}, Qt::NoButton, Qt::LeftButton,
              Qt::ControlModifier);
    SendMouse(Box, QEvent::MouseButtonRelease, {400, Bottom}, Qt::LeftButton, Qt::NoButton);

    QCOMPARE(Scope.Cursors().FAmpCursor1.PosY, G.y0);
    QCOMPARE(Scope.Cursors().FAmpCursor2.PosY, 300);
    QCOMPARE(Scope.Cursors().FTimeCursor1.PosX, Right);
    TCursorInfo Info;
    Scope.GetCursorInfo(Info);
    QCOMPARE(B.Form->StatusText(spAmplitude),
             QString::fromStdString(AmplitudeReadingText(1, Info)));
    QVERIFY(
        B.Form->StatusText(spAmplitude).startsWith(QStringLiteral("Cha. 1   y1: 100.00   y2: ")));
    QVERIFY(B.Form->StatusText(spTime).startsWith(QStringLiteral("Cha. 1   t1: 0 ms   t2: ")));

    // The copy carries the four cursor lines.
    QImage Bitmap;
    QVERIFY(Scope.CopyToBitmap(Bitmap));
    QCOMPARE(Bitmap.pixelColor(Right, 5), QColor(Qt::black));
    QCOMPARE(Bitmap.pixelColor(3, 300), QColor(Qt::black));

    // Cancel keeps the settings; leaving the page empties the readouts.
    QTimer::singleShot(0, [&B] { B.Form->ScopePage().CursorDlg().reject(); });
    B.Form->ScopePage().CursorItem()->trigger();
    QVERIFY(Scope.CursorEnable() == (TCursors{ckAmplitude, ckTime}));
    Control<QAction>(*B.Form, "ShowParamlistAct")->trigger();
    QVERIFY(B.Form->StatusText(spAmplitude).isEmpty() && B.Form->StatusText(spTime).isEmpty());
  }
};

QTEST_MAIN(ScopeTest)
#include "ScopeTest.moc"
