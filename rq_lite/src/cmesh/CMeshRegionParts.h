// Pieces shared by the compressed region's units: the face records of a cell's bounding
// face and of a sheet face, as the face cache and the integrity check build them.
#ifndef RQ_SRC_CMESH_CMESHREGIONPARTS_H
#define RQ_SRC_CMESH_CMESHREGIONPARTS_H

#include "rq/cmesh/CMeshCell.h"
#include "rq/cmesh/CMeshCellFace.h"
#include "rq/cmesh/CMeshFace.h"
#include "rq/cmesh/CMeshSheetFace.h"

namespace RQ
{

// The face table of the cell's type: false for a failed lookup; a NoType slot (a cell given
// away) has no faces.
bool CMeshCell_Faces(CMeshCell const& cell, CMeshCellFace const** rows, int* count);

// The face of the row's type (dimension 3) whose nodes are the cell's node vertices at the
// row's local node numbers; a number the cell lacks leaves its slot null.
CMeshFace CMeshCell_FaceRecord(CMeshCell const& cell, CMeshCellFace const& row);

// The face of `cell` at local face number `index` (a row of its type's face table); a
// record of type NoType when the cell has no such face.
CMeshFace CMeshCell_FaceRecord(CMeshCell const& cell, int index);

// The face of a compressed sheet's face record (dimension 2): its type, and for each node
// the mesh vertex of its surface vertex.
CMeshFace CMeshSheetFace_FaceRecord(CMeshSheetFace const& sheetFace);

} // namespace RQ

#endif
