// The password dialog: masked typing, the check request and the retry question.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/ui/PasswordDlg.h"
#include "base/ui/MessageService.h"

using namespace vdx::ui;

namespace {

// Keys of a typing script: '\b' backspace, '\x7f' Delete, '\x01' Home, anything else typed.
void TypeScript(QLineEdit* Edit, const QString& Script) {
  // Each character becomes one key event sent to the field itself, so the field's own editing and
  // masking handle it exactly as they would handle typing; the order of the script is the order of
  // the keys.
  for (const QChar Char : Script) {
    if (Char == '\b')
      QTest::keyClick(Edit, Qt::Key_Backspace);
    else if (Char == '\x7f')
      QTest::keyClick(Edit, Qt::Key_Delete);
    else if (Char == '\x01')
      QTest::keyClick(Edit, Qt::Key_Home);
    else  // Latin-1 key codes equal the upper-case letter (QTest::keyClicks takes ASCII only)
      QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key(Char.toUpper().unicode()), QString(Char),
                          Qt::NoModifier);
  }
}

// Runs Steps once the form is open; a form still open afterwards is cancelled so a failed
// step cannot hang the test.
bool ExecuteWith(TPasswordDlg& Dlg, QString& Password, const std::function<void()>& Steps) {
  // A zero-delay timer fires on the first pass of an event loop. Here that is the loop Dlg.Execute
  // runs while the form is open, so Steps acts on the visible form. Calling Steps before Execute
  // would find the form closed.
  QTimer::singleShot(0, &Dlg, [&] {
    Steps();
    // Steps is expected to close the form. If it is still open, rejecting it first lets Execute
    // return before the failure is recorded. QFAIL only leaves this lambda.
    if (Dlg.Form().isVisible()) {
      Dlg.Form().reject();
      QFAIL("the form is still open");
    }
  });
  // Execute's result tells whether the form was confirmed. Execute also sets Password, including
  // on cancel, as cancelMakesNoCheckAndTheNextRunStartsEmpty shows.
  return Dlg.Execute(Password);
}

// Records every message shown while it lives, in order, and answers each one with Answer. It
// replaces the message handler on construction and puts the previous one back on destruction, so
// it must outlive the dialog run it watches.
struct TQuestions {
  QStringList Texts;
  QList<TMessageKind> Kinds;
  QList<TMessageButtons> Buttons;
  // The lambda reads Answer through this at each call, so setting it after construction still
  // takes effect, as confirming does.
  QMessageBox::StandardButton Answer = QMessageBox::Ok;
  TMessageHandler Previous;

  TQuestions() {
    Previous =
        SetMessageHandler([this](TMessageKind Kind, const QString& Text, TMessageButtons Set) {
          Texts << Text;
          Kinds << Kind;
          Buttons << Set;
          return Answer;
        });
  }
  ~TQuestions() { SetMessageHandler(Previous); }
};

}  // namespace

class PasswordDlgTest : public QObject {
  Q_OBJECT

 private slots:
  // Script is typed into the field, Shown is the field's text afterwards, and Checked is the
  // password the check request and the result must carry.
  void typingShowsAsterisksAndChecksTheRealText_data() {
    QTest::addColumn<QString>("Script");
    QTest::addColumn<QString>("Shown");
    QTest::addColumn<QString>("Checked");
    QTest::newRow("five characters") << "aB3$/"
                                     << "*****"
                                     << "aB3$/";
    // "abcd", then backspace removes "d" and "xy" is appended, giving "abcxy": five characters, so
    // five asterisks.
    QTest::newRow("four, backspace, two") << "abcd\bxy"
                                          << "*****"
                                          << "abcxy";
    // Both backspaces hit an empty field and do nothing, so only "k" remains.
    QTest::newRow("backspace on empty field") << "\b\bk"
                                              << "*"
                                              << "k";
    // The blank and the umlaut go through TypeScript's Latin-1 branch, not through keyClicks.
    QTest::newRow("blank and Latin-1 letter")
        << QString("a \u00e4") << "***" << QString("a \u00e4");
    // Delete edits the field only: the password keeps the character.
    QTest::newRow("Delete key") << "abc\x01\x7f"
                                << "**"
                                << "abc";
  }

  void typingShowsAsterisksAndChecksTheRealText() {
    QFETCH(QString, Script);
    QFETCH(QString, Shown);
    QFETCH(QString, Checked);
    TPasswordDlg Dlg;
    QStringList Seen;
    // The handler checks that the request names this dialog and that CheckOk arrives false, so a
    // refusal is the default. It then records the text and accepts it.
    Dlg.OnPasswordCheckReq = [&](TPasswordDlg& Sender, const QString& Input, bool& CheckOk) {
      QCOMPARE(&Sender, &Dlg);
      QVERIFY(!CheckOk);
      Seen << Input;
      CheckOk = true;
    };
    QString Password;
    const bool Ok = ExecuteWith(Dlg, Password, [&] {
      QLineEdit* Edit = Dlg.Form().LEditPassword();
      TypeScript(Edit, Script);
      QCOMPARE(Edit->text(), Shown);
      // Return triggers the OK button because OK is the default button, as formLayout checks.
      QTest::keyClick(Edit, Qt::Key_Return);  // the default button
    });
    QVERIFY(Ok);
    // Exactly one request is expected, carrying the real text rather than the asterisks.
    QCOMPARE(Seen, QStringList{Checked});
    QCOMPARE(Password, Checked);
  }

