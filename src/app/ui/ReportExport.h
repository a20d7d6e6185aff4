// "Export Commissioning Report...": asks for the PDF's name, gathers the identified module's
// parameters, process values, the oscilloscope's picture and the last step test, writes the
// report and shows it in the viewer window.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vdx {
class TVDXModCommProt;
class TApplInfo;
struct TStepTestResult;
}  // namespace vdx

namespace vdx::ui {

class TScopePage;

struct TReportExportHost {
  QWidget* DialogParent = nullptr;           // owns the file dialog
  std::function<QString()> Folder;           // where the file dialog starts
  std::function<QString()> PrintoutOwner;    // the maker and product heading the scope's page
  std::function<void(const QString&)> Show;  // shows the written PDF
  // The last step test, when there is one to report.
  std::function<const TStepTestResult*()> StepTest;
};

class TReportExport {
 public:
  TReportExport(TVDXModCommProt& Prot, TScopePage& Scope, const TApplInfo& Info,
                TReportExportHost Host);
  void Export();

 private:
  TVDXModCommProt& FProt;
  TScopePage& FScope;
  const TApplInfo& FInfo;
  TReportExportHost FHost;
};

}  // namespace vdx::ui
