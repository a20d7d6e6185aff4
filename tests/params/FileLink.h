// A link to a virtual module with the parameter files of its protocol component.
#pragma once

#include "SimLink.h"
#include "params/ParameterFiles.h"

namespace vdx::testing {

struct TFileLink : TSimLink {
  using TSimLink::TSimLink;
  TParameterFiles Files{Prot};
};

}  // namespace vdx::testing