  // Verdicts are the handler's successive answers, RetryAnswer answers each retry question,
  // Attempts are the texts confirmed with OK one after another, Result is the password Execute
  // returns, and Questions counts the retry questions expected.
  void confirming_data() {
    QTest::addColumn<bool>("HasHandler");
    QTest::addColumn<QList<bool>>("Verdicts");
    QTest::addColumn<int>("RetryAnswer");
    QTest::addColumn<QStringList>("Attempts");
    QTest::addColumn<QString>("Result");
    QTest::addColumn<int>("Questions");
    QTest::newRow("accepted at once")
        << true << QList<bool>{true} << int(QMessageBox::Ok) << QStringList{"good"} << "good" << 0;
    QTest::newRow("refused, retried, accepted")
        << true << QList<bool>{false, true} << int(QMessageBox::Ok) << QStringList{"bad", "good"}
        << "good" << 1;
    // Even after a refusal and Cancel on the retry question, Execute reports success and returns
    // the refused text.
    QTest::newRow("refused, no retry: the rejected text is returned")
        << true << QList<bool>{false} << int(QMessageBox::Cancel) << QStringList{"bad"} << "bad"
        << 1;
    QTest::newRow("no handler: OK closes at once")
        << false << QList<bool>{} << int(QMessageBox::Ok) << QStringList{"any"} << "any" << 0;
  }

  void confirming() {
    QFETCH(bool, HasHandler);
    QFETCH(QList<bool>, Verdicts);
    QFETCH(int, RetryAnswer);
    QFETCH(QStringList, Attempts);
    QFETCH(QString, Result);
    QFETCH(int, Questions);
    TQuestions Asked;
    // The column holds an int, so it is cast back to the button type the handler returns.
    Asked.Answer = static_cast<QMessageBox::StandardButton>(RetryAnswer);
    TPasswordDlg Dlg;
    QStringList Checked;
    if (HasHandler)
      Dlg.OnPasswordCheckReq = [&](TPasswordDlg&, const QString& Input, bool& CheckOk) {
        // The n-th check gets the n-th verdict, and checks beyond the list are refused. For
        // "refused, retried, accepted": "bad" gets false, the question is answered Ok, and "good"
        // gets true.
        CheckOk = Verdicts.value(Checked.size(), false);
        Checked << Input;
      };
    QString Password;
    const bool Ok = ExecuteWith(Dlg, Password, [&] {
      for (const QString& Attempt : Attempts) {
        QLineEdit* Edit = Dlg.Form().LEditPassword();
        // The field must be empty at the start of each attempt, including after a refusal.
        QCOMPARE(Edit->text(), QString());  // emptied for every try
        QTest::keyClicks(Edit, Attempt);
        Dlg.Form().BBtnOk()->click();
      }
    });
    QVERIFY(Ok);
    QCOMPARE(Password, Result);
    QCOMPARE(Checked, HasHandler ? Attempts : QStringList{});
    // This builds a list of Questions copies of the same text; when Questions is 0 the list is
    // empty.
    QCOMPARE(Asked.Texts, QStringList(Questions, "The password is incorrect! Retry?"));
    for (int I = 0; I < Questions; ++I) {
      QCOMPARE(Asked.Kinds[I], TMessageKind::Confirmation);
      QCOMPARE(Asked.Buttons[I], TMessageButtons::OkCancel);
    }
  }

  // Cancel and Escape both make Execute return false and clear Password. Neither asks for a check,
  // and a later run starts with an empty field.
  void cancelMakesNoCheckAndTheNextRunStartsEmpty() {
    TPasswordDlg Dlg;
    int Checks = 0;
    Dlg.OnPasswordCheckReq = [&](TPasswordDlg&, const QString&, bool& CheckOk) {
      ++Checks;
      CheckOk = true;
    };
    // The preset "stale" shows that a cancelled run overwrites Password instead of leaving it
    // unchanged.
    QString Password = "stale";
    QVERIFY(!ExecuteWith(Dlg, Password, [&] {
      QTest::keyClicks(Dlg.Form().LEditPassword(), "secret");
      Dlg.Form().BBtnCancel()->click();
    }));
    QCOMPARE(Password, QString());
    QVERIFY(!ExecuteWith(Dlg, Password, [&] {
      QCOMPARE(Dlg.Form().LEditPassword()->text(), QString());
      QTest::keyClick(Dlg.Form().LEditPassword(), Qt::Key_Escape);
    }));
    QVERIFY(ExecuteWith(Dlg, Password, [&] {
      QTest::keyClicks(Dlg.Form().LEditPassword(), "x");
      Dlg.Form().BBtnOk()->click();
    }));
    QCOMPARE(Password, QString("x"));  // nothing left over from the cancelled runs
    // Only the run confirmed with OK made a check.
    QCOMPARE(Checks, 1);
  }

  void formLayout() {
    TPasswordDlg Dlg;
    TSimplePasswForm& Form = Dlg.Form();
    QCOMPARE(Form.windowTitle(), QString("Enter Password"));
    QCOMPARE(Form.BBtnCancel()->text(), QString("Cancel"));
    QVERIFY(Form.BBtnOk()->isDefault());
    QCOMPARE(Form.size(), QSize(303, 157));
    // The form has no parent, so it is a top-level window.
    QCOMPARE(Form.parent(), nullptr);
    QString Password;
    ExecuteWith(Dlg, Password, [&] {
      QCOMPARE(Form.focusWidget(), Form.LEditPassword());
      // Steps rejects the form itself, so ExecuteWith's "still open" check does not fail.
      Form.reject();
    });
  }
};

QTEST_MAIN(PasswordDlgTest)
#include "PasswordDlgTest.moc"
