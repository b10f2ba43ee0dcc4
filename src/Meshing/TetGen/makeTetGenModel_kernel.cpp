// The TetGen input made straight from a kernel model: the bodies tessellated by the
// kernel (sheet edges on solid edges given the solid edges' points), one numbering of
// edges and nodes over the solid and sheet lists, the edge and node flags and markers,
// the merged PLC points with their facets and markers, the points of each wake face, the
// hole points inside the solid shells and the quality run.
#include "Meshing/TetGen/makeTetGenModel.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <utility>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// The index counts from 1 within this body, so callers subtract 1 before using it in a map. The
// status check comes first, so a failed lookup is caught before it can serve as an index.
int indexIn(const KVBody<3>& body, const KVTopologyBase& entity)
{
  const int index = body.getBodyIndex(entity);
  checkStatus(index);
  return index;
}

// ".tPos" from the interior parameters of an edge tessellation (0 when it has none).
void addPositions(KVEdge<3> edge, int n, const double* t)
{
  // The end points belong to the edge's nodes, so only the parameters between them are stored: n =
  // 5 keeps t[1] to t[3]. With two points or fewer there is nothing between, and the integer 0
  // takes the place of the list.
  if (n > 2)
    edge.addAttribute(".tPos", std::vector<double>(t + 1, t + n - 1));
  else
    edge.addAttribute(".tPos", 0);
}

// The two lists' bodies in processing order: (list, position in the list).
std::vector<std::pair<int, int>> listed(const std::vector<int>* bodyLists)
{
  // Every pass that numbers edges, nodes or faces goes through this order, solids before sheets.
  // The offsets in entityData and the face markers in gatherSurface rely on it, so changing it
  // here shifts those numbers too.
  std::vector<std::pair<int, int>> order;
  for (int list = 0; list < 2; ++list)
    for (std::size_t b = 0; b < bodyLists[list].size(); ++b)
      order.emplace_back(list, (int)b);
  return order;
}

// Indexed by the numbers in edgeMap and nodeMap, counted from 0. A true flag means that points on
// the edge or node count as inside the sheet, and a marker of 0 means unmarked.
struct EntityData
{
  std::vector<int> edgeMarker, nodeMarker;
  std::vector<bool> edgeFlag, nodeFlag;
};

// The number is the merged one, so a sheet edge that shares a solid edge's number marks the points
// of both bodies. nodeNumbers must be the node map of the same body, because it is indexed by that
// body's own node order.
void markEdge(EntityData& data, const KVBody<3>& body, const KVEdge<3>& edge, int number,
              const std::vector<int>& nodeNumbers, int marker)
{
  data.edgeMarker.at(number) = marker;
  for (const KVNode<3>& node : edge.getNodes())
    data.nodeMarker.at(nodeNumbers.at(indexIn(body, node) - 1)) = -1;
}

