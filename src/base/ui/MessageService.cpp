/*
 * Routes every message through ShowMessage. A handler set with SetMessageHandler answers instead
 * of a box. Without one, ShowBox shows a modal QMessageBox with an icon for the kind, the chosen
 * buttons, the application's display name as its title and the active window as its parent. The
 * handler lives in a function-local static created on first use.
 */
#include "base/ui/MessageService.h"

#include <QApplication>

namespace vdx::ui {

namespace {

TMessageHandler& CurrentHandler() {
  static TMessageHandler Handler;
  return Handler;
}

QMessageBox::StandardButton ShowBox(TMessageKind Kind, const QString& Text,
                                    TMessageButtons Buttons) {
  QMessageBox::Icon Icon = QMessageBox::Information;
  switch (Kind) {
    case TMessageKind::Error:
      Icon = QMessageBox::Critical;
      break;
    case TMessageKind::Warning:
      Icon = QMessageBox::Warning;
      break;
    case TMessageKind::Information:
      Icon = QMessageBox::Information;
      break;
    case TMessageKind::Confirmation:
      Icon = QMessageBox::Question;
      break;
  }
  // Ok is the starting value, so TMessageButtons::Ok keeps a single Ok button.
  QMessageBox::StandardButtons Set = QMessageBox::Ok;
  if (Buttons == TMessageButtons::YesNo) Set = QMessageBox::Yes | QMessageBox::No;
  if (Buttons == TMessageButtons::OkCancel) Set = QMessageBox::Ok | QMessageBox::Cancel;
  // Texts break their lines with CR (some with CR LF); the box breaks lines at LF.
  QString Shown = Text;
  // CR LF is replaced first; replacing the lone CRs first would turn each CR LF into two line
  // breaks.
  Shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QMessageBox Box(Icon, QApplication::applicationDisplayName(), Shown, Set,
                  QApplication::activeWindow());
  return static_cast<QMessageBox::StandardButton>(Box.exec());
}

}  // namespace

QMessageBox::StandardButton ShowMessage(TMessageKind Kind, const QString& Text,
                                        TMessageButtons Buttons) {
  // An empty std::function tests false, so clearing the handler brings the real boxes back.
  if (CurrentHandler()) return CurrentHandler()(Kind, Text, Buttons);
  return ShowBox(Kind, Text, Buttons);
}

TMessageHandler SetMessageHandler(TMessageHandler Handler) {
  TMessageHandler Previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(Handler);
  return Previous;
}

}  // namespace vdx::ui
