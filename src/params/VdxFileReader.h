// A command list file read without building its whole tree, so that a large file with many
// modules costs little more memory than its own size: the text is read once and checked as
// the XML reader checks a file (well-formed, no entity declarations, bounded depth and size),
// then walked with libxml2's text reader, and only the module asked for becomes a tree.
#pragma once

#include <libxml/tree.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vdx {

class TVdxFileReader {
 public:
  // Reads FileName through Fd when that is an open descriptor (a locked file), else by name,
  // and checks it, including its root element RootName with version="1.0". False with Error
  // set; the reader is then empty.
  bool Read(const std::string& FileName, const std::string& RootName, std::string& Error,
            int Fd = -1);

  // Starts from the empty document a new file FileName has: the root element RootName with
  // version="1.0", in ISO-8859-1.
  void StartEmpty(const std::string& FileName, const std::string& RootName);

  // The IDs of the root's direct "Modul" children that have one, in document order.
  std::vector<std::string> ModuleIds();
  // A copy of the one "Modul" anywhere below the root whose ID is exactly Id, as the root of a
  // document of its own (the caller frees it). nullptr with Error set when there is none or more
  // than one.
  xmlDocPtr CopyModule(const std::string& Id, std::string& Error);

  // Fills a "Modul" element: the first one below the root with the ID Id, with its attributes
  // and children, or else a new empty one that is appended as the root's last child.
  using TModuleFiller = std::function<void(xmlNodePtr Modul)>;
  // The file's text with that module filled by Fill and everything else as it was, indented
  // and in the file's encoding as a whole document would be written. False with Error set when
  // the text cannot be encoded.
  bool WriteWithModule(const std::string& Id, const TModuleFiller& Fill, std::string& Out,
                       std::string& Error);
  // As WriteWithModule for several modules in turn, each placed in the text the one before
  // left; the reader then holds that text.
  bool WriteWithModules(const std::vector<std::pair<std::string, TModuleFiller>>& Modules,
                        std::string& Out, std::string& Error);

 private:
  std::string FFileName;
  std::string FText;
};

}  // namespace vdx
