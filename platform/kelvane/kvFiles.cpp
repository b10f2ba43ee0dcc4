// Kelvane model files: the layer's own ".kvm" format (body types, attributes and the
// exact binary B-rep), read and written in this process, and STEP, IGES and BREP export;
// the import of those is read in a child process (kvForeignReader.cpp).
//
// ".kvm" layout: a text part, then the binary B-rep of a compound of the bodies.
//   KVMODEL 1
//   bodies <n>
//   <body type>                          (n lines, in model order)
//   attributes <m>
//   <body> <class> <index> <type> <len> <name length> <name>
//   <values>                             (m record pairs)
//   brep <bytes>
//   <bytes of the binary B-rep>
// <body> is 0 for the model itself, else the 1-based body position; <class> is 26
// (model), 25 (the body), 20 to 24 (an entity, <index> its 1-based body index), 11 or 12
// (the curve of edge <index>, the surface of face <index>); <index> is 0 for the model and
// the bodies.  Integers are written in decimal, reals with 17 significant digits, strings
// as their <len> bytes.
#include "kvFilesInternal.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <sstream>

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

using namespace kvl;

namespace
{

const char magicLine[] = "KVMODEL";

std::string extensionOf(const std::string& name)
{
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

struct Target
{
  int body;
  int oclass;
  int index;
  const Object* obj;
};

void writeAttributes(std::ostream& os, const Target& t)
{
  for (const Attribute& a : t.obj->attrs)
  {
    if (a.type == KV_ATTRPTR) continue;
    os << t.body << ' ' << t.oclass << ' ' << t.index << ' ' << a.type << ' ' << a.len << ' '
       << a.name.size() << ' ' << a.name << '\n';
    if (a.type == KV_ATTRINT)
      for (int i = 0; i < a.len; i++) os << (i ? " " : "") << a.ints[i];
    else if (a.type == KV_ATTRSTRING)
      os << a.str;
    else
    {
      char buf[40];
      for (int i = 0; i < a.len; i++)
      {
        std::snprintf(buf, sizeof(buf), "%.17g", a.reals[i]);
        os << (i ? " " : "") << buf;
      }
    }
    os << '\n';
  }
}

// The bodies' shapes together, in order.
TopoDS_Compound compoundOf(const std::vector<Body*>& bodies)
{
  TopoDS_Compound comp;
  BRep_Builder builder;
  builder.MakeCompound(comp);
  for (Body* b : bodies) builder.Add(comp, b->shape);
  return comp;
}

size_t countAttributes(const Object* o)
{
  size_t n = 0;
  for (const Attribute& a : o->attrs)
    if (a.type != KV_ATTRPTR) n++;
  return n;
}

int saveNative(const std::vector<Body*>& bodies, const Object* model, const std::string& name)
{
  std::vector<Target> targets;
  if (model != nullptr) targets.push_back({0, KV_MODEL, 0, model});
  for (size_t b = 0; b < bodies.size(); b++)
  {
    int bi = static_cast<int>(b) + 1;
    targets.push_back({bi, KV_BODY, 0, bodies[b]});
    static const int classes[5] = {KV_NODE, KV_EDGE, KV_LOOP, KV_FACE, KV_SHELL};
    for (int k = 0; k < 5; k++)
      for (size_t i = 0; i < bodies[b]->lists[k].size(); i++)
      {
        const Topo* t = static_cast<const Topo*>(bodies[b]->lists[k][i]);
        int idx = static_cast<int>(i) + 1;
        targets.push_back({bi, classes[k], idx, t});
        if (t->geom != nullptr && (k == 1 || k == 3))
          targets.push_back({bi, k == 1 ? KV_CURVE : KV_SURFACE, idx, t->geom});
      }
  }
  size_t nattr = 0;
  for (const Target& t : targets) nattr += countAttributes(t.obj);

  std::ostringstream brep(std::ios::binary);
  BinTools::Write(compoundOf(bodies), brep, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
  std::string blob = brep.str();

  std::ofstream os(name, std::ios::binary);
  if (!os) return KV_WRITERR;
  os << magicLine << " 1\nbodies " << bodies.size() << '\n';
  for (Body* b : bodies) os << b->mtype() << '\n';
  os << "attributes " << nattr << '\n';
  for (const Target& t : targets) writeAttributes(os, t);
  os << "brep " << blob.size() << '\n';
  os.write(blob.data(), static_cast<std::streamsize>(blob.size()));
  os.close();
  return os ? KV_SUCCESS : KV_WRITERR;
}

// ---- reading the layer's own format -------------------------------------------------------
// Every count and length is checked against what is left of the file before anything is
// made for it; a B-rep with a real that is not finite in its geometry is refused.  Records that KV_attributeAdd would refuse, records that name no object and
// codes outside their ranges refuse the file (KV_NOLOAD).

// Fewest bytes a body type line ("9\n"), an attribute record ("0 26 0 3 0 1 x\n\n") and one
// integer or real value ("1 ") take.
constexpr std::uintmax_t bodyLineBytes = 2;
constexpr std::uintmax_t recordBytes = 16;
constexpr std::uintmax_t valueBytes = 2;

// The file being read, and what is left of it.
class NativeInput
{
public:
  NativeInput(std::istream& is, std::uintmax_t size) : is_(is), size_(size) {}

  std::istream& stream() { return is_; }

  std::uintmax_t left()
  {
    std::streamoff at = is_.tellg();
    if (at < 0 || static_cast<std::uintmax_t>(at) > size_) return 0;
    return size_ - static_cast<std::uintmax_t>(at);
  }

  // Reads a whole number from 0 to limit.
  bool count(long long& n, std::uintmax_t limit)
  {
    return (is_ >> n) && n >= 0 && static_cast<std::uintmax_t>(n) <= limit;
  }

  bool keyword(const char* expected)
  {
    std::string word;
    return (is_ >> word) && word == expected;
  }

  // Reads n bytes into text, n no more than what is left.
  bool bytes(std::string& text, long long n)
  {
    if (n < 0 || static_cast<std::uintmax_t>(n) > left()) return false;
    text.resize(static_cast<size_t>(n));
    return n == 0 || is_.read(&text[0], static_cast<std::streamsize>(n));
  }

private:
  std::istream& is_;
  std::uintmax_t size_;
};

struct Record
{
  int body, oclass, index;
  Attribute attr;
};

// The values of an attribute of len values (string: bytes) and the line end after them.
bool readValues(NativeInput& in, Attribute& a, long long len)
{
  std::istream& is = in.stream();
  if (a.type == KV_ATTRSTRING)
  {
    if (!in.bytes(a.str, len) || a.str.find('\0') != std::string::npos) return false;
  }
  else if (a.type == KV_ATTRINT)
  {
    if (len < 1 || static_cast<std::uintmax_t>(len) > in.left() / valueBytes + 1) return false;
    a.ints.resize(static_cast<size_t>(len));
    for (int& v : a.ints)
      if (!(is >> v)) return false;
  }
  else if (a.type == KV_ATTRREAL || a.type == KV_ATTRCSYS)
  {
    if (len < (a.type == KV_ATTRCSYS ? 9 : 1) || static_cast<std::uintmax_t>(len) > in.left() / valueBytes + 1)
      return false;
    a.reals.resize(static_cast<size_t>(len));
    for (double& v : a.reals)
    {
      std::string word;
      if (!(is >> word)) return false;
      char* end = nullptr;
      v = std::strtod(word.c_str(), &end);
      if (end == word.c_str() || *end != '\0') return false;
    }
  }
  else
    return false;
  a.len = static_cast<int>(len);
  return is.get() == '\n';
}

bool readRecord(NativeInput& in, Record& r)
{
  std::istream& is = in.stream();
  long long len, nameLen;
  if (!(is >> r.body >> r.oclass >> r.index >> r.attr.type >> len >> nameLen)) return false;
  if (len < 0 || len > std::numeric_limits<int>::max() || is.get() != ' ') return false;
  if (nameLen < 1 || !in.bytes(r.attr.name, nameLen) || r.attr.name.find('\0') != std::string::npos) return false;
  if (is.get() != '\n') return false;
  return readValues(in, r.attr, len);
}

// The text part and the bytes of the B-rep.
bool readText(NativeInput& in, std::vector<int>& types, std::vector<Record>& records, std::string& blob)
{
  std::istream& is = in.stream();
  std::string word;
  int version;
  long long n;
  if (!(is >> word >> version) || word != magicLine || version != 1) return false;
  if (!in.keyword("bodies") || !in.count(n, in.left() / bodyLineBytes)) return false;
  for (long long i = 0; i < n; i++)
  {
    int t;
    if (!(is >> t) || t < KV_WIREBODY || t > KV_SOLIDBODY) return false;
    types.push_back(t);
  }
  if (!in.keyword("attributes") || !in.count(n, in.left() / recordBytes) || is.get() != '\n') return false;
  for (long long i = 0; i < n; i++)
  {
    Record r;
    if (!readRecord(in, r)) return false;
    records.push_back(std::move(r));
  }
  if (!in.keyword("brep") || !in.count(n, in.left()) || n == 0 || is.get() != '\n') return false;
  return in.bytes(blob, n);
}

// Whether a root shape can be the root of a body of the type.
bool rootFits(const TopoDS_Shape& root, int btype)
{
  TopAbs_ShapeEnum t = root.ShapeType();
  switch (btype)
  {
  case KV_WIREBODY: return t == TopAbs_WIRE;
  case KV_FACEBODY: return t == TopAbs_FACE;
  case KV_SHEETBODY: return t == TopAbs_SHELL || t == TopAbs_COMPOUND;
  default: return t == TopAbs_SOLID || t == TopAbs_COMPOUND;
  }
}

// The bodies of the B-rep, one per type, in order.
int makeBodies(Context* ctx, const std::string& blob, const std::vector<int>& types, std::vector<Body*>& bodies)
{
  std::istringstream brep(blob, std::ios::binary);
  TopoDS_Shape comp;
  try
  {
    BinTools::Read(comp, brep);
  }
  catch (const Standard_OutOfMemory&)
  {
    return KV_NOLOAD;  // the B-rep claims more than memory holds
  }
  catch (const std::bad_alloc&)
  {
    return KV_NOLOAD;
  }
  if (comp.IsNull() || comp.ShapeType() != TopAbs_COMPOUND || !shapeCodesInRange(comp)) return KV_NOLOAD;
  if (!shapeGeometryFinite(comp))
  {
    report(ctx, " Kelvane: the model's geometry holds a real that is not finite or lies far beyond any model's scale");
    return KV_NOLOAD;
  }
  std::vector<TopoDS_Shape> roots;
  for (TopoDS_Iterator it(comp); it.More(); it.Next()) roots.push_back(it.Value());
  if (roots.size() != types.size()) return KV_NOLOAD;
  for (size_t i = 0; i < roots.size(); i++)
    if (!rootFits(roots[i], types[i])) return KV_NOLOAD;
  for (size_t i = 0; i < roots.size(); i++) bodies.push_back(makeBody(ctx, roots[i], types[i]));
  return KV_SUCCESS;
}

// The object a record's attribute belongs to, or null when the record names none.
Object* recordTarget(const Record& r, Model* m, const std::vector<Body*>& bodies)
{
  if (r.oclass == KV_MODEL) return r.body == 0 && r.index == 0 ? m : nullptr;
  if (r.body < 1 || r.body > static_cast<int>(bodies.size())) return nullptr;
  Body* b = bodies[r.body - 1];
  if (r.oclass == KV_BODY) return r.index == 0 ? b : nullptr;
  bool geometry = r.oclass == KV_CURVE || r.oclass == KV_SURFACE;
  int k = bodyListIndex(r.oclass == KV_CURVE ? KV_EDGE : r.oclass == KV_SURFACE ? KV_FACE : r.oclass);
  if (k < 0 || r.index < 1 || r.index > static_cast<int>(b->lists[k].size())) return nullptr;
  Topo* t = static_cast<Topo*>(b->lists[k][r.index - 1]);
  if (!geometry) return t;
  build(t);
  return t->geom;
}

// Ends an object nothing holds.
void discard(Object* obj)
{
  hold(obj);
  release(obj);
}

int loadNative(Context* ctx, std::istream& is, std::uintmax_t size, kvo* model)
{
  NativeInput in(is, size);
  std::vector<int> types;
  std::vector<Record> records;
  std::string blob;
  if (!readText(in, types, records, blob)) return KV_NOLOAD;
  std::vector<Body*> bodies;
  int status = guardedRead([&] { return makeBodies(ctx, blob, types, bodies); });
  if (status != KV_SUCCESS)
  {
    // After a fault the bodies may be half made; the context ends them when it closes.
    if (status != KV_OCSEGFLT)
      for (Body* b : bodies) discard(b);
    return status;
  }
  Model* m = makeModel(ctx, bodies);
  std::vector<Object*> targets;
  for (const Record& r : records)
  {
    Object* target = recordTarget(r, m, bodies);
    if (target == nullptr)
    {
      discard(m);
      return KV_NOLOAD;
    }
    targets.push_back(target);
  }
  for (size_t i = 0; i < records.size(); i++) setAttribute(targets[i], std::move(records[i].attr));
  *model = giveToUser(m);
  return KV_SUCCESS;
}

// Body roots of a foreign model file as bodies of a new model.
int loadForeign(Context* ctx, const char* name, ForeignKind kind, kvo* model)
{
  std::vector<TopoDS_Shape> roots;
  int status = readForeign(ctx, name, kind, roots);
  if (status != KV_SUCCESS) return status;
  std::vector<Body*> bodies;
  status = guardedRead([&] {
    for (const TopoDS_Shape& r : roots) bodies.push_back(makeBody(ctx, r, bodyTypeOf(r)));
    return KV_SUCCESS;
  });
  if (status != KV_SUCCESS)
  {
    if (status != KV_OCSEGFLT)
      for (Body* b : bodies) discard(b);
    return status;
  }
  *model = giveToUser(makeModel(ctx, bodies));
  return KV_SUCCESS;
}

}  // namespace

extern "C" int KV_loadModel(kvo context, int flags, const char* name, kvo* model)
{
  (void)flags;
  if (model == nullptr) return KV_NODATA;
  *model = nullptr;
  int status;
  Context* ctx = contextOf(context, status);
  if (ctx == nullptr) return status;
  if (name == nullptr) return KV_NONAME;
  KV_GUARD_BEGIN
  std::error_code ec;
  if (!std::filesystem::is_regular_file(name, ec)) return KV_NOTFOUND;
  {
    std::uintmax_t size = std::filesystem::file_size(name, ec);
    std::ifstream is(name, std::ios::binary);
    if (!is || ec) return KV_NOLOAD;
    char head[sizeof(magicLine) - 1] = {0};
    is.read(head, sizeof(head));
    if (is && std::string(head, sizeof(head)) == magicLine)
    {
      is.seekg(0);
      return loadNative(ctx, is, size, model);
    }
  }
  std::string ext = extensionOf(name);
  if (ext == ".step" || ext == ".stp") return loadForeign(ctx, name, ForeignKind::Step, model);
  if (ext == ".iges" || ext == ".igs") return loadForeign(ctx, name, ForeignKind::Iges, model);
  if (ext == ".brep") return loadForeign(ctx, name, ForeignKind::Brep, model);
  report(ctx, " Kelvane: unknown model file type %s", name);
  return KV_NOLOAD;
  KV_GUARD_END(KV_NOLOAD)
}

extern "C" int KV_saveModel(kvo object, const char* name)
{
  KV_GUARD_BEGIN
  int status;
  Object* obj = lookup(object, status);
  if (obj == nullptr) return status;
  if (name == nullptr) return KV_NONAME;
  std::vector<Body*> bodies;
  if (!bodiesOf(obj, bodies)) return KV_NOTMODEL;
  const Object* model = obj->oclass() == KV_MODEL ? obj : nullptr;
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) return KV_EXISTS;
  std::string ext = extensionOf(name);
  if (ext == ".kvm") return saveNative(bodies, model, name);
  QuietMessages quiet(obj->ctx);
  if (ext == ".step" || ext == ".stp")
  {
    STEPControl_Writer writer;
    for (Body* b : bodies)
      if (writer.Transfer(b->shape, STEPControl_AsIs) != IFSelect_RetDone) return KV_WRITERR;
    return writer.Write(name) == IFSelect_RetDone ? KV_SUCCESS : KV_WRITERR;
  }
  if (ext == ".iges" || ext == ".igs")
  {
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 1);
    for (Body* b : bodies)
      if (!writer.AddShape(b->shape)) return KV_WRITERR;
    writer.ComputeModel();
    return writer.Write(name) ? KV_SUCCESS : KV_WRITERR;
  }
  if (ext == ".brep") return BRepTools::Write(compoundOf(bodies), name) ? KV_SUCCESS : KV_WRITERR;
  return KV_WRITERR;
  KV_GUARD_END(KV_WRITERR)
}
