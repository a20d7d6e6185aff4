// The manual viewer's bar: a find field that jumps from hit to hit (Enter or F3 next,
// Shift+F3 previous, Ctrl+F to the field) and a zoom control (Ctrl++ / Ctrl+- / Ctrl+0 for
// the page width).
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;

namespace vdx::ui {

class TPdfFindBar : public QWidget {
 public:
  TPdfFindBar(QPdfView* View, QPdfDocument* Document, QWidget* Parent);

  QLineEdit* FindEdit() const { return FFindEdit; }
  QPdfSearchModel* SearchModel() const { return FSearch; }
  // The hit shown, -1 when none.
  int CurrentHit() const { return FHit; }
  QLabel* HitLabel() const { return FHitLabel; }

  // Jumps to the next (previous) hit, wrapping round at the end.
  void FindNext();
  void FindPrevious();
  // Zoom factor steps; the page width fit is left for a factor.
  void ZoomIn();
  void ZoomOut();
  void FitToWidth();

 private:
  void SearchFor(const QString& Text);
  void JumpToHit(int Hit);
  void ShowHitCount();
  void SetZoom(double Factor);

  QPdfView* FView;
  QPdfSearchModel* FSearch;
  QLineEdit* FFindEdit;
  QLabel* FHitLabel;
  QLabel* FZoomLabel;
  int FHit = -1;
};

}  // namespace vdx::ui
