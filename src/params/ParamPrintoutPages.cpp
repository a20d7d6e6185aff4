/*
 * Builds a parameter printout of at most two pages from the protocol component's command list.
 * ComposeParameterPrintout reads the module's access code and filters the list through
 * PrintoutLines, which uses PrintoutListsCommand. It then hands the lines and a header to
 * ComposePrintoutPages.
 */
#include "params/ParamPrintoutPages.h"

#include "comm/ModCommProt.h"
#include "params/ParameterLines.h"

namespace vdx {

std::string PrintoutDateTime(const std::tm& Time) {
  char Text[128];
  const size_t N = std::strftime(Text, sizeof Text, "%a, %d.%m.%Y - %H:%M:%S", &Time);
  // strftime returns 0 when the text does not fit in the buffer, so the result is then an empty
  // string rather than stale buffer contents.
  return std::string(Text, N);
}

bool PrintoutListsCommand(const TModCtrlCommand& Cmd, uint16_t AccessCode) {
  if (Cmd.GCode & gbXAVO) return false;
  // X.A.VO. commands are never printed; a command in the password group is printed only when the
  // access code shares at least one of those bits.
  return !(Cmd.GCode & PrintoutPasswordGroup) || (AccessCode & PrintoutPasswordGroup);
}

std::vector<std::string> PrintoutLines(const TModCommandList& List, uint16_t AccessCode) {
  std::vector<std::string> Lines;
  for (int I = 0; I < List.Count(); ++I) {
    const auto* Cmd = dynamic_cast<const TModCtrlCommand*>(List.Objects(I));
    if (!Cmd || !PrintoutListsCommand(*Cmd, AccessCode)) continue;
    for (std::string& Line : ParameterLines(*Cmd)) Lines.push_back(std::move(Line));
  }
  return Lines;
}

std::vector<TPrintoutPage> ComposePrintoutPages(const std::vector<std::string>& Lines,
                                                const TPrintoutHeader& Header) {
  auto Page = [&](int Number, auto First, auto Last) {
    return TPrintoutPage{
        Header.CompanyName + "   - " + Header.ProductName + "   - Page " + std::to_string(Number),
        "Parameter List at: " + Header.DateTime, "Module: " + Header.ModuleId,
        std::vector<std::string>(First, Last)};
  };
  // Every line after the first PrintoutFirstPageLines goes onto page 2 whatever its count, so
  // there are never more than two pages; an empty Lines still gives one page that holds only the
  // header.
  if (Lines.size() <= PrintoutFirstPageLines) return {Page(1, Lines.begin(), Lines.end())};
  const auto Split = Lines.begin() + PrintoutFirstPageLines;
  return {Page(1, Lines.begin(), Split), Page(2, Split, Lines.end())};
}

std::vector<TPrintoutPage> ComposeParameterPrintout(TVDXModCommProt& Prot,
                                                    const std::string& CompanyName,
                                                    const std::string& ProductName,
                                                    const std::tm& Now) {
  // An empty command list gives no pages at all, whereas a list whose commands are all filtered
  // out still gives one header-only page.
  if (Prot.CmdList().Count() == 0) return {};
  uint16_t AccessCode;
  // When the access code cannot be read, every bit is set, so password-group parameters are
  // printed too.
  if (!Prot.ReadAccessCode(AccessCode)) AccessCode = 0xFFFF;
  return ComposePrintoutPages(PrintoutLines(Prot.CmdList(), AccessCode),
                              {CompanyName, ProductName, PrintoutDateTime(Now), Prot.ModuleId()});
}

}  // namespace vdx