// Free sheet edges clear their flags; "Trefftz" and "Kutta" numbers mark sheet edges and
// -1 their end nodes; a sheet node touching a cleared edge clears its flag.
EntityData entityData(const std::vector<KVBody<3>>& bodies, const std::vector<int>* bodyLists,
                      const std::vector<std::vector<int>>* edgeMap, const std::vector<std::vector<int>>* nodeMap,
                      int nEdge, int nNode)
{
  EntityData data{std::vector<int>(nEdge, 0), std::vector<int>(nNode, 0), std::vector<bool>(nEdge, true),
                  std::vector<bool>(nNode, true)};
  // Follows the numbering of tessSheetBodyEdges before merging: with 12 solid edges, the first
  // sheet's edges start at 12.
  int offset = 0;
  for (int position : bodyLists[0])
    offset += bodies.at(position).nTopos(KV_EDGE);
  for (std::size_t s = 0; s < bodyLists[1].size(); ++s)
  {
    const KVBody<3>& body = bodies.at(bodyLists[1][s]);
    const std::vector<KVEdge<3>> edges = body.getEdges();
    for (std::size_t e = 0; e < edges.size(); ++e)
    {
      // An edge with a single face is a free border of the sheet. The flag is cleared at the
      // edge's own number, not at its merged one. A border lying on a solid edge therefore stays
      // true under the solid's number, which is the one looked up later, and its points still
      // count as inside the sheet.
      if (body.getFaces(edges[e]).size() == 1)
        data.edgeFlag.at(offset + e) = false;
      // the Kutta number is written last and stays on an edge with both
      if (edges[e].hasAttribute("Trefftz"))
      {
        int TrefftzNo = 0;
        edges[e].getAttribute("Trefftz", TrefftzNo);
        // Edge numbers must be positive, which keeps them apart from 0 for unmarked and -1 for end
        // nodes.
        VARN_ASSERT(TrefftzNo > 0);
        markEdge(data, body, edges[e], edgeMap[1][s].at(e), nodeMap[1][s], TrefftzNo);
      }
      if (edges[e].hasAttribute("Kutta"))
      {
        int KuttaNo = 0;
        edges[e].getAttribute("Kutta", KuttaNo);
        VARN_ASSERT(KuttaNo > 0);
        markEdge(data, body, edges[e], edgeMap[1][s].at(e), nodeMap[1][s], KuttaNo);
      }
    }
    offset += (int)edges.size();
  }
  // Runs once the edge flags are final. One cleared edge is enough to clear a node: where a shared
  // solid edge meets a free side edge of the sheet, the node does not count as inside. Solids are
  // not visited, so their nodes change only through a shared number.
  for (std::size_t s = 0; s < bodyLists[1].size(); ++s)
  {
    const KVBody<3>& body = bodies.at(bodyLists[1][s]);
    for (const KVNode<3>& node : body.getNodes())
    {
      const int n = nodeMap[1][s].at(indexIn(body, node) - 1);
      for (const KVEdge<3>& edge : body.getEdges(node))
        if (!data.edgeFlag.at(edgeMap[1][s].at(indexIn(body, edge) - 1)))
          data.nodeFlag.at(n) = false;
    }
  }
  return data;
}

} // namespace

