// MeshCoedge: the diagonal swap of two triangles (the edge they share replaced by the
// other diagonal of their quadrilateral) and the test that decides whether a swap leaves
// a sound mesh: neither end of the old diagonal may be left with too few edges, and the
// new diagonal must not close on one vertex.
#include "rq/mesh/MeshCoedge.h"

#include "MeshEulerTools.h"
#include "rq/mesh/MeshFace.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/ErrorLogger.h"
#include "rq/topology/Edge.h"
#include "rq/topology/FacePlane.h"
#include "rq/topology/Loop.h"
#include "rq/topology/SurfaceVertex.h"
#include "rq/topology/Vertex.h"

namespace RQ
{

namespace
{

bool StringEdge(Coedge const* coedge)
{
  return coedge->Inquire_Edge()->Inquire_String() != nullptr;
}

// Whether the start vertex V of `c` keeps enough edges when the edge of `c` leaves it:
// walk A turns forward round V (to the following coedge that starts at V) counting the
// edges met until a string edge S; walk B turns backward (through the previous coedges,
// which end at V) until a string edge T.
bool Coedge_Inquire_StartVertexSwappable(MeshCoedge const* c)
{
  int n = 0;
  Edge const* s = nullptr;
  Coedge const* x = c;
  for (;;)
  {
    x = x->Inquire_NextAroundEdge()->Inquire_NextInLoop();
    if (StringEdge(x))
      s = x->Inquire_Edge();
    if (x == c)
    {
      if (!s)
        return false; // an interior vertex with at most three edges
      break;
    }
    n = n + 1;
    if (n == 3)
      return true;
    if (s)
      break;
  }
  Coedge const* y = c;
  for (;;)
  {
    Edge const* t = nullptr;
    y = y->Inquire_PrevInLoop();
    if (StringEdge(y))
    {
      t = y->Inquire_Edge();
      if (t == s)
        n = n - 1;
    }
    else
      y = y->Inquire_NextAroundEdge();
    if (y == c)
      return n > 2 || t != s;
    n = n + 1;
    if (n > 2)
      return true;
    if (t)
      return t != s;
  }
}

// The edge of `c` has exactly two uses, each in a loop of three coedges of its own, and
// lies in no string: the only configuration the relinking below handles.
bool Coedge_Inquire_BetweenTwoTriangles(MeshCoedge const* c)
{
  Coedge const* const r = c->Inquire_NextAroundEdge();
  if (!r || r == c || r->Inquire_NextAroundEdge() != c || c->Inquire_Loop() == r->Inquire_Loop() || StringEdge(c))
    return false;
  int cCount = 0;
  int rCount = 0;
  c->Inquire_Loop()->Inquire_Coedges(nullptr, &cCount);
  r->Inquire_Loop()->Inquire_Coedges(nullptr, &rCount);
  return cCount == 3 && rCount == 3;
}

} // namespace

bool MeshCoedge::MeshOp_Inquire_Swappable() const
{
  MeshCoedge const* const partner = MeshCoedge::Downcast(ec_next_p_);
  if (partner && Coedge_Inquire_StartVertexSwappable(this) && Coedge_Inquire_StartVertexSwappable(partner))
  {
    if (lc_prev_p_->Inquire_StartVertex() != partner->lc_prev_p_->Inquire_StartVertex())
      return true;
    ErrorLogger::LogInfo("MeshCoedge::MeshOp_Inquire_Swappable:  Was about to create a self-loop edge!\n");
    return false;
  }
  ErrorLogger::LogInfo("MeshCoedge::MeshOp_Inquire_Swappable:  Was about to create a multi-graph edge!\n");
  return false;
}

Error MeshCoedge::MeshOp_Swap_Diag(bool repeat)
{
  for (int pass = 0; pass < (repeat ? 3 : 1); pass++)
  {
    // Refused before anything changes: two triangles whose diagonal may be swapped.
    if (!Coedge_Inquire_BetweenTwoTriangles(this) || !MeshOp_Inquire_Swappable())
      return Error::Invalid_entity;

    MeshCoedge* const c = this;
    MeshCoedge* const r = MeshCoedge::Downcast(ec_next_p_);
    MeshCoedge* const cn = MeshCoedge::Downcast(c->lc_next_p_);
    MeshCoedge* const cp = MeshCoedge::Downcast(c->lc_prev_p_);
    MeshCoedge* const rn = MeshCoedge::Downcast(r->lc_next_p_);
    MeshCoedge* const rp = MeshCoedge::Downcast(r->lc_prev_p_);
    Loop* const cLoop = c->cl_p_;
    Loop* const rLoop = r->cl_p_;
    Edge* const edge = ce_p_;
    Vertex* const toStart = rp->Inquire_StartVertex();
    Vertex* const toEnd = cp->Inquire_StartVertex();
    // An edit of a sheet's faces leaves its cached compressed form stale.
    MeshEuler::Reset_SheetOf(cLoop->Inquire_Face());

    // The old diagonal's surface vertices stay with the coedges that still start there
    // (one that no coedge uses any more is deleted).
    for (MeshCoedge* const end : {c, r})
      MeshEuler::Release_StartSurfaceVertex(end);
    rn->Low_Remove_From_Loop();
    cn->Low_Remove_From_Loop();
    c->Attach_StartSurfaceVertex(rp->Inquire_StartSurfaceVertex());
    r->Attach_StartSurfaceVertex(cp->Inquire_StartSurfaceVertex());
    // The edge now joins the far corners, and cn and rn change triangles.
    c->Low_Move_Edge(toStart, toEnd);
    rn->Low_Insert_Into_Loop(cLoop, cp->lc_next_p_);
    cn->Low_Insert_Into_Loop(rLoop, rp->lc_next_p_);

    MeshGeometry::Mark_PlaneStale(MeshFace::Downcast(c->Inquire_Face()));
    MeshGeometry::Mark_PlaneStale(MeshFace::Downcast(r->Inquire_Face()));
    Error result;
    for (Error const broadcast : {ChangeEvent(edge).Broadcast(), ChangeEvent(c->Inquire_Face()).Broadcast(),
                                  ChangeEvent(r->Inquire_Face()).Broadcast()})
      if (broadcast != Error::No_errors)
        result = broadcast;
    if (result != Error::No_errors)
      return result;
  }
  return Error::No_errors;
}

} // namespace RQ
