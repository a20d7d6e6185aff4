// The pictures of the README and the manual: the main window on the virtual module, one of its
// pages or one of its dialogs, saved as a PNG ("vdxtool --demo --screenshot FILE --page NAME").
#pragma once

#include <QString>
#include <QStringList>

namespace vdx::ui {

class TDemoModule;
class TVDXMainForm;

// The names "--page" takes: pages of the window and dialogs opened from it.
QStringList ScreenshotPages();

// Runs in the event loop: with Demo, connects and identifies its module first; then brings up
// Page (empty: the window as it is) and saves the window, or the dialog the page names, to
// FileName. Ends the application with 0, or 1 when the page could not be shown or saved.
void TakeScreenshot(TVDXMainForm& Form, TDemoModule* Demo, const QString& FileName,
                    const QString& Page);

}  // namespace vdx::ui