namespace
{

// One point of the merged surface. Points inside a face keep marker 0 and interior true, while
// edge and node points take both from EntityData. The size comes from the face that first produced
// the point.
struct PLCPoint
{
  std::array<double, 3> xyz;
  double size;
  int marker;
  bool interior;
};

// The number counts faces from 0 over the listed order, solids first, and becomes the key in
// wakePoints.
struct FaceRange
{
  int number, first, end; // face number, its triangles [first, end)
};

// The merged tessellation points, the triangles on them with their facet markers, and
// the triangle ranges of the sheet faces with "Wake".
struct Surface
{
  std::vector<PLCPoint> points;
  std::vector<std::array<int, 3>> triangles;
  std::vector<int> markers;
  std::vector<FaceRange> wakeFaces;
};

// Walks the faces in listed order and copies the kernel's points and triangles, so the result no
// longer needs the tessellations. Points on nodes and edges are joined by identity, not by
// distance, which makes the triangles of neighbouring faces and of attached sheets share point
// indices.
Surface gatherSurface(const std::vector<KVBody<3>>& bodies, const std::vector<int>* bodyLists,
                      const std::vector<kvo>& tess, const std::vector<std::vector<int>>* edgeMap,
                      const std::vector<std::vector<int>>* nodeMap, const EntityData& data)
{
  Surface surface;
  std::map<std::pair<int, int>, int> first; // node and edge point identity -> earliest point
  int positive = 1, negative = 1, faceNumber = 0;
  for (const std::pair<int, int>& at : listed(bodyLists))
  {
    const int list = at.first, b = at.second, position = bodyLists[list][b];
    const std::vector<KVFace<3>> faces = bodies.at(position).getFaces();
    for (std::size_t f = 0; f < faces.size(); ++f, ++faceNumber)
    {
      double size = 0;
      if (faces[f].hasAttribute(".tParams"))
      {
        std::vector<double> params;
        faces[f].getAttribute(".tParams", params);
        size = params.at(0);
      }
      int np = 0, ntri = 0;
      const double *xyz = nullptr, *uv = nullptr;
      const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
      checkStatus(KV_getTessFace(tess.at(position), (int)f + 1, &np, &xyz, &uv, &ptype, &pindex, &ntri, &tris, &tric));
      std::vector<int> point(np);
      for (int j = 0; j < np; ++j)
      {
        PLCPoint p{{{xyz[3 * j], xyz[3 * j + 1], xyz[3 * j + 2]}}, size, 0, true};
        // A negative type is a point inside the face, which no other face shares, so it skips the
        // lookup and is added as new.
        if (ptype[j] >= 0)
        {
          const bool node = ptype[j] == 0;
          const int number = (node ? nodeMap : edgeMap)[list][b].at(pindex[j] - 1);
          p.interior = node ? data.nodeFlag.at(number) : data.edgeFlag.at(number);
          p.marker = node ? data.nodeMarker.at(number) : data.edgeMarker.at(number);
          // The key is the position along the edge (0 for a node) with the merged number. Point 3
          // of edge 7 has key (3, 8) in the solid and in a sheet sharing that edge, so the sheet
          // reuses the solid's point. Node 7 has key (0, 8) and cannot collide with it. This works
          // only if both bodies have equally many points on the edge, in the same direction.
          const auto found = first.emplace(std::make_pair(ptype[j], number + 1), (int)surface.points.size());
          if (!found.second)
          {
            point[j] = found.first->second;
            continue;
          }
        }
        point[j] = (int)surface.points.size();
        surface.points.push_back(p);
      }
      const bool wake = list == 1 && faces[f].hasAttribute("Wake");
      // Solid faces come first and so get 1 to nSolidFace, the range tetGenHolePoints expects.
      // Wake faces continue upwards and other sheet faces count down from -1: six solid faces, a
      // wake face and a plain sheet face give 1 to 6, 7 and -1.
      const int marker = (list == 0 || wake) ? positive++ : -(negative++);
      const int start = (int)surface.triangles.size();
      for (int t = 0; t < ntri; ++t)
      {
        // The kernel's corner indices count from 1 within the face; point turns them into indices
        // of the merged list.
        surface.triangles.push_back({{point.at(tris[3 * t] - 1), point.at(tris[3 * t + 1] - 1),
                                      point.at(tris[3 * t + 2] - 1)}});
        surface.markers.push_back(marker);
      }
      if (wake)
        surface.wakeFaces.push_back(FaceRange{faceNumber, start, (int)surface.triangles.size()});
    }
  }
  return surface;
}

// The PLC of the used points (renumbered in order) and one facet per triangle; the wake
// faces' points inside their sheet into wakePoints.
void fillPLC(const Surface& surface, tetgenio& in, std::map<int, std::set<int>>& wakePoints)
{
  // First -1 means unused and 0 means used, then the used points are counted in order. If point 2
  // of four is on no triangle, the numbers become 0, 1, -1, 2.
  std::vector<int> number(surface.points.size(), -1);
  for (const std::array<int, 3>& tri : surface.triangles)
    for (int c : tri)
      number[c] = 0;
  int used = 0;
  for (int& n : number)
    if (n == 0)
      n = used++;
  in.firstnumber = 0;
  in.numberofpoints = used;
  // The arrays are made with array new because tetgenio's destructor releases them that way.
  in.pointlist = new REAL[3 * used];
  in.pointmtrlist = new REAL[used];
  in.numberofpointmtrs = 0; // the sizes are carried, not handed to TetGen's sizing
  in.pointmarkerlist = new int[used];
  for (std::size_t p = 0; p < surface.points.size(); ++p)
  {
    const int n = number[p];
    if (n < 0)
      continue;
    std::copy(surface.points[p].xyz.begin(), surface.points[p].xyz.end(), in.pointlist + 3 * n);
    in.pointmtrlist[n] = surface.points[p].size;
    in.pointmarkerlist[n] = surface.points[p].marker;
  }
  const int T = (int)surface.triangles.size();
  in.numberoffacets = T;
  // The parentheses zero every facet, leaving its hole list null and its hole count 0; only the
  // polygon part is filled below.
  in.facetlist = new tetgenio::facet[T]();
  in.facetmarkerlist = new int[T];
  for (int t = 0; t < T; ++t)
  {
    tetgenio::facet& facet = in.facetlist[t];
    facet.numberofpolygons = 1;
    facet.polygonlist = new tetgenio::polygon[1];
    facet.polygonlist[0].numberofvertices = 3;
    facet.polygonlist[0].vertexlist = new int[3];
    for (int k = 0; k < 3; ++k)
      facet.polygonlist[0].vertexlist[k] = number[surface.triangles[t][k]];
    in.facetmarkerlist[t] = surface.markers[t];
  }
  for (const FaceRange& face : surface.wakeFaces)
  {
    // A set, because neighbouring triangles repeat their corners. It holds PLC point numbers, and
    // a wake face with no such points still gets an empty entry.
    std::set<int> inside;
    for (int t = face.first; t < face.end; ++t)
      for (int c : surface.triangles[t])
        if (surface.points[c].interior)
          inside.insert(number[c]);
    wakePoints[face.number] = inside;
  }
}

// The result is indexed by model position, not by place in a list. The caller must pass it to
// release.
std::vector<kvo> tessellate(const std::vector<KVBody<3>>& bodies, const double (&params)[3])
{
  std::vector<kvo> tess(bodies.size(), nullptr);
  for (std::size_t b = 0; b < bodies.size(); ++b)
    checkStatus(KV_makeTessBody(bodies[b].obj(), params, &tess[b]));
  return tess;
}

void release(const std::vector<kvo>& tess)
{
  for (kvo t : tess)
    checkStatus(KV_deleteObject(t));
}

} // namespace

