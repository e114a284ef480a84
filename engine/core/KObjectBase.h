// Root of the engine's classes: owners destroy every engine object through this destructor.
#pragma once

class KObjectBase {
 public:
  virtual ~KObjectBase() = default;
};
