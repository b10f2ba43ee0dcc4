// The export's walk of one kernel body: the body's shells, their faces (each in a sheet of
// its own), the faces' loops, the loops' edges (each in a string of its own) and the edges'
// nodes, rebuilt as curved topology of one curved model. See VuskWalk.h.
#include <cstdio>

#include "rq/base/Interval.h"
#include "rq/base/Vector3D.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/curved/CurvedEdge.h"
#include "rq/curved/CurvedFace.h"
#include "rq/curved/CurvedLoop.h"
#include "rq/curved/CurvedModel.h"
#include "rq/curved/CurvedSheet.h"
#include "rq/curved/CurvedString.h"
#include "rq/curved/CurvedVertex.h"
#include "rq/object/EntityList.h"
#include "rq/object/ForeignEntityMapper.h"
#include "rq/curves/SurfaceCurve.h"
#include "vusk/VuskAttributes.h"
#include "vusk/VuskBSpline.h"
#include "vusk/VuskKernel.h"
#include "vusk/VuskTextLine.h"
#include "vusk/VuskWalk.h"

using RQ::Error;

namespace VUSK
{

namespace
{

// The entity recorded under the key when it is of class T, else null.
template<class T>
T* Mapped(RQ::ForeignEntityMapper const* feMapper, std::uint64_t key)
{
  return T::Downcast(feMapper->ForeignEnt_Inquire_NativeEnt(key));
}

// Marks the key in error and hands the status back.
Error Failed(RQ::ForeignEntityMapper* feMapper, std::uint64_t key, Error status)
{
  feMapper->ForeignEnt_Assign_Error(key, true);
  return status;
}

// Prints the failed body index of a walk step and answers Invalid_entity.
Error Report_IndexFailure(char const* format, int index)
{
  std::printf(format, index);
  return Error::Invalid_entity;
}

// The body index of a child; 0 for a missing one (which the callers report).
int Child_Index(kvo body, kvo child)
{
  return child ? Kernel_Inquire_BodyIndex(body, child) : 0;
}

// Records the entity under the record's key.
Error Record(RQ::ForeignEntityMapper* feMapper, ParseID const& parseID, RQ::Entity const* entity)
{
  return feMapper->ForeignEnt_Associate_NativeEnt(parseID.mapperKey, entity);
}

// The record of one shell of the body, or 2088 after the step's messages (`inner` selects
// the texts of the shells after the outer one).
Error Shell_Record(ParseID const& body, kvo shell, bool inner, ParseID* record)
{
  int const index = Child_Index(body.body, shell);
  if (index < 1)
    return Report_IndexFailure(inner ? " Error: inner KV_indexBodyTopo = %d (ParseBody)!\n"
                                     : " Error: KV_indexBodyTopo = %d (ParseBody)!\n",
                               index);
  if (body.verbose)
    std::printf(inner ? "  Inner Shell index = %d\n" : "  Outer Shell index = %d\n", index);
  KernelTopology topology;
  int const status = Kernel_Inquire_Topology(shell, topology);
  if (status != 0)
    return Report_KernelFailure(inner ? "inner KV_getTopology" : "KV_getTopology", status, "ParseBody");
  *record = Walk_Child(body, shell, topology.geom, topology.nChildren, topology.children, topology.senses,
                       WalkClass::Shell, index);
  return Error::No_errors;
}

// The position of the outer shell among the body's shells, or -1.
int Outer_Shell(ParseID const& body)
{
  if (body.nChildren < 2)
    return body.nChildren == 1 ? 0 : -1;
  for (int i = 0; i < body.nChildren && i < static_cast<int>(body.senses.size()); i++)
    if (body.senses[i] == 1)
      return i;
  return -1;
}

// Walks the shells of the body into the model: the outer one first, then the others in
// kernel order, as long as nothing fails. *shellFailed tells a failed shell from a failed
// kernel query of the body's own step.
Error Body_Shells(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model,
                  bool* shellFailed)
{
  *shellFailed = false;
  int const outer = Outer_Shell(parseID);
  if (outer < 0)
  {
    std::printf(" Error: No Outer Shell Found!\n");
    return Error::Invalid_entity;
  }
  ParseID shell;
  Error status = Shell_Record(parseID, parseID.children[outer], false, &shell);
  if (status != Error::No_errors)
    return status;
  status = ParseShell(shell, feMapper, model);
  *shellFailed = status != Error::No_errors;
  for (int i = 0; i < parseID.nChildren && status == Error::No_errors; i++)
  {
    if (i == outer)
      continue;
    status = Shell_Record(parseID, parseID.children[i], true, &shell);
    if (status != Error::No_errors)
      break;
    status = ParseShell(shell, feMapper, model);
    *shellFailed = status != Error::No_errors;
  }
  return status;
}

// The position of the face's outer loop (the first of sense 1), or -1.
int Outer_Loop(ParseID const& face)
{
  for (int i = 0; i < face.nChildren && i < static_cast<int>(face.senses.size()); i++)
    if (face.senses[i] == 1)
      return i;
  return -1;
}

// The parallel lists of the uses of a loop.
struct LoopUses
{
  RQ::EntityList<RQ::CurvedEdge> edges;
  RQ::EntityList<RQ::SurfaceCurve> surfaceCurves;
  RQ::Array<unsigned char> orientations;
  RQ::Array<RQ::Interval> intervals;
};

// Walks one edge of the loop (kernel position k) and appends its use; degenerate edges
// leave no use. The use is appended also when the edge fails. The kernel reports a loop
// about its surface's normal whatever the face's orientation, so the use runs as the
// kernel says; the face is turned over afterwards as a whole (with its loops), which
// makes the loops run about the face's own normal.
Error Loop_Edge(ParseID const& loop, int k, RQ::ForeignEntityMapper* feMapper,
                RQ::CurvedModel* model, LoopUses* uses)
{
  kvo const kernelEdge = loop.children[k];
  int const index = Child_Index(loop.body, kernelEdge);
  if (index < 1)
    return Report_IndexFailure(" Error: KV_indexBodyTopo = %d (ParseLoop)!\n", index);
  KernelTopology topology;
  int const status = Kernel_Inquire_Topology(kernelEdge, topology);
  if (status != 0)
    return Report_KernelFailure("KV_getTopology", status, "ParseLoop");
  double const t0 = topology.limits[0], t1 = topology.limits[1];
  if (loop.verbose)
    Print_EdgeIndexLine(index, topology.typeCode, t0, t1);
  if (topology.typeCode == Kernel_DegenerateEdge)
    return Error::No_errors;
  ParseID const record = Walk_Child(loop, kernelEdge, topology.geom, topology.nChildren, topology.children,
                                    topology.senses, WalkClass::Edge, index);
  RQ::CurvedEdge* edge = nullptr;
  Error const result = ParseEdge(record, t0, t1, feMapper, model, &edge);
  bool const reversedUse = k < static_cast<int>(loop.senses.size()) && loop.senses[k] == -1;
  uses->edges.Append(edge);
  uses->surfaceCurves.Append(nullptr);
  uses->orientations.Append(reversedUse ? 1 : 0);
  uses->intervals.Append(RQ::Interval(t0, t1));
  return result;
}

// Walks one node of an edge (`end` selects the texts of the end node).
Error Edge_Node(ParseID const& edge, kvo node, bool end, RQ::ForeignEntityMapper* feMapper,
                RQ::CurvedModel* model, RQ::CurvedVertex** vertex)
{
  *vertex = nullptr;
  int const index = Child_Index(edge.body, node);
  if (index < 1)
    return Report_IndexFailure(end ? " Error: KV_indexBodyTopo end = %d (ParseEdge)!\n"
                                   : " Error: KV_indexBodyTopo beg = %d (ParseEdge)!\n",
                               index);
  if (edge.verbose)
    std::printf(end ? "          End Node index = %d\n" : "          Beg Node index = %d\n", index);
  // A node met before is answered from the mapper without a record of its own (as the
  // vertex's walk would answer it).
  *vertex = Mapped<RQ::CurvedVertex>(feMapper, Walk_Key(WalkClass::Node, edge.bodyID, index));
  if (*vertex)
    return Error::No_errors;
  // The node's record carries the edge's curve and nodes: the vertex reads only its point.
  ParseID const record = Walk_Child(edge, node, edge.geom, edge.nChildren, edge.children.data(),
                                    edge.senses.empty() ? nullptr : edge.senses.data(), WalkClass::Node, index);
  return ParseVertex(record, feMapper, model, vertex);
}

} // namespace

void Print_EdgeIndexLine(int index, int typeCode, double t0, double t1)
{
  TextLine line;
  line.Text("        Edge index = ").Int(index).Text("  mtype = ").Int(typeCode).Text("   lims = ");
  line.Real8g(t0).Text(" ").Real8g(t1).Text("\n");
  if (line.Exact())
    std::fputs(line.Get(), stdout);
  else
    std::printf("        Edge index = %d  mtype = %d   lims = %0.8g %0.8g\n", index, typeCode, t0, t1);
}

Error ParseBody(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel** model)
{
  *model = Mapped<RQ::CurvedModel>(feMapper, parseID.mapperKey);
  if (*model)
    return Error::No_errors;
  RQ::CurvedModel* made = nullptr;
  Error status = RQ::CurvedModel::Op_Create(&made);
  if (status != Error::No_errors)
    return status;
  bool shellFailed = false;
  status = Body_Shells(parseID, feMapper, made, &shellFailed);
  if (status == Error::No_errors)
    status = Record(feMapper, parseID, made);
  else if (shellFailed)
    feMapper->ForeignEnt_Assign_Error(parseID.mapperKey, true);
  if (status != Error::No_errors)
  {
    // The model is attached to nothing yet: it goes with everything built into it.
    made->Delete();
    return status;
  }
  AttributeSet(parseID, made, false);
  *model = made;
  return Error::No_errors;
}

Error ParseShell(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model)
{
  for (int i = 0; i < parseID.nChildren; i++)
  {
    kvo const kernelFace = parseID.children[i];
    int const index = Child_Index(parseID.body, kernelFace);
    if (index < 1)
      return Report_IndexFailure(" Error: KV_indexBodyTopo = %d (ParseShell)!\n", index);
    KernelTopology topology;
    int const kernelStatus = Kernel_Inquire_Topology(kernelFace, topology);
    if (kernelStatus != 0)
      return Report_KernelFailure("KV_getTopology", kernelStatus, "ParseShell");
    int const orientation = topology.typeCode;
    if (parseID.verbose)
      std::printf("    Face index = %d  or = %d\n", index, orientation);
    ParseID const record = Walk_Child(parseID, kernelFace, topology.geom, topology.nChildren, topology.children,
                                      topology.senses, WalkClass::Face, index);
    RQ::CurvedFace* face = nullptr;
    Error status = ParseFace(record, orientation, feMapper, model, &face);
    if (status == Error::No_errors && orientation == -1)
      status = face->Op_Reverse_Orientation();
    if (status != Error::No_errors)
      return Failed(feMapper, parseID.mapperKey, status);
  }
  return Error::No_errors;
}

Error ParseFace(ParseID const& parseID, int faceSense, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model,
                RQ::CurvedFace** face)
{
  *face = Mapped<RQ::CurvedFace>(feMapper, parseID.mapperKey);
  if (*face)
    return Error::No_errors;
  RQ::BSplineSurface* surface = nullptr;
  Error const surfaceStatus = getBSplineSurface(parseID.entity, parseID.geom, &surface);
  RQ::CurvedSheet* sheet = nullptr;
  RQ::CurvedFace* made = nullptr;
  Error status = RQ::CurvedSheet::Op_Create(model, &sheet, nullptr);
  if (status == Error::No_errors)
    status = RQ::CurvedFace::Op_Create(sheet, surface, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &made, nullptr);
  if (status == Error::No_errors)
    status = surfaceStatus;
  if (!made && surface)
    surface->Delete();  // bound to no face: nothing else would release it
  int const outer = Outer_Loop(parseID);
  if (outer < 0)
  {
    std::printf(" Error: No Outer Loop Found!\n");
    return Error::Invalid_entity;
  }
  if (status != Error::No_errors)
    return Failed(feMapper, parseID.mapperKey, status);
  for (int i = 0; i < parseID.nChildren && status == Error::No_errors; i++)
  {
    kvo const kernelLoop = parseID.children[i];
    int const index = Child_Index(parseID.body, kernelLoop);
    if (index < 1)
      return Report_IndexFailure(" Error: KV_indexBodyTopo = %d (ParseFace)!\n", index);
    if (parseID.verbose)
      std::printf("      Loop index = %d\n", index);
    KernelTopology topology;
    int const kernelStatus = Kernel_Inquire_Topology(kernelLoop, topology);
    if (kernelStatus != 0)
      return Report_KernelFailure("KV_getTopology", kernelStatus, "ParseFace");
    ParseID const record = Walk_Child(parseID, kernelLoop, topology.geom, topology.nChildren, topology.children,
                                      topology.senses, WalkClass::Loop, index);
    RQ::CurvedLoop* loop = nullptr;
    status = ParseLoop(record, feMapper, made, i == outer, faceSense, &loop);
  }
  if (status != Error::No_errors)
    return Failed(feMapper, parseID.mapperKey, status);
  status = Record(feMapper, parseID, made);
  if (status != Error::No_errors)
    return status;
  AttributeSet(parseID, sheet, false);
  AttributeSet(parseID, made, true);
  *face = made;
  return Error::No_errors;
}

Error ParseLoop(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedFace* face, bool outer,
                int /*faceSense: the loop is taken in kernel order, see Loop_Edge*/, RQ::CurvedLoop** loop)
{
  *loop = Mapped<RQ::CurvedLoop>(feMapper, parseID.mapperKey);
  if (*loop)
    return Error::No_errors;
  if (face->Inquire_Surface(nullptr) == nullptr)
    return Failed(feMapper, parseID.mapperKey, Error::Missing_geometry);
  RQ::CurvedModel* const model = RQ::CurvedModel::Downcast(face->Inquire_Model());
  LoopUses uses;
  int const n = parseID.nChildren;
  Error status = Error::No_errors;
  for (int j = 0; j < n && status == Error::No_errors; j++)
    status = Loop_Edge(parseID, j, feMapper, model, &uses);
  if (status != Error::No_errors)
    return Failed(feMapper, parseID.mapperKey, status);
  RQ::CurvedLoop* made = nullptr;
  status = RQ::CurvedLoop::Op_Create(face, outer, &uses.edges, &uses.orientations, nullptr, &uses.surfaceCurves,
                                     &uses.intervals, &uses.orientations, &made, nullptr);
  if (status != Error::No_errors)
    return Failed(feMapper, parseID.mapperKey, status);
  status = Record(feMapper, parseID, made);
  if (status != Error::No_errors)
    return status;
  AttributeSet(parseID, made, false);
  *loop = made;
  return Error::No_errors;
}

Error ParseEdge(ParseID const& parseID, double t0, double t1, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model,
                RQ::CurvedEdge** edge)
{
  *edge = Mapped<RQ::CurvedEdge>(feMapper, parseID.mapperKey);
  if (*edge)
    return Error::No_errors;
  RQ::BSplineCurve* curve = nullptr;
  Error status = getBSplineCurve(parseID.entity, parseID.geom, &curve);
  kvo const first = parseID.children.empty() ? nullptr : parseID.children[0];
  kvo const second = parseID.children.size() < 2 ? first : parseID.children[1];
  RQ::CurvedVertex* begin = nullptr;
  RQ::CurvedVertex* end = nullptr;
  Error const beginStatus = Edge_Node(parseID, first, false, feMapper, model, &begin);
  if (beginStatus != Error::No_errors)
    status = beginStatus;
  Error const endStatus = Edge_Node(parseID, second, true, feMapper, model, &end);
  if (endStatus != Error::No_errors)
    status = endStatus;
  if (status != Error::No_errors)
  {
    // A curve that no edge binds would be left behind.
    if (curve)
      curve->Delete();
    return Failed(feMapper, parseID.mapperKey, status);
  }
  RQ::CurvedString* string = nullptr;
  status = RQ::CurvedString::Op_Create(model, &string);
  if (status != Error::No_errors)
  {
    curve->Delete();
    return Failed(feMapper, parseID.mapperKey, status);
  }
  RQ::CurvedEdge* made = nullptr;
  if (parseID.geom && Kernel_Inquire_Header(parseID.geom).typeCode == Kernel_BSpline)
  {
    // A kernel B-spline keeps its own parameterisation: the edge uses the part of it
    // between its nodes.
    RQ::Interval limits;
    curve->Inquire_Limits(limits);
    RQ::Interval const interval(limits.Min() > t0 ? limits.Min() : t0, limits.Max() < t1 ? limits.Max() : t1);
    status = RQ::CurvedEdge::Op_Create(string, begin, end, curve, 0, &interval, &made);
  }
  else
  {
    status = RQ::CurvedEdge::Op_Create(string, begin, end, curve, 0, nullptr, &made);
  }
  if (status != Error::No_errors)
  {
    curve->Delete();
    return Failed(feMapper, parseID.mapperKey, status);
  }
  status = Record(feMapper, parseID, made);
  if (status != Error::No_errors)
    return status;
  AttributeSet(parseID, made, false);
  *edge = made;
  return Error::No_errors;
}

Error ParseVertex(ParseID const& parseID, RQ::ForeignEntityMapper* feMapper, RQ::CurvedModel* model,
                  RQ::CurvedVertex** vertex)
{
  *vertex = Mapped<RQ::CurvedVertex>(feMapper, parseID.mapperKey);
  if (*vertex)
    return Error::No_errors;
  KernelTopology topology;
  int const kernelStatus = Kernel_Inquire_Topology(parseID.entity, topology);
  if (kernelStatus != 0)
    return Report_KernelFailure("KV_getTopology", kernelStatus, "ParseVertex");
  RQ::CurvedVertex* made = nullptr;
  RQ::Vector3D const point(topology.limits[0], topology.limits[1], topology.limits[2]);
  Error status = RQ::CurvedVertex::Op_Create(model, point, &made);
  if (status != Error::No_errors)
    return Failed(feMapper, parseID.mapperKey, status);
  status = Record(feMapper, parseID, made);
  if (status != Error::No_errors)
    return status;
  AttributeSet(parseID, made, false);
  *vertex = made;
  return Error::No_errors;
}

} // namespace VUSK
