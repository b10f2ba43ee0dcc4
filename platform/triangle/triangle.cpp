// triangulate over CGAL's constrained Delaunay triangulation: the switch parsing, the
// graph's points and segments, the domain (regions between segments, minus the outside
// and the holes), the quality pass (circumcentres of bad triangles that touch no segment)
// and the output record.
#include "triangle/triangle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

namespace
{

// An output point number (vertex) or a region number (face); -1 until set.
struct Number
{
  int value = -1;
};

// Orientation and in-circle tests are exact, while computed points such as circumcentres are
// rounded to doubles.
typedef CGAL::Exact_predicates_inexact_constructions_kernel K;
typedef K::Point_2 Point;
typedef CGAL::Triangulation_vertex_base_with_info_2<Number, K> Vb;
typedef CGAL::Constrained_triangulation_face_base_2<K> Cfb;
typedef CGAL::Triangulation_face_base_with_info_2<Number, K, Cfb> Fb;
typedef CGAL::Triangulation_data_structure_2<Vb, Fb> Tds;
// With this tag CGAL throws when two constraints cross at a point that is no vertex, instead of
// computing a new one; build turns that into a refusal.
typedef CGAL::No_constraint_intersection_requiring_constructions_tag Itag;
typedef CGAL::Constrained_Delaunay_triangulation_2<K, Tds, Itag> CDT;
typedef CDT::Vertex_handle Vertex;
typedef CDT::Face_handle Face;

// The last refusal's message of this thread.  A plain buffer: a thread-local with a
// destructor would keep a shared library that holds this code mapped after it is
// unloaded.  Longer messages are cut to its size.
thread_local char lastError[1024] = "";

void keepError(const std::string& message)
{
  // At most 1023 characters are kept, which leaves room for the terminator.
  const size_t n = std::min(message.size(), sizeof lastError - 1);
  std::memcpy(lastError, message.data(), n);
  lastError[n] = '\0';
}

// A refusal: its status and message.
struct Refusal
{
  int status;
  std::string message;
};

// Refusals travel as exceptions through the C++ code only; triangulate catches them and returns
// the status.
[[noreturn]] void refuse(int status, const std::string& message)
{
  throw Refusal{status, "triangulate: " + message};
}

struct Switches
{
  bool quality = false;
  double angle = 20.0;
};

// Reads the letters in any order: "pq32.5YY" gives quality with 32.5 degrees, and a bare q keeps
// the default of 20.
Switches parseSwitches(const char* text)
{
  if (text == nullptr)
    refuse(TRIANGLE_BADSWITCH, "no switches");
  const std::string s(text);
  Switches sw;
  bool p = false;
  int y = 0;
  for (std::size_t j = 0; j < s.size(); ++j)
  {
    const char c = s[j];
    if (c == 'p')
      p = true;
    else if (c == 'Y')
      ++y;
    else if (c == 'Q')
      continue;
    else if (c == 'q')
    {
      sw.quality = true;
      if (j + 1 < s.size() && (std::isdigit((unsigned char)s[j + 1]) || s[j + 1] == '.'))
      {
        const char* start = text + j + 1;
        char* end = nullptr;
        sw.angle = std::strtod(start, &end);
        if (!(sw.angle >= 0 && sw.angle < 60))
          refuse(TRIANGLE_BADSWITCH, "the minimum angle of \"" + s + "\" must lie from 0 up to 60 degrees");
        // Steps over the number just read; the loop's own increment passes the q. In "pq32.5YY" j
        // goes from 1 to 5, and the next letter read is the first Y at 6.
        j += (std::size_t)(end - start);
      }
    }
    else
      refuse(TRIANGLE_BADSWITCH, std::string("switch '") + c + "' of \"" + s +
                                   "\" is not supported (supported: p, YY, Q and q with an angle)");
  }
  if (!p)
    refuse(TRIANGLE_BADSWITCH, "\"" + s + "\" lacks 'p': only planar straight-line graphs are triangulated");
  if (y != 2)
    refuse(TRIANGLE_BADSWITCH, "\"" + s + "\" lacks \"YY\": no point is ever added on a segment");
  return sw;
}

// Smallest corner angle in degrees, 45 for (0,0), (1,0), (0,1). The absolute cross product makes
// the corner order irrelevant, and atan2 covers obtuse corners too.
double minAngle(const Point& a, const Point& b, const Point& c)
{
  const Point* p[3] = {&a, &b, &c};
  double smallest = 180;
  for (int i = 0; i < 3; ++i)
  {
    const K::Vector_2 u = *p[(i + 1) % 3] - *p[i], v = *p[(i + 2) % 3] - *p[i];
    const double cross = u.x() * v.y() - u.y() * v.x(), dot = u * v;
    smallest = std::min(smallest, std::atan2(std::fabs(cross), dot) * 180.0 / M_PI);
  }
  return smallest;
}

// Holds one triangulation from input to output. build comes first, then markRegions, since
// inDomain looks up the region of a face; refine is optional and write comes last. A vertex's
// number is its 0-based index into xy_ (two values per point) and attr_ (nAttr_ per point), so
// points are only ever appended, to both lists together.
class Mesher
{
public:
  void build(const triangulateio& in);
  void markRegions();
  void refine(double angle);
  void write(const triangulateio& in, triangulateio& out) const;

private:
  bool inDomain(Face f) const { return !cdt_.is_infinite(f) && !outside_[f->info().value]; }
  bool encroaches(const Point& c, Face start, double angle) const;
  void insert(const Point& c, Face f);

