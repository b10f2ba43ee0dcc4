// ParseID: the record that each step of the export's walk of a kernel model hands by value
// to the next one. It names the kernel body being walked, the kernel object the record
// describes (body, shell, face, loop, edge or node), that object's reference geometry and
// children as the kernel hands them out, and the object's kernel id.
//
// Ownership: every handle and every child is the kernel's; the record holds none of them
// and frees nothing. Threads: a plain value, used by one thread.
#ifndef VUSK_VUSKPARSEID_H
#define VUSK_VUSKPARSEID_H

#include <cstdint>
#include <vector>

#include "kelvane/kelvane.h"

namespace VUSK
{

struct ParseID
{
  kvo body = nullptr;             // the kernel body being walked
  kvo entity = nullptr;           // the kernel object this record describes
  kvo geom = nullptr;             // its reference geometry (surface, curve); may be null
  std::vector<kvo> children;      // its children, in kernel order
  std::vector<int> senses;        // the kernel senses of the children; may be empty
  std::uint64_t kelvaneID = 0;    // the kernel id of the object
  int bodyID = 0;                 // 1-based position of the body in the kernel model
  int nChildren = 0;              // number of children
  bool verbose = false;           // print the walk's index lines
  // The key of the object in the export's mapper: its class, body and index in full, so
  // that large bodies or indices, which the 32-bit kernel id folds together, stay apart.
  std::uint64_t mapperKey = 0;
};

} // namespace VUSK

#endif
