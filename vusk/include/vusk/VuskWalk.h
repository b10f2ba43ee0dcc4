// The export's walk of a kernel model: ParseModel rebuilds every solid and sheet body of a
// kernel model as a curved boundary model in a database, through one function per kernel
// object class (body, shell, face, loop, edge, node), each handing a ParseID to the next.
//
// Ids. Every entity made from a kernel object is recorded in the export's
// ForeignEntityMapper under a key that names the object's class code, its body's position
// in the model and its index within the body, each in bits of its own (Walk_Key), so that
// two objects never share a key. The kernel id written into the entity's dictionary
// ("kelvaneID", KelvaneID_FromKey) is the kernel's 32-bit id: class code shifted left by 28,
// OR body position shifted left by 20 (in 32 bits), OR the index, widened with its sign.
// Each walk function first asks the mapper for its key and hands out what it finds there
// (of its own class), so shared nodes, edges and faces are built once.
//
// Errors: every walk function answers an RQ error code, 0 on success. A failed kernel
// call prints one line to standard output and gives Invalid_entity (2088), as do a
// missing outer shell or loop; a face without surface gives Missing_geometry (3077).
// Other failures mark the function's own key in error in the mapper. Progress goes to
// ErrorLogger::LogInfo; the index lines of a verbose walk to standard output.
//
// Ownership: entities made belong to the database once their model is attached; a model
// whose walk fails is deleted. The mapper that ParseModel hands out is the caller's.
//
// Threads: one export at a time (the kernel, the logger and the registries are shared).
#ifndef VUSK_VUSKWALK_H
#define VUSK_VUSKWALK_H

#include <cstdint>

#include "kelvane/kelvane.h"
#include "rq/base/Error.h"
#include "vusk/VuskParseID.h"

namespace RQ
{
class CurvedEdge;
class CurvedFace;
class CurvedLoop;
class CurvedModel;
class CurvedVertex;
class Database;
class ForeignEntityMapper;
}

namespace VUSK
{

// Class codes of the kernel ids.
enum class WalkClass : int
{
  Body = 0,
  Shell = 1,
  Face = 2,
  Loop = 3,
  Edge = 4,
  Node = 6
};

// The mapper key of an object: class code in bits 61-63, body position in bits 31-60,
// index in bits 0-30 (a body or index of 0 stands for none).
std::uint64_t Walk_Key(WalkClass walkClass, int bodyID, int index);
// The kernel's 32-bit id of the object a mapper key names (see above).
std::uint64_t KelvaneID_FromKey(std::uint64_t key);

// The record of a child of `parent` (body, verbose flag and body position carried over),
// with the child's kernel object, its topology and its class and index.
ParseID Walk_Child(ParseID const& parent, kvo entity, kvo geom, int nChildren, kvo const* children,
                   int const* senses, WalkClass walkClass, int index);

// Prints a verbose walk's line of one edge use to standard output, as
// printf("        Edge index = %d  mtype = %d   lims = %0.8g %0.8g\n", ...) prints it,
// character for character, without a format pass for finite limits.
void Print_EdgeIndexLine(int index, int typeCode, double t0, double t1);

// The walk of the whole model (see the header comment), then the repair; *feMapper
// receives a new mapper that the caller deletes, also on failure. A repair that records a
// failure against a kernel entity (a model or face it could not mend, whose faces are then
// partly left out) logs "ParseModel:  Repair failed for Kelvane entity %lld!" with the
// entity's kelvaneID for each, and gives Invalid_entity (2088). *repairFailed (when given)
// tells a failure of the repair from one of the walk.
RQ::Error ParseModel(kvo model, RQ::Database* database, bool verbose,
                     RQ::ForeignEntityMapper** feMapper, bool* repairFailed = nullptr);
RQ::Error ParseBody(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel** model);
RQ::Error ParseShell(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model);
RQ::Error ParseFace(ParseID const& parseID, int faceSense, RQ::ForeignEntityMapper* feMapper,
                    RQ::CurvedModel* model, RQ::CurvedFace** face);
RQ::Error ParseLoop(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedFace* face,
                    bool outer, int faceSense, RQ::CurvedLoop** loop);
RQ::Error ParseEdge(ParseID const& parseID, double t0, double t1, RQ::ForeignEntityMapper* feMapper,
                    RQ::CurvedModel* model, RQ::CurvedEdge** edge);
RQ::Error ParseVertex(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model,
                      RQ::CurvedVertex** vertex);

} // namespace VUSK

#endif