void tessSheetBodyEdges(const std::vector<KVBody<3>>& bodies, const std::vector<int>* bodyLists,
                        const std::vector<kvo>& tess, std::vector<std::vector<int>>* edgeMap,
                        std::vector<std::vector<int>>* nodeMap)
{
  // Every edge and node first gets a number of its own; shared sheet edges then take over the
  // solid's, leaving gaps. With 12 solid edges and a sheet of 4, a second sheet edge that is solid
  // edge 5 gives the sheet 12, 4, 14, 15.
  int nEdge = 0, nNode = 0;
  for (int list = 0; list < 2; ++list)
  {
    edgeMap[list].assign(bodyLists[list].size(), {});
    nodeMap[list].assign(bodyLists[list].size(), {});
  }
  for (const std::pair<int, int>& at : listed(bodyLists))
  {
    const KVBody<3>& body = bodies.at(bodyLists[at.first][at.second]);
    for (int e = body.nTopos(KV_EDGE); e > 0; --e)
      edgeMap[at.first][at.second].push_back(nEdge++);
    for (int n = body.nTopos(KV_NODE); n > 0; --n)
      nodeMap[at.first][at.second].push_back(nNode++);
  }
  for (std::size_t s = 0; s < bodyLists[1].size(); ++s)
  {
    const KVBody<3>& sheet = bodies.at(bodyLists[1][s]);
    const std::vector<KVEdge<3>> sheetEdges = sheet.getEdges();
    for (std::size_t b = 0; b < bodyLists[0].size(); ++b)
    {
      const KVBody<3>& solid = bodies.at(bodyLists[0][b]);
      const std::vector<KVEdge<3>> solidEdges = solid.getEdges();
      for (std::size_t i = 0; i < sheetEdges.size(); ++i)
        for (std::size_t k = 0; k < solidEdges.size(); ++k)
        {
          // KV_isSame returns 0 for a match, so any other value moves on to the next solid edge.
          if (KV_isSame(sheetEdges[i].obj(), solidEdges[k].obj()) != 0)
            continue;
          // Points along both edges are matched by their position from the edge's start.
          const std::vector<KVNode<3>> solidNodes = solidEdges[k].getNodes();
          const std::vector<KVNode<3>> sheetNodes = sheetEdges[i].getNodes();
          const bool sameWay = KV_isSame(sheetNodes.at(0).obj(), solidNodes.at(0).obj()) == 0;
          VARN_ASSERT_MSG(sameWay, "sheet edge %d of body %d runs against solid edge %d of body %d", (int)i + 1,
                          bodyLists[1][s] + 1, (int)k + 1, bodyLists[0][b] + 1);
          int nS = 0, nU = 0;
          const double *xS = nullptr, *tS = nullptr, *xU = nullptr, *tU = nullptr;
          checkStatus(KV_getTessEdge(tess.at(bodyLists[0][b]), (int)k + 1, &nS, &xS, &tS));
          checkStatus(KV_getTessEdge(tess.at(bodyLists[1][s]), (int)i + 1, &nU, &xU, &tU));
          // The coarser edge takes the finer one's parameters, so that the next tessellation puts
          // equally many points on both. With 5 points on the solid edge and 3 on the sheet edge,
          // the sheet edge receives three interior parameters. On a tie the solid edge takes the
          // sheet's, so the positions agree as well as the counts.
          if (nS > nU)
            addPositions(sheetEdges[i], nS, tS);
          else
            addPositions(solidEdges[k], nU, tU);
          edgeMap[1][s][i] = edgeMap[0][b][k];
          for (const KVNode<3>& q : sheetNodes)
            for (const KVNode<3>& r : solidNodes)
              if (KV_isSame(q.obj(), r.obj()) == 0)
              {
                // The end nodes take the solid's numbers too; otherwise the ends of a shared edge
                // would appear twice in the PLC.
                nodeMap[1][s][indexIn(sheet, q) - 1] = nodeMap[0][b][indexIn(solid, r) - 1];
                break;
              }
          break;
        }
    }
  }
}

