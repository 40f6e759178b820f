#pragma once
// Makes this folder's behaviour classes known to reflection; the scenes call it before building.

namespace patrol {

void RegisterFrontendClasses();

}  // namespace patrol
