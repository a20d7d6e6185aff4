// Turns a module reply into a command name and value texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vdx {

// False for a missing Values list, an empty reply, a reply containing "command error" and a
// reply without entries. With an empty CmdName the first entry becomes CmdName; otherwise every
// occurrence of CmdName is removed from the first entry, which stays even when empty.
bool ParseReply(const std::string& Reply, std::string& CmdName, std::vector<std::string>* Values);

// The reply to a query of the command Name (a parameter, a curve point "NAME:i", a process
// value, the status word) when it starts with the whole Name, letter case ignored, followed by
// a separator of the comma-text rule, ':' or the end. The name is taken off before the rest is
// split, so a name holding blanks stays whole; Values receives the entries after it, possibly
// none. False for any other reply and for one containing "command error".
bool ParseReplyAfterName(const std::string& Reply, const std::string& Name,
                         std::vector<std::string>& Values);

// A reply to a query of QueryName: when it starts with that name (ParseReplyAfterName), CmdName
// becomes QueryName; otherwise it is parsed by ParseReply with an empty CmdName, which takes the
// reply's first entry as the name.
bool ParseCommandReply(const std::string& Reply, const std::string& QueryName, std::string& CmdName,
                       std::vector<std::string>* Values);

// Value texts of a reply after its echoed command word, or false as ParseReply.
bool ParseReplyValues(const std::string& Reply, std::vector<std::string>& Values);

// A process value reply: true with the reply's command name and its single whole number;
// false for anything else (no parse, "command error", several values, a decimal point, ...).
// Values is the scratch list of the parse.
bool ParseSingleInteger(const std::string& Reply, std::string& Name,
                        std::vector<std::string>& Values, int32_t& Value);

// The same for the reply to a query of QueryName, whose name is found as by ParseCommandReply.
bool ParseCommandInteger(const std::string& Reply, const std::string& QueryName, std::string& Name,
                         std::vector<std::string>& Values, int32_t& Value);

// The module name of an ID text (its first comma-text entry), when the text has at least four
// entries; otherwise false with ModuleName empty.
bool ParseModuleId(const std::string& IdText, std::string& ModuleName);

}  // namespace vdx
