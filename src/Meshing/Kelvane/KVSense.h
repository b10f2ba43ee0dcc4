// Kelvane::KVSense<T>: a copied edge or loop wrapper paired with its sense, as the loop,
// face and body constructors take them.
#ifndef VARN_MESHING_KELVANE_KVSENSE_H
#define VARN_MESHING_KELVANE_KVSENSE_H

namespace VARN
{
namespace Kelvane
{

template<class T>
class KVSense : public T
{
public:
  KVSense(const T& wrapper, int sense_) : T(wrapper), sense(sense_) {}

  int sense;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVSENSE_H
