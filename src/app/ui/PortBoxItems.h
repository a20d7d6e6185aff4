// Items of a port box: the text stays "COMn" (the port number is read from it); the open list
// shows each port's device, and a USB converter's product text, beside it, and the items'
// accessible descriptions carry the same.
#pragma once

#include <QString>
#include <vector>

#include "comm/SerialPortList.h"

class QComboBox;

namespace vdx::ui {

// "/dev/ttyUSB0 (FT232R USB UART)", or the device alone when it names no product.
QString PortDescription(const TSerialPortInfo& Port);

// Replaces the box's items with the ports; the selection is left to the caller.
void FillPortBox(QComboBox* Box, const std::vector<TSerialPortInfo>& Ports);

}  // namespace vdx::ui
