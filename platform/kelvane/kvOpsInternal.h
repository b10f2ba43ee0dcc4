// Helpers shared by the Kelvane shape operations: bodies from operation results and the
// hand-down of entity attributes through an operation's history.
#ifndef KELVANE_KVOPSINTERNAL_H
#define KELVANE_KVOPSINTERNAL_H

#include "kvInternal.h"

#include <functional>
#include <vector>

#include <TopTools_ListOfShape.hxx>

namespace kvl
{

// Bodies made from the pieces of an operation result: solids, then shells, then the
// loose faces (gathered into one sheet).  solidsOnly keeps only the solids.
std::vector<Body*> bodiesOfResult(Context* ctx, const TopoDS_Shape& result, bool solidsOnly);

// Copies the attributes of every node, edge and face of the sources onto the entities
// of the results that images() names for it (the operation's modified shapes), and the
// attributes of each source body onto the results made from it.
void handDownAttributes(const std::vector<Body*>& sources, const std::vector<Body*>& results,
                        const std::function<TopTools_ListOfShape(const TopoDS_Shape&)>& images);

// Largest side of the bounding box of a shape (1 when it has none).
double shapeSize(const TopoDS_Shape& shape);

}  // namespace kvl

#endif
