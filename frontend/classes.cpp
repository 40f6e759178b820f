#include "platform/reflect.h"
#include "scenes/classes.h"
#include "frontend/main_menu.h"

namespace patrol {

void RegisterFrontendClasses() {
  for (const ClassInfo* info : std::initializer_list<const ClassInfo*>{&MainMenu::Class()}) Registry::Add(*info);
}

}  // namespace patrol
