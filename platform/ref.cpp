#include "platform/ref.h"

namespace patrol {

// Out of line on purpose: inlined into pairs of references, GCC 12 reports a use after free that cannot happen.
void Object::Release(Life* life) {
  if (life && --life->refs == 0) delete life;
}

}  // namespace patrol
