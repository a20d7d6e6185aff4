/*
 * Fills a port combo box from a list of serial ports. Each item's text is the COM name alone. The
 * device and product description goes into the item's accessible-description and tooltip roles. A
 * private delegate appends that description only when an entry in the open list is drawn.
 */
#include "app/ui/PortBoxItems.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vdx::ui {

namespace {

// Draws a list item as its text followed by its description.
class TPortItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    const QString Description = Index.data(Qt::AccessibleDescriptionRole).toString();
    // Only the drawn text changes; the item's own text, and with it currentText(), stays the COM
    // name.
    if (!Description.isEmpty()) Option->text += QStringLiteral("   ") + Description;
  }
};

}  // namespace

QString PortDescription(const TSerialPortInfo& Port) {
  const QString Device = QString::fromLatin1(Port.Device);
  if (Port.Product.empty()) return Device;
  return Device + QStringLiteral(" (") + QString::fromLatin1(Port.Product) + QLatin1Char(')');
}

void FillPortBox(QComboBox* Box, const std::vector<TSerialPortInfo>& Ports) {
  // Repeated fills reuse the installed delegate instead of adding another; the delegate is
  // parented to the box.
  if (!dynamic_cast<TPortItemDelegate*>(Box->itemDelegate()))
    Box->setItemDelegate(new TPortItemDelegate(Box));
  Box->clear();
  for (const auto& Port : Ports) {
    const QString Description = PortDescription(Port);
    Box->addItem(QString::fromLatin1(Port.ComName));
    // count() - 1 is the item addItem just appended.
    Box->setItemData(Box->count() - 1, Description, Qt::AccessibleDescriptionRole);
    Box->setItemData(Box->count() - 1, Description, Qt::ToolTipRole);
  }
  // The list is as wide as its longest line, however narrow the box.
  Box->view()->setMinimumWidth(Box->view()->sizeHintForColumn(0) +
                               Box->view()->verticalScrollBar()->sizeHint().width());
}

}  // namespace vdx::ui
