#include "cli/TextTable.h"

#include <cstdlib>

#include "cli/TextOutput.h"

namespace vdx::cli {

namespace {

// Characters on the screen of a text in the locale's character set.
size_t Columns(const std::string& Shown) {
  const size_t N = std::mbstowcs(nullptr, Shown.c_str(), 0);
  return N == static_cast<size_t>(-1) ? Shown.size() : N;
}

}  // namespace

void TTextTable::Print(std::FILE* Out) const {
  // Cells as printed: escaped and in the locale's character set.
  const auto Show = [this](const std::vector<std::string>& Row) {
    std::vector<std::string> Cells;
    for (size_t I = 0; I < FHeaders.size(); ++I)
      Cells.push_back(I < Row.size() ? ShownText(Row[I]) : "");
    return Cells;
  };
  std::vector<std::vector<std::string>> Shown{Show(FHeaders)};
  for (const auto& Row : FRows) Shown.push_back(Show(Row));
  std::vector<size_t> Widths(FHeaders.size());
  for (const auto& Row : Shown)
    for (size_t I = 0; I < Row.size(); ++I) Widths[I] = std::max(Widths[I], Columns(Row[I]));
  for (const auto& Row : Shown) {
    std::string Line;
    for (size_t I = 0; I < Row.size(); ++I) {
      Line += Row[I];
      if (I + 1 < Row.size()) Line += std::string(Widths[I] - Columns(Row[I]) + 2, ' ');
    }
    while (!Line.empty() && Line.back() == ' ') Line.pop_back();
    std::fprintf(Out, "%s\n", Line.c_str());
  }
}

}  // namespace vdx::cli
