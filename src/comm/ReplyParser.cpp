#include "comm/ReplyParser.h"

#include "base/DelimitedText.h"
#include "base/IntegerText.h"
#include "base/TextUtil.h"

namespace vdx {

namespace {

// The reply without its prompt, a "CMD" before it and the control characters around it.
std::string ReplyText(const std::string& Reply) {
  std::string Text = Reply;
  RemoveTail(Text, ">");
  RemoveTail(Text, "CMD");
  return TrimControl(Text);
}

// The non-empty entries of Text by the comma-text rule.
void SplitEntries(const std::string& Text, std::vector<std::string>& Values) {
  Values.clear();
  for (auto& Entry : SplitCommaText(Text))
    if (!Entry.empty()) Values.push_back(std::move(Entry));
}

// True when a name that ends before Pos ends a whole entry: the text goes on with a separator
// of the comma-text rule (a NUL ends the text), with ':' (a curve point) or not at all.
bool NameEndsAt(const std::string& Text, size_t Pos) {
  if (Pos >= Text.size()) return true;
  const auto C = static_cast<unsigned char>(Text[Pos]);
  return C <= 32 || C == ',' || C == ':';
}

}  // namespace

bool ParseReply(const std::string& Reply, std::string& CmdName, std::vector<std::string>* Values) {
  if (!Values || Reply.empty() || Reply.find("command error") != std::string::npos) return false;
  SplitEntries(ReplyText(Reply), *Values);
  if (Values->empty()) return false;
  if (CmdName.empty()) {
    CmdName = Values->front();
    Values->erase(Values->begin());
  } else {
    Values->front() = ReplaceAll(Values->front(), CmdName, "");
  }
  return true;
}

bool ParseReplyAfterName(const std::string& Reply, const std::string& Name,
                         std::vector<std::string>& Values) {
  if (Name.empty() || Reply.find("command error") != std::string::npos) return false;
  const std::string Text = ReplyText(Reply);
  if (!StartsWithNoCase(Text, Name) || !NameEndsAt(Text, Name.size())) return false;
  SplitEntries(Text.substr(Name.size()), Values);
  return true;
}

bool ParseCommandReply(const std::string& Reply, const std::string& QueryName, std::string& CmdName,
                       std::vector<std::string>* Values) {
  CmdName.clear();
  if (Values && ParseReplyAfterName(Reply, QueryName, *Values)) {
    CmdName = QueryName;
    return true;
  }
  return ParseReply(Reply, CmdName, Values);
}

bool ParseReplyValues(const std::string& Reply, std::vector<std::string>& Values) {
  std::string Name;
  return ParseReply(Reply, Name, &Values);
}

bool ParseSingleInteger(const std::string& Reply, std::string& Name,
                        std::vector<std::string>& Values, int32_t& Value) {
  Name.clear();
  return ParseReply(Reply, Name, &Values) && Values.size() == 1 && TryStrToInt(Values[0], Value);
}

bool ParseCommandInteger(const std::string& Reply, const std::string& QueryName, std::string& Name,
                         std::vector<std::string>& Values, int32_t& Value) {
  return ParseCommandReply(Reply, QueryName, Name, &Values) && Values.size() == 1 &&
         TryStrToInt(Values[0], Value);
}

bool ParseModuleId(const std::string& IdText, std::string& ModuleName) {
  ModuleName.clear();
  const auto Entries = SplitCommaText(TrimControl(IdText));
  if (Entries.size() < 4) return false;
  ModuleName = Entries[0];
  return true;
}

}  // namespace vdx
