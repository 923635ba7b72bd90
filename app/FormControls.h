#pragma once
// Controls of a form made in code: created, put on their parent and named.
#include "platform/vcl/Controls.h"

template <class C> C *MakeControl(TWinControl *parent, const char *name) {
  auto *c = new C(parent);
  c->SetParent(parent);
  c->SetName(name);
  return c;
}