  CDT cdt_;
  int nInput_ = 0, nAttr_ = 0;
  std::vector<double> xy_, attr_;
  std::vector<Point> holes_;
  std::vector<char> outside_; // per region
};

void Mesher::build(const triangulateio& in)
{
  nInput_ = in.numberofpoints;
  nAttr_ = in.numberofpointattributes;
  if (nInput_ < 0 || nAttr_ < 0 || in.numberofsegments < 0 || in.numberofholes < 0)
    refuse(TRIANGLE_BADINPUT, "negative counts");
  if ((nInput_ > 0 && in.pointlist == nullptr) || (nInput_ > 0 && nAttr_ > 0 && in.pointattributelist == nullptr) ||
      (in.numberofsegments > 0 && in.segmentlist == nullptr) || (in.numberofholes > 0 && in.holelist == nullptr))
    refuse(TRIANGLE_BADINPUT, "a list is missing");
  // Every input point keeps its place here, even a repeated one, so output numbers match input
  // numbers.
  xy_.assign(in.pointlist, in.pointlist + 2 * (std::size_t)nInput_);
  if (nAttr_ > 0)
    attr_.assign(in.pointattributelist, in.pointattributelist + (std::size_t)nAttr_ * nInput_);
  std::vector<Vertex> handles(nInput_);
  for (int i = 0; i < nInput_; ++i)
  {
    if (!std::isfinite(xy_[2 * i]) || !std::isfinite(xy_[2 * i + 1]))
      refuse(TRIANGLE_BADINPUT, "point " + std::to_string(i + 1) + " is not finite");
    // At an occupied place insert returns the vertex already there, which keeps its first number.
    // If points 1 and 4 coincide, triangles name point 1, and point 4 is still written out but
    // used by none.
    handles[i] = cdt_.insert(Point(xy_[2 * i], xy_[2 * i + 1]));
    if (handles[i]->info().value < 0)
      handles[i]->info().value = i;
  }
  for (int s = 0; s < in.numberofsegments; ++s)
  {
    const int a = in.segmentlist[2 * s] - 1, b = in.segmentlist[2 * s + 1] - 1;
    const std::string name = "segment " + std::to_string(s + 1);
    if (a < 0 || b < 0 || a >= nInput_ || b >= nInput_)
      refuse(TRIANGLE_BADINPUT, name + " names no point");
    // Comparing vertices rather than numbers also catches two different points at the same place.
    if (handles[a] == handles[b])
      refuse(TRIANGLE_BADINPUT, name + " joins a point to itself");
    try
    {
      cdt_.insert_constraint(handles[a], handles[b]);
    }
    catch (const CDT::Intersection_of_constraints_exception&)
    {
      refuse(TRIANGLE_BADINPUT, name + " crosses another segment");
    }
  }
  for (int s = 0; s < in.numberofsegments; ++s)
  {
    const int a = in.segmentlist[2 * s] - 1, b = in.segmentlist[2 * s + 1] - 1;
    // CGAL splits a constraint at a vertex lying on it, without an exception. A segment from (0,0)
    // to (2,0) over a point (1,0) becomes two edges, so its ends share no edge and it is refused
    // here.
    if (!cdt_.is_edge(handles[a], handles[b]))
      refuse(TRIANGLE_BADINPUT, "segment " + std::to_string(s + 1) + " passes through a point it does not end");
  }
  for (int h = 0; h < in.numberofholes; ++h)
    holes_.emplace_back(in.holelist[2 * h], in.holelist[2 * h + 1]);
}

// Regions: faces joined across sides that are no segment. The region reached from the
// outside and the regions around hole points are outside the domain.
void Mesher::markRegions()
{
  for (Face f : cdt_.all_face_handles())
    f->info().value = -1;
  outside_.clear();
  std::vector<Face> stack;
  // Spreads a region over unmarked neighbours with an explicit stack, not recursion, so large
  // regions cannot exhaust the call stack. Faces are marked when pushed, so none is pushed twice.
  const auto flood = [&](Face seed, int region) {
    seed->info().value = region;
    stack.push_back(seed);
    while (!stack.empty())
    {
      const Face f = stack.back();
      stack.pop_back();
      for (int i = 0; i < 3; ++i)
      {
        const Face n = f->neighbor(i);
        if (n->info().value < 0 && !cdt_.is_constrained(CDT::Edge(f, i)))
        {
          n->info().value = region;
          stack.push_back(n);
        }
      }
    }
  };
  // Region 0 is the outside and is flooded from the infinite faces before the others. An outline
  // with a gap lets it in: a square lacking one side segment ends up wholly outside and yields no
  // triangles.
  outside_.push_back(1);
  for (Face f : cdt_.all_face_handles())
    if (cdt_.is_infinite(f) && f->info().value < 0)
      flood(f, 0);
  for (Face f : cdt_.all_face_handles())
    if (f->info().value < 0)
    {
      outside_.push_back(0);
      flood(f, (int)outside_.size() - 1);
    }
  // Without three points off one line there are no triangles, so hole points have nothing to mark.
  if (cdt_.dimension() < 2)
    return;
  for (const Point& h : holes_)
  {
    const Face f = cdt_.locate(h);
    // A hole point removes its whole region, up to the surrounding segments. One beyond the convex
    // hull changes nothing.
    if (f != Face() && !cdt_.is_infinite(f))
      outside_[f->info().value] = 1;
  }
}

// Whether c, added, would see a segment of its new triangles at an angle of at least
// 180 degrees minus twice the minimum angle (it lies in that segment's lens).
bool Mesher::encroaches(const Point& c, Face start, double angle) const
{
  std::vector<Face> zone;
  std::vector<CDT::Edge> boundary;
  // The zone is the set of faces that inserting c would replace; its boundary edges become the far
  // sides of the new triangles around c. Nothing is changed yet.
  cdt_.get_conflicts_and_boundary(c, std::back_inserter(zone), std::back_inserter(boundary), start);
  // The angle test is made on cosines, which fall as angles grow. For a minimum angle of 20 the
  // limit is 140 degrees, a cosine of about -0.766. Over a segment from (-1,0) to (1,0), c at
  // (0,0.3) gives about -0.835 and is turned down, while (0,0.5) gives -0.6 and passes.
  const double bound = std::cos((180.0 - 2.0 * angle) * M_PI / 180.0);
  for (const CDT::Edge& e : boundary)
  {
    if (!cdt_.is_constrained(e))
      continue;
    // CGAL names an edge by a face and the index of the vertex opposite it, so the ends are the
    // other two vertices.
    const Point& a = e.first->vertex(CDT::ccw(e.second))->point();
    const Point& b = e.first->vertex(CDT::cw(e.second))->point();
    const K::Vector_2 u = a - c, v = b - c;
    const double cosine = (u * v) / std::sqrt(u.squared_length() * v.squared_length());
    if (cosine <= bound)
      return true;
  }
  return false;
}

// Adds c inside face f with attributes interpolated over f; the new faces keep f's region.
void Mesher::insert(const Point& c, Face f)
{
  // Region, weights and attributes are all taken before the insertion, which replaces f.
  const int region = f->info().value;
  const Point &a = f->vertex(0)->point(), &b = f->vertex(1)->point(), &d = f->vertex(2)->point();
  const double area = CGAL::area(a, b, d);
  // Barycentric weights: each is the area with that corner replaced by c, over the whole area.
  // They sum to 1, so an attribute that is linear over f is reproduced up to rounding.
  const double w[3] = {CGAL::area(c, b, d) / area, CGAL::area(a, c, d) / area, CGAL::area(a, b, c) / area};
  // Read before the coordinates are appended: with 8 values in xy_ the new point gets number 4,
  // the fifth point.
  const int number = (int)xy_.size() / 2;
  for (int k = 0; k < nAttr_; ++k)
  {
    double value = 0;
    for (int i = 0; i < 3; ++i)
      value += w[i] * attr_[(std::size_t)f->vertex(i)->info().value * nAttr_ + k];
    attr_.push_back(value);
  }
  xy_.push_back(c.x());
  xy_.push_back(c.y());
  const Vertex v = cdt_.insert(c, f);
  v->info().value = number;
  // The faces around v are the ones the insertion made or changed. They need a region at once,
  // because inDomain uses it as an index into outside_.
  CDT::Face_circulator around = cdt_.incident_faces(v), end = around;
  do
    around->info().value = region;
  while (++around != end);
}

// Rounds over the triangles with an angle below the bound, worst first: each one still
// there gets its circumcentre, unless that lies outside the domain or close to a segment
// (see encroaches). A round that adds nothing ends the pass, and so does the cap.
void Mesher::refine(double angle)
{
  // Bounds the pass over all rounds: 4 input points allow 10080 added ones. The angle is thus a
  // goal, and smaller ones can remain at the cap or near segments.
  const std::size_t cap = 20 * (std::size_t)nInput_ + 10000;
  std::size_t added = 0;
  for (;;)
  {
    // Triangles are remembered by their vertices, since insertions within the round replace faces
    // while vertices stay.
    std::vector<std::pair<double, std::array<Vertex, 3>>> bad;
    for (Face f : cdt_.finite_face_handles())
    {
      if (!inDomain(f))
        continue;
      const double a = minAngle(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point());
      if (a < angle)
        bad.push_back({a, {{f->vertex(0), f->vertex(1), f->vertex(2)}}});
    }
    std::sort(bad.begin(), bad.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::size_t inserted = 0;
    for (const auto& t : bad)
    {
      Face f;
      // Skips triangles that an earlier insertion of this round has removed. Otherwise f is set to
      // the face, which then serves as the starting point of the search below.
      if (added >= cap || !cdt_.is_face(t.second[0], t.second[1], t.second[2], f))
        continue;
      const Point c = CGAL::circumcenter(t.second[0]->point(), t.second[1]->point(), t.second[2]->point());
      CDT::Locate_type lt;
      int li = 0;
      const Face at = cdt_.locate(c, lt, li, f);
      // The location kinds are tested first, so that inDomain and encroaches see only a face that
      // contains c. That face may belong to another region of the domain than the bad triangle;
      // the new point takes its region and attributes from there.
      if (lt == CDT::VERTEX || lt == CDT::OUTSIDE_CONVEX_HULL || lt == CDT::OUTSIDE_AFFINE_HULL || !inDomain(at) ||
          encroaches(c, at, angle))
        continue;
      insert(c, at);
      ++added;
      ++inserted;
    }
    if (inserted == 0)
      return;
  }
}

template<class T>
T* allocate(std::size_t n)
{
  // Asks for at least one item, because malloc may answer a size of zero with null, which would
  // look like a failure here. malloc is needed since trifree releases with free.
  T* p = static_cast<T*>(std::malloc(std::max<std::size_t>(n, 1) * sizeof(T)));
  if (p == nullptr)
    throw std::bad_alloc();
  return p;
}

void Mesher::write(const triangulateio& in, triangulateio& out) const
{
  std::vector<int> tris;
  for (Face f : cdt_.finite_face_handles())
    if (inDomain(f))
      for (int i = 0; i < 3; ++i)
        tris.push_back(f->vertex(i)->info().value + 1);
  const std::size_t n = xy_.size() / 2;
  double* points = allocate<double>(xy_.size());
  double* attributes = nullptr;
  int* triangles = nullptr;
  int* segments = nullptr;
  // out is not touched until all the arrays exist, so running out of memory leaves the caller's
  // record as it was. segments is allocated last and therefore needs no release in the handler.
  try
  {
    attributes = nAttr_ > 0 ? allocate<double>(attr_.size()) : nullptr;
    triangles = allocate<int>(tris.size());
    segments = allocate<int>(2 * (std::size_t)in.numberofsegments);
  }
  catch (const std::bad_alloc&)
  {
    std::free(points);
    std::free(attributes);
    std::free(triangles);
    throw;
  }
  std::copy(xy_.begin(), xy_.end(), points);
  std::copy(attr_.begin(), attr_.end(), attributes);
  std::copy(tris.begin(), tris.end(), triangles);
  std::copy(in.segmentlist, in.segmentlist + 2 * (std::size_t)in.numberofsegments, segments);
  out.pointlist = points;
  out.pointattributelist = attributes;
  out.numberofpoints = (int)n;
  out.numberofpointattributes = nAttr_;
  out.trianglelist = triangles;
  out.numberoftriangles = (int)tris.size() / 3;
  out.numberofcorners = 3;
  out.segmentlist = segments;
  out.numberofsegments = in.numberofsegments;
  // The hole list is not copied: both records share the input's pointer, so it must be freed
  // through only one of them.
  out.holelist = in.holelist;
  out.numberofholes = in.numberofholes;
}

} // namespace

// Exceptions become statuses here, since none may reach a C caller. out is filled only on success,
// and its arrays then belong to the caller, apart from the shared hole list.
extern "C" int triangulate(const char* switches, struct triangulateio* in, struct triangulateio* out,
                           struct triangulateio* vorout)
{
  try
  {
    // Clears the message of an earlier call, so after a success trierror gives an empty text.
    lastError[0] = '\0';
    const Switches sw = parseSwitches(switches);
    if (in == nullptr || out == nullptr)
      refuse(TRIANGLE_BADINPUT, "no input or output record");
    if (vorout != nullptr)
      refuse(TRIANGLE_BADSWITCH, "no Voronoi output is made; pass NULL");
    Mesher mesher;
    mesher.build(*in);
    mesher.markRegions();
    if (sw.quality)
      mesher.refine(sw.angle);
    mesher.write(*in, *out);
    return 0;
  }
  catch (const Refusal& r)
  {
    keepError(r.message);
    return r.status;
  }
  catch (const std::bad_alloc&)
  {
    keepError("triangulate: out of memory");
    return TRIANGLE_NOMEMORY;
  }
  catch (const std::exception& e)
  {
    keepError(std::string("triangulate: ") + e.what());
    return TRIANGLE_BADINPUT;
  }
  catch (...)
  {
    keepError("triangulate: failed");
    return TRIANGLE_BADINPUT;
  }
}

// Releases one array at a time, not a whole record.
extern "C" void trifree(void* memptr)
{
  std::free(memptr);
}

// The pointer leads to the calling thread's own buffer. The next triangulate call on that thread
// overwrites it, so copy the text if it must last.
extern "C" const char* trierror(void)
{
  return lastError;
}
