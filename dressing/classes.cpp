#include "platform/reflect.h"
#include "scenes/classes.h"

namespace patrol {

void RegisterDressingClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{}) Registry::Add(*info);
}

}  // namespace patrol
