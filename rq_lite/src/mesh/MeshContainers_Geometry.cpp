// The geometry of the mesh containers: boxes, the area of a sheet and the length of a
// string (sums over their cells), and the polynomial degree of sheets, strings, regions
// and models, each the first non-zero degree met in its search order (0 when all are 0).
//
// A compressed sheet or string measures itself through its cached compressed form of
// rq/cmesh, reached through the mesh table (MeshCompressedServices); a cached form of an
// uncompressed container answers only the degree.
#include "rq/mesh/MeshCompressedServices.h"
#include "rq/mesh/MeshEdge.h"
#include "rq/mesh/MeshFace.h"
#include "rq/mesh/MeshModel.h"
#include "rq/mesh/MeshRegion.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"

namespace RQ
{

namespace
{

// The first non-zero degree of the listed entities that are of the mesh class.
template <class Mesh, class Base>
int FirstDegree(EntityList<Base> const& list)
{
  for (int i = 0; i < list.Size(); i++)
    if (Mesh const* const mesh = Mesh::Downcast(list[i]))
      if (int const degree = mesh->Inquire_Degree())
        return degree;
  return 0;
}

} // namespace

EntityExtentBox MeshSheet::Compute_ExtentBox() const
{
  if (!compressed_ || !cachedCMeshSheet_)
    return Sheet::Compute_ExtentBox();
  EntityExtentBox extent;
  extent.box = IntervalVector3D::Invalid();
  extent.error = MeshCompressedServices::Call_CMeshSheet_Compute_ExtentBox(cachedCMeshSheet_, &extent.box);
  return extent;
}

double MeshSheet::Compute_Area() const
{
  if (compressed_ && cachedCMeshSheet_)
  {
    double area = 0.0;
    MeshCompressedServices::Call_CMeshSheet_Compute_Area(cachedCMeshSheet_, &area);
    return area;
  }
  // A face that forms an element is measured as the compressed form measures it; the
  // others by their own loops.
  MeshCompressedServices const* const services = MeshCompressedServices::Inquire();
  bool const elements = services && services->MeshFace_Compute_ElementArea;
  EntityList<Face> faces;
  Inquire_Faces(&faces, nullptr);
  double area = 0.0;
  for (int i = 0; i < faces.Size(); i++)
    if (MeshFace const* const face = MeshFace::Downcast(faces[i]))
    {
      double element = 0.0;
      if (elements && MeshCompressedServices::Call_MeshFace_Compute_ElementArea(face, &element) == Error::No_errors)
        area += element;
      else
        area += face->Compute_Area();
    }
  return area;
}

int MeshSheet::Inquire_Degree() const
{
  if (cachedCMeshSheet_)
  {
    int degree = 0;
    MeshCompressedServices::Call_CMeshSheet_Inquire_Degree(cachedCMeshSheet_, &degree);
    if (degree)
      return degree;
  }
  if (Inquire_FirstFace() != nullptr)
  {
    EntityList<Face> faces;
    Inquire_Faces(&faces, nullptr);
    if (int const degree = FirstDegree<MeshFace>(faces))
      return degree;
  }
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  return FirstDegree<MeshString>(strings);
}

EntityExtentBox MeshString::Compute_ExtentBox() const
{
  if (!compressed_ || !cachedCMeshString_)
    return String::Compute_ExtentBox();
  EntityExtentBox extent;
  extent.box = IntervalVector3D::Invalid();
  extent.error = MeshCompressedServices::Call_CMeshString_Compute_ExtentBox(cachedCMeshString_, &extent.box);
  return extent;
}

double MeshString::Compute_Length() const
{
  if (compressed_ && cachedCMeshString_)
  {
    double length = 0.0;
    MeshCompressedServices::Call_CMeshString_Compute_Length(cachedCMeshString_, &length);
    return length;
  }
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  double length = 0.0;
  for (int i = 0; i < edges.Size(); i++)
    if (MeshEdge const* const edge = MeshEdge::Downcast(edges[i]))
      length += edge->Compute_Length();
  return length;
}

int MeshString::Inquire_Degree() const
{
  if (cachedCMeshString_)
  {
    int degree = 0;
    MeshCompressedServices::Call_CMeshString_Inquire_Degree(cachedCMeshString_, &degree);
    if (degree)
      return degree;
  }
  MeshEdge const* const first = MeshEdge::Downcast(Inquire_FirstEdge());
  if (first == nullptr)
    return 0;
  if (int const degree = first->Inquire_Degree())
    return degree;
  EntityList<Edge> edges;
  Inquire_Edges(&edges, nullptr);
  return FirstDegree<MeshEdge>(edges);
}

int MeshRegion::Inquire_Degree() const
{
  if (cachedCMeshRegion_)
  {
    int degree = 0;
    MeshCompressedServices::Call_CMeshRegion_Inquire_Degree(cachedCMeshRegion_, &degree);
    if (degree)
      return degree;
  }
  EntityList<Sheet> sheets;
  Inquire_Sheets(&sheets, nullptr);
  if (int const degree = FirstDegree<MeshSheet>(sheets))
    return degree;
  EntityList<String> strings;
  Inquire_Strings(&strings, nullptr);
  return FirstDegree<MeshString>(strings);
}

int MeshModel::Inquire_Degree() const
{
  if (Inquire_AnyString() != nullptr)
  {
    EntityList<String> strings;
    Inquire_Strings(&strings, nullptr);
    if (int const degree = FirstDegree<MeshString>(strings))
      return degree;
  }
  if (Inquire_AnySheet() != nullptr)
  {
    EntityList<Sheet> sheets;
    Inquire_Sheets(&sheets, nullptr);
    if (int const degree = FirstDegree<MeshSheet>(sheets))
      return degree;
  }
  EntityList<Region> regions;
  Inquire_Regions(&regions, nullptr);
  return FirstDegree<MeshRegion>(regions);
}

} // namespace RQ