int makeTetGenModel(const KVModel<3>& model, std::vector<int>* bodyLists, std::map<int, std::set<int>>& wakePoints,
                    tetgenio& out, const std::vector<double>& Kelvaneparams, Real maxRadiusEdge, Real minDihedral)
{
  VARN_ASSERT(Kelvaneparams.size() == 3);
  out.firstnumber = 0;
  const std::vector<KVBody<3>> bodies = model.getBodies();
  // Bodies are appended without clearing the lists, while the sizes below count each model body
  // once, so both lists must come in empty.
  for (std::size_t b = 0; b < bodies.size(); ++b)
  {
    if (bodies[b].isTopoType(KV_SOLIDBODY))
      bodyLists[0].push_back((int)b);
    else if (bodies[b].isTopoType(KV_SHEETBODY) || bodies[b].isTopoType(KV_FACEBODY))
      bodyLists[1].push_back((int)b);
    else
      VARN_ASSERT_MSG(false, "Only expected solid and sheet bodies");
  }

  std::vector<std::vector<int>> edgeMap[2], nodeMap[2];
  {
    // The first pass is read only for its edge points. It is released and the bodies are
    // tessellated again, because the ".tPos" attributes it leads to can act only on a new
    // tessellation.
    const double edgesOnly[3] = {-Kelvaneparams[0], Kelvaneparams[1], Kelvaneparams[2]};
    const std::vector<kvo> tess = tessellate(bodies, edgesOnly);
    tessSheetBodyEdges(bodies, bodyLists, tess, edgeMap, nodeMap);
    release(tess);
  }
  const double params[3] = {Kelvaneparams[0], Kelvaneparams[1], Kelvaneparams[2]};
  const std::vector<kvo> tess = tessellate(bodies, params);
  // All bodies' edges and nodes are counted, shared ones twice. That covers every number handed
  // out, since merging only reuses lower numbers.
  int nEdge = 0, nNode = 0, nSolidFace = 0;
  for (const KVBody<3>& body : bodies)
  {
    nEdge += body.nTopos(KV_EDGE);
    nNode += body.nTopos(KV_NODE);
  }
  for (int position : bodyLists[0])
    nSolidFace += bodies.at(position).nTopos(KV_FACE);
  const EntityData data = entityData(bodies, bodyLists, edgeMap, nodeMap, nEdge, nNode);

  tetgenio in;
  // The facets and their markers must be in place before the hole search, which reads them. The
  // tessellations can go right after this call, because everything needed from them has been
  // copied.
  fillPLC(gatherSurface(bodies, bodyLists, tess, edgeMap, nodeMap, data), in, wakePoints);
  release(tess);

  const std::vector<double> holes = tetGenHolePoints(nSolidFace, in);
  if (!holes.empty())
  {
    in.holelist = new REAL[holes.size()];
    std::copy(holes.begin(), holes.end(), in.holelist);
    // The list is flat, three coordinates to a hole, so 6 values make 2 holes.
    in.numberofholes = (int)holes.size() / 3;
  }
  const std::string switches = tetGenSwitches(maxRadiusEdge, minDihedral);
  std::cout << "Tetgen input string = " << switches << std::endl;
  runTetGen(switches, in, out);
  return 0;
}

} // namespace Kelvane
} // namespace VARN
